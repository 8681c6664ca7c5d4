#pragma once

#include "data/RiddleRecord.h"

#include <QChar>
#include <QString>
#include <QVector>

// The two texts that the browsing screens put on the clipboard. Line breaks
// are a line feed alone, never a carriage return before it.

// Ends the body and the answer of an exchange record.
inline constexpr QChar ExchangeFieldSeparator = QChar(0x00C4);
// Ends the author, and with it the record.
inline constexpr QChar ExchangeRecordTerminator = QChar(0x00C6);

// A riddle for reading: "Riddle:" on a line of its own, the body, an empty
// line, the answer line, an empty line, the author line. It begins and ends
// with a line feed, so two of them in a row are parted by one empty line.
QString RiddleCopyText(const RiddleParts &parts, const QString &answer, const QString &author);

// A riddle as one exchange record, which the import screen reads back:
// body, separator, "Answer:   ", answer, separator, "Author:   ", author,
// terminator. Nothing is escaped; records follow one another directly.
QString RiddleExchangeText(const RiddleParts &parts, const QString &answer, const QString &author);

// A character of a riddle that its exchange record cannot carry: the reader
// cuts records at the terminator and fields at the separator, so either one
// inside the body or the answer, or the terminator inside the author, makes
// a record no reader splits as it was written. A separator inside the author
// is harmless, since the author runs to the record's end.
struct ExchangeClash
{
    enum class Field { Body, Answer, Author };
    Field field;
    QChar character;

    bool operator==(const ExchangeClash &) const = default;
};

// Every such character of the riddle, once per field: the body first, then
// the answer, then the author; within a field the separator before the
// terminator. Empty when the riddle exports soundly.
QVector<ExchangeClash> ExchangeClashes(const RiddleParts &parts, const QString &answer, const QString &author);
