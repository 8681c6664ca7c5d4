#pragma once

#include "data/DataStatus.h"

#include <QString>

class RecordCursor;

// The screens' standard answers to their cursors' events.

// "Data error event hit err:" followed directly by the engine's description.
QString DataErrorText(const DataStatus &status);
// Shows DataErrorText in a message box and waits for OK; the error then
// counts as answered, so this returns true.
bool ReportDataError(const DataStatus &status);
// An operation that the file refused: what was not done ("The riddle was
// not added", "The number of riddles could not be shown") and why, in words
// a user reads, naming the file.
QString FailureText(const QString &notDone, const DataStatus &status);
// A write that a handler asked for: always told, since the user's change is
// not in the file.
void ReportFailedWrite(const QString &notDone, const DataStatus &status);
// A read that a screen needed: told unless the failure is damage that the
// program has told of already in this run. Every read that a screen reports
// goes through here, so that one damaged file gives one message.
void ReportFailedRead(const QString &notShown, const DataStatus &status);
// What the platform says for an Error of a cursor that its screen does not
// answer: what the cursor's own open could not show, or what its write
// while the screen closed did not save.
QString UnansweredErrorText(const RecordCursor &cursor, const DataStatus &status);
// Default mouse pointer, then the cursor's caption: prefix and the 1-based
// position of the current row, 0 when there is none.
void ShowRecordPosition(RecordCursor &cursor, const QString &prefix);
// Leaves the operation and its pending values alone; default mouse pointer.
void ValidateConvention();
// Whatever pointer a screen set, the arrow again.
void SetDefaultPointer();
