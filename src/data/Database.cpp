#include "data/Database.h"

#include "data/RecordSet.h"
#include "data/Statement.h"
#include "data/TextCompare.h"

#include <QFileInfo>
#include <map>
#include <sqlite3.h>

namespace {

// A second copy of the program on the same file waits this long for a lock
// before an operation reports the file as busy.
constexpr int BusyTimeoutMs = 5000;

std::map<QString, std::weak_ptr<Database>> &OpenFiles()
{
    static std::map<QString, std::weak_ptr<Database>> files;
    return files;
}

DataStatus OpenFailure(const QString &reason)
{
    return DataStatus::Failure(3024, reason);
}

} // namespace

Database::Database(QString path, sqlite3 *db)
    : m_path(std::move(path))
    , m_db(db)
{
}

Database::~Database()
{
    sqlite3_close_v2(m_db);
}

std::shared_ptr<Database> Database::Open(const QString &path, DataStatus *status)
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
    if (!info.exists()) {
        result = OpenFailure(QStringLiteral("The file does not exist."));
        return nullptr;
    }
    if (!info.isFile()) {
        result = OpenFailure(QStringLiteral("It is not a file."));
        return nullptr;
    }

    sqlite3 *db = nullptr;
    const QByteArray utf8 = key.toUtf8();
    // No SQLITE_OPEN_CREATE: the program must never make an empty file in
    // place of a missing one.
    const int rc = sqlite3_open_v2(utf8.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::shared_ptr<Database> database(new Database(key, db));
    if (rc != SQLITE_OK) {
        result = OpenFailure(QStringLiteral("The file cannot be opened: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    RegisterCaseFreeCollation(db);

    if (!database->ReadCatalogue()) {
        const int code = sqlite3_errcode(db);
        if (code == SQLITE_NOTADB)
            result = OpenFailure(QStringLiteral("The file is not an SQLite database."));
        else
            result = OpenFailure(QStringLiteral("The file cannot be read: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        result = OpenFailure(QStringLiteral("The file is read-only; the program needs to write to it."));
        return nullptr;
    }

    OpenFiles()[key] = database;
    return database;
}

bool Database::ReadCatalogue()
{
    Statement query(m_db, QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')"));
    if (!query.prepared())
        return false;
    int rc;
    while ((rc = query.step()) == SQLITE_ROW) {
        const QString name = query.text(0);
        m_sources.insert(name.toLower(), Source{name, query.text(1)});
    }
    return rc == SQLITE_DONE;
}

DataStatus Database::EngineFailure() const
{
    return DataStatus::Failure(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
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

std::unique_ptr<RecordSet> Database::OpenRecordset(const QString &name, DataStatus *status)
{
    auto set = std::make_unique<RecordSet>();
    DataStatus opened = set->Open(shared_from_this(), name);
    // A record set of its own on a table counts all its rows at once.
    if (opened.ok() && RecordSourceKind(name) == QLatin1String("table"))
        opened = set->ReadAll();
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

DataStatus Database::BeginTransaction()
{
    return Execute("BEGIN IMMEDIATE");
}

DataStatus Database::Commit()
{
    return Execute("COMMIT");
}

DataStatus Database::Rollback()
{
    return Execute("ROLLBACK");
}
