#pragma once

#include "DataStatus.h"

#include <QString>
#include <functional>

class RecordCursor;

// The screens' standard answers to their cursors' events.

// "Data error event hit err:" followed directly by the engine's description.
QString DataErrorText(const DataStatus &status);
// Shows DataErrorText in a message box and waits for OK; the error then
// counts as answered, so this returns true.
bool ReportDataError(const DataStatus &status);
// Default mouse pointer, then the cursor's caption: prefix and the 1-based
// position of the current row, 0 when there is none.
void ShowRecordPosition(RecordCursor &cursor, const QString &prefix);
// Leaves the operation and its pending values alone; default mouse pointer.
void ValidateConvention();

// What the form run time gives these answers: the message box and the mouse
// pointer. Until installed, messages go to the log and the pointer is left.
void SetNoticeSink(std::function<void(const QString &)> sink);
void SetDefaultPointerSink(std::function<void()> sink);
void ShowNotice(const QString &text);
void SetDefaultPointer();
