/*
 * Gives the paging classes their common steps: quoting and collating names for SQL, fetching a
 * kept statement, stepping it and copying its results into a row. A read goes through Read, then
 * binding by the caller, then StepOne or StepCount. StepOne leaves a successful statement on its
 * row so that the values can still be read, and the caller must reset it afterwards.
 */
#include "data/Paging.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextCompare.h"

#include <sqlite3.h>

PagingBase::PagingBase(std::shared_ptr<Database> database, const QString &source, QStringList columns)
    : m_db(std::move(database))
    , m_source(QuotedIdentifier(source))
    , m_columns(std::move(columns))
{
}

void PagingBase::SetWanted(const QVector<int> &columns)
{
    m_wanted = columns;
    m_wantedList = ListOf(columns);
}

QString PagingBase::ListOf(const QVector<int> &columns) const
{
    QString list;
    for (int column : columns)
        list += QStringLiteral(", ") + Column(column);
    return list;
}

QString PagingBase::Column(int column) const
{
    return QuotedIdentifier(m_columns.at(column));
}

QString PagingBase::Collated(const QString &expression) const
{
    return expression + QStringLiteral(" COLLATE ") + QLatin1String(CaseFreeCollation);
}

Statement &PagingBase::Read(const QString &sql)
{
    m_db->BeforeRead();
    return m_db->Prepared(sql);
}

DataStatus PagingBase::StepOne(Statement &statement, bool &found)
{
    const int rc = statement.step();
    found = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return DataStatus();
    // Read before the reset, which would leave its own result behind.
    DataStatus failure = m_db->EngineFailure();
    statement.reset();
    return failure;
}

DataStatus PagingBase::StepCount(Statement &statement, qint64 &count)
{
    bool found = false;
    DataStatus status = StepOne(statement, found);
    // A failure also gives 0, so the count means something only when the status is ok.
    count = found ? statement.integer(0) : 0;
    statement.reset();
    return status;
}

DataStatus PagingBase::CountAll(const QString &sql, qint64 &count, const std::function<void(Statement &)> &bind)
{
    // The SQL text is the only key here; bound values play no part in the lookup.
    if (m_db->RecallCount(sql, count))
        return DataStatus();
    Statement &counting = Read(sql);
    if (bind)
        bind(counting);
    const DataStatus status = StepCount(counting, count);
    // A failed count is not remembered, or its 0 would be served as the real number later.
    if (status.ok())
        m_db->RememberCount(sql, count);
    return status;
}

void PagingBase::Take(const Statement &statement, int first, const QVector<int> &columns, PagedRow &row) const
{
    // A row already of the right size keeps its values, so a further call can add columns to it.
    if (row.values.size() != m_columns.size()) {
        row.values = QVector<QString>(m_columns.size());
        row.read = QVector<bool>(m_columns.size(), false);
    }
    // With first 2 and columns 4 and 1, result column 2 fills value 4 and result column 3 fills
    // value 1.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        row.values[columns[i]] = statement.text(first + int(i));
        row.read[columns[i]] = true;
    }
}
