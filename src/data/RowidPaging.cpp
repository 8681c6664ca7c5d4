#include "data/RowidPaging.h"

#include "data/Database.h"
#include "data/Statement.h"

RowidPaging::RowidPaging(std::shared_ptr<Database> database, const QString &source, QStringList columns)
    : PagingBase(std::move(database), source, std::move(columns))
{
    SetWanted(m_wanted);
}

void RowidPaging::SetWanted(const QVector<int> &columns)
{
    PagingBase::SetWanted(columns);
    m_afterSql = Select() + QStringLiteral(" WHERE rowid > ?1 ORDER BY rowid LIMIT 1");
}

QString RowidPaging::Select() const
{
    return QStringLiteral("SELECT rowid%1 FROM %2").arg(WantedList(), m_source);
}

DataStatus RowidPaging::One(Statement &statement, const QVector<int> &columns, PagedRow &row, bool &found)
{
    const DataStatus status = StepOne(statement, found);
    if (found) {
        row = PagedRow();
        row.place.key = statement.integer(0);
        row.bookmark = row.place.key;
        Take(statement, 1, columns, row);
    }
    statement.reset();
    return status;
}

DataStatus RowidPaging::First(PagedRow &row, bool &found)
{
    return One(Read(Select() + QStringLiteral(" ORDER BY rowid LIMIT 1")), m_wanted, row, found);
}

DataStatus RowidPaging::Last(PagedRow &row, bool &found)
{
    return One(Read(Select() + QStringLiteral(" ORDER BY rowid DESC LIMIT 1")), m_wanted, row, found);
}

DataStatus RowidPaging::After(const RowPlace &place, PagedRow &row, bool &found)
{
    Statement &next = Read(m_afterSql);
    next.bind(1, place.key);
    return One(next, m_wanted, row, found);
}

DataStatus RowidPaging::Reread(const RowPlace &place, const QVector<int> &columns, PagedRow &row, bool &found)
{
    Statement &read = Read(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid = ?1").arg(ListOf(columns), m_source));
    read.bind(1, place.key);
    return One(read, columns, row, found);
}

DataStatus RowidPaging::AtBookmark(Bookmark bookmark, PagedRow &row, bool &found)
{
    return Reread(RowPlace{bookmark, QString()}, m_wanted, row, found);
}

DataStatus RowidPaging::Find(int column, const QString &key, FindMode mode, const RowPlace *from, PagedRow &row,
                             bool &found)
{
    found = false;
    if (mode == FindMode::Next && !from)
        return DataStatus();
    // The key is bound, so no character of it means anything to the SQL; an
    // index on the column serves the match and the order of rowids at once.
    QString sql = Select() + QStringLiteral(" WHERE ") + Collated(Column(column) + QStringLiteral(" = ?1"));
    if (mode == FindMode::Next)
        sql += QStringLiteral(" AND rowid > ?2 ORDER BY rowid LIMIT 1");
    else if (mode == FindMode::Previous && from)
        sql += QStringLiteral(" AND rowid < ?2 ORDER BY rowid DESC LIMIT 1");
    else if (mode == FindMode::Previous)
        sql += QStringLiteral(" ORDER BY rowid DESC LIMIT 1");
    else
        sql += QStringLiteral(" ORDER BY rowid LIMIT 1");
    Statement &find = Read(sql);
    find.bind(1, key);
    if (from && mode != FindMode::First)
        find.bind(2, from->key);
    return One(find, m_wanted, row, found);
}

DataStatus RowidPaging::Count(qint64 &count)
{
    return CountAll(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_source), count);
}

// There is no rank in the engine's trees, so the rows before are counted. A
// range of rowids is counted in the table itself, which costs per row; every
// row through the smallest index costs less per row but always all of them.
// Rowids stand nearly dense, so their span tells which side is short.
DataStatus RowidPaging::Position(const RowPlace &place, qint64 &position)
{
    Statement &span = Read(
        QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)").arg(m_source));
    bool found = false;
    DataStatus status = StepOne(span, found);
    const qint64 lowest = found ? span.integer(0) : 0;
    const qint64 highest = found ? span.integer(1) : 0;
    span.reset();
    if (!status.ok())
        return status;
    constexpr qint64 RangeShare = 8; // a table row costs about this many index entries
    const qint64 rows = highest - lowest + 1;
    if ((place.key - lowest) * RangeShare <= rows) {
        Statement &before = Read(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rowid < ?1").arg(m_source));
        before.bind(1, place.key);
        return StepCount(before, position);
    }
    if ((highest - place.key) * RangeShare <= rows) {
        qint64 total = 0;
        if (status = Count(total); !status.ok())
            return status;
        Statement &after = Read(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rowid >= ?1").arg(m_source));
        after.bind(1, place.key);
        qint64 notBefore = 0;
        status = StepCount(after, notBefore);
        position = total - notBefore;
        return status;
    }
    // The "+" keeps the engine from the rowid range and lets it count
    // through an index.
    Statement &before = Read(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE +rowid < ?1").arg(m_source));
    before.bind(1, place.key);
    return StepCount(before, position);
}
