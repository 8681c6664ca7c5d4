#include "data/RecordCursor.h"

#include "data/Database.h"
#include "data/FieldBinding.h"

#include <QDebug>

RecordCursor::RecordCursor(QString name)
    : m_name(std::move(name))
{
    m_set.SetListener(this);
}

RecordCursor::~RecordCursor()
{
    for (FieldBinding *binding : std::as_const(m_bindings))
        binding->m_cursor = nullptr;
}

void RecordCursor::SetDatabaseName(const QString &path)
{
    m_databaseName = path;
    m_set.Close();
}

void RecordCursor::SetRecordSource(const QString &source)
{
    m_recordSource = source;
    m_set.Close();
}

DataStatus RecordCursor::EnsureOpen()
{
    if (m_set.IsOpen())
        return DataStatus();
    return Refresh();
}

DataStatus RecordCursor::Refresh()
{
    DataStatus status;
    std::shared_ptr<Database> db = Database::Open(m_databaseName, &status);
    if (!db) {
        m_set.SetOpenFailure(status);
        return status;
    }
    // Opening moves to the first row, so the bound controls follow and
    // Reposition is raised from inside Open.
    return m_set.Open(std::move(db), m_recordSource);
}

DataStatus RecordCursor::UpdateRecord()
{
    if (const DataStatus opened = EnsureOpen(); !opened.ok())
        return opened;
    return m_set.WritePending();
}

RecordSet &RecordCursor::Recordset()
{
    (void)EnsureOpen();
    return m_set;
}

std::shared_ptr<Database> RecordCursor::CursorDatabase(DataStatus *status)
{
    if (m_set.IsOpen())
        return m_set.OwnDatabase();
    return Database::Open(m_databaseName, status);
}

void RecordCursor::OpenAfterLoad()
{
    if (m_set.IsOpen() || m_databaseName.isEmpty() || m_recordSource.isEmpty())
        return;
    if (const DataStatus opened = Refresh(); !opened.ok())
        RaiseError(opened);
}

void RecordCursor::CloseForUnload()
{
    if (m_set.IsOpen()) {
        RecordSetValidate();
        if (const DataStatus written = m_set.WritePending(); !written.ok())
            RaiseError(written);
    }
    m_set.Close();
}

void RecordCursor::RaiseError(const DataStatus &status)
{
    if (m_onError && m_onError(status))
        return;
    if (m_onUnanswered)
        m_onUnanswered(status);
    else
        qWarning().noquote() << m_name << status.description();
}

void RecordCursor::RecordSetValidate()
{
    if (m_onValidate)
        m_onValidate();
}

void RecordCursor::RecordSetRepositioned()
{
    // A Change handler may itself move this cursor; each control therefore
    // reads the row that is current when its turn comes, and a control
    // detached or removed meanwhile is left alone.
    const QVector<FieldBinding *> bindings = m_bindings;
    for (FieldBinding *binding : bindings)
        if (m_bindings.contains(binding))
            binding->Follow();
    if (m_onReposition)
        m_onReposition();
}

void RecordCursor::AddBinding(FieldBinding *binding)
{
    if (!m_bindings.contains(binding))
        m_bindings.append(binding);
}

void RecordCursor::RemoveBinding(FieldBinding *binding)
{
    m_bindings.removeAll(binding);
}

void RecordCursor::BindingAttached(FieldBinding *binding)
{
    if (m_set.IsOpen()) {
        binding->Follow();
        return;
    }
    if (m_databaseName.isEmpty() || m_recordSource.isEmpty())
        return;
    // Opening makes every attached control, this one included, follow.
    if (const DataStatus opened = Refresh(); !opened.ok())
        RaiseError(opened);
}

void RecordCursor::SetPending(const QString &field, const QString &text)
{
    m_set.SetPending(field, text);
}

QString RecordCursor::CurrentValue(const QString &field) const
{
    return m_set.CurrentValue(field);
}
