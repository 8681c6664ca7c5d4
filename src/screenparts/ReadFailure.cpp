#include "screenparts/ReadFailure.h"

#include "data/RecordCursor.h"
#include "platform/CursorEvents.h"
#include "platform/MessageBox.h"

bool ReadOrReported(const RecordCursor &cursor, const DataStatus &status, const QString &notDone)
{
    if (status.ok())
        return true;
    if (cursor.IsOpen())
        MsgBox(FailedWriteText(notDone, status));
    return false;
}
