#pragma once

#include "data/DataStatus.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class Database;
class Statement;

using Bookmark = qint64;

// Where a row stands in its source's order. It keeps its meaning after the
// row is gone or has changed: the rows after a place are the rows that
// follow it in the order, whatever became of the row itself.
struct RowPlace
{
    qint64 key = 0; // rowid, ID, or the row's index among rows read whole
    QString order;  // the order column's value, or the group's value
};

// One row as a paging way reads it: its place, its bookmark where the source
// has keys, and the values of the columns that were asked for.
struct PagedRow
{
    RowPlace place;
    std::optional<Bookmark> bookmark;
    QVector<QString> values; // by column
    QVector<bool> read;      // which values were read
};

enum class FindMode { First, Next, Previous };

// One way of reaching a record source's rows in its order. Each read says
// whether it found a row; a failure means the file could not be read, which
// is never taken for the end of the rows.
class Paging
{
public:
    virtual ~Paging() = default;

    // The columns read with every row: those the cursor's controls show.
    virtual void SetWanted(const QVector<int> &columns) = 0;

    virtual DataStatus First(PagedRow &row, bool &found) = 0;
    virtual DataStatus Last(PagedRow &row, bool &found) = 0;
    // The first row that follows `place`.
    virtual DataStatus After(const RowPlace &place, PagedRow &row, bool &found) = 0;
    // `columns` of the row at `place` as it stands now; not found once gone.
    virtual DataStatus Reread(const RowPlace &place, const QVector<int> &columns, PagedRow &row, bool &found) = 0;
    virtual DataStatus AtBookmark(Bookmark bookmark, PagedRow &row, bool &found) = 0;
    // The first row whose `column` equals `key` without regard to case, the
    // first such row after `from`, or the nearest before it; `from` is null
    // past the end, where only the rows before count.
    virtual DataStatus Find(int column, const QString &key, FindMode mode, const RowPlace *from, PagedRow &row,
                            bool &found) = 0;
    virtual DataStatus Count(qint64 &count) = 0;
    // The number of rows before `place`.
    virtual DataStatus Position(const RowPlace &place, qint64 &position) = 0;
    // Whether a standing row's place can change: its order value edited.
    virtual bool PlacesMove() const { return false; }
};

// What every paging way shares: the source and its columns, the statements
// kept by the connection, and the reading of a result row.
class PagingBase : public Paging
{
public:
    void SetWanted(const QVector<int> &columns) override;

protected:
    PagingBase(std::shared_ptr<Database> database, const QString &source, QStringList columns);

    // A kept statement for a read, inside the connection's read burst.
    Statement &Read(const QString &sql);
    // Steps a statement that yields at most the one row wanted.
    DataStatus StepOne(Statement &statement, bool &found);
    DataStatus StepCount(Statement &statement, qint64 &count);
    // The number of rows a count gives, remembered by the connection while
    // the file stays as it was; `bind` gives it the same values every time.
    DataStatus CountAll(const QString &sql, qint64 &count, const std::function<void(Statement &)> &bind = {});
    // Puts the statement's result columns from `first` on into the row as
    // the values of `columns`.
    void Take(const Statement &statement, int first, const QVector<int> &columns, PagedRow &row) const;
    QString Column(int column) const;
    // ", a, b" for the wanted columns; empty when none are wanted.
    QString WantedList() const { return m_wantedList; }
    QString ListOf(const QVector<int> &columns) const;
    QString Collated(const QString &expression) const;

    std::shared_ptr<Database> m_db;
    QString m_source; // quoted
    QStringList m_columns;
    QVector<int> m_wanted;
    QString m_wantedList;
};
