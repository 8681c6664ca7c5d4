#include "import/ExchangeRecords.h"

#include "data/RiddleRecord.h"
#include "screenparts/RiddleClipboardText.h"

namespace {

// Each label is this many characters; the value begins right after it.
constexpr qsizetype LabelLength = 10;
// What a label begins with: its word and a colon. The blanks after them are
// not looked at, so a label written with two blanks is still read by count.
const QString AnswerWord = QStringLiteral("Answer:");
const QString AuthorWord = QStringLiteral("Author:");

// The body of a record: up to its first field separator, or all of it.
QStringView BodyOf(const QString &record)
{
    const qsizetype first = record.indexOf(ExchangeFieldSeparator);
    return first < 0 ? QStringView(record) : QStringView(record).left(first);
}

// The index of the UTF-16 unit `characters` characters after `from`, or the
// text's length when it ends sooner.
qsizetype SkipCharacters(const QString &text, qsizetype from, qsizetype characters)
{
    qsizetype i = from;
    const qsizetype size = text.size();
    for (; characters > 0 && i < size; --characters) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            i += 1;
    }
    return i;
}

} // namespace

RecordScan ScanExchangeRecords(const QString &text)
{
    RecordScan scan;
    qsizetype start = 0;
    for (qsizetype end; (end = text.indexOf(ExchangeRecordTerminator, start)) >= 0; start = end + 1) {
        QString record = text.mid(start, end - start);
        // Units first: a body of no more units than the limit cannot have
        // more characters, so most bodies need no count.
        const QStringView body = BodyOf(record);
        if (body.size() > RiddleBodyLimit && CharacterCount(body.toString()) > RiddleBodyLimit)
            ++scan.overLong;
        scan.records.append(std::move(record));
    }
    return scan;
}

RecordSplit SplitExchangeRecord(const QString &record)
{
    RecordSplit split;
    const qsizetype first = record.indexOf(ExchangeFieldSeparator);
    if (first < 0) {
        split.body = record;
        return split;
    }
    split.body = record.left(first);
    split.labelsInPlace = QStringView(record).sliced(first + 1).startsWith(AnswerWord);
    const qsizetype answerStart = SkipCharacters(record, first + 1, LabelLength);
    const qsizetype second = record.indexOf(ExchangeFieldSeparator, answerStart);
    split.answer = record.mid(answerStart, second < 0 ? -1 : second - answerStart);
    if (second >= 0 && !QStringView(record).sliced(second + 1).startsWith(AuthorWord))
        split.labelsInPlace = false;
    if (second < 0 || split.answer.isEmpty())
        return split;
    split.author = record.mid(SkipCharacters(record, second + 1, LabelLength));
    return split;
}

RecordVerdict JudgeRecord(const RecordSplit &split)
{
    if (!split.labelsInPlace)
        return RecordVerdict::LabelsOutOfPlace;
    if (split.answer.isEmpty())
        return RecordVerdict::NoAnswer;
    if (CharacterCount(split.answer) > AnswerLimit || CharacterCount(split.author) > AuthorLimit)
        return RecordVerdict::TooLongForTable;
    return RecordVerdict::Store;
}

QString OverLengthWarning(qsizetype overLong)
{
    return QStringLiteral("You have %1 riddle(s) with a total length in excess of 1530 characters. Riddles that "
                          "exceed 1530 characters will be truncated if you Process the Riddles below. If you get "
                          "this error, please email the riddle that caused this to me at %2. I will modify the "
                          "program to accomodate it.")
        .arg(QString::number(overLong), ContactAddress);
}
