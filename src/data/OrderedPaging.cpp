/*
 * Builds and runs the SQL that walks, searches and counts a source sorted by one column, with the
 * ID deciding between equal values. Row queries share one layout, ID, order value, then the
 * asked-for columns, which One turns into a PagedRow. The place in that row is what After, Find
 * and Position later take to continue from. Comparisons with the order value use the same
 * collation as the sorting, because a seek under another rule would skip or repeat rows. After
 * relies on two query texts that SetWanted prepares, so these must be rebuilt whenever the wanted
 * columns change.
 */
#include "data/OrderedPaging.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextCompare.h"

OrderedPaging::OrderedPaging(std::shared_ptr<Database> database, const QString &source, QStringList columns,
                             int orderColumn, int idColumn)
    : PagingBase(std::move(database), source, std::move(columns))
    , m_order(orderColumn)
    , m_orderColumn(Column(orderColumn))
    , m_id(Column(idColumn))
{
    // Builds the seek texts with no wanted columns, so that After has valid SQL even before a
    // caller names any.
    SetWanted(m_wanted);
}

void OrderedPaging::SetWanted(const QVector<int> &columns)
{
    PagingBase::SetWanted(columns);
    m_sameValueSql = Select(m_wanted) + QStringLiteral(" WHERE ") + Collated(m_orderColumn + QStringLiteral(" = ?1"))
                   + QStringLiteral(" AND ") + m_id + QStringLiteral(" > ?2") + Ascending() + QStringLiteral(" LIMIT 1");
    m_laterValueSql = Select(m_wanted) + QStringLiteral(" WHERE ") + Collated(m_orderColumn + QStringLiteral(" > ?1"))
                    + Ascending() + QStringLiteral(" LIMIT 1");
}

QString OrderedPaging::Select(const QVector<int> &columns) const
{
    // One depends on this column order. The list brings its own leading comma, so an empty one
    // still leaves valid SQL.
    return QStringLiteral("SELECT %1, %2%3 FROM %4").arg(m_id, m_orderColumn, ListOf(columns), m_source);
}

QString OrderedPaging::Ascending() const
{
    return QStringLiteral(" ORDER BY %1, %2").arg(Collated(m_orderColumn), m_id);
}

QString OrderedPaging::Descending() const
{
    // Both keys are reversed, which makes this the exact mirror of Ascending; reversing the value
    // alone would give the wrong row within a run of equal values.
    return QStringLiteral(" ORDER BY %1 DESC, %2 DESC").arg(Collated(m_orderColumn), m_id);
}

DataStatus OrderedPaging::One(Statement &statement, const QVector<int> &columns, PagedRow &row, bool &found)
{
    // When no row is found, or the step fails, the caller's row keeps its former contents, so
    // found must be checked before it is used.
    const DataStatus status = StepOne(statement, found);
    if (found) {
        row = PagedRow();
        row.place.key = statement.integer(0);
        row.place.order = statement.text(1);
        row.bookmark = row.place.key;
        Take(statement, 2, columns, row);
    }
    // The values are taken before this reset, since a reset statement has no current row.
    statement.reset();
    return status;
}

DataStatus OrderedPaging::First(PagedRow &row, bool &found)
{
    return One(Read(Select(m_wanted) + Ascending() + QStringLiteral(" LIMIT 1")), m_wanted, row, found);
}

DataStatus OrderedPaging::Last(PagedRow &row, bool &found)
{
    return One(Read(Select(m_wanted) + Descending() + QStringLiteral(" LIMIT 1")), m_wanted, row, found);
}

// Two seeks, each of which the index serves directly: the rest of the
// place's own run of equal values, then the first row of the next value.
// (One condition joined by OR would make the engine scan the whole run from
// its start at every move.)
DataStatus OrderedPaging::After(const RowPlace &place, PagedRow &row, bool &found)
{
    Statement &sameValue = Read(m_sameValueSql);
    sameValue.bind(1, place.order);
    sameValue.bind(2, place.key);
    // A failed first seek returns here, so it is not mistaken for the end of the run. With rows
    // (Moon, 3), (moon, 7), (sun, 2), a place of (moon, 3) yields ID 7 from the first seek; from
    // ID 7 the first seek finds nothing and the second yields ID 2.
    if (DataStatus status = One(sameValue, m_wanted, row, found); !status.ok() || found)
        return status;
    Statement &laterValue = Read(m_laterValueSql);
    laterValue.bind(1, place.order);
    return One(laterValue, m_wanted, row, found);
}

DataStatus OrderedPaging::Reread(const RowPlace &place, const QVector<int> &columns, PagedRow &row, bool &found)
{
    // Seeks by ID alone, because the order value in the place may no longer be the one stored.
    Statement &read = Read(Select(columns) + QStringLiteral(" WHERE ") + m_id + QStringLiteral(" = ?1"));
    read.bind(1, place.key);
    const DataStatus status = One(read, columns, row, found);
    // The row stays where it was read, whatever its value is now.
    if (found)
        row.place = place;
    return status;
}

DataStatus OrderedPaging::AtBookmark(Bookmark bookmark, PagedRow &row, bool &found)
{
    Statement &read = Read(Select(m_wanted) + QStringLiteral(" WHERE ") + m_id + QStringLiteral(" = ?1"));
    read.bind(1, bookmark);
    return One(read, m_wanted, row, found);
}

DataStatus OrderedPaging::Find(int column, const QString &key, FindMode mode, const RowPlace *from, PagedRow &row,
                               bool &found)
{
    found = false;
    // Without a place the search stands past the end, where nothing follows; Previous goes on and
    // searches all the rows.
    if (mode == FindMode::Next && !from)
        return DataStatus();
    const QString match = QStringLiteral(" WHERE ") + Collated(Column(column) + QStringLiteral(" = ?1"));
    if (column == m_order) {
        // Every match stands in one run; where the place stands against the
        // key says at once whether the run lies after it, before it, or
        // around it.
        const int against = from ? CollateWithoutCase(from->order, key) : 1;
        // A negative result puts the place before the run, and a missing place counts as after it.
        // From "moon" with key "sun", Next takes the first "sun" row and Previous has nothing to
        // find.
        QString sql;
        bool withinRun = false;
        if (mode == FindMode::First || (mode == FindMode::Next && against < 0)) {
            sql = match + Ascending();
        } else if (mode == FindMode::Next && against == 0) {
            sql = match + QStringLiteral(" AND ") + m_id + QStringLiteral(" > ?2") + Ascending();
            withinRun = true;
        } else if (mode == FindMode::Previous && against > 0) {
            sql = match + Descending();
        } else if (mode == FindMode::Previous && against == 0) {
            sql = match + QStringLiteral(" AND ") + m_id + QStringLiteral(" < ?2") + Descending();
            withinRun = true;
        } else {
            // The run lies on the other side of the place, so the answer is success with found
            // still false, and no query is run.
            return DataStatus();
        }
        Statement &find = Read(Select(m_wanted) + sql + QStringLiteral(" LIMIT 1"));
        find.bind(1, key);
        if (withinRun)
            find.bind(2, from->key);
        return One(find, m_wanted, row, found);
    }
    // Matches in another column may stand anywhere in the order, so the place becomes a condition
    // on value and ID. From (moon, 7), Next accepts (moon, 9) and (sun, 2) but not (moon, 3). The
    // outer parentheses keep the key condition applied to both sides of the OR.
    QString sql = Select(m_wanted) + match;
    if (mode == FindMode::Next)
        sql += QStringLiteral(" AND (%1 OR (%2 AND %3 > ?3))")
                   .arg(Collated(m_orderColumn + QStringLiteral(" > ?2")),
                        Collated(m_orderColumn + QStringLiteral(" = ?2")), m_id);
    else if (mode == FindMode::Previous && from)
        sql += QStringLiteral(" AND (%1 OR (%2 AND %3 < ?3))")
                   .arg(Collated(m_orderColumn + QStringLiteral(" < ?2")),
                        Collated(m_orderColumn + QStringLiteral(" = ?2")), m_id);
    sql += (mode == FindMode::Previous ? Descending() : Ascending()) + QStringLiteral(" LIMIT 1");
    Statement &find = Read(sql);
    find.bind(1, key);
    // First ignores a given place: its SQL has no second or third parameter to bind.
    if (from && mode != FindMode::First) {
        find.bind(2, from->order);
        find.bind(3, from->key);
    }
    return One(find, m_wanted, row, found);
}

// "LIMIT -1" keeps the count from being folded into the saved query, whose
// ORDER BY would then make the engine read every row instead of the index.
DataStatus OrderedPaging::Count(qint64 &count)
{
    return CountAll(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT -1)").arg(m_source), count);
}

DataStatus OrderedPaging::Position(const RowPlace &place, qint64 &position)
{
    // Adds the rows with a smaller value to those of equal value with a smaller ID. For (ant, 5),
    // (Moon, 3), (moon, 7), the place (moon, 7) gives 1 + 1 = 2, so the first row's position is 0.
    Statement &before = Read(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT -1))"
                       " + (SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %3 AND %4 < ?2 LIMIT -1))")
            .arg(m_source, Collated(m_orderColumn + QStringLiteral(" < ?1")),
                 Collated(m_orderColumn + QStringLiteral(" = ?1")), m_id));
    before.bind(1, place.order);
    before.bind(2, place.key);
    return StepCount(before, position);
}
