#pragma once

#include "data/DataStatus.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;
class RecordSet;

// One open database file. Every cursor on the same file shares one
// connection, so that a transaction taken by one screen's step covers the
// writes of all its cursors and no cursor waits on another's lock.
class Database : public std::enable_shared_from_this<Database>
{
public:
    // Opens an existing file only: a missing file is reported, never made.
    static std::shared_ptr<Database> Open(const QString &path, DataStatus *status);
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

    // A record set of its own on a table or saved query, at its first row,
    // independent of every cursor and bound control.
    std::unique_ptr<RecordSet> OpenRecordset(const QString &name, DataStatus *status = nullptr);

    DataStatus BeginTransaction();
    DataStatus Commit();
    DataStatus Rollback();

private:
    Database(QString path, sqlite3 *db);
    DataStatus Execute(const char *sql);
    bool ReadCatalogue();

    QString m_path;
    sqlite3 *m_db = nullptr;
    struct Source
    {
        QString name;
        QString kind;
    };
    QHash<QString, Source> m_sources; // by lower-case name
};
