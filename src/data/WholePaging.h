#pragma once

#include "data/Paging.h"

#include <QHash>

// A saved query whose order the program does not know: its keys (or, when
// it has no ID, its rows) are read whole when it opens, and a row's place is
// its index among them. A keyed row's values are read when it becomes
// current; a row that another cursor deleted meanwhile is passed over.
class WholePaging : public PagingBase
{
public:
    // `idColumn` is -1 for a source without keys.
    WholePaging(std::shared_ptr<Database> database, const QString &source, QStringList columns, int idColumn);
    DataStatus Load();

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
    qsizetype RowCount() const { return m_keyed ? m_keys.size() : m_rows.size(); }
    DataStatus Load(qsizetype index, const QVector<int> &columns, PagedRow &row, bool &found);
    // The first row at or after (+1) or at or before (-1) `index` that still stands.
    DataStatus Standing(qsizetype index, int direction, PagedRow &row, bool &found);

    bool m_keyed;
    QString m_id; // quoted
    QVector<Bookmark> m_keys;
    QHash<Bookmark, qsizetype> m_indexOf;
    QVector<QStringList> m_rows;
};
