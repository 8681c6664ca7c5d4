#include "screenparts/AnswerFinder.h"

#include "data/RecordCursor.h"
#include "platform/Controls.h"
#include "screenparts/DuplicateLookup.h"
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/ReadFailure.h"

#include <utility>

namespace {
const QString AnswerField = QStringLiteral("Answer");
const QString NotShown = QStringLiteral("The riddle was not shown");

using Find = DataStatus (RecordSet::*)(const QString &field, const QString &key);

bool Found(RecordCursor &cursor, Find find, const QString &field, const QString &entry)
{
    return ReadOrReported(cursor, (cursor.Recordset().*find)(field, entry), NotShown);
}
} // namespace

AnswerFinder::AnswerFinder(Parts parts)
    : m_parts(std::move(parts))
{
}

void AnswerFinder::ListClick() const
{
    const QString entry = m_parts.list->Text();
    if (!Found(*m_parts.riddles, &RecordSet::FindFirst, AnswerField, entry))
        return;
    if (m_parts.listCursorFollowsClick
        && !Found(*m_parts.listCursor, &RecordSet::FindFirst, m_parts.listKey, entry))
        return;
    m_parts.duplicates->Run(entry);
    m_parts.loader->EntryPicked();
    m_parts.show();
}

void AnswerFinder::FindNext() const
{
    Step(&RecordSet::FindNext);
}

void AnswerFinder::FindPrevious() const
{
    Step(&RecordSet::FindPrevious);
}

void AnswerFinder::Step(Find find) const
{
    const QString entry = m_parts.list->List(m_parts.list->ListIndex());
    if (!Found(*m_parts.listCursor, find, m_parts.listKey, entry))
        return;
    if (!Found(*m_parts.riddles, find, AnswerField, entry))
        return;
    m_parts.show();
}
