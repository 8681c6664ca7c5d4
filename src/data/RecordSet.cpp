/*
 * Holds one current row over a table or query and moves it by asking a paging object, picked at
 * opening to suit the source, for the row at, after or matching a place. Edits gather as text by
 * column number in m_pending and reach the file as one INSERT or UPDATE when the row is left or a
 * write is asked for. Most moves read their target first, then Leave writes the old row, then
 * Arrive installs the new one and tells the listener; MoveNext leaves first and reads afterwards.
 * Nothing moves or writes until Open has succeeded. The position is a cached number, good only
 * while the database's change stamp stays equal.
 */
#include "data/RecordSet.h"

#include "data/Database.h"
#include "data/GroupedPaging.h"
#include "data/OrderedPaging.h"
#include "data/RecordSources.h"
#include "data/RiddleRecord.h"
#include "data/RowidPaging.h"
#include "data/Statement.h"
#include "data/WholePaging.h"

#include <sqlite3.h>

// An unknown column number, or a set closed since, gives an empty name, because value() answers an
// out-of-range index with a default string.
QString Field::Name() const
{
    return m_set ? m_set->m_columns.value(m_column) : QString();
}

QString Field::Value(DataStatus *failure) const
{
    // Cleared first because StoredValue writes the status only on failure; a status reused from an
    // earlier read would otherwise still show the old error.
    if (failure)
        *failure = DataStatus();
    return m_set ? m_set->StoredValue(m_column, failure) : QString();
}

QString Field::GetChunk(qsizetype offset, qsizetype count) const
{
    // The whole value is fetched again for each chunk, so two chunks taken around a write may come
    // from different texts.
    return CharacterSlice(Value(), offset, count);
}

RecordSet::RecordSet() = default;
RecordSet::~RecordSet() = default;

DataStatus RecordSet::Open(std::shared_ptr<Database> database, const QString &source, const QString &orderField)
{
    // Drops whatever was open, including unwritten values. The database parameter is held by
    // value, so reopening on the set's own database outlives the reset of m_db in here.
    Close();
    m_openFailure = DataStatus();
    if (!database) {
        m_openFailure = DataStatus::Failure(3024, QStringLiteral("No database is open."));
        return m_openFailure;
    }
    const QString kind = database->RecordSourceKind(source);
    if (kind.isEmpty()) {
        m_openFailure = DataStatus::Failure(
                            3078, QStringLiteral("The database file has no table or query named '%1'.").arg(source))
                            .SetFile(database->path());
        return m_openFailure;
    }
    // The parameter is empty after this move; use m_db from here on.
    m_db = std::move(database);
    m_source = m_db->RecordSourceName(source);
    m_table = kind == QLatin1String("table");
    {
        // LIMIT 0 because only the column names are wanted; the statement is never stepped. The
        // order found here gives the column numbers used in m_pending, m_row and the cached SQL
        // texts.
        Statement shape(m_db->handle(), QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(QuotedIdentifier(m_source)));
        if (!shape.prepared()) {
            // Close leaves m_openFailure alone, so the reason stored before it survives for later
            // calls.
            m_openFailure = m_db->EngineFailure();
            Close();
            return m_openFailure;
        }
        // These texts contain the previous source's name and column numbering, and Close does not
        // clear them.
        m_insertTexts.clear();
        m_updateTexts.clear();
        for (int c = 0; c < shape.columnCount(); ++c) {
            m_columns << shape.columnName(c);
            // If two names differ only in case, the later column wins in this index; FieldIndex
            // still finds the earlier one by its exact spelling.
            m_columnIndex.insert(m_columns.last().toLower(), c);
        }
    }
    PagedRow first;
    bool found = false;
    DataStatus status = MakePaging(orderField);
    if (status.ok())
        status = m_paging->First(first, found);
    if (!status.ok()) {
        m_openFailure = status;
        Close();
        return m_openFailure;
    }
    // Set before Arrive, since the listener called there may read values, and a set not marked
    // open gives it empty text.
    m_open = true;
    if (found) {
        (void)Arrive(std::move(first), true);
        // Comes after Arrive, because a jump clears the known position. A source without rows also
        // opens successfully, standing past the end.
        m_position = KnownPosition{0, m_db->ChangeStamp()};
    } else {
        (void)PastTheEnd();
    }
    return DataStatus();
}

DataStatus RecordSet::MakePaging(const QString &orderField)
{
    // A table is walked by rowid. A view the program knows to be grouped is
    // formed from its table through the index; a view whose order its
    // caller names is walked along that order; any other is read whole.
    const int id = FieldIndex(QStringLiteral("ID"));
    // An order field the source does not have counts as none given: the query is then read whole,
    // without an error. Tables and grouped views ignore the order field.
    const int order = orderField.isEmpty() ? -1 : FieldIndex(orderField);
    if (m_table) {
        m_paging = std::make_unique<RowidPaging>(m_db, m_source, m_columns);
    } else if (const RecordSources::Grouping *grouping = m_db->GroupingOf(m_source)) {
        m_paging = std::make_unique<GroupedPaging>(m_db, *grouping, m_source, m_columns);
    } else if (id >= 0 && order >= 0) {
        m_paging = std::make_unique<OrderedPaging>(m_db, m_source, m_columns, order, id);
    } else {
        auto whole = std::make_unique<WholePaging>(m_db, m_source, m_columns, id);
        // Loaded before it becomes m_paging, so a failed load leaves no half-filled paging behind.
        if (DataStatus loaded = whole->Load(); !loaded.ok())
            return loaded;
        m_paging = std::move(whole);
    }
    // The wanted fields may have been named before opening, when there was no paging to receive
    // them.
    SetWantedFields(m_wantedFields);
    return DataStatus();
}

void RecordSet::SetWantedFields(const QStringList &fields)
{
    // Kept as names because column numbers change with the source. With columns ID, Name, Text,
    // the list "text", "ID", "TEXT" becomes 2, 0 and then, sorted, 0, 2; unknown names are left
    // out.
    m_wantedFields = fields;
    if (!m_paging)
        return;
    QVector<int> columns;
    for (const QString &field : fields)
        if (const int column = FieldIndex(field); column >= 0 && !columns.contains(column))
            columns.append(column);
    std::sort(columns.begin(), columns.end());
    m_paging->SetWanted(columns);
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

// Pending values are discarded without Validate or a write; call Update or WritePending first to
// keep them. The listener, the wanted fields and the failure reason survive for the next Open.
void RecordSet::Close()
{
    m_open = false;
    m_paging.reset();
    m_columns.clear();
    m_columnIndex.clear();
    m_where = Where::PastEnd;
    m_row = PagedRow();
    m_newRow = false;
    m_editing = false;
    m_pending.clear();
    m_lastModified.reset();
    m_passed.Clear();
    m_count.reset();
    m_position.reset();
    m_db.reset();
}

void RecordSet::Validate()
{
    // The listener is a borrowed pointer and must be unset before it is destroyed. It cannot
    // refuse the step, but values it sets now through SetPending are still written, since the
    // write follows this call.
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
    // Writes address a row by rowid in its own table, so a query is read-only here.
    if (!m_table)
        return DataStatus::ReadOnlySource(m_source);
    return DataStatus();
}

// Makes a row current. Callers must have left the old row first, since the new-row and pending
// state is not cleared here. A jump means the row was not reached by walking on, so the passed
// rows and the known position no longer apply.
DataStatus RecordSet::Arrive(PagedRow row, bool jumped)
{
    if (jumped) {
        m_passed.Clear();
        m_position.reset();
    }
    m_where = Where::Row;
    m_row = std::move(row);
    if (m_paging->PlacesMove() && m_row.bookmark)
        m_passed.Insert(*m_row.bookmark);
    // Last, so that a listener calling back finds the new row fully in place.
    Repositioned();
    return DataStatus();
}

// Running off the last row is a success; it is the next MoveNext from here that fails with no
// current record.
DataStatus RecordSet::PastTheEnd()
{
    m_where = Where::PastEnd;
    m_row = PagedRow();
    m_passed.Clear();
    m_position.reset();
    Repositioned();
    return DataStatus();
}

// The pending columns as bits, for the texts kept per set of columns; 0
// where a column lies beyond what the bits hold, and the text is built anew.
static quint64 PendingColumnBits(const QMap<int, QString> &pending)
{
    quint64 bits = 0;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (it.key() < 0 || it.key() >= 64)
            return 0;
        // Columns 1 and 3 give 2 + 8 = 10. The 1 is widened before the shift, because an int
        // cannot be shifted by 32 or more.
        bits |= quint64(1) << it.key();
    }
    return bits;
}

DataStatus RecordSet::InsertPending()
{
    const quint64 bits = PendingColumnBits(m_pending);
    QString sql = bits ? m_insertTexts.value(bits) : QString();
    if (sql.isEmpty()) {
        QStringList names;
        QStringList marks;
        // Pending columns Name and Text of table T give, quoting aside, INSERT INTO T (Name,Text)
        // VALUES (?1,?2). The mark's number is the list size after appending, hence it starts at
        // 1.
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            names << QuotedIdentifier(m_columns.at(it.key()));
            marks << QStringLiteral("?%1").arg(names.size());
        }
        // All three parts go in with one arg call, so a percent sign and digit inside a name is
        // not taken for a placeholder.
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QuotedIdentifier(m_source), names.join(u','), marks.join(u','));
        if (bits)
            m_insertTexts.insert(bits, sql);
    }
    // One statement per set of columns, kept: the add screen and the import
    // store row after row with the same fields.
    m_db->BeforeWrite();
    Statement &insert = m_db->Prepared(sql);
    int index = 1;
    // The map runs in ascending column order, the same order in which the text was built; that is
    // what lets one text serve every row with the same set of columns.
    for (const QString &value : std::as_const(m_pending))
        insert.bind(index++, value);
    if (insert.step() != SQLITE_DONE) {
        // The reason is taken before reset makes another call on the connection. m_pending and
        // m_newRow stay set, so the insert can be tried again.
        const DataStatus failure = m_db->EngineFailure();
        insert.reset();
        return failure;
    }
    insert.reset();
    // The stored row stands at the end of the source, where a walk meets it;
    // the row that was current before it is current again.
    m_lastModified = sqlite3_last_insert_rowid(m_db->handle());
    m_newRow = false;
    m_editing = false;
    m_pending.clear();
    if (m_count)
        ++*m_count;
    return DataStatus();
}

DataStatus RecordSet::UpdatePending()
{
    const quint64 bits = PendingColumnBits(m_pending);
    QString sql = bits ? m_updateTexts.value(bits) : QString();
    if (sql.isEmpty()) {
        QStringList sets;
        // Two pending columns A and C give SET A = ?1,C = ?2 WHERE rowid = ?3; after the binding
        // loop below, index is 3, the place of the key.
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            sets << QStringLiteral("%1 = ?%2").arg(QuotedIdentifier(m_columns.at(it.key()))).arg(sets.size() + 1);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                  .arg(QuotedIdentifier(m_source), sets.join(u','))
                  .arg(sets.size() + 1);
        if (bits)
            m_updateTexts.insert(bits, sql);
    }
    m_db->BeforeWrite();
    Statement &update = m_db->Prepared(sql);
    int index = 1;
    for (const QString &value : std::as_const(m_pending))
        update.bind(index++, value);
    const Bookmark key = *m_row.bookmark;
    update.bind(index, key);
    if (update.step() != SQLITE_DONE) {
        const DataStatus failure = m_db->EngineFailure();
        update.reset();
        return failure;
    }
    update.reset();
    // SQLite counts a matched row even when its values do not change, so zero means that no row
    // has this rowid any more. The pending values are kept.
    if (sqlite3_changes(m_db->handle()) == 0)
        return DataStatus::RecordIsDeleted();
    m_lastModified = key;
    m_editing = false;
    // The values now stored are the row's; the row keeps its place.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        m_row.values[it.key()] = it.value();
        m_row.read[it.key()] = true;
    }
    m_pending.clear();
    return DataStatus();
}

// Chooses between storing a new row, updating the current one and doing nothing. An empty
// m_pending is answered before Writable is asked, which is what lets a read-only query be walked.
// It does not raise Validate; callers that need it do so first.
DataStatus RecordSet::WritePending()
{
    if (!m_open)
        return ClosedFailure();
    if (m_newRow) {
        if (m_pending.isEmpty())
            return DataStatus();
        if (const DataStatus w = Writable(); !w.ok())
            return w;
        return InsertPending();
    }
    if (m_pending.isEmpty()) {
        m_editing = false;
        return DataStatus();
    }
    if (m_where != Where::Row)
        return DataStatus::NoCurrentRecord();
    if (const DataStatus w = Writable(); !w.ok())
        return w;
    return UpdatePending();
}

DataStatus RecordSet::WriteCurrent()
{
    if (!m_open)
        return ClosedFailure();
    // Nothing to write into is a failure, not a write of nothing.
    if (!m_newRow && m_where == Where::Deleted)
        return DataStatus::RecordIsDeleted();
    if (!m_newRow && m_where != Where::Row)
        return DataStatus::NoCurrentRecord();
    return WritePending();
}

// Leaving the row being edited: Validate, then its pending values are
// written. A failed write keeps the row and its pending values.
DataStatus RecordSet::Leave()
{
    // Must precede the write, as the listener may hand over values of its controls here.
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

DataStatus RecordSet::LeaveFor(PagedRow &target)
{
    // Noted before Leave empties m_pending. Storing a new row does not count, since the target was
    // read before that row existed.
    const bool writesCurrent = !m_newRow && !m_pending.isEmpty();
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    if (writesCurrent && target.bookmark) {
        // The same columns are read again, so the target keeps its shape. If that read fails or
        // finds nothing, the copy read earlier is used: the write itself has already succeeded.
        QVector<int> columns;
        for (int c = 0; c < target.read.size(); ++c)
            if (target.read[c])
                columns << c;
        PagedRow again;
        bool found = false;
        if (m_paging->Reread(target.place, columns, again, found).ok() && found)
            target = again;
    }
    return DataStatus();
}

DataStatus RecordSet::MoveFirst()
{
    if (!m_open)
        return ClosedFailure();
    PagedRow first;
    bool found = false;
    // Read before leaving, so a failed read keeps the current row and its edits.
    if (DataStatus read = m_paging->First(first, found); !read.ok())
        return read;
    // In an empty table with a filled new row the move goes on: leaving stores that row, and the
    // second read below finds it.
    if (!found && !(m_newRow && !m_pending.isEmpty()))
        return DataStatus::NoCurrentRecord();
    if (const DataStatus left = LeaveFor(first); !left.ok())
        return left;
    if (!found) {
        // The row just stored is the first.
        if (DataStatus read = m_paging->First(first, found); !read.ok())
            return read;
        if (!found)
            return DataStatus::NoCurrentRecord();
    }
    const DataStatus arrived = Arrive(std::move(first), true);
    m_position = KnownPosition{0, m_db->ChangeStamp()};
    return arrived;
}

DataStatus RecordSet::MoveLast()
{
    if (!m_open)
        return ClosedFailure();
    PagedRow last;
    bool found = false;
    // Must be noted before LeaveFor, which clears both. With rowids 1 to 5 the first read finds 5;
    // storing the new row makes 6, so the last row has to be read again.
    const bool storesNew = m_newRow && !m_pending.isEmpty();
    if (DataStatus read = m_paging->Last(last, found); !read.ok())
        return read;
    if (!found && !storesNew)
        return DataStatus::NoCurrentRecord();
    if (const DataStatus left = LeaveFor(last); !left.ok())
        return left;
    // The row just stored is the last now.
    if (storesNew || !found) {
        if (DataStatus read = m_paging->Last(last, found); !read.ok())
            return read;
        if (!found)
            return DataStatus::NoCurrentRecord();
    }
    // The position stays unknown here; AbsolutePosition works it out if asked.
    return Arrive(std::move(last), true);
}

// A new row begun while row 3 was current is stored, and the move then goes to the row after 3,
// because AddNew leaves m_row in place.
DataStatus RecordSet::MoveNext()
{
    if (!m_open)
        return ClosedFailure();
    if (m_where == Where::PastEnd && !m_newRow)
        return DataStatus::NoCurrentRecord();
    // The position of the row after a known one follows from it, while the
    // file stays as it was.
    const bool knewPosition = m_where == Where::Row && m_position && m_position->stamp == m_db->ChangeStamp();
    // Copied before Leave, during which the listener may ask for the position and so replace it.
    const KnownPosition before = knewPosition ? *m_position : KnownPosition();
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    // Leaving a new row started past the end: nothing follows.
    if (m_where == Where::PastEnd)
        return PastTheEnd();
    // From the current row, or from the place of the row deleted there.
    RowPlace from = m_row.place;
    bool passedOver = false;
    for (;;) {
        PagedRow next;
        bool found = false;
        if (DataStatus read = m_paging->After(from, next, found); !read.ok())
            return read;
        if (!found)
            return PastTheEnd();
        // A row this walk has already passed, met again further on because
        // its value was changed meanwhile: it is not read twice.
        if (next.bookmark && m_paging->PlacesMove() && m_passed.Contains(*next.bookmark)) {
            // The walk goes on from the place where the row now stands. Say rows A, B, C are
            // walked by name and A is renamed D after being passed: it turns up again after C, its
            // bookmark is in m_passed, and the walk ends.
            from = next.place;
            passedOver = true;
            continue;
        }
        const std::pair<unsigned, qint64> stamp = m_db->ChangeStamp();
        // Arrive does not clear the position for a plain step, so it is done here. Position 4
        // becomes 5 only if the stamp is still the one from before leaving; a row passed over
        // takes up a position of its own and breaks the sum.
        m_position.reset();
        if (knewPosition && !passedOver && before.stamp == stamp)
            m_position = KnownPosition{before.value + 1, stamp};
        return Arrive(std::move(next), false);
    }
}

DataStatus RecordSet::Find(const QString &field, const QString &key, FindMode mode)
{
    if (!m_open)
        return ClosedFailure();
    const int column = FieldIndex(field);
    if (column < 0)
        return DataStatus::ItemNotFound(field);
    // Counted from the current row, from the place of a row deleted there,
    // or, past the end, from after the last row.
    const RowPlace *from = m_where == Where::PastEnd ? nullptr : &m_row.place;
    PagedRow target;
    bool found = false;
    // No match returns an ok status, before Validate or any write. The search runs ahead of
    // leaving, so it does not see values still pending.
    if (DataStatus read = m_paging->Find(column, key, mode, from, target, found); !read.ok() || !found)
        return read;
    if (const DataStatus left = LeaveFor(target); !left.ok())
        return left;
    return Arrive(std::move(target), true);
}

DataStatus RecordSet::FindFirst(const QString &field, const QString &key)
{
    return Find(field, key, FindMode::First);
}

DataStatus RecordSet::FindNext(const QString &field, const QString &key)
{
    return Find(field, key, FindMode::Next);
}

DataStatus RecordSet::FindPrevious(const QString &field, const QString &key)
{
    return Find(field, key, FindMode::Previous);
}

DataStatus RecordSet::AddNew()
{
    if (!m_open)
        return ClosedFailure();
    // Asked before leaving, so a query refuses without raising Validate or writing.
    if (const DataStatus w = Writable(); !w.ok())
        return w;
    if (const DataStatus left = Leave(); !left.ok())
        return left;
    // m_where and m_row are untouched: the old row is current again once the new one is stored or
    // dropped.
    m_newRow = true;
    m_editing = false;
    Repositioned();
    return DataStatus();
}

// Sets only the mark that Update demands. Pending values are written on leaving the row whether or
// not Edit was called.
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
    // Remembered because a successful insert clears m_newRow.
    const bool wasNew = m_newRow;
    const DataStatus written = WritePending();
    if (written.ok() && wasNew) {
        // An Update ends the new row whether or not it had anything to store.
        m_newRow = false;
        m_pending.clear();
    }
    // A failed write keeps the edit open, so Update can be called again.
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
    // Raised although the row's pending values are about to be thrown away; they are cleared only
    // once the row is really gone.
    Validate();
    m_db->BeforeWrite();
    Statement &remove = m_db->Prepared(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuotedIdentifier(m_source)));
    remove.bind(1, *m_row.bookmark);
    if (remove.step() != SQLITE_DONE) {
        const DataStatus failure = m_db->EngineFailure();
        remove.reset();
        return failure;
    }
    remove.reset();
    // Another cursor deleted it first: nothing was deleted here.
    if (sqlite3_changes(m_db->handle()) == 0)
        return DataStatus::RecordIsDeleted();
    m_pending.clear();
    m_editing = false;
    // A count already taken is corrected rather than counted again.
    if (m_count)
        --*m_count;
    m_position.reset();
    // Bound controls keep showing the removed row until the next move.
    m_where = Where::Deleted;
    return DataStatus();
}

DataStatus RecordSet::CountRecords(qint64 &count) const
{
    count = 0;
    if (!m_open)
        return ClosedFailure();
    if (!m_count) {
        qint64 counted = 0;
        if (DataStatus status = m_paging->Count(counted); !status.ok())
            return status;
        // Held only after success, so a failed count is tried again at the next call.
        m_count = counted;
    }
    count = *m_count;
    return DataStatus();
}

qint64 RecordSet::RecordCount() const
{
    if (!m_open)
        return 0;
    qint64 count = 0;
    return CountRecords(count).ok() ? count : -1;
}

qint64 RecordSet::AbsolutePosition() const
{
    // A new or deleted row has no position, even though m_row still holds a place.
    if (!HasCurrentRow())
        return -1;
    if (m_position && m_position->stamp == m_db->ChangeStamp())
        return m_position->value;
    qint64 position = 0;
    if (!m_paging->Position(m_row.place, position).ok())
        return -1;
    m_position = KnownPosition{position, m_db->ChangeStamp()};
    return position;
}

bool RecordSet::Eof() const
{
    // A deleted row is not the end: rows may still follow its place.
    return !m_open || m_where == Where::PastEnd;
}

bool RecordSet::HasCurrentRow() const
{
    return m_open && m_where == Where::Row && !m_newRow;
}

std::optional<Bookmark> RecordSet::CurrentBookmark() const
{
    // Also empty for rows that carry no key.
    return HasCurrentRow() ? m_row.bookmark : std::nullopt;
}

DataStatus RecordSet::SetBookmark(Bookmark bookmark)
{
    if (!m_open)
        return ClosedFailure();
    PagedRow target;
    bool found = false;
    if (DataStatus read = m_paging->AtBookmark(bookmark, target, found); !read.ok())
        return read;
    // The current row and its edits stay as they were when the bookmark's row is gone.
    if (!found)
        return DataStatus::RecordIsDeleted();
    if (const DataStatus left = LeaveFor(target); !left.ok())
        return left;
    return Arrive(std::move(target), true);
}

RecordSet::Presence RecordSet::RowPresence(Bookmark bookmark, DataStatus *failure) const
{
    DataStatus ignored;
    DataStatus &why = failure ? *failure : ignored;
    why = DataStatus();
    if (!m_open) {
        why = ClosedFailure();
        return Presence::Unknown;
    }
    // The file itself tells, not the rows this set has met.
    const QString key = m_table ? QStringLiteral("rowid")
                      : FieldIndex(QStringLiteral("ID")) >= 0 ? QuotedIdentifier(m_columns.at(FieldIndex(QStringLiteral("ID"))))
                                                              : QString();
    if (key.isEmpty())
        return Presence::Gone;
    m_db->BeforeRead();
    Statement &probe = m_db->Prepared(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1").arg(QuotedIdentifier(m_source), key));
    probe.bind(1, bookmark);
    const int rc = probe.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        why = m_db->EngineFailure();
    probe.reset();
    if (!why.ok())
        return Presence::Unknown;
    return rc == SQLITE_ROW ? Presence::Stands : Presence::Gone;
}

Field RecordSet::Fields(const QString &name) const
{
    // An unknown name gives an invalid Field, which reads as empty. A valid one points at this
    // set, must not outlive it, and follows its current row instead of staying with today's.
    const int column = FieldIndex(name);
    return column < 0 ? Field() : Field(this, column);
}

int RecordSet::FieldIndex(const QString &name) const
{
    // The screens name fields as the file spells them, many times a row;
    // only another spelling pays for folding the name's case.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c) == name)
            return c;
    return m_columnIndex.value(name.toLower(), -1);
}

QString RecordSet::CurrentValue(const QString &field) const
{
    const int column = FieldIndex(field);
    if (column < 0 || !m_open)
        return QString();
    // For a stored row m_pending is not consulted: its new values show here only after they are
    // written.
    if (m_newRow)
        return m_pending.value(column);
    if (m_where == Where::PastEnd)
        return QString();
    if (column < m_row.read.size() && m_row.read[column])
        return m_row.values[column];
    // A control attached since the row became current: read it now.
    PagedRow again;
    bool found = false;
    // A deleted row can show only what was read before it went, as the file no longer has it.
    if (m_where != Where::Row || !m_paging->Reread(m_row.place, {column}, again, found).ok() || !found)
        return QString();
    // The lists may be shorter than the column list; they are brought to full length, with nothing
    // marked as read, before being indexed by column.
    if (m_row.values.size() != m_columns.size()) {
        m_row.values = QVector<QString>(m_columns.size());
        m_row.read = QVector<bool>(m_columns.size(), false);
    }
    m_row.values[column] = again.values.value(column);
    m_row.read[column] = true;
    return m_row.values[column];
}

QString RecordSet::StoredValue(int column, DataStatus *failure) const
{
    if (!HasCurrentRow() || column < 0)
        return QString();
    // Rows without keys were read whole; keyed rows are read as stored now.
    if (!m_row.bookmark)
        return m_row.values.value(column);
    PagedRow again;
    bool found = false;
    // Goes past the copy in m_row and does not refresh it, so a Field and a bound control can
    // differ after another set's write. A row deleted meanwhile gives empty text and no failure.
    if (const DataStatus read = m_paging->Reread(m_row.place, {column}, again, found); !read.ok()) {
        if (failure)
            *failure = read;
        return QString();
    }
    return found ? again.values.value(column) : QString();
}

void RecordSet::SetPending(const QString &field, const QString &text)
{
    const int column = FieldIndex(field);
    if (column < 0 || !m_open)
        return;
    if (!m_newRow && m_where != Where::Row)
        return;
    // A later value for the same column replaces the earlier one. Whether the source can be
    // written is checked only at the write.
    m_pending.insert(column, text);
}

void RecordSet::DropPending()
{
    // The new-row and editing marks stay, so a new row emptied this way is not stored when left.
    m_pending.clear();
}
