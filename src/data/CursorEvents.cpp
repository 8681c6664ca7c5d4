/*
 * Routes the cursors' events to two process-wide sinks, one for messages and one for the mouse
 * pointer. Both start empty and can be replaced at run time, so each use looks its sink up afresh.
 */
#include "CursorEvents.h"

#include "RecordCursor.h"

#include <QDebug>

namespace {
std::function<void(const QString &)> &NoticeSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

std::function<void()> &PointerSink()
{
    static std::function<void()> sink;
    return sink;
}
} // namespace

QString DataErrorText(const DataStatus &status)
{
    return QStringLiteral("Data error event hit err:") + status.description();
}

bool ReportDataError(const DataStatus &status)
{
    ShowNotice(DataErrorText(status));
    return true;
}

void ShowRecordPosition(RecordCursor &cursor, const QString &prefix)
{
    SetDefaultPointer();
    // A closed cursor counts as -1, so the caption ends in 0; position 0 gives 1.
    const qint64 position = cursor.IsOpen() ? cursor.Recordset().AbsolutePosition() : -1;
    cursor.SetCaption(prefix + QString::number(position + 1));
}

void ValidateConvention()
{
    SetDefaultPointer();
}

void SetNoticeSink(std::function<void(const QString &)> sink)
{
    NoticeSink() = std::move(sink);
}

void SetDefaultPointerSink(std::function<void()> sink)
{
    PointerSink() = std::move(sink);
}

void ShowNotice(const QString &text)
{
    if (NoticeSink())
        NoticeSink()(text);
    else
        qWarning().noquote() << text;
}

void SetDefaultPointer()
{
    // Calling an empty std::function throws, hence the test first.
    if (PointerSink())
        PointerSink()();
}
