// What the check of the whole file for damage costs at 100,000 riddles: its
// time against a bare read of every row of the riddle table in the same run
// (the anchor), and the longest time it keeps another program's commit on
// the same file waiting, which must stay inside the busy timeout.
//
// It always exits 0: it reports, it decides nothing.

#include "BenchClock.h"
#include "data/FileCheck.h"
#include "data/TextCompare.h"
#include "RiddleGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

constexpr int Runs = 7;
constexpr double TargetRatio = 20.0;    // check time / bare read of every riddle
constexpr double TargetCheckMs = 2000.0;
constexpr double BusyTimeoutMs = 5000.0; // no other copy may wait longer

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Spread(const std::vector<double> &values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *high - *low;
}

sqlite3 *Connect(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    sqlite3_busy_timeout(db, int(BusyTimeoutMs));
    RegisterCaseFreeCollation(db);
    return db;
}

double BareReadMs(const QString &path)
{
    sqlite3 *db = Connect(path, SQLITE_OPEN_READONLY);
    const Clock::time_point start = Clock::now();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM crypticdb", -1, &stmt, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        bytes += sqlite3_column_bytes(stmt, 1);
    sqlite3_finalize(stmt);
    const double ms = Milliseconds(Clock::now() - start);
    sqlite3_close(db);
    return bytes >= 0 ? ms : 0;
}

double CheckMs(const QString &path, bool *sound)
{
    const Clock::time_point start = Clock::now();
    const DataStatus result = FileCheck::Run(path);
    *sound = result.ok();
    return Milliseconds(Clock::now() - start);
}

// Another program commits one small change after another while the check
// runs; the longest of those commits is how long the check kept it waiting.
double LongestWriteWaitMs(const QString &path, bool *committed)
{
    sqlite3 *writer = Connect(path, SQLITE_OPEN_READWRITE);
    std::atomic<bool> checking = true;
    std::thread check([&] {
        (void)FileCheck::Run(path); // its verdict is measured by CheckMs
        checking = false;
    });
    double longest = 0;
    *committed = true;
    while (checking) {
        const Clock::time_point start = Clock::now();
        // The help texts written back as they stand: the file's content stays.
        const int rc = sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE Help SET General = General; COMMIT", nullptr,
                                    nullptr, nullptr);
        if (rc != SQLITE_OK) {
            *committed = false;
            sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        longest = std::max(longest, Milliseconds(Clock::now() - start));
    }
    check.join();
    sqlite3_close(writer);
    return longest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("riddledb.mdb"));
    QString error;
    if (!MakeBenchDatabase(QStringLiteral(ENIGMORA_DELIVERED_DB), path, nullptr, &error)) {
        std::printf("cannot make the benchmark database: %s\n", qPrintable(error));
        return 0;
    }
    bool sound = true;
    (void)BareReadMs(path); // warm the file cache once
    (void)CheckMs(path, &sound);

    std::vector<double> reads, checks, waits;
    bool allSound = true, allCommitted = true;
    for (int run = 0; run < Runs; ++run) {
        reads.push_back(BareReadMs(path));
        checks.push_back(CheckMs(path, &sound));
        allSound = allSound && sound;
        bool committed = true;
        waits.push_back(LongestWriteWaitMs(path, &committed));
        allCommitted = allCommitted && committed;
    }
    const double readMs = Median(reads);
    const double checkMs = Median(checks);
    const double ratio = checkMs / readMs;
    const double worstWait = *std::max_element(waits.begin(), waits.end());
    std::printf("%d riddles, %d runs%s\n", RiddleTotal, Runs, allSound ? "" : " (the check did not find the file sound)");
    std::printf("bare read of every riddle (the anchor): median %.1f ms, spread %.1f ms\n", readMs, Spread(reads));
    std::printf("check of the whole file: median %.1f ms, spread %.1f ms (target < %.0f ms) %s; ratio to the anchor "
                "%.1f (target <= %.0f) %s\n",
                checkMs, Spread(checks), TargetCheckMs, checkMs < TargetCheckMs ? "PASS" : "MISS", ratio, TargetRatio,
                ratio <= TargetRatio ? "PASS" : "MISS");
    std::printf("longest wait of another connection's commit during the check: median %.1f ms, spread %.1f ms, worst "
                "%.1f ms (target < %.0f ms, the busy timeout) %s%s\n",
                Median(waits), Spread(waits), worstWait, BusyTimeoutMs,
                worstWait < BusyTimeoutMs && allCommitted ? "PASS" : "MISS",
                allCommitted ? "" : "; a commit failed");
    return 0;
}
