/*
 * Ties a list of answers to the riddles cursor. A click on an entry finds its first riddle, runs
 * the duplicate lookup, tells the loader and calls m_show; the next and previous buttons move both
 * cursors to a neighbouring match. Each search goes through Found, and a failed one ends the
 * action before m_show runs.
 */
#include "screenparts/AnswerFinder.h"

#include "data/RecordCursor.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/Form.h"
#include "screenparts/DuplicateLookup.h"
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/ReadFailure.h"

#include <utility>

namespace {
const QString AnswerField = QStringLiteral("Answer");
const QString NotShown = QStringLiteral("The riddle was not shown");

QString Name(const char *text)
{
    return QString::fromLatin1(text);
}

// Takes the search as a member pointer, so one path reads and reports for FindFirst, FindNext and
// FindPrevious alike.
bool Found(RecordCursor &cursor, DataStatus (RecordSet::*find)(const QString &, const QString &),
           const QString &field, const QString &entry)
{
    return ReadOrReported(cursor, (cursor.Recordset().*find)(field, entry), NotShown);
}
} // namespace

AnswerFinder::AnswerFinder(const Form &screen, const AnswerFinderRow &row, IncrementalListLoader &loader,
                           const DuplicateLookup &duplicates, std::function<void()> show)
    : m_list(screen.Control<SortedListBox>(Name(row.list)))
    , m_listCursor(&screen.Cursor(Name(row.listCursor)))
    , m_listKey(Name(row.listKey))
    , m_listCursorFollowsClick(row.listCursorFollowsClick)
    , m_riddles(&screen.Cursor(Name(row.riddles)))
    , m_loader(loader)
    , m_duplicates(duplicates)
    , m_show(std::move(show))
{
    connect(m_list, &SortedListBox::Click, this, &AnswerFinder::ListClick);
    connect(screen.Control<PictureButton>(Name(row.next)), &PictureButton::Click, this,
            [this] { Step(&RecordSet::FindNext); });
    connect(screen.Control<PictureButton>(Name(row.previous)), &PictureButton::Click, this,
            [this] { Step(&RecordSet::FindPrevious); });
}

void AnswerFinder::ListClick() const
{
    const QString entry = m_list->Text();
    if (!Found(*m_riddles, &RecordSet::FindFirst, AnswerField, entry))
        return;
    // Without the flag the list cursor stays where it was, as && skips its search altogether.
    if (m_listCursorFollowsClick && !Found(*m_listCursor, &RecordSet::FindFirst, m_listKey, entry))
        return;
    m_duplicates.Run(entry);
    m_loader.EntryPicked();
    m_show();
}

void AnswerFinder::Step(Find find) const
{
    const QString entry = m_list->List(m_list->ListIndex());
    // The list cursor goes first; if its search fails, the riddles cursor is not moved.
    if (!Found(*m_listCursor, find, m_listKey, entry))
        return;
    if (!Found(*m_riddles, find, AnswerField, entry))
        return;
    m_show();
}
