#pragma once

#include "data/DataStatus.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

struct sqlite3;
class QTimer;
class RecordSet;
class Statement;
namespace RecordSources {
struct Grouping;
}

// One open database file. Every cursor on the same file shares one
// connection, so that a transaction taken by one screen's step covers the
// writes of all its cursors and no cursor waits on another's lock.
class Database : public std::enable_shared_from_this<Database>
{
public:
    // A second copy of the program on the same file waits this long for a
    // lock before an operation reports the file as busy; so does the check
    // of the whole file.
    static constexpr int BusyTimeoutMs = 5000;

    // Opens an existing file only: a missing file is reported, never made.
    // Without `waitForLocks`, a file that another program holds fails at
    // once as busy instead of after the busy timeout, and a connection made
    // here does not wait until WaitForLocks(true) says so.
    static std::shared_ptr<Database> Open(const QString &path, DataStatus *status, bool waitForLocks = true);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // The engine's description of the error its last call left behind.
    DataStatus EngineFailure() const;

    // "table", "view", or empty text when the file has no such source.
    QString RecordSourceKind(const QString &name) const;
    // The source's name as the file spells it.
    QString RecordSourceName(const QString &name) const;
    QStringList MissingRecordSources(const QStringList &names) const;
    // Those of `fields` that `source` lacks (names match without regard to case).
    QStringList MissingFields(const QString &source, const QStringList &fields) const;
    // How `source` groups the rows of its table, when it is one of the
    // grouped views the program knows and the file has what it groups.
    const RecordSources::Grouping *GroupingOf(const QString &source) const;

    // Whether the program can use the file: every record source with its
    // fields, a write that the engine can journal (tried, then undone), and
    // the rows that the start-up reads readable. The reason when not.
    DataStatus CheckUsable();

    // A record set of its own on a table or saved query, at its first row,
    // independent of every cursor and bound control.
    std::unique_ptr<RecordSet> OpenRecordset(const QString &name, DataStatus *status = nullptr);

    // Whether a read waits out the busy timeout while another program holds
    // the file. A list loader's tick does not: it fails at once with the
    // busy failure and tries again on a later tick, so the GUI thread never
    // stalls for seconds.
    void WaitForLocks(bool wait);

    // A statement prepared once and kept for the connection's life, reset
    // and ready to bind. Use it at once; never hold it across a call that
    // may run another statement.
    Statement &Prepared(const QString &sql);

    // Reads may share one read transaction for a short burst (the list
    // loaders read a row a millisecond). It is ended before any write,
    // before the program handles anything but a timer's tick, and within
    // BurstLimitMs, so another program never waits on it longer.
    static constexpr int BurstLimitMs = 50;
    void BeforeRead();
    void BeforeWrite();
    void EndReadBurst();
    bool InReadBurst() const { return m_burst; }

    // Differs whenever the file has changed, through this connection or any
    // other, as of the connection's last read.
    std::pair<unsigned, qint64> ChangeStamp() const;
    // The same, having first looked at the file itself.
    std::pair<unsigned, qint64> FreshChangeStamp();

    // A count worked out once and remembered while the file stays as it
    // was: the menu, the edit screen and the start-up check all count the
    // riddles, and with a large collection a count reads a whole index.
    bool RecallCount(const QString &what, qint64 &count);
    void RememberCount(const QString &what, qint64 count);

    // Damage is told once per file and run, by whichever finds it first: a
    // cursor, a screen's read or the check of the whole file. True when
    // `failure` is to be told: any failure but damage, and damage the first
    // time it is met in its file, which from then on counts as told. GUI
    // thread only.
    static bool ClaimReport(const DataStatus &failure);

private:
    Database(QString path, sqlite3 *db);
    DataStatus Execute(const char *sql);
    DataStatus IndexInThisOrder();
    bool ReadCatalogue();
    DataStatus ProbeWrite();
    DataStatus ReadWhatStartUpReads();

    QString m_path;
    sqlite3 *m_db = nullptr;
    struct Source
    {
        QString name;
        QString kind;
        QString definition; // the CREATE statement, as the file holds it
    };
    QHash<QString, Source> m_sources; // by lower-case name
    QHash<QString, std::shared_ptr<Statement>> m_statements; // by SQL text
    std::unique_ptr<Statement> m_unprepared;
    QHash<QString, std::pair<std::pair<unsigned, qint64>, qint64>> m_counts; // by what was counted
    bool m_burst = false;
    QElapsedTimer m_burstAge;
    std::unique_ptr<QTimer> m_burstEnd;
};
