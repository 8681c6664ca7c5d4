// Speed and memory of the record cursors on a file of 100,000 riddles.
//
// A copy of the delivered database file is made in a temporary folder and
// filled straight through SQLite with generated riddles (always the same
// ones). Then the program does what the screens do: open their cursors, step
// through them, find, add. Each figure is printed with its goal and PASS or
// MISS. Each anchor is the engine's own cost of the same work, its statement
// prepared once and kept, as the program keeps its statements, and taken as
// often as the figure it stands beside. It exits 0 whatever the figures; a
// database operation that fails stops the run with exit status 1, since no
// figure after it would mean anything.
//
//   bench_data [--plans]     --plans also prints the engine's query plans

#include "BenchClock.h"
#include "data/Database.h"
#include "data/DatabasePath.h"
#include "data/FieldBinding.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "data/RiddleRecord.h"
#include "data/Statement.h"
#include "data/TextCompare.h"
#include "data/Transaction.h"
#include "RiddleGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int OpenRuns = 5;
constexpr int StoreTotal = 1000;
constexpr double OpenTargetMs = 150;
constexpr double MoveNextTargetUs = 20;
constexpr double FindTargetMs = 10;
constexpr double MemoryTargetMb = 100;
constexpr double ClickTargetMs = 10;
// The menu's fresh cursor opens its record set (its shape read by a
// statement of its own) and reads its first row, its last row and the count,
// where the anchor only reads the last rowid and the count: measured 2.5 to
// 3.3 against the kept statements.
constexpr double CountTargetRatio = 4;
// A find through the cursor is the engine's lookup, the row taken into the
// cursor and its bound label set: measured 1.1 to 1.3.
constexpr double FindTargetRatio = 2;
constexpr double StoreTargetRatio = 2;
constexpr int ClickSamples = 50;
// A click is two first finds on fresh cursors, seven bound reads of the
// riddle and a find in the grouped duplicate view, where the anchor runs two
// indexed lookups: measured 16 to 17 against the kept statements.
constexpr double ClickTargetRatio = 25;

// A label of a screen, hidden or not, bound to a field.
class BenchLabel : public FieldBinding
{
public:
    void Attach(RecordCursor &cursor, const QString &field)
    {
        SetDataSource(&cursor);
        SetDataField(field);
    }
    void SetText(const QString &t)
    {
        text = t;
        BoundTextSet(t);
    }
    QString text;

protected:
    QString BoundText() const override { return text; }
    void ShowBoundText(const QString &t) override
    {
        if (t != text)
            text = t;
    }
};

// A cursor set up as a screen sets one up: the label attached first, the
// file and source named at load, the rows taken at Refresh.
struct ScreenCursor
{
    ScreenCursor(const QString &source, const QString &field)
    {
        label.Attach(cursor, field);
        cursor.SetDatabaseName(DatabasePath());
        cursor.SetRecordSource(source);
        // The list cursors name the field their riddle query is ordered by.
        if (source == RecordSources::ByAnswer)
            cursor.SetOrderField(QStringLiteral("Answer"));
        else if (source == RecordSources::ByAuthor)
            cursor.SetOrderField(QStringLiteral("Author"));
    }
    RecordSet &set() { return cursor.Recordset(); }
    RecordCursor cursor{QStringLiteral("BenchCursor")};
    BenchLabel label;
};

struct Summary
{
    double best = 0;
    double median = 0;
    double p99 = 0;
    double worst = 0;
    double total = 0;
    size_t count = 0;
};

Summary Summarize(std::vector<double> values)
{
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    s.count = values.size();
    s.best = values.front();
    s.worst = values.back();
    s.median = values[values.size() / 2];
    s.p99 = values[size_t(std::ceil(0.99 * double(values.size()))) - 1];
    for (double v : values)
        s.total += v;
    return s;
}

const char *Verdict(bool met)
{
    return met ? "PASS" : "MISS";
}

// A failed operation makes every later figure meaningless: say which one
// failed and why, and stop.
void Require(const DataStatus &status, const char *what)
{
    if (status.ok())
        return;
    std::printf("bench_data stopped: %s failed: %s\n", what, qPrintable(DataFailureText(status)));
    std::fflush(stdout);
    std::exit(1);
}

void RequireEngine(int result, sqlite3 *db, const char *what)
{
    if (result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW)
        return;
    std::printf("bench_data stopped: %s failed: %s\n", what, sqlite3_errmsg(db));
    std::fflush(stdout);
    std::exit(1);
}

// The engine's own cost of a query on the program's connection: the anchor
// the cursors' figures are set against. The statement is prepared once,
// outside every timed region, as the program keeps its own.
class KeptQuery
{
public:
    KeptQuery(sqlite3 *db, const char *sql)
        : m_db(db)
        , m_statement(db, QString::fromUtf8(sql), true)
    {
        RequireEngine(m_statement.prepareResult(), db, sql);
    }
    // `key` binds ?1 and `after`, when given, ?2.
    double Ms(const QString &key = QString(), std::optional<qint64> after = std::nullopt)
    {
        const auto t0 = Clock::now();
        if (!key.isNull())
            m_statement.bind(1, key);
        if (after)
            m_statement.bind(2, *after);
        int result = SQLITE_ROW;
        while ((result = m_statement.step()) == SQLITE_ROW) {
        }
        m_statement.reset();
        const double ms = Milliseconds(Clock::now() - t0);
        RequireEngine(result, m_db, "an anchor query");
        return ms;
    }

private:
    sqlite3 *m_db;
    Statement m_statement;
};

void Line(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Line(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

struct Memory
{
    double rssMb = 0;
    double hwmMb = 0;
};

Memory ReadMemory()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            m.rssMb = std::stod(line.substr(6)) / 1024.0;
        else if (line.rfind("VmHWM:", 0) == 0)
            m.hwmMb = std::stod(line.substr(6)) / 1024.0;
    }
    return m;
}

// Gives the heap freed by the generation back, and starts the peak afresh
// (writing 5 to clear_refs resets VmHWM), so that the cursors' own memory is
// what the figures show.
bool ResetPeak()
{
    malloc_trim(0);
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return bool(refs);
}

void TenCursors()
{
    const bool reset = ResetPeak();
    const Memory start = ReadMemory();
    Line("memory before opening: VmRSS %.1f MB, VmHWM %.1f MB%s", start.rssMb, start.hwmMb,
         reset ? "" : " (peak could not be reset; VmHWM includes the generation)");
    {
        std::vector<std::unique_ptr<ScreenCursor>> cursors;
        auto open = [&](const QString &source, const QString &field, int count) {
            for (int i = 0; i < count; ++i) {
                cursors.push_back(std::make_unique<ScreenCursor>(source, field));
                Require(cursors.back()->cursor.Refresh(), "opening a cursor");
            }
        };
        open(RecordSources::ByAnswer, QStringLiteral("Answer"), 3);
        open(RecordSources::ByAuthor, QStringLiteral("Author"), 2);
        open(RecordSources::Riddles, QStringLiteral("Riddle"), 3);
        open(RecordSources::AnswerDuplicates, QStringLiteral("AnswerField"), 2);
        int open_ = 0;
        for (const auto &c : cursors)
            open_ += c->cursor.IsOpen() ? 1 : 0;
        const Memory opened = ReadMemory();
        Line("memory with ten cursors open (%d open): VmRSS %.1f MB (+%.1f), VmHWM %.1f MB (+%.1f) (target < %.0f MB "
             "above the start) %s",
             open_, opened.rssMb, opened.rssMb - start.rssMb, opened.hwmMb, opened.hwmMb - start.rssMb, MemoryTargetMb,
             Verdict(open_ == 10 && opened.hwmMb - start.rssMb < MemoryTargetMb));
        // A find makes a keyed set build its map from key to position; a
        // screen that has found once carries it from then on.
        for (const auto &c : cursors) {
            // The duplicate view names its answer field otherwise.
            const QString answer = c->set().Source() == RecordSources::AnswerDuplicates ? QStringLiteral("AnswerField")
                                                                                         : QStringLiteral("Answer");
            Require(c->set().FindFirst(answer, QStringLiteral("Äpfel")), "FindFirst");
            Require(c->set().MoveLast(), "MoveLast");
        }
        const Memory used = ReadMemory();
        Line("memory with ten cursors after a find and MoveLast on each: VmRSS %.1f MB (+%.1f), VmHWM %.1f MB (+%.1f) "
             "(target < %.0f MB above the start) %s",
             used.rssMb, used.rssMb - start.rssMb, used.hwmMb, used.hwmMb - start.rssMb, MemoryTargetMb,
             Verdict(used.hwmMb - start.rssMb < MemoryTargetMb));
    }
}

void OpenTimes(const QString &source, const QString &field)
{
    std::vector<double> fresh;
    std::vector<double> again;
    bool ok = true;
    qint64 rows = 0;
    for (int run = 0; run < OpenRuns; ++run) {
        // A screen opening while no other holds the file: a new connection,
        // with a cold page cache of its own.
        ScreenCursor c(source, field);
        auto t0 = Clock::now();
        const DataStatus opened = c.cursor.Refresh();
        auto t1 = Clock::now();
        Require(opened, "Refresh");
        fresh.push_back(Milliseconds(t1 - t0));
        rows = c.set().RecordCount();
        ok = ok && c.label.text.size() > 0;
        // Refresh of a cursor already open: the connection and its cache stay.
        t0 = Clock::now();
        const DataStatus refreshed = c.cursor.Refresh();
        t1 = Clock::now();
        Require(refreshed, "Refresh again");
        again.push_back(Milliseconds(t1 - t0));
    }
    const Summary f = Summarize(fresh);
    const Summary a = Summarize(again);
    Line("open %s (Refresh, new connection, %lld rows): best %.2f ms, median %.2f ms, worst %.2f ms (target median "
         "< %.0f ms) %s",
         Utf8(source).constData(), static_cast<long long>(rows), f.best, f.median, f.worst, OpenTargetMs,
         Verdict(ok && f.median < OpenTargetMs));
    Line("open %s (Refresh again, connection kept): best %.2f ms, median %.2f ms, worst %.2f ms (target median < %.0f "
         "ms) %s",
         Utf8(source).constData(), a.best, a.median, a.worst, OpenTargetMs, Verdict(ok && a.median < OpenTargetMs));
    if (!ok)
        Line("  (the label stayed empty)");
}

// A list cursor's walk, one row a move, as a loader's ticks make it.
void MoveNextThroughAll(const QString &source)
{
    ScreenCursor c(source, QStringLiteral("Answer"));
    Require(c.cursor.Refresh(), "opening a cursor");
    RecordSet &set = c.set();
    std::vector<double> times;
    times.reserve(RiddleTotal + 1);
    qint64 rows = set.Eof() ? 0 : 1;
    qint64 emptyLabels = 0;
    while (!set.Eof()) {
        const auto t0 = Clock::now();
        const DataStatus moved = set.MoveNext();
        const auto t1 = Clock::now();
        times.push_back(Microseconds(t1 - t0));
        Require(moved, "MoveNext");
        if (!set.Eof()) {
            ++rows;
            emptyLabels += c.label.text.isEmpty() ? 1 : 0;
        }
    }
    const Summary s = Summarize(times);
    Line("MoveNext over %s (%lld rows, one label): median %.2f us, p99 %.2f us, worst %.0f us, total %.0f ms "
         "(target median < %.0f us) %s",
         Utf8(source).constData(), static_cast<long long>(rows), s.median, s.p99, s.worst, s.total / 1000.0,
         MoveNextTargetUs,
         Verdict(rows == RiddleTotal && emptyLabels == 0 && s.median < MoveNextTargetUs));
    if (rows != RiddleTotal || emptyLabels != 0)
        Line("  (visited %lld of %d rows, %lld with an empty label)", static_cast<long long>(rows), RiddleTotal,
             static_cast<long long>(emptyLabels));
}

// FindFirst and then FindNext through every riddle with each sampled answer.
void FindShared(const QString &source, const Plan &plan)
{
    ScreenCursor c(source, QStringLiteral("Answer"));
    Require(c.cursor.Refresh(), "opening a cursor");
    RecordSet &set = c.set();
    const QString answerField = QStringLiteral("Answer");

    sqlite3 *db = c.cursor.CursorDatabase()->handle();
    // The same lookups straight through the engine: the first riddle with
    // the answer in the source's order (ID within equal answers, in both
    // sources), and the next one after a given riddle.
    KeptQuery firstAnchor(db, "SELECT * FROM crypticdb WHERE Answer = ?1 COLLATE UNICODE_NOCASE ORDER BY ID LIMIT 1");
    KeptQuery nextAnchor(
        db, "SELECT * FROM crypticdb WHERE Answer = ?1 COLLATE UNICODE_NOCASE AND ID > ?2 ORDER BY ID LIMIT 1");
    std::vector<double> firsts;
    std::vector<double> nexts;
    std::vector<double> firstAnchors;
    std::vector<double> nextAnchors;
    double firstCall = -1;
    int wrong = 0;
    int sampled = 0;
    // The probe, then every 40th shared answer: about two hundred in all.
    for (size_t g = 0; g < plan.shared.size(); g += (g == 0 ? 1 : 40)) {
        const auto &[answer, members] = plan.shared[g];
        // Searched for as a person types it: in small letters.
        const QString key = answer.toLower();
        ++sampled;
        auto t0 = Clock::now();
        const DataStatus foundFirst = set.FindFirst(answerField, key);
        auto t1 = Clock::now();
        Require(foundFirst, "FindFirst");
        if (firstCall < 0) {
            firstCall = Milliseconds(t1 - t0);
        } else {
            firsts.push_back(Milliseconds(t1 - t0));
            firstAnchors.push_back(firstAnchor.Ms(key));
        }
        int found = EqualWithoutCase(c.label.text, answer) ? 1 : 0;
        for (;;) {
            const qint64 before = set.AbsolutePosition();
            const std::optional<Bookmark> from = set.CurrentBookmark();
            t0 = Clock::now();
            const DataStatus foundNext = set.FindNext(answerField, key);
            t1 = Clock::now();
            Require(foundNext, "FindNext");
            nexts.push_back(Milliseconds(t1 - t0));
            nextAnchors.push_back(nextAnchor.Ms(key, from.value_or(0)));
            if (set.AbsolutePosition() == before)
                break;
            found += EqualWithoutCase(c.label.text, answer) ? 1 : 0;
        }
        if (found != members)
            ++wrong;
    }
    const Summary f = Summarize(firsts);
    const Summary n = Summarize(nexts);
    const QByteArray sourceName = Utf8(source);
    const char *name = sourceName.constData();
    const Summary fa = Summarize(firstAnchors);
    const Summary na = Summarize(nextAnchors);
    Line("FindFirst on %s, shared answer (%d answers): first call on a fresh cursor %.2f ms (target < %.0f ms) %s; "
         "then median %.3f ms, spread %.3f-%.3f ms, against the kept indexed lookup median %.3f ms: ratio %.2f "
         "(targets: worst < %.0f ms, ratio <= %.1f) %s",
         name, sampled, firstCall, FindTargetMs, Verdict(wrong == 0 && firstCall < FindTargetMs), f.median, f.best,
         f.worst, fa.median, f.median / fa.median, FindTargetMs, FindTargetRatio,
         Verdict(wrong == 0 && f.worst < FindTargetMs && f.median / fa.median <= FindTargetRatio));
    Line("FindNext on %s, shared answer (%zu calls): median %.3f ms, spread %.3f-%.3f ms, against the kept indexed "
         "lookup median %.3f ms (%zu calls): ratio %.2f (targets: worst < %.0f ms, ratio <= %.1f) %s",
         name, n.count, n.median, n.best, n.worst, na.median, na.count, n.median / na.median, FindTargetMs,
         FindTargetRatio,
         Verdict(wrong == 0 && n.worst < FindTargetMs && n.median / na.median <= FindTargetRatio));
    if (wrong)
        Line("  (%d answers were not found on all their riddles)", wrong);
}

void FindAuthor(const Plan &plan)
{
    ScreenCursor c(RecordSources::ByAuthor, QStringLiteral("Author"));
    Require(c.cursor.Refresh(), "opening a cursor");
    RecordSet &set = c.set();
    const QString field = QStringLiteral("Author");
    const QString key = plan.heavyAuthor.toLower();
    std::vector<double> firsts;
    std::vector<double> nexts;
    double firstCall = -1;
    bool ok = true;
    for (int run = 0; run < 10; ++run) {
        Require(set.MoveLast(), "MoveLast");
        auto t0 = Clock::now();
        const DataStatus foundFirst = set.FindFirst(field, key);
        auto t1 = Clock::now();
        Require(foundFirst, "FindFirst");
        if (firstCall < 0)
            firstCall = Milliseconds(t1 - t0);
        else
            firsts.push_back(Milliseconds(t1 - t0));
        ok = ok && EqualWithoutCase(c.label.text, plan.heavyAuthor);
        t0 = Clock::now();
        const DataStatus foundNext = set.FindNext(field, key);
        t1 = Clock::now();
        Require(foundNext, "FindNext");
        nexts.push_back(Milliseconds(t1 - t0));
        ok = ok && EqualWithoutCase(c.label.text, plan.heavyAuthor);
    }
    const Summary f = Summarize(firsts);
    const Summary n = Summarize(nexts);
    Line("FindFirst on riddleAuthorQuery, author with %d riddles: first call on a fresh cursor %.2f ms, median "
         "%.2f ms, worst %.2f ms (target < %.0f ms) %s",
         plan.heavyAuthorRiddles, firstCall, f.median, f.worst, FindTargetMs,
         Verdict(ok && firstCall < FindTargetMs && f.worst < FindTargetMs));
    Line("FindNext on riddleAuthorQuery, same author: median %.2f ms, worst %.2f ms (target < %.0f ms) %s", n.median,
         n.worst, FindTargetMs, Verdict(ok && n.worst < FindTargetMs));
}

void MoveLastAndCount()
{
    ScreenCursor c(RecordSources::Riddles, QStringLiteral("Riddle"));
    Require(c.cursor.Refresh(), "opening a cursor");
    RecordSet &set = c.set();
    std::vector<double> times;
    qint64 count = 0;
    for (int run = 0; run < OpenRuns; ++run) {
        Require(set.MoveFirst(), "MoveFirst");
        const auto t0 = Clock::now();
        const DataStatus moved = set.MoveLast();
        count = set.RecordCount();
        const auto t1 = Clock::now();
        Require(moved, "MoveLast");
        times.push_back(Milliseconds(t1 - t0));
    }
    const Summary s = Summarize(times);
    Line("MoveLast + RecordCount on crypticdb, cursor kept (%lld rows): best %.3f ms, median %.3f ms",
         static_cast<long long>(count), s.best, s.median);
}

// The menu's count: at every activation it names its cursor afresh, so the
// cursor opens, moves to the last row and counts, while the screens' own
// cursors keep the file open. Each time a riddle has been added meanwhile,
// so the count is counted, not remembered.
void MenuCount()
{
    ScreenCursor keeper(RecordSources::Riddles, QStringLiteral("Answer"));
    Require(keeper.cursor.Refresh(), "opening a cursor");
    sqlite3 *db = keeper.cursor.CursorDatabase()->handle();
    KeptQuery lastAnchor(db, "SELECT max(rowid) FROM crypticdb");
    KeptQuery countAnchor(db, "SELECT COUNT(*) FROM crypticdb");
    KeptQuery addOne(db, "INSERT INTO crypticdb (Answer) VALUES ('one more')");
    std::vector<double> times;
    std::vector<double> anchors;
    qint64 count = 0;
    qint64 expected = RiddleTotal;
    bool exact = true;
    for (int run = 0; run < OpenRuns * 4 && exact; ++run) {
        keeper.cursor.CursorDatabase()->EndReadBurst();
        (void)addOne.Ms(); // stops the run itself if the insert fails; its time is not a figure
        ++expected;
        RecordCursor DataStart(QStringLiteral("DataStart"));
        DataStart.SetDatabaseName(DatabasePath());
        DataStart.SetRecordSource(RecordSources::Riddles);
        const auto t0 = Clock::now();
        RecordSet &riddles = DataStart.Recordset();
        count = 0;
        DataStatus moved;
        if (riddles.RecordCount() > 0) {
            moved = riddles.MoveLast();
            count = riddles.RecordCount();
        }
        times.push_back(Milliseconds(Clock::now() - t0));
        Require(moved, "MoveLast");
        exact = count == expected;
        keeper.cursor.CursorDatabase()->EndReadBurst();
        (void)addOne.Ms(); // as above
        ++expected;
        anchors.push_back(lastAnchor.Ms() + countAnchor.Ms());
    }
    RequireEngine(sqlite3_exec(db, "DELETE FROM crypticdb WHERE Answer = 'one more'", nullptr, nullptr, nullptr), db,
                  "removing the added riddles");
    const Summary t = Summarize(times);
    const Summary a = Summarize(anchors);
    Line("menu count (fresh cursor: open, MoveLast, RecordCount, a riddle added since the last count; %lld rows, %zu "
         "runs): median %.2f ms, spread %.2f-%.2f ms; kept max(rowid) + COUNT(*) median %.2f ms, spread %.2f-%.2f ms; "
         "ratio %.2f (target <= %.1f) %s",
         static_cast<long long>(count), t.count, t.median, t.best, t.worst, a.median, a.best, a.worst,
         t.median / a.median, CountTargetRatio, Verdict(exact && t.median / a.median <= CountTargetRatio));
    if (!exact)
        Line("  (counted %lld riddles where there were more)", static_cast<long long>(count));
}

// The select-by-answer screen's list click on a riddle query cursor that has
// found nothing yet: FindFirst, the riddle's labels attached, and
// DuplicateLookup's FindFirst on its own fresh cursor over riddleDuplicate.
void FirstListClick(const Plan &plan)
{
    ScreenCursor keeper(RecordSources::Riddles, QStringLiteral("Answer"));
    Require(keeper.cursor.Refresh(), "opening a cursor");
    sqlite3 *db = keeper.cursor.CursorDatabase()->handle();
    KeptQuery riddleAnchor(db, "SELECT * FROM crypticdb WHERE Answer = ?1 COLLATE UNICODE_NOCASE ORDER BY ID LIMIT 1");
    KeptQuery countAnchor(db, "SELECT COUNT(*) FROM crypticdb WHERE Answer = ?1 COLLATE UNICODE_NOCASE");
    std::vector<double> clicks;
    std::vector<double> anchors;
    int wrong = 0;
    int sampled = 0;
    const QString answerField = QStringLiteral("Answer");
    for (size_t g = 0; g < plan.shared.size() && sampled < ClickSamples; g += plan.shared.size() / ClickSamples + 1) {
        const auto &[answer, members] = plan.shared[g];
        ++sampled;
        ScreenCursor display(RecordSources::ByAnswer, answerField);
        ScreenCursor dups(RecordSources::AnswerDuplicates, QStringLiteral("AnswerField"));
        Require(display.cursor.Refresh(), "opening a cursor");
        Require(dups.cursor.Refresh(), "opening a cursor");
        std::array<BenchLabel, 7> shown;
        const auto t0 = Clock::now();
        const DataStatus foundRiddle = display.set().FindFirst(answerField, answer);
        for (int k = 0; k < 6; ++k)
            shown[size_t(k)].Attach(display.cursor, RiddlePartFields[size_t(k)]);
        shown[6].Attach(display.cursor, QStringLiteral("Author"));
        const DataStatus foundCount = dups.set().FindFirst(QStringLiteral("AnswerField"), answer);
        const QString figure = dups.set().CurrentValue(QStringLiteral("NumberOfDups"));
        clicks.push_back(Milliseconds(Clock::now() - t0));
        Require(foundRiddle, "FindFirst");
        Require(foundCount, "FindFirst");
        anchors.push_back(riddleAnchor.Ms(answer) + countAnchor.Ms(answer));
        if (!EqualWithoutCase(display.label.text, answer) || figure != QString::number(members) || shown[0].text.isEmpty())
            ++wrong;
    }
    const Summary s = Summarize(clicks);
    const Summary a = Summarize(anchors);
    Line("first list click (fresh riddleQuery and riddleDuplicate cursors, %d answers): first %.2f ms, median %.2f ms, "
         "spread %.2f-%.2f ms (target worst < %.0f ms) %s; kept lookup of the riddle and its count median %.3f ms, "
         "spread %.3f-%.3f ms; ratio %.2f (target <= %.1f) %s",
         sampled, clicks.front(), s.median, s.best, s.worst, ClickTargetMs, Verdict(wrong == 0 && s.worst < ClickTargetMs),
         a.median, a.best, a.worst, s.median / a.median, ClickTargetRatio, Verdict(wrong == 0 && s.median / a.median <= ClickTargetRatio));
    if (wrong)
        Line("  (%d clicks showed the wrong riddle or count)", wrong);
}

qint64 CountRiddles(RecordCursor &cursor)
{
    const std::shared_ptr<Database> db = cursor.CursorDatabase();
    Statement count(db->handle(), QStringLiteral("SELECT COUNT(*) FROM crypticdb"));
    const int result = count.step();
    RequireEngine(result, db->handle(), "counting the riddles");
    return count.integer(0);
}

// `StoreTotal` riddles typed into the add screen's eight bound controls,
// each AddNew storing the one before; in one transaction, set against the
// same riddles inserted by one kept prepared statement in one transaction.
std::vector<std::array<QString, 8>> StoreValues(Random &random)
{
    std::vector<std::array<QString, 8>> riddles(StoreTotal);
    for (auto &values : riddles) {
        const RiddleParts parts = SplitRiddleBody(Body(random, BodyLength(random)));
        for (int p = 0; p < 6; ++p)
            values[size_t(p)] = parts[size_t(p)];
        values[6] = Phrase(random, 2);
        values[7] = QStringLiteral("Bench Author");
    }
    return riddles;
}

double BareInsertsMs(Database &database, Statement &insert, const std::vector<std::array<QString, 8>> &riddles)
{
    sqlite3 *db = database.handle();
    const auto start = Clock::now();
    Transaction transaction(database);
    Require(transaction.Status(), "beginning a transaction");
    for (const auto &values : riddles) {
        for (int k = 0; k < 8; ++k)
            insert.bind(k + 1, values[size_t(k)]);
        RequireEngine(insert.step(), db, "a bare insert");
        insert.reset();
    }
    Require(transaction.Commit(), "committing the bare inserts");
    return Milliseconds(Clock::now() - start);
}

// One round of `StoreTotal` stores through the cursor; the time of each
// store goes to `times`, the round's total is returned.
double StoreRound(RecordCursor &cursor, std::array<BenchLabel, 8> &labels,
                  const std::vector<std::array<QString, 8>> &riddles, bool inTransaction, std::vector<double> &times)
{
    RecordSet &set = cursor.Recordset();
    const std::shared_ptr<Database> db = cursor.CursorDatabase();
    const qint64 before = CountRiddles(cursor);
    const auto start = Clock::now();
    std::optional<Transaction> transaction;
    if (inTransaction) {
        transaction.emplace(*db);
        Require(transaction->Status(), "beginning a transaction");
    }
    for (const auto &values : riddles) {
        const auto t0 = Clock::now();
        Require(set.AddNew(), "AddNew");
        for (size_t k = 0; k < labels.size(); ++k)
            labels[k].SetText(values[k]);
        times.push_back(Milliseconds(Clock::now() - t0));
    }
    // The last one is stored by Update, as the screen's Save button does.
    const auto t0 = Clock::now();
    Require(set.Update(), "Update");
    times.push_back(Milliseconds(Clock::now() - t0));
    if (transaction)
        Require(transaction->Commit(), "committing the stores");
    const double total = Milliseconds(Clock::now() - start);
    const qint64 added = CountRiddles(cursor) - before;
    if (added != StoreTotal) {
        Line("bench_data stopped: %lld of %d stored riddles reached the file", static_cast<long long>(added),
             StoreTotal);
        std::exit(1);
    }
    return total;
}

void AddNewStores(Random &random)
{
    RecordCursor cursor(QStringLiteral("BenchAdd"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    std::array<BenchLabel, 8> labels;
    for (int k = 0; k < 6; ++k)
        labels[size_t(k)].Attach(cursor, RiddlePartFields[size_t(k)]);
    labels[6].Attach(cursor, QStringLiteral("Answer"));
    labels[7].Attach(cursor, QStringLiteral("Author"));
    const std::shared_ptr<Database> db = cursor.CursorDatabase();

    // Each store its own transaction, as the add screen stores: one round,
    // a figure without a target (each commit waits for the disk).
    {
        std::vector<double> times;
        const double total = StoreRound(cursor, labels, StoreValues(random), false, times);
        const Summary s = Summarize(times);
        Line("%d AddNew stores on crypticdb, 8 bound labels, each its own transaction: total %.0f ms, %.3f ms per store "
             "(median %.3f ms, spread %.3f-%.3f ms, p99 %.3f ms)",
             StoreTotal, total, total / StoreTotal, s.median, s.best, s.worst, s.p99);
    }

    // Inside one transaction, round by round against the same number of
    // bare inserts, so that both meet the same load of the machine.
    Statement insert(db->handle(),
                     QStringLiteral("INSERT INTO crypticdb (Riddle, Riddle2, Riddle3, Riddle4, Riddle5, Riddle6, Answer, "
                                    "Author) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                     true);
    RequireEngine(insert.prepareResult(), db->handle(), "preparing the bare insert");
    std::vector<double> totals;
    std::vector<double> bares;
    std::vector<double> times;
    for (int round = 0; round < OpenRuns; ++round) {
        totals.push_back(StoreRound(cursor, labels, StoreValues(random), true, times));
        bares.push_back(BareInsertsMs(*db, insert, StoreValues(random)));
    }
    const Summary t = Summarize(totals);
    const Summary b = Summarize(bares);
    const Summary s = Summarize(times);
    Line("%d AddNew stores on crypticdb, 8 bound labels, inside one transaction (%zu rounds): total median %.1f ms, "
         "spread %.1f-%.1f ms (per store median %.3f ms, p99 %.3f ms); kept prepared insert of as many riddles median "
         "%.1f ms, spread %.1f-%.1f ms; ratio %.2f (target <= %.1f) %s",
         StoreTotal, t.count, t.median, t.best, t.worst, s.median, s.p99, b.median, b.best, b.worst,
         t.median / b.median, StoreTargetRatio, Verdict(t.median / b.median <= StoreTargetRatio));
}

void PrintPlans(const QString &path)
{
    DataStatus opened;
    const std::shared_ptr<Database> db = Database::Open(path, &opened);
    Require(opened, "opening the file for its query plans");
    const QStringList queries = {
        QStringLiteral("SELECT rowid FROM \"crypticdb\" ORDER BY rowid"),
        QStringLiteral("SELECT ID FROM \"riddleQuery\""),
        QStringLiteral("SELECT * FROM \"riddleQuery\" WHERE ID = ?1"),
        QStringLiteral("SELECT * FROM \"riddleDuplicate\""),
        QStringLiteral("SELECT ID FROM \"riddleQuery\" WHERE \"Answer\" = ?1 COLLATE UNICODE_NOCASE"),
        QStringLiteral("SELECT rowid FROM \"crypticdb\" WHERE \"Answer\" = ?1 COLLATE UNICODE_NOCASE"),
        QStringLiteral("SELECT ID FROM \"riddleAuthorQuery\" WHERE \"Author\" = ?1 COLLATE UNICODE_NOCASE"),
    };
    for (const QString &sql : queries) {
        Line("plan: %s", Utf8(sql).constData());
        Statement plan(db->handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        while (plan.step() == SQLITE_ROW)
            Line("        %s", Utf8(plan.text(3)).constData());
    }
}

// Everything runs inside the event loop, as the program's handlers do, so
// the cursors read as they read there.
void Run(bool plans)
{
    Line("bench_data: %d generated riddles, SQLite %s", RiddleTotal, sqlite3_libversion());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("riddledb.mdb"));
    Random random(0x456E69676D6F7261ull);
    {
        const auto t0 = Clock::now();
        const Plan plan = MakePlan(random);
        QString error;
        if (!folder.isValid() || !QFile::copy(QStringLiteral(ENIGMORA_DELIVERED_DB), path)
            || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)
            || !FillDatabase(path, plan, random, &error)) {
            Line("setup: MISS, cannot make the database (%s)", Utf8(error).constData());
            return;
        }
        Line("setup: %.0f ms to generate and insert, file %.1f MB, %zu shared answers", Milliseconds(Clock::now() - t0),
             double(QFileInfo(path).size()) / (1024.0 * 1024.0), plan.shared.size());
        SetDatabasePathForTesting(path);

        MenuCount();
        FirstListClick(plan);
        TenCursors();
        OpenTimes(RecordSources::ByAnswer, QStringLiteral("Answer"));
        OpenTimes(RecordSources::AnswerDuplicates, QStringLiteral("AnswerField"));
        OpenTimes(RecordSources::Riddles, QStringLiteral("Riddle"));
        MoveNextThroughAll(RecordSources::ByAnswer);
        MoveNextThroughAll(RecordSources::Riddles);
        FindShared(RecordSources::ByAnswer, plan);
        FindShared(RecordSources::Riddles, plan);
        FindAuthor(plan);
        MoveLastAndCount();
    }
    AddNewStores(random);
    if (plans)
        PrintPlans(path);
    SetDatabasePathForTesting(QString());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool plans = app.arguments().contains(QStringLiteral("--plans"));
    QTimer::singleShot(0, &app, [plans] {
        Run(plans);
        QCoreApplication::quit();
    });
    return app.exec();
}
