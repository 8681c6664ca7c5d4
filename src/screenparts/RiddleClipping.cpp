/*
 * Handles a click of Copy or Export: it checks that a riddle is shown and still stored, takes its
 * captions, builds the text in the chosen format and puts the whole accumulation on the clipboard.
 * An export must also pass a test for characters its record cannot carry. Each refusal returns
 * before the other button is locked and before the accumulated text or the clipboard changes. The
 * helpers at the top only word the messages for those refusals.
 */
#include "screenparts/RiddleClipping.h"

#include "data/RecordCursor.h"
#include "platform/BoundLabel.h"
#include "platform/CursorEvents.h"
#include "platform/PictureButton.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/Program.h"
#include "screenparts/RiddleClipboardText.h"

#include <QDir>
#include <QStringList>

namespace {
// Carries no closing punctuation, because the deletion message continues it with a colon and the
// reason.
QString NotDone(RiddleClipping::Format format)
{
    return format == RiddleClipping::Format::Copy ? QStringLiteral("The riddle was not copied")
                                                  : QStringLiteral("The riddle was not exported");
}

QString FieldName(ExchangeClash::Field field)
{
    switch (field) {
    case ExchangeClash::Field::Body:
        return QStringLiteral("body");
    case ExchangeClash::Field::Answer:
        return QStringLiteral("answer");
    case ExchangeClash::Field::Author:
        return QStringLiteral("author");
    }
    return QString();
}

// "a, b and c"
QString Listed(const QStringList &items)
{
    // Handles none and one apart, since the line below needs a last item and something before it.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// A body with both characters and an answer with the separator give "its body holds Ä and Æ and
// its answer holds Ä", followed by "Ä ends a field and Æ ends a riddle". Each role is named once,
// however many fields hold the character.
QString ClashText(const QVector<ExchangeClash> &clashes, bool copyEnabled)
{
    QStringList holders;
    bool separator = false;
    bool terminator = false;
    // The inner loop alone advances the index. It takes at least the entry it starts on, so the
    // outer loop ends, and it gathers a field's characters into one phrase only while that field's
    // entries are adjacent.
    for (qsizetype i = 0; i < clashes.size();) {
        const ExchangeClash::Field field = clashes[i].field;
        QStringList characters;
        for (; i < clashes.size() && clashes[i].field == field; ++i) {
            characters << QString(clashes[i].character);
            (clashes[i].character == ExchangeFieldSeparator ? separator : terminator) = true;
        }
        holders << QStringLiteral("its %1 holds %2").arg(FieldName(field), Listed(characters));
    }
    QStringList roles;
    if (separator)
        roles << QStringLiteral("%1 ends a field").arg(ExchangeFieldSeparator);
    if (terminator)
        roles << QStringLiteral("%1 ends a riddle").arg(ExchangeRecordTerminator);
    QString text = QStringLiteral("The riddle was not exported: %1, and in the exchange text %2, so the import "
                                  "could not read the riddle back.")
                       .arg(Listed(holders), Listed(roles));
    text += copyEnabled ? QStringLiteral(" Copy still works for this riddle.")
                        : QStringLiteral(" Copy would take it as it stands, but this screen keeps to Export since "
                                         "its first Export.");
    return text;
}
} // namespace

RiddleClipping::RiddleClipping(const Form &screen, const ClippingLabels &row)
    : m_cursor(&screen.Cursor(QString::fromLatin1(row.cursor)))
    , m_answer(screen.Control<BoundLabel>(QString::fromLatin1(row.answer)))
    , m_author(screen.Control<BoundLabel>(QString::fromLatin1(row.author)))
{
    // The label names count from 1, the array from 0.
    for (size_t i = 0; i < m_parts.size(); ++i)
        m_parts[i] = screen.Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
}

bool RiddleClipping::HasRiddleOnShow() const
{
    // Every browsing screen attaches its body labels when it shows a riddle
    // and detaches them only when it shows none.
    return m_parts[0]->IsAttached();
}

// Asks the file, because the labels can go on holding a riddle's captions after its row is gone.
bool RiddleClipping::RiddleStillStored(Format format) const
{
    RecordSet &riddles = m_cursor->Recordset();
    const std::optional<Bookmark> shown = riddles.CurrentBookmark();
    DataStatus why;
    // Without a current bookmark there is no row to ask about, which counts as deleted. The reason
    // is used only when the presence is unknown.
    const RecordSet::Presence presence = shown ? riddles.RowPresence(*shown, &why) : RecordSet::Presence::Gone;
    switch (presence) {
    case RecordSet::Presence::Stands:
        return true;
    case RecordSet::Presence::Gone:
        MsgBox(QStringLiteral("%1: it has been deleted from the file %2 since it was shown.")
                   .arg(NotDone(format), QDir::toNativeSeparators(m_cursor->DatabaseName())));
        return false;
    case RecordSet::Presence::Unknown:
        ReportFailedRead(NotDone(format), why);
        return false;
    }
    return false;
}

bool RiddleClipping::Exportable(PictureButton *copyButton) const
{
    const QVector<ExchangeClash> clashes = ExchangeClashes(m_clippingParts, m_clippingAnswer, m_clippingAuthor);
    if (clashes.isEmpty())
        return true;
    // A null button means a screen without the lock, where Copy stays usable; a disabled one means
    // an earlier export has locked it. The closing sentence of the message depends on this.
    MsgBox(ClashText(clashes, !copyButton || copyButton->isEnabled()));
    return false;
}

// For an export the other button is Copy, which is why it can be handed to Exportable. The order
// matters: the lock is for good, so it must wait until nothing can refuse the click.
void RiddleClipping::Click(Format format, PictureButton *otherButton)
{
    if (!HasRiddleOnShow() || !RiddleStillStored(format))
        return;
    // Taken before the clash test, which reads these members. A refused export therefore replaces
    // them, yet leaves the last built text alone.
    for (size_t i = 0; i < m_clippingParts.size(); ++i)
        m_clippingParts[i] = m_parts[i]->Caption();
    m_clippingAnswer = m_answer->Caption();
    m_clippingAuthor = m_author->Caption();
    if (format == Format::Exchange && !Exportable(otherButton))
        return;
    if (otherButton)
        otherButton->setEnabled(false);
    m_clipping = format == Format::Copy ? RiddleCopyText(m_clippingParts, m_clippingAnswer, m_clippingAuthor)
                                        : RiddleExchangeText(m_clippingParts, m_clippingAnswer, m_clippingAuthor);
    // After clicks that build "X" and then "Y", the last text is "Y" while the clipboard receives
    // "XY".
    m_clippingPlus += m_clipping;
    Clipboard::Clear();
    Clipboard::SetText(m_clippingPlus);
}
