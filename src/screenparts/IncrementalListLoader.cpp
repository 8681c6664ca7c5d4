#include "screenparts/IncrementalListLoader.h"

#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "platform/Form.h"
#include "platform/Controls.h"

namespace {
ListLoaderParts Resolve(const Form &screen, const ListLoaderRow &row)
{
    const auto name = [](const char *text) { return QString::fromLatin1(text); };
    ListLoaderParts parts;
    parts.cursor = &screen.Cursor(name(row.cursor));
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
    return parts;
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
    // the first step here and now.
    m_parts.cursor->Refresh();
    m_parts.timer->SetEnabled(true);
}

void IncrementalListLoader::Tick()
{
    if (m_state != State::Loading)
        return;
    // Past the last record the move fails: that is how loading learns that
    // it is over. Any other error ends it just the same, silently.
    if (m_parts.cursor->Recordset().MoveNext().ok())
        return;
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
            if (timer->Tag() != StopMark) {
                m_parts.list->AddItem(m_parts.label->Caption());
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
