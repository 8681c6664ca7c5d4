#include "data/FileCheck.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextCompare.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Set when the program is about to end: a check still running then is given
// up, so that leaving the program never waits for it.
std::atomic<bool> g_programEnding{false};

// How often the watch over a running check looks at the clock and at the
// program's end.
constexpr std::chrono::milliseconds WatchStep{10};

using CheckClock = std::chrono::steady_clock;

bool GiveUpNow(CheckClock::time_point due)
{
    return g_programEnding.load() || CheckClock::now() >= due;
}

// The engine asks every few thousand steps whether to go on, except in the
// check's pass over the file's pages.
int GiveUpWhenDue(void *context)
{
    return GiveUpNow(*static_cast<const CheckClock::time_point *>(context)) ? 1 : 0;
}

} // namespace

DataStatus FileCheck::Run(const QString &path, int longestHoldMs)
{
    sqlite3 *db = nullptr;
    // Read-only and never created: the check must not change a byte.
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (opened != SQLITE_OK) {
        const DataStatus failure = DataStatus::EngineFailure(opened, QString::fromUtf8(sqlite3_errstr(opened)), path);
        sqlite3_close_v2(db);
        return failure;
    }
    sqlite3_extended_result_codes(db, 1);
    // The same wait as the program's own connection: a file that another
    // program holds is not taken for damage, only left unchecked.
    sqlite3_busy_timeout(db, Database::BusyTimeoutMs);
    // The indexes are ordered by the program's own collation.
    RegisterCaseFreeCollation(db);

    // The engine's progress handler is not asked during the check's pass
    // over the file's pages, which on a large file or a cold disk alone
    // outlasts the hold; an interrupt from another thread stops that pass
    // too. It is made again at every step once due, as one made before the
    // check's statement has started is lost; the handler catches a check
    // that would be over before the next step.
    CheckClock::time_point due = CheckClock::now() + std::chrono::milliseconds(longestHoldMs);
    sqlite3_progress_handler(db, 1000, &GiveUpWhenDue, &due);
    std::mutex watchLock;
    std::condition_variable checkEnded;
    bool ended = false;
    std::thread watch([&] {
        std::unique_lock lock(watchLock);
        while (!ended) {
            if (GiveUpNow(due))
                sqlite3_interrupt(db);
            checkEnded.wait_for(lock, WatchStep);
        }
    });

    DataStatus result;
    {
        // Not the quick check: it leaves out whether every index entry has
        // its row, and a view read through an index meets exactly that.
        Statement check(db, QStringLiteral("PRAGMA integrity_check"));
        int rc = check.step();
        QString first;
        while (rc == SQLITE_ROW) {
            if (first.isEmpty())
                first = check.text(0);
            rc = check.step();
        }
        if (rc != SQLITE_DONE)
            result = DataStatus::EngineFailure(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), path);
        else if (first != QLatin1String("ok"))
            result = DataStatus::EngineFailure(SQLITE_CORRUPT, first, path);
    }
    {
        const std::lock_guard lock(watchLock);
        ended = true;
    }
    checkEnded.notify_one();
    // The watch may interrupt the connection until it has ended; only then
    // may the connection go.
    watch.join();
    sqlite3_close_v2(db);
    return result;
}

void FileCheck::Start(const QString &path, QObject *context, std::function<void(const DataStatus &)> done)
{
    static const QMetaObject::Connection ending = QObject::connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { g_programEnding = true; });
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start([path, receiver, done = std::move(done)] {
        const DataStatus result = Run(path);
        // Posted through the application, which outlives the pool's threads;
        // whether the receiver is still there is asked on its own thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, done, result] {
                if (receiver)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}
