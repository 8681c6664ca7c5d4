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
// It always exits 0: it reports, it decides nothing.
//
//   bench_loaders [screen ...]   only the named loader screens, to see one alone

#include "browse/BrowseScreens.h"
#include "data/DatabasePath.h"
#include "data/RiddleRecord.h"
#include "data/TextCompare.h"
#include "maintain/MaintainScreens.h"
#include "platform/Controls.h"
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
constexpr double IdleTargetPercent = 0.5; // below what getrusage can tell from nothing
constexpr int BaselineMs = 3000;
constexpr int IdleMs = 5000;
constexpr qsizetype LargeList = 50000;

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
};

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

// Ticks per second of a bare 1 ms timer of the same kind as the screens'.
double BareTimerRate(int milliseconds)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    qint64 ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    const Clock::time_point start = Clock::now();
    timer.start();
    loop.exec();
    return double(ticks) / Seconds(Clock::now() - start);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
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

    const double bareRate = BareTimerRate(BaselineMs);
    std::printf("bare 1 ms Qt timer, alone: %.0f ticks/s\n", bareRate);

    RegisterBrowseScreens();
    RegisterMaintainScreens();
    // The loader screens that have landed, in the start-up's order.
    QStringList screens = {ScreenName::SelectByAuthor, ScreenName::SelectByAnswer, ScreenName::Edit,
                           ScreenName::RandomRiddle, ScreenName::DuplicateCheck};
    const QStringList chosen = app.arguments().mid(1);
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
    for (Watched &w : watched)
        QObject::connect(w.timer, &FormTimer::Timer, &app, [&app, &w] { app.ticked = &w; });

    // Until every loader has ended: its timer off with the stop mark.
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
    poll.stop();
    const double loadSeconds = Seconds(Clock::now() - loadStart);
    const double loadCpu = CpuSeconds() - cpuStart;

    // Once loading has ended, nothing is meant to run at all.
    const double idleCpuStart = CpuSeconds();
    const Clock::time_point idleStart = Clock::now();
    QTimer::singleShot(IdleMs, &app, &QApplication::quit);
    app.exec();
    const double idleSeconds = Seconds(Clock::now() - idleStart);
    const double idleCpu = CpuSeconds() - idleCpuStart;

    std::printf("\nall %zu loaders ended after %.1f s\n", watched.size(), loadSeconds);
    for (const Watched &w : watched) {
        const double rate = w.ticks > 1 ? double(w.ticks - 1) / Seconds(w.lastTick - w.firstTick) : 0;
        const double p50 = Percentile(w.tickUs, 0.5);
        const double p99 = Percentile(w.tickUs, 0.99);
        const double l50 = Percentile(w.largeTickUs, 0.5);
        const double l99 = Percentile(w.largeTickUs, 0.99);
        std::printf("%s: %lld ticks, %lld list entries\n", qPrintable(w.screen), static_cast<long long>(w.ticks),
                    static_cast<long long>(w.list->ListCount()));
        std::printf("  tick, all:            median %6.1f us, p99 %6.1f us  (goal < %.0f us) %s\n", p50, p99,
                    TickTargetUs, Verdict(p99 < TickTargetUs));
        // The duplicate check lists only shared answers, far fewer.
        if (w.largeTickUs.empty())
            std::printf("  tick, >= %lld entries: none, the list stays shorter\n", static_cast<long long>(LargeList));
        else
            std::printf("  tick, >= %lld entries: median %6.1f us, p99 %6.1f us  (%zu ticks; goal < %.0f us) %s\n",
                        static_cast<long long>(LargeList), l50, l99, w.largeTickUs.size(), TickTargetUs,
                        Verdict(l99 < TickTargetUs));
        std::printf("  rows per second: %.0f, %.3f of the bare timer  (goal >= %.1f) %s\n", rate, rate / bareRate,
                    RateTargetRatio, Verdict(rate / bareRate >= RateTargetRatio));
    }
    std::printf("CPU while loading: %.1f s of %.1f s, %.1f%% of one core\n", loadCpu, loadSeconds,
                100 * loadCpu / loadSeconds);
    const double idlePercent = 100 * idleCpu / idleSeconds;
    std::printf("CPU once ended:    %.3f s of %.1f s, %.2f%% of one core  (goal < %.1f%%) %s\n", idleCpu, idleSeconds,
                idlePercent, IdleTargetPercent, Verdict(idlePercent < IdleTargetPercent));
    if (!messages.texts.isEmpty())
        std::printf("messages shown: %s\n", qPrintable(messages.texts.join(QStringLiteral(" | "))));
    Forms::ReleaseAll();
    return 0;
}
