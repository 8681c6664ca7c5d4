/*
 * Builds the reading text and the exchange record of a riddle, and finds the characters that would
 * break the record. The builders check nothing themselves, so a caller runs ExchangeClashes before
 * RiddleExchangeText. Both join the body the same way, so the text tested is the text written.
 */
#include "screenparts/RiddleClipboardText.h"

namespace {
const QString AnswerLabel = QStringLiteral("Answer:   ");
const QString AuthorLabel = QStringLiteral("Author:   ");
constexpr QChar LineFeed = QChar(10);
} // namespace

QString RiddleCopyText(const RiddleParts &parts, const QString &answer, const QString &author)
{
    QString text;
    text += LineFeed;
    text += QStringLiteral("Riddle:");
    text += LineFeed;
    text += JoinRiddleBody(parts);
    text += LineFeed;
    text += LineFeed;
    text += AnswerLabel;
    text += answer;
    text += LineFeed;
    text += LineFeed;
    text += AuthorLabel;
    text += author;
    text += LineFeed;
    return text;
}

// Body "B", answer "Sky" and author "Ann" give "BÄAnswer:   SkyÄAuthor:   AnnÆ", with no line feed
// added.
QString RiddleExchangeText(const RiddleParts &parts, const QString &answer, const QString &author)
{
    QString text = JoinRiddleBody(parts);
    text += ExchangeFieldSeparator;
    text += AnswerLabel;
    text += answer;
    text += ExchangeFieldSeparator;
    text += AuthorLabel;
    text += author;
    text += ExchangeRecordTerminator;
    return text;
}

QVector<ExchangeClash> ExchangeClashes(const RiddleParts &parts, const QString &answer, const QString &author)
{
    using Field = ExchangeClash::Field;
    const struct
    {
        Field field;
        QString text;
        bool separatorClashes;
    } fields[] = {{Field::Body, JoinRiddleBody(parts), true},
                  {Field::Answer, answer, true},
                  {Field::Author, author, false}};
    QVector<ExchangeClash> clashes;
    // Entries of one field stay next to each other, which the message in RiddleClipping relies on.
    // A body with two separators and one terminator gives two entries, not three.
    for (const auto &f : fields) {
        if (f.separatorClashes && f.text.contains(ExchangeFieldSeparator))
            clashes.append({f.field, ExchangeFieldSeparator});
        if (f.text.contains(ExchangeRecordTerminator))
            clashes.append({f.field, ExchangeRecordTerminator});
    }
    return clashes;
}
