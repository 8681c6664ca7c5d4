#pragma once

#include "data/Paging.h"

// A saved query whose rows stand in the order of one column without regard
// to case, then by ID (the riddles by answer or by author). Its caller names
// the column. A row is held by its place in that order, the order value and
// ID as read, and each move seeks the row after that place through the
// column's index; so rows another cursor changes meanwhile never make a walk
// skip the rows between, and the position is counted only when asked.
class OrderedPaging : public PagingBase
{
public:
    OrderedPaging(std::shared_ptr<Database> database, const QString &source, QStringList columns, int orderColumn,
                  int idColumn);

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
    bool PlacesMove() const override { return true; }

private:
    QString Select(const QVector<int> &columns) const;
    QString Ascending() const;
    QString Descending() const;
    DataStatus One(Statement &statement, const QVector<int> &columns, PagedRow &row, bool &found);

    int m_order;
    // The two seeks of a move, made once for the wanted columns: a list
    // loader moves a row a millisecond.
    QString m_sameValueSql;
    QString m_laterValueSql;
    QString m_orderColumn; // quoted
    QString m_id;          // quoted
};
