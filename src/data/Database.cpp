#include "data/Database.h"

#include "data/RecordSet.h"
#include "data/RecordSources.h"
#include "data/Statement.h"
#include "data/TextCompare.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

std::map<QString, std::weak_ptr<Database>> &OpenFiles()
{
    static std::map<QString, std::weak_ptr<Database>> files;
    return files;
}

DataStatus OpenFailure(const QString &reason)
{
    return DataStatus::Failure(3024, reason);
}

// One wording for a file that another program holds, whichever lock it
// holds and whichever step met it: the user can do the same about each.
QString InUseReason()
{
    return QStringLiteral("Another program is using it and did not let go of it within %1 seconds; start Enigmora "
                          "again when that program has finished with it.")
        .arg(Database::BusyTimeoutMs / 1000);
}

// Why there is no file at `path` to open, in a user's words: a name that
// leads nowhere is told apart from a link that loops, a folder on the way
// that this user may not search, and a file of no bytes at all, which the
// engine would take for an empty database. Empty text when there is a file.
QString WhyNoFile(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            if (QFileInfo(path).isSymLink())
                return QStringLiteral("It is a link to %1, which does not exist.")
                    .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
            return QStringLiteral("The file does not exist.");
        case ELOOP:
            return QStringLiteral("Its name is a link that leads round in a loop and never reaches a file.");
        case EACCES:
            return QStringLiteral("A folder on the way to it may not be searched by this user.");
        default:
            return QStringLiteral("It cannot be reached (%1).").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("It is a folder, not a file.");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("It is not a file.");
    if (info.st_size == 0)
        return QStringLiteral("The file is empty (0 bytes), so it holds none of the tables Enigmora needs.");
    return QString();
}

// A burst needs the event loop to end it on time; outside one (the start-up,
// a test calling straight in) every read is its own transaction.
bool BurstsAllowed()
{
    const QCoreApplication *application = QCoreApplication::instance();
    QThread *thread = QThread::currentThread();
    return application && application->thread() == thread && thread->loopLevel() > 0;
}

// While a read burst is held, anything but a timer's tick ends it before it
// is handled: a click, a paste or a repaint may keep the program busy longer
// than another program may wait, and no timer can fire meanwhile. The list
// loaders' ticks keep it, which is what it is for.
class BurstGuard : public QObject
{
public:
    static BurstGuard &Instance()
    {
        static BurstGuard guard;
        return guard;
    }
    void Held(Database *database)
    {
        if (m_holders.isEmpty())
            QCoreApplication::instance()->installEventFilter(this);
        m_holders.insert(database);
    }
    void Released(Database *database)
    {
        if (m_holders.remove(database) && m_holders.isEmpty() && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Timer) {
            const QSet<Database *> holders = m_holders;
            for (Database *database : holders)
                database->EndReadBurst();
        }
        return false;
    }

private:
    QSet<Database *> m_holders;
};

} // namespace

Database::Database(QString path, sqlite3 *db)
    : m_path(std::move(path))
    , m_db(db)
{
}

Database::~Database()
{
    EndReadBurst();
    m_statements.clear();
    m_unprepared.reset();
    sqlite3_close_v2(m_db);
}

std::shared_ptr<Database> Database::Open(const QString &path, DataStatus *status, bool waitForLocks)
{
    DataStatus ignored;
    DataStatus &result = status ? *status : ignored;
    result = DataStatus();

    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    if (auto shared = OpenFiles()[key].lock())
        return shared;

    if (path.isEmpty()) {
        result = OpenFailure(QStringLiteral("No database file was named."));
        return nullptr;
    }
    result.SetFile(key);
    if (const QString missing = WhyNoFile(key); !missing.isEmpty()) {
        result = OpenFailure(missing).SetFile(key);
        return nullptr;
    }

    sqlite3 *db = nullptr;
    const QByteArray utf8 = key.toUtf8();
    // No SQLITE_OPEN_CREATE: the program must never make an empty file in
    // place of a missing one.
    const int rc = sqlite3_open_v2(utf8.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::shared_ptr<Database> database(new Database(key, db));
    if (rc != SQLITE_OK) {
        result = OpenFailure(QStringLiteral("The file cannot be opened: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))))
                     .SetFile(key);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, waitForLocks ? BusyTimeoutMs : 0);
    RegisterCaseFreeCollation(db);

    if (!database->ReadCatalogue()) {
        const int code = sqlite3_errcode(db);
        if (code == SQLITE_NOTADB)
            result = OpenFailure(QStringLiteral("The file is not an SQLite database."));
        else if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            result = DataStatus::EngineFailure(sqlite3_extended_errcode(db), InUseReason(), key);
        else if (code == SQLITE_CORRUPT)
            result = OpenFailure(QStringLiteral("The file is damaged: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        else
            result = OpenFailure(QStringLiteral("The file cannot be read: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        result.SetFile(key);
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        result = OpenFailure(QStringLiteral("The file is read-only; the program needs to write to it.")).SetFile(key);
        return nullptr;
    }

    OpenFiles()[key] = database;
    return database;
}

// A file whose indexes were built in an older order of the collation gets
// them built anew, once, in one transaction; its rows stay as they are. Only
// a file that passed every other check is touched.
DataStatus Database::IndexInThisOrder()
{
    Statement edition(m_db, QStringLiteral("PRAGMA user_version"));
    if (edition.step() != SQLITE_ROW)
        return EngineFailure();
    const bool current = edition.integer(0) >= CollationEdition;
    edition.reset();
    if (current)
        return DataStatus();
    Transaction transaction(*this);
    DataStatus result = transaction.Status();
    if (!result.ok())
        return result;
    const QByteArray rebuild = QByteArrayLiteral("REINDEX ") + CaseFreeCollation;
    const QByteArray mark = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(CollationEdition);
    result = Execute(rebuild.constData());
    if (result.ok())
        result = Execute(mark.constData());
    if (result.ok())
        result = transaction.Commit();
    return result;
}

bool Database::ReadCatalogue()
{
    Statement query(m_db, QStringLiteral("SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view')"));
    if (!query.prepared())
        return false;
    int rc;
    while ((rc = query.step()) == SQLITE_ROW) {
        const QString name = query.text(0);
        m_sources.insert(name.toLower(), Source{name, query.text(1), query.text(2)});
    }
    return rc == SQLITE_DONE;
}

DataStatus Database::EngineFailure() const
{
    return DataStatus::EngineFailure(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), m_path);
}

QString Database::RecordSourceKind(const QString &name) const
{
    return m_sources.value(name.toLower()).kind;
}

QString Database::RecordSourceName(const QString &name) const
{
    return m_sources.value(name.toLower()).name;
}

QStringList Database::MissingRecordSources(const QStringList &names) const
{
    QStringList missing;
    for (const QString &name : names)
        if (!m_sources.contains(name.toLower()))
            missing << name;
    return missing;
}

QStringList Database::MissingFields(const QString &source, const QStringList &fields) const
{
    const QString name = RecordSourceName(source);
    if (name.isEmpty())
        return fields;
    Statement shape(m_db, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(QuotedIdentifier(name)));
    QStringList present;
    for (int c = 0; c < shape.columnCount(); ++c)
        present << shape.columnName(c).toLower();
    QStringList missing;
    for (const QString &field : fields)
        if (!present.contains(field.toLower()))
            missing << field;
    return missing;
}

const RecordSources::Grouping *Database::GroupingOf(const QString &source) const
{
    for (const RecordSources::Grouping &grouping : RecordSources::Groupings()) {
        if (grouping.source.compare(source, Qt::CaseInsensitive) != 0)
            continue;
        // Layout aside, the view must say what the delivered one says.
        const QString definition = m_sources.value(source.toLower()).definition;
        if (definition.simplified() != grouping.definition.simplified()
            || RecordSourceKind(grouping.table) != QLatin1String("table")
            || !MissingFields(grouping.table, {grouping.column}).isEmpty()
            || !MissingFields(source, {grouping.keyField}).isEmpty())
            return nullptr;
        return &grouping;
    }
    return nullptr;
}

DataStatus Database::CheckUsable()
{
    const QStringList missing = MissingRecordSources(RecordSources::All());
    if (!missing.isEmpty())
        return DataStatus::Failure(3078, QStringLiteral("It has no table or query named %1.")
                                             .arg(missing.join(QStringLiteral(", "))))
            .SetFile(m_path);
    for (const QString &source : RecordSources::All()) {
        const QStringList fields = MissingFields(source, RecordSources::Fields(source));
        if (!fields.isEmpty())
            return DataStatus::Failure(3265, QStringLiteral("Its table or query %1 has no field named %2.")
                                                 .arg(RecordSourceName(source), fields.join(QStringLiteral(", "))))
                .SetFile(m_path);
    }
    if (DataStatus written = ProbeWrite(); !written.ok())
        return written;
    if (const DataStatus indexed = IndexInThisOrder(); !indexed.ok())
        return DataStatus::Failure(indexed.number(),
                                   QStringLiteral("Its indexes were made in an older order of answers and authors, "
                                                  "and cannot be made anew (%1).")
                                       .arg(indexed.description()))
            .SetFile(m_path);
    return ReadWhatStartUpReads();
}

// The file may look writable and still refuse the first write: when the
// folder does not let the engine make its journal beside the file, say. So
// a write is made, and undone; it touches the header only.
DataStatus Database::ProbeWrite()
{
    Transaction transaction(*this);
    DataStatus result = transaction.Status();
    if (result.ok()) {
        Statement version(m_db, QStringLiteral("PRAGMA user_version"));
        if (version.step() != SQLITE_ROW) {
            result = EngineFailure();
        } else {
            // The value is the file's own number, written back as it stands.
            const QByteArray same = "PRAGMA user_version = " + QByteArray::number(version.integer(0));
            version.reset();
            result = Execute(same.constData());
        }
        version.reset();
        // The probe's own outcome is what start-up needs; the rewritten
        // number equals the old one, so even a refused rollback changes
        // nothing in the file.
        (void)transaction.Rollback();
    }
    if (result.ok())
        return result;
    const QString engine = result.description();
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
    QString reason;
    if (result.IsBusy())
        reason = InUseReason();
    else if (result.engineCode() == SQLITE_READONLY_DIRECTORY)
        reason = QStringLiteral("It cannot be written: the folder %1 may not be written by this user, and every "
                                "change needs a journal file beside it there.")
                     .arg(folder);
    else if ((result.engineCode() & 0xff) == SQLITE_CANTOPEN)
        reason = QStringLiteral("It cannot be written: Enigmora cannot create the journal file that every change "
                                "needs beside it in the folder %1.")
                     .arg(folder);
    else if ((result.engineCode() & 0xff) == SQLITE_FULL)
        reason = QStringLiteral("It cannot be written: the disk is full (%1).").arg(engine);
    else
        reason = QStringLiteral("It cannot be written (%1).").arg(engine);
    return DataStatus::EngineFailure(result.engineCode(), reason, m_path);
}

// What the first screens and the menu read at start-up: the first row of
// every source, a table's last row, and the number of riddles. Reading them
// here finds a damaged file before any screen meets it.
DataStatus Database::ReadWhatStartUpReads()
{
    QStringList reads;
    for (const QString &source : RecordSources::All()) {
        const QString name = QuotedIdentifier(RecordSourceName(source));
        reads << QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(name);
        if (RecordSourceKind(source) == QLatin1String("table"))
            reads << QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC LIMIT 1").arg(name);
    }
    // Spelled as a cursor on the table spells its count, so that the count
    // read here is the one that cursor recalls.
    const QString countSql =
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuotedIdentifier(RecordSourceName(RecordSources::Riddles)));
    reads << countSql;
    for (const QString &sql : std::as_const(reads)) {
        Statement read(m_db, sql);
        int rc = read.step();
        const qint64 count = rc == SQLITE_ROW ? read.integer(0) : 0;
        while (rc == SQLITE_ROW)
            rc = read.step();
        // With many riddles a count reads a whole index, and the riddle
        // cursors and the menu count again straight after. They get this one
        // only while the file's change stamp says nothing, this program or
        // another, has written since.
        if (rc == SQLITE_DONE && sql == countSql)
            RememberCount(sql, count);
        if (rc != SQLITE_DONE) {
            const DataStatus failure = EngineFailure();
            const QString engine = failure.description();
            const QString reason = failure.IsDamage() ? QStringLiteral("The file is damaged (%1).").arg(engine)
                                 : failure.IsBusy()   ? InUseReason()
                                                      : QStringLiteral("It cannot be read (%1).").arg(engine);
            return DataStatus::EngineFailure(failure.engineCode(), reason, m_path);
        }
    }
    return DataStatus();
}

std::unique_ptr<RecordSet> Database::OpenRecordset(const QString &name, DataStatus *status)
{
    auto set = std::make_unique<RecordSet>();
    DataStatus opened = set->Open(shared_from_this(), name);
    // A record set of its own on a table counts all its rows at once.
    if (opened.ok() && RecordSourceKind(name) == QLatin1String("table")) {
        qint64 count = 0;
        opened = set->CountRecords(count);
    }
    if (status)
        *status = opened;
    return set;
}

DataStatus Database::Execute(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return EngineFailure();
    return DataStatus();
}

void Database::WaitForLocks(bool wait)
{
    sqlite3_busy_timeout(m_db, wait ? BusyTimeoutMs : 0);
}

Statement &Database::Prepared(const QString &sql)
{
    if (const auto found = m_statements.constFind(sql); found != m_statements.cend()) {
        found.value()->reset();
        return *found.value();
    }
    auto statement = std::make_shared<Statement>(m_db, sql, true);
    if (!statement->prepared()) {
        // Not kept: the file may offer what it lacks now when asked again.
        m_unprepared = std::make_unique<Statement>(m_db, sql);
        return *m_unprepared;
    }
    m_statements.insert(sql, statement);
    return *statement;
}

void Database::BeforeRead()
{
    if (m_burst) {
        // A handler that kept the GUI thread from its timer: end it here.
        if (m_burstAge.elapsed() < BurstLimitMs)
            return;
        EndReadBurst();
    }
    if (!sqlite3_get_autocommit(m_db) || !BurstsAllowed())
        return;
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    m_burst = true;
    m_burstAge.start();
    BurstGuard::Instance().Held(this);
    if (!m_burstEnd) {
        m_burstEnd = std::make_unique<QTimer>();
        m_burstEnd->setSingleShot(true);
        m_burstEnd->callOnTimeout([this] { EndReadBurst(); });
    }
    m_burstEnd->start(BurstLimitMs);
}

void Database::BeforeWrite()
{
    EndReadBurst();
}

void Database::EndReadBurst()
{
    if (!m_burst)
        return;
    m_burst = false;
    BurstGuard::Instance().Released(this);
    if (m_burstEnd)
        m_burstEnd->stop();
    // Nothing was written inside it, so there is nothing to lose.
    if (!sqlite3_get_autocommit(m_db) && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::pair<unsigned, qint64> Database::FreshChangeStamp()
{
    // Reading the data version makes the engine look at the file's change
    // counter, which another program's commit has moved.
    BeforeRead();
    Statement &version = Prepared(QStringLiteral("PRAGMA data_version"));
    (void)version.step();
    version.reset();
    return ChangeStamp();
}

bool Database::RecallCount(const QString &what, qint64 &count)
{
    const auto found = m_counts.constFind(what);
    if (found == m_counts.cend() || found->first != FreshChangeStamp())
        return false;
    count = found->second;
    return true;
}

void Database::RememberCount(const QString &what, qint64 count)
{
    m_counts.insert(what, {ChangeStamp(), count});
}

bool Database::ClaimReport(const DataStatus &failure)
{
    // Damage without a file to name cannot be matched with damage told
    // before; it is told each time rather than never.
    if (!failure.IsDamage() || failure.file().isEmpty())
        return true;
    static QSet<QString> reported;
    if (reported.contains(failure.file()))
        return false;
    reported.insert(failure.file());
    return true;
}

std::pair<unsigned, qint64> Database::ChangeStamp() const
{
    unsigned version = 0;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return {version, sqlite3_total_changes64(m_db)};
}
