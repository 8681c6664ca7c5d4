// Speed and memory of the record cursors on a file of 100,000 riddles.
//
// A copy of the delivered database file is made in a temporary folder and
// filled straight through SQLite with generated riddles (always the same
// ones). Then the program does what the screens do: open their cursors, step
// through them, find, add. Each figure is printed with its goal and PASS or
// MISS. It always exits 0: it reports, it decides nothing.
//
//   bench_data [--plans]     --plans also prints the engine's query plans

#include "Database.h"
#include "DatabasePath.h"
#include "FieldBinding.h"
#include "RecordCursor.h"
#include "RecordSources.h"
#include "RiddleRecord.h"
#include "Statement.h"
#include "TextCompare.h"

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

constexpr int RiddleTotal = 100000;
constexpr int OpenRuns = 5;
constexpr int StoreTotal = 1000;
constexpr double OpenTargetMs = 150;
constexpr double MoveNextTargetUs = 20;
constexpr double FindTargetMs = 10;
constexpr double MemoryTargetMb = 100;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// A generator of our own (splitmix64), so that every build and every
// standard library makes the very same riddles.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 Next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n
    qint64 Below(qint64 n) { return qint64((static_cast<unsigned __int128>(Next()) * quint64(n)) >> 64); }
    // lo <= result <= hi
    qint64 Between(qint64 lo, qint64 hi) { return lo + Below(hi - lo + 1); }
    template<typename T>
    void Shuffle(std::vector<T> &items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[size_t(Below(qint64(i)))]);
    }

private:
    quint64 m_state;
};

// Words of the generated bodies and answers; some outside ASCII, one outside
// the Basic Multilingual Plane, so that lengths in characters are exercised.
const QStringList &Words()
{
    static const QStringList words = {
        QStringLiteral("apple"),   QStringLiteral("Äpfel"),   QStringLiteral("riddle"),  QStringLiteral("moon"),
        QStringLiteral("shadow"),  QStringLiteral("river"),   QStringLiteral("Straße"),  QStringLiteral("café"),
        QStringLiteral("naïve"),   QStringLiteral("key"),     QStringLiteral("door"),    QStringLiteral("winter"),
        QStringLiteral("Ærø"),     QStringLiteral("señor"),   QStringLiteral("über"),    QStringLiteral("Øresund"),
        QStringLiteral("garden"),  QStringLiteral("mirror"),  QStringLiteral("candle"),  QStringLiteral("echo"),
        QStringLiteral("stone"),   QStringLiteral("whisper"), QStringLiteral("clock"),   QStringLiteral("feather"),
        QStringLiteral("Москва"),  QStringLiteral("Ελλάδα"),  QStringLiteral("日本"),    QStringLiteral("🍎"),
        QStringLiteral("sleep"),   QStringLiteral("tongue"),  QStringLiteral("window"),  QStringLiteral("thread"),
        QStringLiteral("bridge"),  QStringLiteral("crown"),   QStringLiteral("glass"),   QStringLiteral("smoke"),
        QStringLiteral("silence"), QStringLiteral("secret"),  QStringLiteral("łódź"),    QStringLiteral("Ça"),
        QStringLiteral("fjörd"),   QStringLiteral("north"),   QStringLiteral("wheel"),   QStringLiteral("mountain"),
        QStringLiteral("needle"),  QStringLiteral("coin"),    QStringLiteral("map"),     QStringLiteral("storm")};
    return words;
}

// Letter case as people type it: mostly as written, sometimes capitalised,
// now and then all capitals or all small letters.
QString Cased(Random &random, const QString &text)
{
    const qint64 roll = random.Below(100);
    if (roll < 70)
        return text;
    if (roll < 85)
        return text.left(1).toUpper() + text.mid(1);
    if (roll < 95)
        return text.toUpper();
    return text.toLower();
}

// A spelling in other letter case is the same answer only where no letter's
// capital is longer (ß becomes SS); such a spelling keeps the original.
QString SameWithoutCase(const QString &spelling, const QString &original)
{
    return EqualWithoutCase(spelling, original) ? spelling : original;
}

QString OtherCase(Random &random, const QString &text)
{
    return SameWithoutCase(Cased(random, text.toLower()), text);
}

QString Phrase(Random &random, int words)
{
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts << Cased(random, Words().at(int(random.Below(Words().size()))));
    return parts.join(u' ');
}

// Mostly short bodies, some long ones, a few of the very longest.
int BodyLength(Random &random)
{
    const qint64 roll = random.Below(100);
    if (roll < 2)
        return RiddleBodyLimit;
    if (roll < 60)
        return int(random.Between(10, 200));
    if (roll < 90)
        return int(random.Between(201, 800));
    return int(random.Between(801, RiddleBodyLimit));
}

QString Body(Random &random, int length)
{
    QString body;
    qsizetype characters = 0;
    while (characters < length) {
        const QString word = Cased(random, Words().at(int(random.Below(Words().size()))));
        body += word;
        body += u' ';
        characters += CharacterCount(word) + 1;
    }
    return CharacterSlice(body, 0, length);
}

struct Author
{
    QString name;
    int riddles;
};

// The answers and authors of every riddle, in insertion order.
struct Plan
{
    std::vector<QString> answers;
    std::vector<QString> authors;
    // Shared answers as first spelled, with the number of riddles that have
    // them; the first is the probe, "Äpfel" on five riddles in varied case.
    std::vector<std::pair<QString, int>> shared;
    QString heavyAuthor;
    int heavyAuthorRiddles = 0;
};

Plan MakePlan(Random &random)
{
    Plan plan;
    QSet<QString> taken; // case-folded answers in use

    // About 30% of the riddles share their answer with one to four others.
    const QString probe = QStringLiteral("Äpfel");
    taken.insert(probe.toCaseFolded());
    plan.shared.emplace_back(probe, 5);
    for (const char *spelling : {"Äpfel", "äpfel", "ÄPFEL", "Äpfel", "äPFEL"})
        plan.answers.push_back(QString::fromUtf8(spelling));
    while (plan.answers.size() < size_t(RiddleTotal * 3 / 10)) {
        const QString answer = Phrase(random, int(random.Between(1, 3)));
        if (taken.contains(answer.toCaseFolded()))
            continue;
        taken.insert(answer.toCaseFolded());
        const int members = int(random.Between(2, 5));
        plan.shared.emplace_back(answer, members);
        for (int m = 0; m < members; ++m)
            plan.answers.push_back(random.Below(4) == 0 ? OtherCase(random, answer) : answer);
    }
    // The rest have answers of their own: words never end in digits, so a
    // numbered phrase is unlike every shared answer.
    for (int serial = 1; plan.answers.size() < size_t(RiddleTotal); ++serial)
        plan.answers.push_back(Phrase(random, int(random.Between(1, 3))) + QStringLiteral(" %1").arg(serial));
    plan.answers.resize(RiddleTotal);
    random.Shuffle(plan.answers);

    // A few authors with thousands of riddles, spelled in varied case now and
    // then; many with a handful.
    const std::vector<Author> heavy = {{QStringLiteral("Anon"), 9000},
                                       {QStringLiteral("Mara Kühn"), 6000},
                                       {QStringLiteral("J. R. Smith"), 4500},
                                       {QStringLiteral("Ólafur Ágústsson"), 3000},
                                       {QStringLiteral("The Riddler"), 2000}};
    plan.heavyAuthor = heavy[1].name;
    plan.heavyAuthorRiddles = heavy[1].riddles;
    for (const Author &author : heavy)
        for (int i = 0; i < author.riddles; ++i) {
            const qint64 roll = random.Below(100);
            plan.authors.push_back(roll < 95 ? author.name : roll < 98 ? SameWithoutCase(author.name.toUpper(), author.name)
                                                                       : SameWithoutCase(author.name.toLower(), author.name));
        }
    const QStringList first = {
        QStringLiteral("Anna"),  QStringLiteral("Björn"), QStringLiteral("Chloé"), QStringLiteral("David"),
        QStringLiteral("Eva"),   QStringLiteral("François"), QStringLiteral("Grace"), QStringLiteral("Hiro"),
        QStringLiteral("Inés"),  QStringLiteral("Jonas"), QStringLiteral("Kai"),   QStringLiteral("Lena"),
        QStringLiteral("Miłosz"), QStringLiteral("Nora"), QStringLiteral("Oscar"), QStringLiteral("Paul"),
        QStringLiteral("Queenie"), QStringLiteral("Rafael"), QStringLiteral("Søren"), QStringLiteral("Tess")};
    const QStringList last = {
        QStringLiteral("Adams"),  QStringLiteral("Brown"),  QStringLiteral("Çelik"),  QStringLiteral("Dupont"),
        QStringLiteral("Eriksson"), QStringLiteral("Fischer"), QStringLiteral("García"), QStringLiteral("Hansen"),
        QStringLiteral("Ivanova"), QStringLiteral("Jones"), QStringLiteral("Kowalski"), QStringLiteral("Lee"),
        QStringLiteral("Müller"), QStringLiteral("Novák"),  QStringLiteral("O'Brien"), QStringLiteral("Petrov"),
        QStringLiteral("Quinn"),  QStringLiteral("Rossi"),  QStringLiteral("Schäfer"), QStringLiteral("Tanaka")};
    QSet<QString> names;
    for (const Author &author : heavy)
        names.insert(author.name.toCaseFolded());
    while (plan.authors.size() < size_t(RiddleTotal)) {
        QString name = QStringLiteral("%1 %2. %3")
                           .arg(first.at(int(random.Below(first.size()))))
                           .arg(QChar(u'A' + int(random.Below(26))))
                           .arg(last.at(int(random.Below(last.size()))));
        while (names.contains(name.toCaseFolded()))
            name += QString::number(random.Below(10));
        names.insert(name.toCaseFolded());
        const int riddles = int(random.Between(1, 8));
        for (int i = 0; i < riddles; ++i)
            plan.authors.push_back(name);
    }
    plan.authors.resize(RiddleTotal);
    random.Shuffle(plan.authors);
    return plan;
}

void BindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Fills the file in one transaction, straight through the engine.
bool FillDatabase(const QString &path, const Plan &plan, Random &random, QString *error)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    // The indexes are ordered by the program's collation; without it the
    // engine refuses to touch them.
    RegisterCaseFreeCollation(db);
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *stmt = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
                              "INSERT INTO crypticdb (Riddle, Riddle2, Riddle3, Riddle4, Riddle5, Riddle6, Answer, Author)"
                              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                              -1, &stmt, nullptr)
               == SQLITE_OK;
    for (int i = 0; ok && i < RiddleTotal; ++i) {
        const RiddleParts parts = SplitRiddleBody(Body(random, BodyLength(random)));
        for (int p = 0; p < 6; ++p)
            BindText(stmt, p + 1, parts[p]);
        BindText(stmt, 7, plan.answers[size_t(i)]);
        BindText(stmt, 8, plan.authors[size_t(i)]);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
    }
    if (!ok)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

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
    Line("FindFirst on %s, shared answer (%d answers): first call %.2f ms (builds the key map), median %.2f ms, "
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
    Line("FindFirst on riddleAuthorQuery, author with %d riddles: first call %.2f ms (builds the key map), median "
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
