#include "data/GroupedPaging.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextCompare.h"

#include <QElapsedTimer>
#include <algorithm>
#include <numeric>
#include <sqlite3.h>

namespace {
// A grouped view's first page is read when its cursor opens, which every
// screen does at its load, so it holds the one group the open needs: with
// few duplicates among many riddles even a handful of groups means walking
// thousands of index entries while the user waits for the menu. A walk then
// reads ahead at each move, a few dozen microseconds' worth: a group can
// take many rows of the table to form, and a page of hundreds of groups
// read in one move would stall a list loader's tick for milliseconds.
constexpr qint64 FirstPageSize = 1;
constexpr qsizetype ReadAheadGroups = 512;
constexpr qint64 ReadAheadNs = 50000;
// The groups a walk has passed are dropped from the page now and then, not
// at every move.
constexpr qsizetype PassedGroupsKept = 64;

// The first page of a grouped view as a cursor on the file last read it.
// Several screens open a cursor on the same view as they load, one straight
// after another, and with a million riddles the first page takes
// milliseconds to form; while the file's change stamp stays as it was, the
// page read for one serves the next. GUI thread only, as every cursor.
struct SharedFirstPage
{
    std::weak_ptr<Database> database;
    QString sql;
    std::pair<unsigned, qint64> stamp;
    QVector<PagedRow> rows; // as read, before any cursor held them
    bool reachesEnd = false;
};

std::vector<SharedFirstPage> &SharedFirstPages()
{
    static std::vector<SharedFirstPage> pages;
    return pages;
}
} // namespace

GroupedPaging::GroupedPaging(std::shared_ptr<Database> database, const RecordSources::Grouping &grouping,
                             const QString &source, QStringList columns)
    : PagingBase(std::move(database), source, std::move(columns))
    , m_grouping(grouping)
    , m_table(QuotedIdentifier(grouping.table))
    , m_grouped(QuotedIdentifier(grouping.column))
{
    // The group's value is spelled as its first row spells it: with a
    // single min() among the aggregates, the engine takes the bare column
    // from the row that has the least rowid. So that one min() is always
    // there, last when the view does not show it.
    QStringList list;
    bool first = false;
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString &name = m_columns.at(c);
        QString expression = QStringLiteral("NULL");
        if (name.compare(grouping.keyField, Qt::CaseInsensitive) == 0) {
            expression = m_grouped;
            m_key = c;
        } else if (name.compare(grouping.countField, Qt::CaseInsensitive) == 0) {
            expression = QStringLiteral("COUNT(*)");
        } else if (name.compare(grouping.firstField, Qt::CaseInsensitive) == 0 && !first) {
            expression = QStringLiteral("MIN(rowid)");
            first = true;
        }
        list << expression + QStringLiteral(" AS ") + QuotedIdentifier(name);
    }
    if (!first)
        list << QStringLiteral("MIN(rowid)");
    // Reading ahead forms every group and keeps those with rows enough.
    m_rowCount = int(list.size());
    list << QStringLiteral("COUNT(*)");
    m_selectList = list.join(QStringLiteral(", "));
}

QString GroupedPaging::Groups(Range range, bool descending) const
{
    QString where = m_grouped + QStringLiteral(" <> ''");
    if (range == Range::After)
        where += QStringLiteral(" AND ") + Collated(m_grouped + QStringLiteral(" > ?1"));
    else if (range == Range::Before)
        where += QStringLiteral(" AND ") + Collated(m_grouped + QStringLiteral(" < ?1"));
    else if (range == Range::Equal)
        where += QStringLiteral(" AND ") + Collated(m_grouped + QStringLiteral(" = ?1"));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %4 HAVING COUNT(*) >= ?2 ORDER BY %4%5 LIMIT ?3")
        .arg(m_selectList, m_table, where, Collated(m_grouped),
             descending ? QStringLiteral(" DESC") : QString());
}

bool GroupedPaging::CaseFreeLess::operator()(const QString &a, const QString &b) const
{
    return CollateWithoutCase(a, b) < 0;
}

const PagedRow &GroupedPaging::Held(const PagedRow &row)
{
    return m_held.try_emplace(row.place.order, row).first->second;
}

DataStatus GroupedPaging::ReadPage(Range range, const QString &value, qint64 limit, bool descending,
                                   QVector<PagedRow> *asRead)
{
    m_page.clear();
    Statement &groups = Read(Groups(range, descending));
    if (range != Range::All)
        groups.bind(1, value);
    groups.bind(2, qint64(m_grouping.fewest));
    groups.bind(3, limit);
    QVector<int> all(m_columns.size());
    std::iota(all.begin(), all.end(), 0);
    int rc;
    while ((rc = groups.step()) == SQLITE_ROW) {
        PagedRow row;
        Take(groups, 0, all, row);
        row.place.order = row.values.at(m_key);
        if (asRead)
            asRead->append(row);
        m_page.append(Held(row));
    }
    const DataStatus status = rc == SQLITE_DONE ? DataStatus() : m_db->EngineFailure();
    groups.reset();
    m_pageStamp = m_db->ChangeStamp();
    m_pageReachesEnd = status.ok() && !descending && m_page.size() < limit;
    if (!status.ok())
        m_page.clear();
    m_scannedTo = m_page.isEmpty() ? QString() : m_page.last().place.order;
    return status;
}

DataStatus GroupedPaging::ReadAhead(qsizetype current)
{
    if (m_pageReachesEnd || m_page.isEmpty() || m_page.size() - current > ReadAheadGroups)
        return DataStatus();
    QElapsedTimer clock;
    clock.start();
    // Every group, one a step, so that a long stretch of riddles whose
    // answers no other riddle has is formed a little at each move rather
    // than in one.
    Statement &groups = Read(Groups(Range::After, false));
    groups.bind(1, m_scannedTo);
    groups.bind(2, qint64(1));
    groups.bind(3, qint64(-1));
    QVector<int> all(m_columns.size());
    std::iota(all.begin(), all.end(), 0);
    int rc = SQLITE_ROW;
    while ((m_page.size() <= current + 1 || clock.nsecsElapsed() < ReadAheadNs) && (rc = groups.step()) == SQLITE_ROW) {
        PagedRow row;
        Take(groups, 0, all, row);
        row.place.order = row.values.at(m_key);
        m_scannedTo = row.place.order;
        if (groups.integer(m_rowCount) >= m_grouping.fewest)
            m_page.append(Held(row));
    }
    const DataStatus status = rc == SQLITE_ROW || rc == SQLITE_DONE ? DataStatus() : m_db->EngineFailure();
    groups.reset();
    m_pageReachesEnd = rc == SQLITE_DONE;
    return status;
}

DataStatus GroupedPaging::FromPage(qsizetype index, PagedRow &row, bool &found)
{
    found = index >= 0 && index < m_page.size();
    if (found)
        row = m_page.at(index);
    return DataStatus();
}

// One group, through the index: the rows whose value equals its own.
DataStatus GroupedPaging::ReadGroup(const QString &value, PagedRow &row, bool &found)
{
    found = false;
    if (const auto held = m_held.find(value); held != m_held.end()) {
        row = held->second;
        found = true;
        return DataStatus();
    }
    const QVector<PagedRow> kept = m_page;
    const std::pair<unsigned, qint64> keptStamp = m_pageStamp;
    const bool keptEnd = m_pageReachesEnd;
    const QString keptScan = m_scannedTo;
    DataStatus status = ReadPage(Range::Equal, value, 1, false);
    if (status.ok())
        status = FromPage(0, row, found);
    m_page = kept;
    m_pageStamp = keptStamp;
    m_pageReachesEnd = keptEnd;
    m_scannedTo = keptScan;
    return status;
}

bool GroupedPaging::TakeSharedFirstPage(const QString &sql)
{
    std::vector<SharedFirstPage> &pages = SharedFirstPages();
    std::erase_if(pages, [](const SharedFirstPage &page) { return page.database.expired(); });
    const auto shared = std::find_if(pages.begin(), pages.end(), [&](const SharedFirstPage &page) {
        return page.sql == sql && page.database.lock() == m_db;
    });
    if (shared == pages.end())
        return false;
    // The engine looks at the file's change counter, which another
    // program's commit moves. A file it cannot look at now is read as
    // before, which then says why it cannot be read.
    Statement &version = Read(QStringLiteral("PRAGMA data_version"));
    bool looked = false;
    const bool unchanged = StepOne(version, looked).ok() && looked && shared->stamp == m_db->ChangeStamp();
    version.reset();
    if (!unchanged)
        return false;
    m_page.clear();
    for (const PagedRow &read : std::as_const(shared->rows))
        m_page.append(Held(read));
    m_pageStamp = shared->stamp;
    m_pageReachesEnd = shared->reachesEnd;
    m_scannedTo = m_page.isEmpty() ? QString() : m_page.last().place.order;
    return true;
}

void GroupedPaging::ShareFirstPage(const QString &sql, QVector<PagedRow> rows)
{
    std::vector<SharedFirstPage> &pages = SharedFirstPages();
    std::erase_if(pages, [&](const SharedFirstPage &page) {
        return page.database.expired() || (page.sql == sql && page.database.lock() == m_db);
    });
    pages.push_back(SharedFirstPage{m_db, sql, m_pageStamp, std::move(rows), m_pageReachesEnd});
}

DataStatus GroupedPaging::First(PagedRow &row, bool &found)
{
    const QString sql = Groups(Range::All, false);
    if (!TakeSharedFirstPage(sql)) {
        QVector<PagedRow> read;
        if (DataStatus status = ReadPage(Range::All, QString(), FirstPageSize, false, &read); !status.ok())
            return status;
        ShareFirstPage(sql, std::move(read));
    }
    return FromPage(0, row, found);
}

DataStatus GroupedPaging::Last(PagedRow &row, bool &found)
{
    if (DataStatus status = ReadPage(Range::All, QString(), 1, true); !status.ok())
        return status;
    const DataStatus status = FromPage(0, row, found);
    m_page.clear();
    return status;
}

DataStatus GroupedPaging::After(const RowPlace &place, PagedRow &row, bool &found)
{
    // The page read last holds the next group, unless the file has changed
    // since it was read.
    if (m_pageStamp == m_db->ChangeStamp()) {
        for (qsizetype i = 0; i < m_page.size(); ++i) {
            if (m_page.at(i).place.order != place.order)
                continue;
            // A read ahead that fails loses nothing: the page then ends at
            // this group, and the page read below reports the failure.
            (void)ReadAhead(i);
            if (i + 1 == m_page.size()) {
                if (!m_pageReachesEnd)
                    break;
                found = false;
                return DataStatus();
            }
            (void)FromPage(i + 1, row, found);
            if (i >= PassedGroupsKept)
                m_page.remove(0, i);
            return DataStatus();
        }
    }
    if (DataStatus status = ReadPage(Range::After, place.order, FirstPageSize, false); !status.ok())
        return status;
    return FromPage(0, row, found);
}

DataStatus GroupedPaging::Reread(const RowPlace &place, const QVector<int> &, PagedRow &row, bool &found)
{
    return ReadGroup(place.order, row, found);
}

DataStatus GroupedPaging::AtBookmark(Bookmark, PagedRow &, bool &found)
{
    found = false; // groups have no bookmarks
    return DataStatus();
}

DataStatus GroupedPaging::Find(int column, const QString &key, FindMode mode, const RowPlace *from, PagedRow &row,
                               bool &found)
{
    found = false;
    if (mode == FindMode::Next && !from)
        return DataStatus();
    if (column == m_key) {
        // At most one group matches: the one whose value is the key.
        PagedRow group;
        bool exists = false;
        if (DataStatus status = ReadGroup(key, group, exists); !status.ok() || !exists)
            return status;
        const int against = from ? CollateWithoutCase(group.place.order, from->order) : 0;
        if (mode == FindMode::First || (mode == FindMode::Next && against > 0)
            || (mode == FindMode::Previous && (!from || against < 0))) {
            row = group;
            found = true;
            m_page.clear();
        }
        return DataStatus();
    }
    // Any other field: the groups after (or before) the place, in order,
    // until one matches.
    const Range range = mode == FindMode::First ? Range::All
                      : !from                   ? Range::All
                      : mode == FindMode::Next  ? Range::After
                                                : Range::Before;
    Statement &find = Read(QStringLiteral("SELECT * FROM (%1) WHERE %2 LIMIT 1")
                               .arg(Groups(range, mode == FindMode::Previous),
                                    Collated(Column(column) + QStringLiteral(" = ?4"))));
    if (range != Range::All)
        find.bind(1, from->order);
    find.bind(2, qint64(m_grouping.fewest));
    find.bind(3, qint64(-1));
    find.bind(4, key);
    const DataStatus status = StepOne(find, found);
    if (found) {
        QVector<int> all(m_columns.size());
        std::iota(all.begin(), all.end(), 0);
        PagedRow group;
        Take(find, 0, all, group);
        group.place.order = group.values.at(m_key);
        row = Held(group);
        m_page.clear();
    }
    find.reset();
    return status;
}

DataStatus GroupedPaging::Count(qint64 &count)
{
    return CountAll(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(Groups(Range::All, false)), count,
                    [this](Statement &groups) {
                        groups.bind(2, qint64(m_grouping.fewest));
                        groups.bind(3, qint64(-1));
                    });
}

DataStatus GroupedPaging::Position(const RowPlace &place, qint64 &position)
{
    Statement &groups = Read(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(Groups(Range::Before, false)));
    groups.bind(1, place.order);
    groups.bind(2, qint64(m_grouping.fewest));
    groups.bind(3, qint64(-1));
    return StepCount(groups, position);
}
