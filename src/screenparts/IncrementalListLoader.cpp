#include "screenparts/IncrementalListLoader.h"

#include "data/Database.h"
#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "platform/Form.h"
#include "platform/BoundLabel.h"
#include "platform/FormTimer.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/CursorEvents.h"

namespace {
ListLoaderParts Resolve(const Form &screen, const ListLoaderRow &row)
{
    const auto name = [](const char *text) { return QString::fromLatin1(text); };
    ListLoaderParts parts;
    parts.cursor = &screen.Cursor(name(row.cursor));
    parts.listKey = name(row.listKey);
    parts.label = screen.Control<BoundLabel>(name(row.label));
    parts.list = screen.Control<SortedListBox>(name(row.list));
    parts.timer = screen.Control<FormTimer>(name(row.timer));
    parts.keepsCount = row.keepsCount;
    if (row.countLabel)
        parts.countLabel = screen.Control<QLabel>(name(row.countLabel));
    for (const char *held : row.held)
        if (held)
            parts.held.append(screen.Control<QWidget>(name(held)));
    if (row.stopButton)
        parts.stopButton = screen.Control<PictureButton>(name(row.stopButton));
    parts.selectFirstAtEnd = row.atEnd == ListLoaderRow::End::SelectsFirstEntry;
    parts.eachSpellingOnce = row.eachSpellingOnce;
    return parts;
}

// What the list holds, in the words of its message.
QString ListName(const QString &listKey)
{
    if (listKey.compare(QLatin1String("Author"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("authors");
    if (listKey.compare(QLatin1String("AnswerField"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("answers that more than one riddle has");
    return QStringLiteral("answers");
}
} // namespace

IncrementalListLoader::IncrementalListLoader(const Form &screen, const ListLoaderRow &row,
                                             std::function<void()> extraWork)
    : m_parts(Resolve(screen, row))
    , m_extraWork(std::move(extraWork))
{
    connect(m_parts.label, &BoundLabel::Change, this, &IncrementalListLoader::Step);
    connect(m_parts.timer, &FormTimer::Timer, this, &IncrementalListLoader::Tick);
    if (m_parts.stopButton)
        connect(m_parts.stopButton, &PictureButton::Click, this, &IncrementalListLoader::Stop);
}

void IncrementalListLoader::Start(const ListLoaderStart &start)
{
    m_state = State::Loading;
    m_parts.timer->SetEnabled(false);
    if (start.afterTimerOff)
        start.afterTimerOff();
    for (RecordCursor *cursor : start.cursors)
        cursor->SetDatabaseName(DatabasePath());
    if (start.repaint)
        start.repaint();
    // Opening the source at its first record changes the label, which runs
    // the first step here and now. A file that another program holds is
    // opened by a later tick instead.
    const DataStatus opened = ReadWithoutWaiting(true);
    if (!opened.ok() && !opened.IsBusy()) {
        EndIncomplete(opened);
        return;
    }
    m_parts.timer->SetEnabled(true);
}

DataStatus IncrementalListLoader::ReadWithoutWaiting(bool open)
{
    RecordCursor &cursor = *m_parts.cursor;
    // The open makes the connection itself when no other cursor holds it,
    // and reads the file's catalogue then: that read must not wait either.
    if (open || !cursor.IsOpen())
        return cursor.RefreshWithoutWaiting();
    // Held for the read, so the connection whose waiting is switched off is
    // the one the read uses.
    const std::shared_ptr<Database> database = cursor.CursorDatabase();
    if (database)
        database->WaitForLocks(false);
    const DataStatus status = cursor.Recordset().MoveNext();
    if (database)
        database->WaitForLocks(true);
    return status;
}

void IncrementalListLoader::Tick()
{
    if (m_state != State::Loading)
        return;
    // Past the last record the move fails: that is how loading learns that
    // it is over. A file that another program holds is no end: a later tick
    // tries again. Any other failure leaves the list incomplete, which the
    // user is told.
    const DataStatus moved = ReadWithoutWaiting(!m_parts.cursor->IsOpen());
    if (moved.ok() || moved.IsBusy())
        return;
    if (!moved.IsNoCurrentRecord()) {
        EndIncomplete(moved);
        return;
    }
    // When the last key is empty, the move past the end leaves the label
    // as it was and no step gives the finished setting; nor does one after
    // an error part way. The held controls must not stay disabled for good.
    if (!m_passedEnd)
        GiveFinishedSetting();
    End();
    if (m_parts.selectFirstAtEnd)
        m_parts.list->SetListIndex(0); // nothing to select in an empty list
}

void IncrementalListLoader::Step()
{
    if (m_state == State::Loading) {
        const bool pastEnd = m_parts.cursor->Recordset().Eof();
        if (m_passedEnd && !pastEnd) {
            // A find of the screen moved the cursor back onto a record after
            // the list was complete: loading is over now, with no further
            // key, and the screen's own selection stands.
            End();
        } else {
            FormTimer *timer = m_parts.timer;
            if (m_parts.label->Caption().isEmpty())
                timer->SetTag(StopMark);
            const QString key = m_parts.label->Caption();
            if (timer->Tag() != StopMark && !(m_parts.eachSpellingOnce && m_parts.list->Contains(key))) {
                m_parts.list->AddItem(key);
                if (m_parts.keepsCount) {
                    m_count = m_parts.list->ListCount();
                    if (m_parts.countLabel)
                        m_parts.countLabel->setText(QString::number(m_count));
                }
            }
            if (pastEnd) {
                m_passedEnd = true;
                GiveFinishedSetting();
            } else {
                GiveLoadingSetting();
            }
        }
    }
    if (m_state != State::NotStarted && m_extraWork)
        m_extraWork();
}

void IncrementalListLoader::Stop()
{
    m_parts.timer->SetEnabled(false);
    m_parts.timer->SetTag(StopMark);
    for (QWidget *control : std::as_const(m_parts.held))
        control->setEnabled(true);
    if (m_parts.stopButton)
        m_parts.stopButton->setEnabled(false);
    if (m_state != State::Ended) {
        m_state = State::Ended;
        emit Ended();
    }
}

void IncrementalListLoader::EntryPicked()
{
    GiveFinishedSetting();
    m_parts.timer->SetTag(StopMark);
}

void IncrementalListLoader::End()
{
    m_state = State::Ended;
    m_parts.timer->SetEnabled(false);
    m_parts.timer->SetTag(StopMark);
    emit Ended();
}

void IncrementalListLoader::EndIncomplete(const DataStatus &failure)
{
    if (!m_passedEnd)
        GiveFinishedSetting();
    End();
    // Five lists stopping on one damaged file give one message, and so does
    // the selection of the first entry below when its read meets the damage.
    ReportFailedRead(QStringLiteral("The list of %1 is incomplete").arg(ListName(m_parts.listKey)), failure);
    if (m_parts.selectFirstAtEnd)
        m_parts.list->SetListIndex(0); // the entries loaded so far stay usable
}

void IncrementalListLoader::GiveLoadingSetting()
{
    for (QWidget *control : std::as_const(m_parts.held))
        control->setEnabled(false);
    if (m_parts.stopButton)
        m_parts.stopButton->setEnabled(true);
    m_parts.timer->SetTag(QString());
}

void IncrementalListLoader::GiveFinishedSetting()
{
    for (QWidget *control : std::as_const(m_parts.held))
        control->setEnabled(true);
    if (m_parts.stopButton)
        m_parts.stopButton->setEnabled(false);
}
