#pragma once

#include <QString>
#include <QStringList>

// Reading exchange text back: the cut of a whole text into records, and of
// one record into body, answer and author. Both count characters (code
// points), so a character outside the Basic Multilingual Plane counts once;
// the separator and the terminator lie inside that plane, so no cut can fall
// inside a surrogate pair.

struct RecordScan
{
    // Every record that a terminator ends, without its terminator, in order;
    // text after the last terminator is no record.
    QStringList records;
    // Records whose body is longer than a riddle keeps (RiddleBodyLimit
    // characters): the ones that lose body text when they are imported.
    qsizetype overLong = 0;
};

RecordScan ScanExchangeRecords(const QString &text);

struct RecordSplit
{
    QString body;
    QString answer;
    QString author;
    // Each separator found is followed by its label's word: "Answer:" after
    // the first, "Author:" after the second. Where one is not, a separator
    // stands inside a field, and the cut by count would put the wrong text
    // into body, answer or author.
    bool labelsInPlace = true;
};

// The body runs to the first field separator (all of the record when there
// is none). The answer starts eleven characters after it, past its label,
// which is skipped by count and not read, and runs to the next separator or
// the record's end. The author starts eleven characters after that second
// separator and runs to the end, further separators included; a record
// without an answer has no author either. The labels are only looked at
// to see that they begin with their word.
RecordSplit SplitExchangeRecord(const QString &record);

enum class RecordVerdict {
    Store,
    LabelsOutOfPlace, // a separator inside a field: the record cannot be cut
    NoAnswer,        // nothing is stored for it, and nothing is said
    TooLongForTable, // the answer or the author would not fit the riddle table
};

RecordVerdict JudgeRecord(const RecordSplit &split);

// What the memo shows once a scan has found `overLong` over-long records.
QString OverLengthWarning(qsizetype overLong);
