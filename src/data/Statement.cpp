/*
 * Carries one SQLite statement through compiling, binding, stepping and reading, then resets it
 * for another run. Parameters count from 1, columns from 0. A failed compile leaves no handle, and
 * step then returns its error code.
 */
#include "data/Statement.h"

#include <sqlite3.h>

Statement::Statement(sqlite3 *db, const QString &sql, bool kept)
    : m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    m_prepareResult = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), kept ? SQLITE_PREPARE_PERSISTENT : 0,
                                         &m_stmt, nullptr);
    if (m_prepareResult != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are freed when this function returns.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

int Statement::step()
{
    return m_stmt ? sqlite3_step(m_stmt) : m_prepareResult;
}

void Statement::reset()
{
    if (m_stmt) {
        // sqlite3_reset alone keeps the old bindings; clearing them sets the parameters to NULL,
        // so each run must bind anew.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::text(int column) const
{
    // A field that holds no value reads as empty text; numbers as their digits.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return QString();
    // The size is asked for after the text, so it measures the UTF-8 form just produced.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString QuotedIdentifier(const QString &name)
{
    QString quoted = name;
    // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
