#include "data/FileCheck.h"

#include "data/Statement.h"
#include "data/TextCompare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <sqlite3.h>

#include <atomic>

namespace {

// The same wait as the program's own connection: a file that another
// program holds is not taken for damage, only left unchecked.
constexpr int CheckBusyTimeoutMs = 5000;

// Set when the program is about to end: a check still running then is given
// up, so that leaving the program never waits for it.
std::atomic<bool> g_programEnding{false};

struct CheckClock
{
    QElapsedTimer started;
    int longestHoldMs;
};

// The engine asks every few thousand steps whether to go on.
int GiveUpWhenDue(void *context)
{
    const auto *clock = static_cast<const CheckClock *>(context);
    return g_programEnding.load() || clock->started.hasExpired(clock->longestHoldMs) ? 1 : 0;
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
    sqlite3_busy_timeout(db, CheckBusyTimeoutMs);
    // The indexes are ordered by the program's own collation.
    RegisterCaseFreeCollation(db);

    DataStatus result;
    CheckClock clock{QElapsedTimer(), longestHoldMs};
    clock.started.start();
    sqlite3_progress_handler(db, 1000, &GiveUpWhenDue, &clock);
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
