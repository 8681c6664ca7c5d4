#include "screenparts/RiddleClipping.h"

#include "platform/Controls.h"
#include "platform/Program.h"
#include "screenparts/RiddleClipboardText.h"

RiddleClipping::RiddleClipping(const ClippingLabels &labels)
    : m_labels(labels)
{
}

bool RiddleClipping::HasRiddleOnShow() const
{
    // Every browsing screen attaches its body labels at its first selection
    // or draw and never detaches them again.
    return m_labels.parts[0]->IsAttached();
}

void RiddleClipping::Click(Format format, PictureButton *otherButton)
{
    if (!HasRiddleOnShow())
        return;
    if (otherButton)
        otherButton->setEnabled(false);
    for (size_t i = 0; i < m_clippingParts.size(); ++i)
        m_clippingParts[i] = m_labels.parts[i]->Caption();
    m_clippingAnswer = m_labels.answer->Caption();
    m_clippingAuthor = m_labels.author->Caption();
    m_clipping = format == Format::Copy ? RiddleCopyText(m_clippingParts, m_clippingAnswer, m_clippingAuthor)
                                        : RiddleExchangeText(m_clippingParts, m_clippingAnswer, m_clippingAuthor);
    m_clippingPlus += m_clipping;
    Clipboard::Clear();
    Clipboard::SetText(m_clippingPlus);
}
