#pragma once

#include "data/Paging.h"
#include "data/RecordSources.h"

#include <map>
#include <utility>

// A grouped view whose grouping the program knows (the answers and authors
// that riddles share). The view can only be computed from its start, so
// its rows are formed from the table through the index on the grouped
// column: a find reads one group; the open reads the first group alone, and
// a walk, at each move, reads ahead the groups after the last one read for as
// long as a small time budget allows. A group is held by its value,
// and a group once read stays as it was read for the cursor's life: the
// duplicate check goes on finding, with the count it listed, an answer whose
// riddles it has deleted since.
class GroupedPaging : public PagingBase
{
public:
    GroupedPaging(std::shared_ptr<Database> database, const RecordSources::Grouping &grouping, const QString &source,
                  QStringList columns);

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
    enum class Range { All, After, Before, Equal };
    // The groups as the view forms them, in its order, limited to a range
    // of the grouped column: ?1 the range's value, ?2 the fewest rows, ?3
    // how many groups.
    QString Groups(Range range, bool descending) const;
    // `asRead`, when given, receives the groups as read, not as held.
    DataStatus ReadPage(Range range, const QString &value, qint64 limit, bool descending,
                        QVector<PagedRow> *asRead = nullptr);
    // The first page as another cursor on the file read it, while the file
    // is unchanged since; false when there is none to take.
    bool TakeSharedFirstPage(const QString &sql);
    void ShareFirstPage(const QString &sql, QVector<PagedRow> rows);
    DataStatus FromPage(qsizetype index, PagedRow &row, bool &found);
    // Reads on past the page: at least the group after the one at
    // `current` where there is one, then for as long as ReadAheadNs allows.
    DataStatus ReadAhead(qsizetype current);
    DataStatus ReadGroup(const QString &value, PagedRow &row, bool &found);
    // The group as this cursor first read it.
    const PagedRow &Held(const PagedRow &row);

    struct CaseFreeLess
    {
        bool operator()(const QString &a, const QString &b) const;
    };

    RecordSources::Grouping m_grouping;
    QString m_table;      // quoted
    QString m_grouped;    // quoted
    int m_key = -1;       // the key field's column
    QString m_selectList; // the view's columns, formed from the table
    std::map<QString, PagedRow, CaseFreeLess> m_held;
    QVector<PagedRow> m_page;
    std::pair<unsigned, qint64> m_pageStamp;
    bool m_pageReachesEnd = false; // the page holds the last group
    // Where reading ahead goes on: the last group formed, whether or not it
    // had riddles enough to be one of the view's rows.
    QString m_scannedTo;
    int m_rowCount = -1; // the result column with the group's number of rows
};
