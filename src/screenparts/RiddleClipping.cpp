#include "screenparts/RiddleClipping.h"

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Program.h"
#include "screenparts/RiddleClipboardText.h"

RiddleClipping::RiddleClipping(const Form &screen, const ClippingLabels &row)
    : m_answer(screen.Control<BoundLabel>(QString::fromLatin1(row.answer)))
    , m_author(screen.Control<BoundLabel>(QString::fromLatin1(row.author)))
{
    for (size_t i = 0; i < m_parts.size(); ++i)
        m_parts[i] = screen.Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
}

bool RiddleClipping::HasRiddleOnShow() const
{
    // Every browsing screen attaches its body labels at its first selection
    // or draw and never detaches them again.
    return m_parts[0]->IsAttached();
}

void RiddleClipping::Click(Format format, PictureButton *otherButton)
{
    if (!HasRiddleOnShow())
        return;
    if (otherButton)
        otherButton->setEnabled(false);
    for (size_t i = 0; i < m_clippingParts.size(); ++i)
        m_clippingParts[i] = m_parts[i]->Caption();
    m_clippingAnswer = m_answer->Caption();
    m_clippingAuthor = m_author->Caption();
    m_clipping = format == Format::Copy ? RiddleCopyText(m_clippingParts, m_clippingAnswer, m_clippingAuthor)
                                        : RiddleExchangeText(m_clippingParts, m_clippingAnswer, m_clippingAuthor);
    m_clippingPlus += m_clipping;
    Clipboard::Clear();
    Clipboard::SetText(m_clippingPlus);
}
