/*
 * Turns a failed cursor operation into words for the user and puts a screen's caption and mouse
 * pointer right after a move. The functions that return text show nothing themselves; the Report
 * functions pass that text to MsgBox. DataErrorText uses the status's own description, while the
 * other messages end in DataFailureText.
 */
#include "platform/CursorEvents.h"

#include "data/Database.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "platform/MessageBox.h"

#include <QGuiApplication>

QString DataErrorText(const DataStatus &status)
{
    return QStringLiteral("Data error event hit err:") + status.description();
}

bool ReportDataError(const DataStatus &status)
{
    MsgBox(DataErrorText(status));
    return true;
}

QString FailureText(const QString &notDone, const DataStatus &status)
{
    return notDone + QStringLiteral(": ") + DataFailureText(status);
}

void ReportFailedWrite(const QString &notDone, const DataStatus &status)
{
    MsgBox(FailureText(notDone, status));
}

void ReportFailedRead(const QString &notShown, const DataStatus &status)
{
    // The claim comes first: when it is refused, no text is built and no box appears.
    if (Database::ClaimReport(status))
        MsgBox(FailureText(notShown, status));
}

namespace {
// What a cursor on each record source brings to its screen, as a user
// would name it.
QString WhatItHolds(const QString &source)
{
    // Each phrase starts with a capital because it can open a sentence; UnansweredErrorText lowers
    // that letter when it puts the phrase in the middle of one.
    const std::pair<const QString &, const char *> sources[] = {
        {RecordSources::Riddles, "The riddles"},
        {RecordSources::ByAnswer, "The riddles in the order of their answers"},
        {RecordSources::ByAuthor, "The riddles in the order of their authors"},
        {RecordSources::AnswerDuplicates, "The number of riddles with each answer"},
        {RecordSources::AuthorDuplicates, "The authors and their numbers of riddles"},
        {RecordSources::Help, "The help texts"},
        {RecordSources::ImportClipboard, "The text to import"},
        {RecordSources::ImportStaged, "The records to import"},
        {RecordSources::ImportScratch, "The riddle being imported"},
    };
    for (const auto &[name, words] : sources)
        if (name.compare(source, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(words);
    // An unlisted source is named as it stands, so the result is never empty and its first
    // character can be read.
    return QStringLiteral("The records of %1").arg(source);
}
} // namespace

QString UnansweredErrorText(const RecordCursor &cursor, const DataStatus &status)
{
    // A cursor raises Error by itself in two places only: an open that
    // failed, which leaves it closed, and the write of its pending values as
    // its screen closes, while it is still open.
    const QString what = WhatItHolds(cursor.RecordSource());
    // For example, "The riddles" gives "The changes to the riddles were not saved: " and then the
    // reason.
    if (cursor.IsOpen())
        return QStringLiteral("The changes to %1 were not saved: %2").arg(what.at(0).toLower() + what.mid(1),
                                                                            DataFailureText(status));
    return FailureText(what + QStringLiteral(" could not be shown"), status);
}

void ShowRecordPosition(RecordCursor &cursor, const QString &prefix)
{
    SetDefaultPointer();
    // A closed cursor is not asked for its recordset; its -1 becomes 0 in the caption, as position
    // 0 becomes 1.
    const qint64 position = cursor.IsOpen() ? cursor.Recordset().AbsolutePosition() : -1;
    cursor.SetCaption(prefix + QString::number(position + 1));
}

void ValidateConvention()
{
    SetDefaultPointer();
}

void SetDefaultPointer()
{
    // Override pointers stack, so a single restore could merely uncover an earlier one.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
