#include "platform/CursorEvents.h"

#include "data/RecordCursor.h"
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

QString FailedWriteText(const QString &notDone, const DataStatus &status)
{
    return notDone + QStringLiteral(": ") + DataFailureText(status);
}

void ReportFailedWrite(const QString &notDone, const DataStatus &status)
{
    MsgBox(FailedWriteText(notDone, status));
}

void ShowRecordPosition(RecordCursor &cursor, const QString &prefix)
{
    SetDefaultPointer();
    const qint64 position = cursor.IsOpen() ? cursor.Recordset().AbsolutePosition() : -1;
    cursor.SetCaption(prefix + QString::number(position + 1));
}

void ValidateConvention()
{
    SetDefaultPointer();
}

void SetDefaultPointer()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
