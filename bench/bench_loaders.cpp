// The background list loaders of every landed screen filling at once from a
// file of 100,000 riddles, as they do from start-up on.
//
// A copy of the delivered database file is filled straight through SQLite
// with generated riddles (always the same ones, about 70,000 distinct
// answers, so the answer lists grow to tens of thousands of entries). The
// screens are then loaded hidden, as the start-up loads them, and their real
// 1 ms timers run until every list is complete. Reported, each with its goal
// and PASS or MISS:
//   - the cost of one tick: median and 99th percentile, over all ticks and
//     over the ticks made with 50,000 entries or more in the list;
//   - the rows per second each loader reaches, against a bare 1 ms Qt timer
//     measured alone in the same run;
//   - the CPU used while loading and once every loader has ended.
// Then the select-by-answer screen is loaded afresh and shown, as a user who
// opens it at once sees it, and its loader runs alone: its rows per second
// against the bare timer, the CPU it takes, and what the shown list's
// repaints cost.
// Last, the walk at 300,000 and 1,000,000 riddles: every loader screen loaded
// hidden, its ticks given directly one after another (a 1 ms timer would
// take many minutes), each tick timed: median, 99th percentile and the
// longest single tick, against a bare SQLite step to the next row measured
// in the same run. The walk is cut into five equal parts, and the spread
// of their 99th percentiles is shown in brackets.
// It always exits 0: it reports, it decides nothing.
//
//   bench_loaders [--hidden | --shown | --walk] [screen ...]
//       --hidden: only the hidden loaders; --shown: only the shown screen;
//       --walk: only the walk at 300,000 and 1,000,000 riddles;
//       screens: only the named loader screens, to see one alone

#include "browse/BrowseScreens.h"
#include "data/DatabasePath.h"
#include "data/RiddleRecord.h"
#include "data/TextCompare.h"
#include "maintain/MaintainScreens.h"
#include "platform/FormTimer.h"
#include "platform/SortedListBox.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include "BenchClock.h"
#include "RiddleGenerator.h"
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr double TickTargetUs = 100;
constexpr double RateTargetRatio = 0.9;
constexpr double ShownRateTargetRatio = 0.95;
constexpr double ShownCpuTargetPercent = 15;
constexpr double IdleTargetPercent = 0.5; // below what getrusage can tell from nothing
constexpr int BaselineMs = 3000;
constexpr int IdleMs = 5000;
constexpr qsizetype LargeList = 50000;
constexpr double LongestTickTargetUs = 2000;
constexpr int WalkParts = 5;
constexpr int AnchorSteps = 20000;

// CPU time of the process, user and system together.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One loader screen as the benchmark sees it: its timer and its list.
struct Watched
{
    QString screen;
    FormTimer *timer = nullptr;
    SortedListBox *list = nullptr;
    std::vector<double> tickUs;
    std::vector<double> largeTickUs; // ticks made with LargeList entries or more
    qint64 ticks = 0;
    Clock::time_point firstTick;
    Clock::time_point lastTick;
    bool ended = false;
};

// Times the delivery of every timer event; a loader's own signal, connected
// below, tells which loader the event belonged to.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && receiver == paintWatched) {
            const Clock::time_point start = Clock::now();
            const bool result = QApplication::notify(receiver, event);
            paintUs.push_back(Microseconds(Clock::now() - start));
            return result;
        }
        if (event->type() == QEvent::UpdateRequest && receiver == windowWatched) {
            const Clock::time_point start = Clock::now();
            const bool result = QApplication::notify(receiver, event);
            windowPaintUs.push_back(Microseconds(Clock::now() - start));
            return result;
        }
        if (event->type() != QEvent::Timer)
            return QApplication::notify(receiver, event);
        ticked = nullptr;
        const Clock::time_point start = Clock::now();
        const bool result = QApplication::notify(receiver, event);
        if (ticked) {
            const Clock::time_point end = Clock::now();
            Watched &w = *ticked;
            const double us = Microseconds(end - start);
            w.tickUs.push_back(us);
            if (w.list->ListCount() >= LargeList)
                w.largeTickUs.push_back(us);
            if (w.ticks++ == 0)
                w.firstTick = start;
            w.lastTick = end;
        }
        return result;
    }
    Watched *ticked = nullptr;
    QObject *paintWatched = nullptr; // whose paint events are timed
    std::vector<double> paintUs;
    QObject *windowWatched = nullptr; // whose repaints as a whole are timed
    std::vector<double> windowPaintUs;
};

double Rate(const Watched &w)
{
    return w.ticks > 1 ? double(w.ticks - 1) / Seconds(w.lastTick - w.firstTick) : 0;
}

// Runs the event loop until every watched loader has ended: its timer off
// with the stop mark.
void RunUntilEnded(TimedApplication &app, std::vector<Watched> &watched)
{
    for (Watched &w : watched)
        QObject::connect(w.timer, &FormTimer::Timer, &app, [&app, &w] { app.ticked = &w; });
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        bool all = true;
        for (Watched &w : watched) {
            if (!w.ended && !w.timer->Enabled() && w.timer->Tag() == QStringLiteral("!"))
                w.ended = true;
            all = all && w.ended;
        }
        if (all)
            app.quit();
    });
    poll.start();
    app.exec();
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

const char *Verdict(bool pass)
{
    return pass ? "PASS" : "MISS";
}

// Ticks per second of a bare 1 ms timer of the same kind as the screens',
// and the share of a core it takes.
struct BareTimer
{
    double rate = 0;
    double cpuPercent = 0;
};

BareTimer MeasureBareTimer(int milliseconds)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    qint64 ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    const double cpuStart = CpuSeconds();
    const Clock::time_point start = Clock::now();
    timer.start();
    loop.exec();
    const double seconds = Seconds(Clock::now() - start);
    return {double(ticks) / seconds, 100 * (CpuSeconds() - cpuStart) / seconds};
}

// Every loader screen loaded hidden, as the start-up loads them, all filling
// at once.
void RunHidden(TimedApplication &app, const QStringList &chosen, double bareRate)
{
    // The loader screens that have landed, in the start-up's order.
    QStringList screens = {ScreenName::SelectByAuthor, ScreenName::SelectByAnswer, ScreenName::Edit,
                           ScreenName::RandomRiddle, ScreenName::DuplicateCheck};
    if (!chosen.isEmpty())
        screens.removeIf([&](const QString &name) { return !chosen.contains(name); });
    std::vector<Watched> watched;
    watched.reserve(size_t(screens.size()));
    const double cpuStart = CpuSeconds();
    const Clock::time_point loadStart = Clock::now();
    for (const QString &name : screens) {
        if (!Forms::IsRegistered(name))
            continue;
        const Clock::time_point t0 = Clock::now();
        Form *form = Forms::Load(name);
        if (!form)
            continue;
        Forms::Hide(name);
        Watched w;
        w.screen = name;
        w.timer = form->findChild<FormTimer *>();
        w.list = form->findChild<SortedListBox *>();
        std::printf("%s loaded in %.0f ms\n", qPrintable(name), Seconds(Clock::now() - t0) * 1000);
        if (w.timer && w.list)
            watched.push_back(std::move(w));
    }
    RunUntilEnded(app, watched);
    const double loadSeconds = Seconds(Clock::now() - loadStart);
    const double loadCpu = CpuSeconds() - cpuStart;

    // Once loading has ended, nothing is meant to run at all.
    const double idleCpuStart = CpuSeconds();
    const Clock::time_point idleStart = Clock::now();
    QTimer::singleShot(IdleMs, &app, &QApplication::quit);
    app.exec();
    const double idleSeconds = Seconds(Clock::now() - idleStart);
    const double idleCpu = CpuSeconds() - idleCpuStart;

    std::printf("\nall %zu hidden loaders ended after %.1f s\n", watched.size(), loadSeconds);
    for (const Watched &w : watched) {
        const double rate = Rate(w);
        const double p50 = Percentile(w.tickUs, 0.5);
        const double p99 = Percentile(w.tickUs, 0.99);
        const double l50 = Percentile(w.largeTickUs, 0.5);
        const double l99 = Percentile(w.largeTickUs, 0.99);
        std::printf("%s: %lld ticks, %lld list entries\n", qPrintable(w.screen), static_cast<long long>(w.ticks),
                    static_cast<long long>(w.list->ListCount()));
        const double longest = w.tickUs.empty() ? 0 : *std::max_element(w.tickUs.begin(), w.tickUs.end());
        std::printf("  tick, all:            median %6.1f us, p99 %6.1f us  (goal < %.0f us) %s\n", p50, p99,
                    TickTargetUs, Verdict(p99 < TickTargetUs));
        std::printf("  longest tick:         %.0f us  (goal < %.0f us) %s\n", longest, LongestTickTargetUs,
                    Verdict(longest < LongestTickTargetUs));
        // The duplicate check lists only shared answers, far fewer.
        if (w.largeTickUs.empty())
            std::printf("  tick, >= %lld entries: none, the list stays shorter\n", static_cast<long long>(LargeList));
        else
            std::printf("  tick, >= %lld entries: median %6.1f us, p99 %6.1f us  (%zu ticks; goal < %.0f us) %s\n",
                        static_cast<long long>(LargeList), l50, l99, w.largeTickUs.size(), TickTargetUs,
                        Verdict(l99 < TickTargetUs));
        std::printf("  rows per second: %.0f, %.3f of the bare timer  (goal >= %.2f) %s\n", rate, rate / bareRate,
                    RateTargetRatio, Verdict(rate / bareRate >= RateTargetRatio));
    }
    std::printf("CPU while loading: %.1f s of %.1f s, %.1f%% of one core\n", loadCpu, loadSeconds,
                100 * loadCpu / loadSeconds);
    const double idlePercent = 100 * idleCpu / idleSeconds;
    std::printf("CPU once ended:    %.3f s of %.1f s, %.2f%% of one core  (goal < %.1f%%) %s\n", idleCpu, idleSeconds,
                idlePercent, IdleTargetPercent, Verdict(idlePercent < IdleTargetPercent));
    Forms::ReleaseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The select-by-answer screen loaded afresh and shown while its list fills.
void RunShown(TimedApplication &app, double bareRate)
{
    const QString name = ScreenName::SelectByAnswer;
    const double cpuStart = CpuSeconds();
    const Clock::time_point loadStart = Clock::now();
    Forms::Show(name);
    Form *form = Forms::Find(name);
    if (!form)
        return;
    std::vector<Watched> watched(1);
    Watched &w = watched.front();
    w.screen = name;
    w.timer = form->findChild<FormTimer *>();
    w.list = form->findChild<SortedListBox *>();
    if (!w.timer || !w.list)
        return;
    app.paintWatched = w.list->viewport();
    app.windowWatched = form;
    app.paintUs.clear();
    app.windowPaintUs.clear();
    RunUntilEnded(app, watched);
    app.paintWatched = nullptr;
    app.windowWatched = nullptr;
    const double seconds = Seconds(Clock::now() - loadStart);
    const double cpuPercent = 100 * (CpuSeconds() - cpuStart) / seconds;
    const double rate = Rate(w);

    std::printf("\n%s shown while its list fills: %lld list entries in %.1f s\n", qPrintable(name),
                static_cast<long long>(w.list->ListCount()), seconds);
    std::printf("  tick:            median %6.1f us, p99 %6.1f us\n", Percentile(w.tickUs, 0.5),
                Percentile(w.tickUs, 0.99));
    std::printf("  list repaints:   %zu, median %.1f us, p99 %.1f us\n", app.paintUs.size(),
                Percentile(app.paintUs, 0.5), Percentile(app.paintUs, 0.99));
    double windowPaintTotal = 0;
    for (const double us : app.windowPaintUs)
        windowPaintTotal += us;
    std::printf("  screen repaints: %zu, median %.1f us, p99 %.1f us, %.1f%% of one core\n", app.windowPaintUs.size(),
                Percentile(app.windowPaintUs, 0.5), Percentile(app.windowPaintUs, 0.99),
                windowPaintTotal / 1e4 / seconds);
    std::printf("  rows per second: %.0f, %.3f of the bare timer  (goal >= %.2f) %s\n", rate, rate / bareRate,
                ShownRateTargetRatio, Verdict(rate / bareRate >= ShownRateTargetRatio));
    std::printf("  CPU while loading: %.1f%% of one core  (goal < %.0f%%) %s\n", cpuPercent, ShownCpuTargetPercent,
                Verdict(cpuPercent < ShownCpuTargetPercent));
    Forms::ReleaseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The median time of a bare SQLite step from one row of the riddle table to
// the next, reset and bound again each time, as a tick's move at the least
// does it: the anchor of the walk's figures.
double BareStepUs(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    sqlite3_stmt *next = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, Answer FROM crypticdb WHERE rowid > ?1 ORDER BY rowid LIMIT 1", -1, &next,
                       nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::vector<double> us;
    us.reserve(AnchorSteps);
    sqlite3_int64 rowid = 0;
    for (int i = 0; i < AnchorSteps && next; ++i) {
        const Clock::time_point start = Clock::now();
        sqlite3_bind_int64(next, 1, rowid);
        if (sqlite3_step(next) == SQLITE_ROW)
            rowid = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        us.push_back(Microseconds(Clock::now() - start));
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(next);
    sqlite3_close(db);
    return Percentile(us, 0.5);
}

// Every loader screen loaded hidden over `total` riddles, its ticks given
// directly from inside the event loop (so the reads share their read
// transaction as under the real timer), one screen's tick after another's
// until every loader has ended.
void RunWalk(TimedApplication &app, const QStringList &chosen, int total)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("riddledb.mdb"));
    QString error;
    const Clock::time_point fillStart = Clock::now();
    if (!MakeBenchDatabase(QStringLiteral(ENIGMORA_DELIVERED_DB), path, nullptr, &error, total)) {
        std::printf("cannot fill the database: %s\n", qPrintable(error));
        return;
    }
    std::printf("\nwalk over %d generated riddles, filled in %.1f s\n", total, Seconds(Clock::now() - fillStart));
    SetDatabasePathForTesting(path);
    const double anchorUs = BareStepUs(path);
    std::printf("bare SQLite step to the next row (anchor): median %.2f us\n", anchorUs);

    QStringList screens = {ScreenName::SelectByAuthor, ScreenName::SelectByAnswer, ScreenName::Edit,
                           ScreenName::RandomRiddle, ScreenName::DuplicateCheck};
    if (!chosen.isEmpty())
        screens.removeIf([&](const QString &name) { return !chosen.contains(name); });
    std::vector<Watched> watched;
    for (const QString &name : std::as_const(screens)) {
        if (!Forms::IsRegistered(name))
            continue;
        Form *form = Forms::Load(name);
        if (!form)
            continue;
        Forms::Hide(name);
        Watched w;
        w.screen = name;
        w.timer = form->findChild<FormTimer *>();
        w.list = form->findChild<SortedListBox *>();
        if (w.timer && w.list)
            watched.push_back(std::move(w));
    }
    const Clock::time_point walkStart = Clock::now();
    QTimer::singleShot(0, &app, [&] {
        bool any = true;
        while (any) {
            any = false;
            for (Watched &w : watched) {
                if (!w.timer->Enabled())
                    continue;
                any = true;
                const Clock::time_point start = Clock::now();
                w.timer->Fire();
                w.tickUs.push_back(Microseconds(Clock::now() - start));
            }
        }
        app.quit();
    });
    app.exec();
    std::printf("every loader ended after %.1f s of ticks given directly\n", Seconds(Clock::now() - walkStart));
    for (const Watched &w : watched) {
        const double p50 = Percentile(w.tickUs, 0.5);
        const double p99 = Percentile(w.tickUs, 0.99);
        const double longest = w.tickUs.empty() ? 0 : *std::max_element(w.tickUs.begin(), w.tickUs.end());
        std::vector<double> partP99;
        const size_t part = w.tickUs.size() / WalkParts;
        for (int i = 0; i < WalkParts && part > 0; ++i)
            partP99.push_back(Percentile(std::vector<double>(w.tickUs.begin() + std::ptrdiff_t(i * part),
                                                             w.tickUs.begin() + std::ptrdiff_t((i + 1) * part)),
                                         0.99));
        const auto [low, high] = partP99.empty() ? std::pair{0.0, 0.0}
                                                 : std::pair{*std::min_element(partP99.begin(), partP99.end()),
                                                             *std::max_element(partP99.begin(), partP99.end())};
        std::printf("%s: %zu ticks, %lld list entries\n", qPrintable(w.screen), w.tickUs.size(),
                    static_cast<long long>(w.list->ListCount()));
        std::printf("  tick: median %6.1f us (%.1f x anchor), p99 %6.1f us [%.1f-%.1f] (goal < %.0f us) %s\n", p50,
                    anchorUs > 0 ? p50 / anchorUs : 0, p99, low, high, TickTargetUs, Verdict(p99 < TickTargetUs));
        // Where the longest tick fell and how many ticks took over a
        // millisecond tell a structural cost (one tick in every so many, or
        // at powers of two) from the machine taking the core away.
        const auto longestAt = std::max_element(w.tickUs.begin(), w.tickUs.end()) - w.tickUs.begin();
        const auto overMs = std::count_if(w.tickUs.begin(), w.tickUs.end(), [](double us) { return us > 1000; });
        std::printf("  longest tick: %.0f us (%.0f x anchor) at tick %lld, %lld ticks over 1 ms  (goal < %.0f us) %s\n",
                    longest, anchorUs > 0 ? longest / anchorUs : 0, static_cast<long long>(longestAt) + 1,
                    static_cast<long long>(overMs), LongestTickTargetUs, Verdict(longest < LongestTickTargetUs));
    }
    Forms::ReleaseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each line as it is made, also into a file: a full run takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TimedApplication app(argc, argv);
    MessageBoxRecorder messages;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("riddledb.mdb"));
    QString error;
    const Clock::time_point fillStart = Clock::now();
    if (!MakeBenchDatabase(QStringLiteral(ENIGMORA_DELIVERED_DB), path, nullptr, &error)) {
        std::printf("cannot fill the database: %s\n", qPrintable(error));
        return 0;
    }
    std::printf("database: %d generated riddles, filled in %.1f s\n", RiddleTotal, Seconds(Clock::now() - fillStart));
    SetDatabasePathForTesting(path);

    const BareTimer bare = MeasureBareTimer(BaselineMs);
    const double bareRate = bare.rate;
    std::printf("bare 1 ms Qt timer, alone: %.0f ticks/s, %.1f%% of one core\n", bare.rate, bare.cpuPercent);

    RegisterBrowseScreens();
    RegisterMaintainScreens();
    QStringList chosen = app.arguments().mid(1);
    const bool hiddenOnly = chosen.removeAll(QStringLiteral("--hidden")) > 0;
    const bool shownOnly = chosen.removeAll(QStringLiteral("--shown")) > 0;
    const bool walkOnly = chosen.removeAll(QStringLiteral("--walk")) > 0;
    if (!shownOnly && !walkOnly)
        RunHidden(app, chosen, bareRate);
    if (!hiddenOnly && !walkOnly)
        RunShown(app, bareRate);
    if (!hiddenOnly && !shownOnly) {
        for (const int total : {300000, 1000000})
            RunWalk(app, chosen, total);
    }
    if (!messages.texts.isEmpty())
        std::printf("messages shown: %s\n", qPrintable(messages.texts.join(QStringLiteral(" | "))));
    Forms::ReleaseAll();
    return 0;
}
