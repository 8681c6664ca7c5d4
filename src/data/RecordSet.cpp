#include "data/RecordSet.h"

#include "data/Database.h"
#include "data/RecordSources.h"
#include "data/RiddleRecord.h"
#include "data/Statement.h"
#include "data/TextCompare.h"

#include <QSet>
#include <limits>
#include <sqlite3.h>

namespace {
enum FindMode { First, Next, Previous };
} // namespace

QString Field::Name() const
{
    return m_set ? m_set->m_columns.value(m_column) : QString();
}

QString Field::Value() const
{
    return m_set ? m_set->StoredValue(m_column) : QString();
}

QString Field::GetChunk(qsizetype offset, qsizetype count) const
{
    return CharacterSlice(Value(), offset, count);
}

RecordSet::RecordSet() = default;
RecordSet::~RecordSet() = default;

DataStatus RecordSet::Open(std::shared_ptr<Database> database, const QString &source)
{
    Close();
    m_openFailure = DataStatus();
    if (!database) {
        m_openFailure = DataStatus::Failure(3024, QStringLiteral("No database is open."));
        return m_openFailure;
    }
    const QString kind = database->RecordSourceKind(source);
    if (kind.isEmpty()) {
        m_openFailure = DataStatus::Failure(
            3078, QStringLiteral("The database file has no table or query named '%1'.").arg(source));
        return m_openFailure;
    }
    sqlite3 *db = database->handle();
    m_db = std::move(database);
    m_source = m_db->RecordSourceName(source);
    m_table = kind == QLatin1String("table");
    const QString quotedSource = QuotedIdentifier(m_source);

    Statement shape(db, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quotedSource));
    if (!shape.prepared()) {
        m_openFailure = m_db->EngineFailure();
        return m_openFailure;
    }
    for (int c = 0; c < shape.columnCount(); ++c) {
        m_columns << shape.columnName(c);
        m_columnIndex.insert(m_columns.last().toLower(), c);
    }

    // Tables are held by rowid. A saved query that carries the riddle's key
    // column is held by that key; a grouped query has none and is held by
    // its rows. Either way the rows are read a page at a time as the set
    // reaches them, so a large source opens as quickly as a small one.
    m_keyed = m_table || m_columnIndex.contains(QStringLiteral("id"));
    if (m_keyed) {
        m_keyExpression = m_table ? QStringLiteral("rowid") : QStringLiteral("ID");
        m_fetch = std::make_unique<Statement>(
            db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?1").arg(quotedSource, m_keyExpression));
        if (m_table) {
            m_paging = Paging::ByRowid;
            m_firstPage = std::make_unique<Statement>(
                db, QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ?1 ORDER BY rowid LIMIT ?2").arg(quotedSource));
            // The rest at once: the "+" lets the engine read the keys from
            // the smallest index instead of the whole table, unordered; they
            // are sorted here.
            m_nextPage = std::make_unique<Statement>(
                db, QStringLiteral("SELECT rowid FROM %1 WHERE +rowid > ?1").arg(quotedSource));
        } else if (const QString order = RecordSources::OrderColumn(m_source); FieldIndex(order) >= 0) {
            m_paging = Paging::ByOrder;
            const QString column = QuotedIdentifier(m_columns.at(FieldIndex(order)));
            const QString collation = QLatin1String(CaseFreeCollation);
            m_firstPage = std::make_unique<Statement>(
                db, QStringLiteral("SELECT ID, %2 FROM %1 ORDER BY %2 COLLATE %3, ID LIMIT ?1")
                        .arg(quotedSource, column, collation));
            // Seeks to the row after the last one read, through the index the
            // source is ordered by.
            m_nextPage = std::make_unique<Statement>(
                db, QStringLiteral("SELECT ID, %2 FROM %1 WHERE %2 > ?1 COLLATE %3 OR (%2 = ?1 COLLATE %3 AND ID > ?2)"
                                   " ORDER BY %2 COLLATE %3, ID LIMIT ?3")
                        .arg(quotedSource, column, collation));
            m_restInOrder = std::make_unique<Statement>(db, QStringLiteral("SELECT ID FROM %1").arg(quotedSource));
        } else {
            m_paging = Paging::Whole;
            m_firstPage = std::make_unique<Statement>(db, QStringLiteral("SELECT ID FROM %1").arg(quotedSource));
        }
    } else {
        m_paging = Paging::GroupedRows;
        m_firstPage = std::make_unique<Statement>(db, QStringLiteral("SELECT * FROM %1 LIMIT ?1").arg(quotedSource));
        m_nextPage = std::make_unique<Statement>(db, QStringLiteral("SELECT * FROM %1").arg(quotedSource));
    }
    m_complete = false;
    m_pagesRead = 0;
    m_open = true;
    DataStatus failure;
    if (!m_firstPage->prepared() || (m_nextPage && !m_nextPage->prepared()))
        failure = m_db->EngineFailure();
    const qsizetype first = failure.ok() ? ExistingFrom(0, +1, failure) : -1;
    if (!failure.ok()) {
        m_openFailure = failure;
        Close();
        return m_openFailure;
    }
    if (first < 0) {
        m_where = Where::PastEnd;
        m_current = QStringList();
    } else {
        m_where = Where::Row;
        m_pos = first;
    }
    Repositioned();
    return DataStatus();
}

DataStatus RecordSet::ClosedFailure() const
{
    // A set that never opened, or was closed, fails every operation: with
    // the reason it could not open where there was one.
    return m_openFailure.ok() ? DataStatus::Failure(3420, QStringLiteral("The record source is not open."))
                              : m_openFailure;
}

void RecordSet::SetOpenFailure(const DataStatus &failure)
{
    Close();
    m_openFailure = failure;
}

void RecordSet::Close()
{
    m_open = false;
    m_fetch.reset();
    m_firstPage.reset();
    m_nextPage.reset();
    m_restInOrder.reset();
    m_complete = true;
    m_columns.clear();
    m_columnIndex.clear();
    m_keys.clear();
    m_rows.clear();
    m_positions.clear();
    m_positionsValid = false;
    m_where = Where::PastEnd;
    m_pos = 0;
    m_newRow = false;
    m_editing = false;
    m_current.clear();
    m_pending.clear();
    m_lastModified.reset();
    m_db.reset();
}

namespace {
// Rows read at a time. A list loader reads one row a tick, so a page costs
// a fraction of a millisecond once every few hundred ticks.
constexpr qint64 PageSize = 512;

QStringList RowValues(const Statement &statement, int columns)
{
    QStringList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c)
        row << statement.text(c);
    return row;
}
} // namespace

// Reads the next page of the source; false when nothing more could be read,
// with `failure` set when the file could not be read.
bool RecordSet::ReadPage(DataStatus &failure, qint64 limit)
{
    if (m_complete)
        return false;
    const qsizetype before = RowCount();
    Statement *page = m_firstPage.get();
    int rc = SQLITE_DONE;
    switch (m_paging) {
    case Paging::ByRowid: {
        const qint64 after = m_pagesRead == 0 ? std::numeric_limits<qint64>::min() : m_seekKey;
        if (limit < 0)
            page = m_nextPage.get();
        page->reset();
        page->bind(1, after);
        if (limit >= 0)
            page->bind(2, limit);
        while ((rc = page->step()) == SQLITE_ROW)
            m_keys.append(page->integer(0));
        std::sort(m_keys.begin() + before, m_keys.end());
        if (m_keys.size() > before)
            m_seekKey = m_keys.last();
        break;
    }
    case Paging::ByOrder:
        if (limit < 0 && m_pagesRead > 0) {
            // The rest at once: walking the source's keys in its order is
            // much quicker than seeking with the order column, which costs a
            // comparison and a text per row. The keys after the last one
            // read are the rest; should that one be gone, seek after all.
            page = m_restInOrder.get();
            page->reset();
            // A row edited since its page was read may stand later now; it
            // is held once, where it was read.
            const QSet<Bookmark> held(m_keys.cbegin(), m_keys.cend());
            bool after = false;
            while ((rc = page->step()) == SQLITE_ROW) {
                const Bookmark key = page->integer(0);
                if (after && !held.contains(key))
                    m_keys.append(key);
                else if (!after)
                    after = key == m_seekKey;
            }
            if (rc == SQLITE_DONE && after) {
                m_complete = true;
                break;
            }
            m_keys.resize(before);
        }
        if (m_pagesRead > 0) {
            page = m_nextPage.get();
            page->reset();
            page->bind(1, m_seekValue);
            page->bind(2, m_seekKey);
            page->bind(3, limit);
        } else {
            page->reset();
            page->bind(1, limit);
        }
        while ((rc = page->step()) == SQLITE_ROW) {
            m_seekKey = page->integer(0);
            m_seekValue = page->text(1);
            m_keys.append(m_seekKey);
        }
        break;
    case Paging::Whole:
        page->reset();
        while ((rc = page->step()) == SQLITE_ROW)
            m_keys.append(page->integer(0));
        break;
    case Paging::GroupedRows:
        if (m_pagesRead == 0) {
            page->reset();
            page->bind(1, PageSize);
            while ((rc = page->step()) == SQLITE_ROW)
                m_rows.append(RowValues(*page, int(m_columns.size())));
        } else {
            // A grouped source cannot seek into its groups, so the rest is
            // read in one go, once, and the row that was current is found
            // again by its key.
            page = m_nextPage.get();
            page->reset();
            QVector<QStringList> rows;
            while ((rc = page->step()) == SQLITE_ROW)
                rows.append(RowValues(*page, int(m_columns.size())));
            if (rc == SQLITE_DONE) {
                const QString current = m_where == Where::Row ? m_rows.at(m_pos).value(0) : QString();
                m_rows = rows;
                if (m_where == Where::Row) {
                    m_pos = 0;
                    while (m_pos < m_rows.size() && m_rows.at(m_pos).value(0) != current)
                        ++m_pos;
                    if (m_pos == m_rows.size())
                        m_where = Where::PastEnd;
                }
                m_complete = true;
            }
        }
        break;
    }
    page->reset();
    if (rc != SQLITE_DONE) {
        failure = m_db->EngineFailure();
        return false;
    }
    ++m_pagesRead;
    if (m_paging == Paging::Whole || limit < 0 || RowCount() - before < limit)
        m_complete = true;
    m_positionsValid = false;
    return RowCount() > before;
}

DataStatus RecordSet::ReadAll()
{
    // The rest in one statement: a limit of -1 is none.
    DataStatus failure;
    if (!m_complete)
        ReadPage(failure, -1);
    return failure;
}

qsizetype RecordSet::RowCount() const
{
    return m_keyed ? m_keys.size() : m_rows.size();
}

RecordSet::RowLoad RecordSet::LoadRow(qsizetype position)
{
    if (position < 0 || position >= RowCount())
        return RowLoad::Missing;
    if (!m_keyed) {
        m_current = m_rows.at(position);
        return RowLoad::Loaded;
    }
    m_fetch->reset();
    m_fetch->bind(1, m_keys.at(position));
    const int rc = m_fetch->step();
    if (rc == SQLITE_DONE) {
        m_fetch->reset();
        return RowLoad::Missing; // deleted through another cursor
    }
    if (rc != SQLITE_ROW) {
        // A busy or broken file is no deleted row: the caller reports it.
        m_fetch->reset();
        return RowLoad::Failed;
    }
    QStringList row;
    row.reserve(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        row << m_fetch->text(c);
    m_fetch->reset();
    m_current = row;
    return RowLoad::Loaded;
}

// The first row at or after (direction +1) or at or before (-1) `position`
// that still stands in the file, loaded as the current values; -1 when none,
// and -1 with `failure` set when the file could not be read.
qsizetype RecordSet::ExistingFrom(qsizetype position, int direction, DataStatus &failure)
{
    for (qsizetype p = position; p >= 0; p += direction) {
        while (p >= RowCount() && ReadPage(failure, PageSize)) {
        }
        if (!failure.ok() || p >= RowCount())
            return -1;
        switch (LoadRow(p)) {
        case RowLoad::Loaded:
            return p;
        case RowLoad::Missing:
            break;
        case RowLoad::Failed:
            failure = m_db->EngineFailure();
            return -1;
        }
    }
    return -1;
}

void RecordSet::Validate()
{
    if (m_listener)
        m_listener->RecordSetValidate();
}

void RecordSet::Repositioned()
{
    if (m_listener)
        m_listener->RecordSetRepositioned();
}

DataStatus RecordSet::Writable() const
{
    if (!m_keyed || !m_table)
        return DataStatus::ReadOnlySource(m_source);
    return DataStatus();
}

DataStatus RecordSet::WritePending()
{
    if (!m_open)
        return ClosedFailure();
    if (m_newRow) {
        if (m_pending.isEmpty())
            return DataStatus();
        if (const DataStatus w = Writable(); !w.ok())
            return w;
        QStringList names;
        QStringList marks;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            names << QuotedIdentifier(m_columns.at(it.key()));
            marks << QStringLiteral("?%1").arg(names.size());
        }
        Statement insert(m_db->handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(QuotedIdentifier(m_source), names.join(u','), marks.join(u',')));
        int index = 1;
        for (const QString &value : std::as_const(m_pending))
            insert.bind(index++, value);
        if (insert.step() != SQLITE_DONE)
            return m_db->EngineFailure();
        const Bookmark key = sqlite3_last_insert_rowid(m_db->handle());
        // The stored row joins the end of this set's rows; the new-row state
        // is over, and the row that was current before it is current again.
        // A set still reading its pages meets the new row (the highest key)
        // on its last page; a complete one holds it at its end now.
        if (m_complete) {
            m_keys.append(key);
            if (m_positionsValid)
                m_positions.insert(key, m_keys.size() - 1);
        }
        m_lastModified = key;
        m_newRow = false;
        m_editing = false;
        m_pending.clear();
        // Only the cached values follow; a failed read leaves them as written.
        if (m_where == Where::Row)
            (void)LoadRow(m_pos);
        return DataStatus();
    }
    if (m_pending.isEmpty()) {
        m_editing = false;
        return DataStatus();
    }
    if (m_where != Where::Row)
        return DataStatus::NoCurrentRecord();
    if (const DataStatus w = Writable(); !w.ok())
        return w;
    QStringList sets;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        sets << QStringLiteral("%1 = ?%2").arg(QuotedIdentifier(m_columns.at(it.key()))).arg(sets.size() + 1);
    Statement update(m_db->handle(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                         .arg(QuotedIdentifier(m_source), sets.join(u','))
                                         .arg(sets.size() + 1));
    int index = 1;
    for (const QString &value : std::as_const(m_pending))
        update.bind(index++, value);
    const Bookmark key = m_keys.at(m_pos);
    update.bind(index, key);
    if (update.step() != SQLITE_DONE)
        return m_db->EngineFailure();
    if (sqlite3_changes(m_db->handle()) == 0)
        return DataStatus::RecordIsDeleted();
    m_lastModified = key;
    m_editing = false;
    m_pending.clear();
    (void)LoadRow(m_pos);
    return DataStatus();
}

// Leaving the row being edited: Validate, then its pending values are
// written. A failed write keeps the row and its pending values.
DataStatus RecordSet::Leave()
{
    Validate();
    const DataStatus written = WritePending();
    if (!written.ok())
        return written;
    // A new row that nothing filled is simply dropped.
    m_newRow = false;
    m_editing = false;
    m_pending.clear();
    return DataStatus();
}

DataStatus RecordSet::MoveTo(qsizetype position)
{
    if (position < 0) {
        m_where = Where::PastEnd;
        m_current = QStringList();
    } else {
        m_where = Where::Row;
        m_pos = position;
    }
    Repositioned();
    return DataStatus();
}

DataStatus RecordSet::MoveFirst()
{
    if (!m_open)
        return ClosedFailure();
    if (RowCount() == 0 && !(m_newRow && !m_pending.isEmpty()))
        return DataStatus::NoCurrentRecord();
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    DataStatus failure;
    const qsizetype first = ExistingFrom(0, +1, failure);
    if (!failure.ok())
        return failure;
    if (first < 0)
        return DataStatus::NoCurrentRecord();
    return MoveTo(first);
}

DataStatus RecordSet::MoveLast()
{
    if (!m_open)
        return ClosedFailure();
    if (RowCount() == 0 && !(m_newRow && !m_pending.isEmpty()))
        return DataStatus::NoCurrentRecord();
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    DataStatus failure = ReadAll();
    if (!failure.ok())
        return failure;
    const qsizetype last = ExistingFrom(RowCount() - 1, -1, failure);
    if (!failure.ok())
        return failure;
    if (last < 0)
        return DataStatus::NoCurrentRecord();
    return MoveTo(last);
}

DataStatus RecordSet::MoveNext()
{
    if (!m_open)
        return ClosedFailure();
    if (m_where == Where::PastEnd && !m_newRow)
        return DataStatus::NoCurrentRecord();
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    qsizetype from = 0;
    switch (m_where) {
    case Where::Row:
        from = m_pos + 1;
        break;
    case Where::Deleted:
        // The row that followed the deleted one now stands at its place.
        from = m_pos;
        break;
    case Where::PastEnd:
        // Leaving a new row started past the end: nothing follows.
        return MoveTo(-1);
    }
    DataStatus failure;
    const qsizetype next = ExistingFrom(from, +1, failure);
    if (!failure.ok())
        return failure;
    return MoveTo(next);
}

// The position of a held key, -1 when the set does not hold it. A table's
// keys stand in ascending order, so they are searched in place; a query's
// are looked up in a map made once.
qsizetype RecordSet::PositionOf(Bookmark key) const
{
    if (m_table) {
        const auto it = std::lower_bound(m_keys.cbegin(), m_keys.cend(), key);
        return it != m_keys.cend() && *it == key ? it - m_keys.cbegin() : -1;
    }
    return Positions().value(key, -1);
}

const QHash<Bookmark, qsizetype> &RecordSet::Positions() const
{
    if (!m_positionsValid) {
        m_positions.clear();
        m_positions.reserve(m_keys.size());
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            m_positions.insert(m_keys.at(i), i);
        m_positionsValid = true;
    }
    return m_positions;
}

// Positions of the rows whose field equals the key, in ascending order.
QVector<qsizetype> RecordSet::MatchingPositions(int column, const QString &key) const
{
    QVector<qsizetype> found;
    if (!m_keyed) {
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            if (EqualWithoutCase(m_rows.at(i).at(column), key))
                found.append(i);
        return found;
    }
    // The key is bound as a parameter, so no character of it means anything
    // to the SQL; the collation is the one the views group by.
    Statement match(m_db->handle(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 COLLATE %4")
                                        .arg(m_keyExpression, QuotedIdentifier(m_source),
                                             QuotedIdentifier(m_columns.at(column)),
                                             QLatin1String(CaseFreeCollation)));
    match.bind(1, key);
    while (match.step() == SQLITE_ROW) {
        const qsizetype position = PositionOf(match.integer(0));
        if (position >= 0)
            found.append(position);
    }
    std::sort(found.begin(), found.end());
    return found;
}

DataStatus RecordSet::Find(const QString &field, const QString &key, int mode)
{
    if (!m_open)
        return ClosedFailure();
    const int column = FieldIndex(field);
    if (column < 0)
        return DataStatus::ItemNotFound(field);
    // A find needs the position of every matching row.
    if (const DataStatus read = ReadAll(); !read.ok())
        return read;
    const QVector<qsizetype> found = MatchingPositions(column, key);

    // Where the search counts from: the current row, the row that followed a
    // deleted one, or the end.
    qsizetype here = RowCount();
    if (m_where == Where::Row)
        here = m_pos;
    else if (m_where == Where::Deleted)
        here = m_pos; // the following row: FindNext may land on it
    qsizetype target = -1;
    if (mode == First) {
        if (!found.isEmpty())
            target = found.first();
    } else if (mode == Next) {
        const qsizetype after = (m_where == Where::Deleted) ? here - 1 : here;
        for (qsizetype p : found)
            if (p > after) {
                target = p;
                break;
            }
    } else {
        for (auto it = found.crbegin(); it != found.crend(); ++it)
            if (*it < here) {
                target = *it;
                break;
            }
    }
    if (target < 0)
        return DataStatus();
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    switch (LoadRow(target)) {
    case RowLoad::Loaded:
        return MoveTo(target);
    case RowLoad::Missing:
        return DataStatus();
    case RowLoad::Failed:
        break;
    }
    return m_db->EngineFailure();
}

DataStatus RecordSet::FindFirst(const QString &field, const QString &key)
{
    return Find(field, key, First);
}

DataStatus RecordSet::FindNext(const QString &field, const QString &key)
{
    return Find(field, key, Next);
}

DataStatus RecordSet::FindPrevious(const QString &field, const QString &key)
{
    return Find(field, key, Previous);
}

DataStatus RecordSet::AddNew()
{
    if (!m_open)
        return ClosedFailure();
    if (const DataStatus w = Writable(); !w.ok())
        return w;
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    m_newRow = true;
    m_editing = false;
    Repositioned();
    return DataStatus();
}

DataStatus RecordSet::Edit()
{
    if (!m_open)
        return ClosedFailure();
    if (m_where != Where::Row || m_newRow)
        return DataStatus::NoCurrentRecord();
    if (const DataStatus w = Writable(); !w.ok())
        return w;
    m_editing = true;
    return DataStatus();
}

DataStatus RecordSet::Update()
{
    if (!m_open)
        return ClosedFailure();
    if (!m_editing && !m_newRow)
        return DataStatus::UpdateWithoutEdit();
    Validate();
    const bool wasNew = m_newRow;
    const DataStatus written = WritePending();
    if (written.ok() && wasNew) {
        // An Update ends the new row whether or not it had anything to store.
        m_newRow = false;
        m_pending.clear();
    }
    m_editing = !written.ok() && m_editing;
    return written;
}

DataStatus RecordSet::Delete()
{
    if (!m_open)
        return ClosedFailure();
    if (m_where != Where::Row || m_newRow)
        return DataStatus::NoCurrentRecord();
    if (const DataStatus w = Writable(); !w.ok())
        return w;
    Validate();
    Statement remove(m_db->handle(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuotedIdentifier(m_source)));
    remove.bind(1, m_keys.at(m_pos));
    if (remove.step() != SQLITE_DONE)
        return m_db->EngineFailure();
    m_keys.removeAt(m_pos);
    m_positionsValid = false;
    m_pending.clear();
    m_editing = false;
    // Bound controls keep showing the removed row until the next move.
    m_where = Where::Deleted;
    return DataStatus();
}

qint64 RecordSet::RecordCount() const
{
    return RowCount();
}

qint64 RecordSet::AbsolutePosition() const
{
    return HasCurrentRow() ? m_pos : -1;
}

bool RecordSet::Eof() const
{
    return !m_open || m_where == Where::PastEnd;
}

bool RecordSet::HasCurrentRow() const
{
    return m_open && m_where == Where::Row && !m_newRow;
}

std::optional<Bookmark> RecordSet::CurrentBookmark() const
{
    if (!HasCurrentRow() || !m_keyed)
        return std::nullopt;
    return m_keys.at(m_pos);
}

DataStatus RecordSet::SetBookmark(Bookmark bookmark)
{
    if (!m_open)
        return ClosedFailure();
    if (const DataStatus read = ReadAll(); !read.ok())
        return read;
    const qsizetype target = m_keyed ? PositionOf(bookmark) : -1;
    if (target < 0 || !Contains(bookmark))
        return DataStatus::RecordIsDeleted();
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    switch (LoadRow(target)) {
    case RowLoad::Loaded:
        return MoveTo(target);
    case RowLoad::Missing:
        return DataStatus::RecordIsDeleted();
    case RowLoad::Failed:
        break;
    }
    return m_db->EngineFailure();
}

bool RecordSet::Contains(Bookmark bookmark) const
{
    if (!m_open || !m_keyed)
        return false;
    Statement probe(m_db->handle(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1")
                                        .arg(QuotedIdentifier(m_source), m_keyExpression));
    probe.bind(1, bookmark);
    return probe.step() == SQLITE_ROW;
}

Field RecordSet::Fields(const QString &name) const
{
    const int column = FieldIndex(name);
    return column < 0 ? Field() : Field(this, column);
}

int RecordSet::FieldIndex(const QString &name) const
{
    return m_columnIndex.value(name.toLower(), -1);
}

QString RecordSet::CurrentValue(const QString &field) const
{
    const int column = FieldIndex(field);
    if (column < 0 || !m_open)
        return QString();
    if (m_newRow)
        return m_pending.value(column);
    if (m_where == Where::PastEnd)
        return QString();
    return m_current.value(column);
}

QString RecordSet::StoredValue(int column) const
{
    if (!HasCurrentRow() || column < 0)
        return QString();
    if (!m_keyed)
        return m_rows.at(m_pos).value(column);
    Statement read(m_db->handle(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                                       .arg(QuotedIdentifier(m_columns.at(column)), QuotedIdentifier(m_source),
                                            m_keyExpression));
    read.bind(1, m_keys.at(m_pos));
    return read.step() == SQLITE_ROW ? read.text(0) : QString();
}

void RecordSet::SetPending(const QString &field, const QString &text)
{
    const int column = FieldIndex(field);
    if (column < 0 || !m_open)
        return;
    if (!m_newRow && m_where != Where::Row)
        return;
    m_pending.insert(column, text);
}

void RecordSet::DropPending()
{
    m_pending.clear();
}
