/*
 * Pages through a source by a list of rows fixed at opening. The public Load fills either the key
 * list with its reverse lookup or, without keys, the row texts; it appends to them, so it runs
 * once, before any other call. Each move, bookmark or find is then reduced to an index in that
 * list, and the private Load turns the index into a row. Since the list never shrinks, places stay
 * valid when rows are deleted.
 */
#include "data/WholePaging.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextCompare.h"

#include <sqlite3.h>

WholePaging::WholePaging(std::shared_ptr<Database> database, const QString &source, QStringList columns,
                         int idColumn)
    : PagingBase(std::move(database), source, std::move(columns))
    , m_keyed(idColumn >= 0)
    , m_id(idColumn >= 0 ? Column(idColumn) : QString())
{
}

DataStatus WholePaging::Load()
{
    Statement &all = Read(m_keyed ? QStringLiteral("SELECT %1 FROM %2").arg(m_id, m_source)
                                  : QStringLiteral("SELECT * FROM %1").arg(m_source));
    int rc;
    while ((rc = all.step()) == SQLITE_ROW) {
        if (m_keyed) {
            // The size before the append is the index this key is about to get, so the first key
            // maps to 0. Should the source give a key twice, the later index replaces the earlier
            // one here.
            m_indexOf.insert(all.integer(0), m_keys.size());
            m_keys.append(all.integer(0));
        } else {
            QStringList row;
            for (int c = 0; c < m_columns.size(); ++c)
                row << all.text(c);
            m_rows.append(row);
        }
    }
    const DataStatus status = rc == SQLITE_DONE ? DataStatus() : m_db->EngineFailure();
    all.reset();
    return status;
}

DataStatus WholePaging::Load(qsizetype index, const QVector<int> &columns, PagedRow &row, bool &found)
{
    // An index outside the list is no failure: the status is success, `found` stays false and
    // `row` is left untouched.
    found = false;
    if (index < 0 || index >= RowCount())
        return DataStatus();
    if (!m_keyed) {
        row = PagedRow();
        row.place.key = index;
        row.values = QVector<QString>(m_rows.at(index).cbegin(), m_rows.at(index).cend());
        // The whole row is in memory, so every column is marked as read, whichever ones were asked
        // for.
        row.read = QVector<bool>(m_columns.size(), true);
        found = true;
        return DataStatus();
    }
    Statement &read = Read(QStringLiteral("SELECT %1%2 FROM %3 WHERE %1 = ?1").arg(m_id, ListOf(columns), m_source));
    read.bind(1, m_keys.at(index));
    const DataStatus status = StepOne(read, found);
    if (found) {
        row = PagedRow();
        row.place.key = index;
        row.bookmark = m_keys.at(index);
        // Result column 0 is the ID, so the asked-for columns begin at 1.
        Take(read, 1, columns, row);
    }
    read.reset();
    return status;
}

DataStatus WholePaging::Standing(qsizetype index, int direction, PagedRow &row, bool &found)
{
    found = false;
    // With index 2 deleted, a start at 2 going +1 tries 2, finds nothing and returns 3. In an
    // empty list Last starts at -1 and the loop never runs.
    for (qsizetype i = index; i >= 0 && i < RowCount(); i += direction)
        if (DataStatus status = Load(i, m_wanted, row, found); !status.ok() || found)
            return status;
    return DataStatus();
}

DataStatus WholePaging::First(PagedRow &row, bool &found)
{
    return Standing(0, +1, row, found);
}

DataStatus WholePaging::Last(PagedRow &row, bool &found)
{
    return Standing(RowCount() - 1, -1, row, found);
}

DataStatus WholePaging::After(const RowPlace &place, PagedRow &row, bool &found)
{
    return Standing(place.key + 1, +1, row, found);
}

DataStatus WholePaging::Reread(const RowPlace &place, const QVector<int> &columns, PagedRow &row, bool &found)
{
    return Load(place.key, columns, row, found);
}

DataStatus WholePaging::AtBookmark(Bookmark bookmark, PagedRow &row, bool &found)
{
    found = false;
    // The default of -1 keeps an unknown key apart from index 0.
    const qsizetype index = m_keyed ? m_indexOf.value(bookmark, -1) : -1;
    return index < 0 ? DataStatus() : Load(index, m_wanted, row, found);
}

DataStatus WholePaging::Find(int column, const QString &key, FindMode mode, const RowPlace *from, PagedRow &row,
                             bool &found)
{
    found = false;
    QVector<qsizetype> matches;
    if (m_keyed) {
        Statement &match = Read(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                    .arg(m_id, m_source, Collated(Column(column) + QStringLiteral(" = ?1"))));
        match.bind(1, key);
        int rc;
        // Rows added since the list was read have no index and are left out.
        while ((rc = match.step()) == SQLITE_ROW)
            if (const qsizetype index = m_indexOf.value(match.integer(0), -1); index >= 0)
                matches.append(index);
        const DataStatus status = rc == SQLITE_DONE ? DataStatus() : m_db->EngineFailure();
        match.reset();
        if (!status.ok())
            return status;
        // The query promises no order, and the binary searches below need ascending indexes; the
        // loop over rows in memory yields them so already.
        std::sort(matches.begin(), matches.end());
    } else {
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            if (EqualWithoutCase(m_rows.at(i).at(column), key))
                matches.append(i);
    }
    qsizetype target = -1;
    if (mode == FindMode::First) {
        target = matches.isEmpty() ? -1 : matches.first();
    } else if (mode == FindMode::Next && from) {
        const auto it = std::upper_bound(matches.cbegin(), matches.cend(), from->key);
        target = it == matches.cend() ? -1 : *it;
    } else if (mode == FindMode::Previous) {
        // With matches 2, 5 and 9, Previous from 5 gives 2 and Next from 5 gives 9. Without a
        // starting place, Previous begins past the end and gives 9.
        const qsizetype before = from ? from->key : RowCount();
        const auto it = std::lower_bound(matches.cbegin(), matches.cend(), before);
        target = it == matches.cbegin() ? -1 : *(it - 1);
    }
    // A match deleted meanwhile counts as no match.
    return target < 0 ? DataStatus() : Load(target, m_wanted, row, found);
}

DataStatus WholePaging::Count(qint64 &count)
{
    // Rows deleted since the list was read still count, in step with the zero-based positions.
    count = RowCount();
    return DataStatus();
}

DataStatus WholePaging::Position(const RowPlace &place, qint64 &position)
{
    position = place.key;
    return DataStatus();
}
