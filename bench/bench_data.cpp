// Speed and memory of the record cursors on a file of 100,000 riddles.
//
// A copy of the delivered database file is made in a temporary folder and
// filled straight through SQLite with generated riddles (always the same
// ones). Then the program does what the screens do: open their cursors, step
// through them, find, add. Each figure is printed with its goal and PASS or
// MISS. It always exits 0: it reports, it decides nothing.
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
#include "RiddleGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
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
                cursors.back()->cursor.Refresh();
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
            c->set().FindFirst(QStringLiteral("Answer"), QStringLiteral("Äpfel"));
            c->set().MoveLast();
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
        ok = c.cursor.Refresh().ok() && ok;
        auto t1 = Clock::now();
        fresh.push_back(Milliseconds(t1 - t0));
        rows = c.set().RecordCount();
        ok = ok && c.label.text.size() > 0;
        // Refresh of a cursor already open: the connection and its cache stay.
        t0 = Clock::now();
        ok = c.cursor.Refresh().ok() && ok;
        t1 = Clock::now();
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
        Line("  (a Refresh failed or the label stayed empty)");
}

void MoveNextThroughAll()
{
    ScreenCursor c(RecordSources::ByAnswer, QStringLiteral("Answer"));
    c.cursor.Refresh();
    RecordSet &set = c.set();
    std::vector<double> times;
    times.reserve(RiddleTotal + 1);
    qint64 rows = set.Eof() ? 0 : 1;
    qint64 emptyLabels = 0;
    bool ok = true;
    while (!set.Eof()) {
        const auto t0 = Clock::now();
        const DataStatus moved = set.MoveNext();
        const auto t1 = Clock::now();
        times.push_back(Microseconds(t1 - t0));
        if (!moved.ok()) {
            ok = false;
            break;
        }
        if (!set.Eof()) {
            ++rows;
            emptyLabels += c.label.text.isEmpty() ? 1 : 0;
        }
    }
    const Summary s = Summarize(times);
    Line("MoveNext over riddleQuery (%lld rows, one label): median %.2f us, p99 %.2f us, worst %.0f us, total %.0f ms "
         "(target median < %.0f us) %s",
         static_cast<long long>(rows), s.median, s.p99, s.worst, s.total / 1000.0, MoveNextTargetUs,
         Verdict(ok && rows == RiddleTotal && emptyLabels == 0 && s.median < MoveNextTargetUs));
    if (!ok || rows != RiddleTotal || emptyLabels != 0)
        Line("  (visited %lld of %d rows, %lld with an empty label)", static_cast<long long>(rows), RiddleTotal,
             static_cast<long long>(emptyLabels));
}

// FindFirst and then FindNext through every riddle with each sampled answer.
void FindShared(const QString &source, const Plan &plan)
{
    ScreenCursor c(source, QStringLiteral("Answer"));
    c.cursor.Refresh();
    RecordSet &set = c.set();
    const QString answerField = QStringLiteral("Answer");

    std::vector<double> firsts;
    std::vector<double> nexts;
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
        set.FindFirst(answerField, key);
        auto t1 = Clock::now();
        if (firstCall < 0)
            firstCall = Milliseconds(t1 - t0);
        else
            firsts.push_back(Milliseconds(t1 - t0));
        int found = EqualWithoutCase(c.label.text, answer) ? 1 : 0;
        for (;;) {
            const qint64 before = set.AbsolutePosition();
            t0 = Clock::now();
            set.FindNext(answerField, key);
            t1 = Clock::now();
            nexts.push_back(Milliseconds(t1 - t0));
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
    Line("FindFirst on %s, shared answer (%d answers): first call %.2f ms (reads the keys not read yet), median %.2f ms, "
         "worst %.2f ms (target < %.0f ms) %s",
         name, sampled, firstCall, f.median, f.worst, FindTargetMs,
         Verdict(wrong == 0 && firstCall < FindTargetMs && f.worst < FindTargetMs));
    Line("FindNext on %s, shared answer (%zu calls): median %.2f ms, worst %.2f ms (target < %.0f ms) %s", name,
         n.count, n.median, n.worst, FindTargetMs, Verdict(wrong == 0 && n.worst < FindTargetMs));
    if (wrong)
        Line("  (%d answers were not found on all their riddles)", wrong);
}

void FindAuthor(const Plan &plan)
{
    ScreenCursor c(RecordSources::ByAuthor, QStringLiteral("Author"));
    c.cursor.Refresh();
    RecordSet &set = c.set();
    const QString field = QStringLiteral("Author");
    const QString key = plan.heavyAuthor.toLower();
    std::vector<double> firsts;
    std::vector<double> nexts;
    double firstCall = -1;
    bool ok = true;
    for (int run = 0; run < 10; ++run) {
        set.MoveLast();
        auto t0 = Clock::now();
        set.FindFirst(field, key);
        auto t1 = Clock::now();
        if (firstCall < 0)
            firstCall = Milliseconds(t1 - t0);
        else
            firsts.push_back(Milliseconds(t1 - t0));
        ok = ok && EqualWithoutCase(c.label.text, plan.heavyAuthor);
        t0 = Clock::now();
        set.FindNext(field, key);
        t1 = Clock::now();
        nexts.push_back(Milliseconds(t1 - t0));
        ok = ok && EqualWithoutCase(c.label.text, plan.heavyAuthor);
    }
    const Summary f = Summarize(firsts);
    const Summary n = Summarize(nexts);
    Line("FindFirst on riddleAuthorQuery, author with %d riddles: first call %.2f ms (reads the keys not read yet), median "
         "%.2f ms, worst %.2f ms (target < %.0f ms) %s",
         plan.heavyAuthorRiddles, firstCall, f.median, f.worst, FindTargetMs,
         Verdict(ok && firstCall < FindTargetMs && f.worst < FindTargetMs));
    Line("FindNext on riddleAuthorQuery, same author: median %.2f ms, worst %.2f ms (target < %.0f ms) %s", n.median,
         n.worst, FindTargetMs, Verdict(ok && n.worst < FindTargetMs));
}

void MoveLastAndCount()
{
    ScreenCursor c(RecordSources::Riddles, QStringLiteral("Riddle"));
    c.cursor.Refresh();
    RecordSet &set = c.set();
    std::vector<double> times;
    qint64 count = 0;
    for (int run = 0; run < OpenRuns; ++run) {
        set.MoveFirst();
        const auto t0 = Clock::now();
        set.MoveLast();
        count = set.RecordCount();
        const auto t1 = Clock::now();
        times.push_back(Milliseconds(t1 - t0));
    }
    const Summary s = Summarize(times);
    Line("MoveLast + RecordCount on crypticdb (%lld rows): best %.3f ms, median %.3f ms", static_cast<long long>(count),
         s.best, s.median);
}

qint64 CountRiddles(RecordCursor &cursor)
{
    const std::shared_ptr<Database> db = cursor.CursorDatabase();
    Statement count(db->handle(), QStringLiteral("SELECT COUNT(*) FROM crypticdb"));
    return count.step() == SQLITE_ROW ? count.integer(0) : -1;
}

// `StoreTotal` riddles typed into the add screen's eight bound controls,
// each AddNew storing the one before.
void AddNewStores(Random &random, bool inTransaction)
{
    std::vector<std::array<QString, 8>> riddles(StoreTotal);
    for (auto &values : riddles) {
        const RiddleParts parts = SplitRiddleBody(Body(random, BodyLength(random)));
        for (int p = 0; p < 6; ++p)
            values[size_t(p)] = parts[size_t(p)];
        values[6] = Phrase(random, 2);
        values[7] = QStringLiteral("Bench Author");
    }
    RecordCursor cursor(QStringLiteral("BenchAdd"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    std::array<BenchLabel, 8> labels;
    for (int k = 0; k < 6; ++k)
        labels[size_t(k)].Attach(cursor, RiddlePartFields[size_t(k)]);
    labels[6].Attach(cursor, QStringLiteral("Answer"));
    labels[7].Attach(cursor, QStringLiteral("Author"));
    RecordSet &set = cursor.Recordset();
    const qint64 before = CountRiddles(cursor);
    const std::shared_ptr<Database> db = cursor.CursorDatabase();

    int failures = 0;
    std::vector<double> times;
    const auto start = Clock::now();
    if (inTransaction && !db->BeginTransaction().ok())
        ++failures;
    for (const auto &values : riddles) {
        const auto t0 = Clock::now();
        failures += set.AddNew().ok() ? 0 : 1;
        for (size_t k = 0; k < labels.size(); ++k)
            labels[k].SetText(values[k]);
        times.push_back(Milliseconds(Clock::now() - t0));
    }
    // The last one is stored by Update, as the screen's Save button does.
    const auto t0 = Clock::now();
    failures += set.Update().ok() ? 0 : 1;
    times.push_back(Milliseconds(Clock::now() - t0));
    if (inTransaction && !db->Commit().ok())
        ++failures;
    const double total = Milliseconds(Clock::now() - start);
    const qint64 added = CountRiddles(cursor) - before;
    const Summary s = Summarize(times);
    Line("%d AddNew stores on crypticdb, 8 bound labels%s: total %.0f ms, %.3f ms per store (median %.3f ms, p99 %.3f ms)%s",
         StoreTotal, inTransaction ? ", inside one transaction" : ", each its own transaction", total,
         total / StoreTotal, s.median, s.p99,
         (added == StoreTotal && failures == 0) ? "" : " -- rows or stores missing");
    if (added != StoreTotal || failures != 0)
        Line("  (%lld rows added, %d failed calls)", static_cast<long long>(added), failures);
}

void PrintPlans(const QString &path)
{
    const std::shared_ptr<Database> db = Database::Open(path, nullptr);
    if (!db)
        return;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool plans = app.arguments().contains(QStringLiteral("--plans"));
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
            return 0;
        }
        Line("setup: %.0f ms to generate and insert, file %.1f MB, %zu shared answers", Milliseconds(Clock::now() - t0),
             double(QFileInfo(path).size()) / (1024.0 * 1024.0), plan.shared.size());
        SetDatabasePathForTesting(path);

        TenCursors();
        OpenTimes(RecordSources::ByAnswer, QStringLiteral("Answer"));
        OpenTimes(RecordSources::AnswerDuplicates, QStringLiteral("AnswerField"));
        OpenTimes(RecordSources::Riddles, QStringLiteral("Riddle"));
        MoveNextThroughAll();
        FindShared(RecordSources::ByAnswer, plan);
        FindShared(RecordSources::Riddles, plan);
        FindAuthor(plan);
        MoveLastAndCount();
    }
    AddNewStores(random, false);
    AddNewStores(random, true);
    if (plans)
        PrintPlans(path);
    SetDatabasePathForTesting(QString());
    return 0;
}
