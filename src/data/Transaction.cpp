#include "data/Transaction.h"

#include "data/Database.h"

#include <sqlite3.h>

Transaction::Transaction(Database &database)
    : m_database(database)
{
    // A read burst is a deferred transaction of its own: it ends before the
    // write lock is asked for, or the BEGIN would fail as nested.
    m_database.BeforeWrite();
    if (sqlite3_exec(m_database.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        m_begun = m_database.EngineFailure();
    m_open = m_begun.ok();
}

Transaction::~Transaction()
{
    // Nobody is left to tell of a failed rollback; a destructor cannot
    // report it, and the engine undoes an unfinished transaction of a
    // connection when that closes in any case.
    if (m_open)
        (void)Rollback();
}

DataStatus Transaction::Commit()
{
    if (!m_open)
        return m_begun.ok() ? DataStatus::Failure(3034, QStringLiteral("The changes were already committed or undone."))
                                  .SetFile(m_database.path())
                            : m_begun;
    if (sqlite3_exec(m_database.handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The engine keeps the transaction open after a COMMIT it refused
        // (a lock another program holds, a deferred constraint): it is
        // still rolled back, by Rollback or when this goes out of scope.
        return m_database.EngineFailure();
    }
    m_open = false;
    return DataStatus();
}

DataStatus Transaction::Rollback()
{
    if (!m_open)
        return DataStatus();
    m_open = false;
    // An I/O error or a full disk makes the engine roll back by itself;
    // then there is nothing left to undo, and a ROLLBACK would only fail.
    if (sqlite3_get_autocommit(m_database.handle()))
        return DataStatus();
    if (sqlite3_exec(m_database.handle(), "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        return m_database.EngineFailure();
    return DataStatus();
}
