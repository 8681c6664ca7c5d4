#pragma once

#include "data/Paging.h"

// A table's rows in their stored order, by rowid: each move seeks the next
// rowid, and the count and the last row come from the engine without reading
// every key. A row's place never changes while it stands.
class RowidPaging : public PagingBase
{
public:
    RowidPaging(std::shared_ptr<Database> database, const QString &source, QStringList columns);

    void SetWanted(const QVector<int> &columns) override;
    DataStatus First(PagedRow &row, bool &found) override;
    DataStatus Last(PagedRow &row, bool &found) override;
    DataStatus After(const RowPlace &place, PagedRow &row, bool &found) override;
    DataStatus Reread(const RowPlace &place, const QVector<int> &columns, PagedRow &row, bool &found) override;
    DataStatus AtBookmark(Bookmark bookmark, PagedRow &row, bool &found) override;
    DataStatus Find(int column, const QString &key, FindMode mode, const RowPlace *from, PagedRow &row,
                    bool &found) override;
    DataStatus Count(qint64 &count) override;
    DataStatus Position(const RowPlace &place, qint64 &position) override;

private:
    DataStatus One(Statement &statement, const QVector<int> &columns, PagedRow &row, bool &found);
    QString Select() const;

    // A move's seek, made once for the wanted columns: a list loader moves
    // a row a millisecond.
    QString m_afterSql;
};
