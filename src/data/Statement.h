#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement, finalized when it goes out of scope. Values
// always reach the SQL as bound parameters, never as pasted text.
class Statement
{
public:
    // `kept` marks a statement that lives long and is run many times.
    Statement(sqlite3 *db, const QString &sql, bool kept = false);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepared() const { return m_stmt != nullptr; }
    QString sql() const { return m_sql; }
    int prepareResult() const { return m_prepareResult; }

    void bind(int index, const QString &text);
    void bind(int index, qint64 value);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    int m_prepareResult = 0;
};

// A name for use inside SQL as an identifier, quoted. Only names checked
// against the file's own catalogue reach this.
QString QuotedIdentifier(const QString &name);
