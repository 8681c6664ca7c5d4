/*
 * Turns a read's status into a handler's yes or no, reporting a failure at most once.
 */
#include "screenparts/ReadFailure.h"

#include "data/RecordCursor.h"
#include "platform/CursorEvents.h"

bool ReadOrReported(const RecordCursor &cursor, const DataStatus &status, const QString &notDone)
{
    if (status.ok())
        return true;
    if (cursor.IsOpen())
        ReportFailedRead(notDone, status);
    return false;
}
