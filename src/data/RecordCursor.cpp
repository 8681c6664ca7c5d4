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
    m_openFailedByItself = false;
    m_openLeftToCaller = false;
    m_set.Close();
}

void RecordCursor::SetRecordSource(const QString &source)
{
    m_recordSource = source;
    m_openFailedByItself = false;
    m_openLeftToCaller = false;
    m_set.Close();
}

void RecordCursor::SetOrderField(const QString &field)
{
    m_orderField = field;
    m_openFailedByItself = false;
    m_openLeftToCaller = false;
    m_set.Close();
}

DataStatus RecordCursor::EnsureOpen()
{
    if (m_set.IsOpen())
        return DataStatus();
    if (m_openFailedByItself)
        return m_set.OpenFailure();
    return Refresh();
}

DataStatus RecordCursor::Refresh()
{
    m_openLeftToCaller = false;
    return Open(true);
}

DataStatus RecordCursor::RefreshWithoutWaiting()
{
    const DataStatus opened = Open(false);
    m_openLeftToCaller = opened.IsBusy();
    return opened;
}

DataStatus RecordCursor::Open(bool waitForLocks)
{
    DataStatus status;
    m_openFailedByItself = false;
    std::shared_ptr<Database> db = Database::Open(m_databaseName, &status, waitForLocks);
    if (!db) {
        m_set.SetOpenFailure(status);
        return status;
    }
    // Opening moves to the first row, so the bound controls follow and
    // Reposition is raised from inside Open.
    if (waitForLocks)
        return m_set.Open(std::move(db), m_recordSource, m_orderField);
    // The connection may be shared with cursors that wait; they wait again
    // once this open is over.
    db->WaitForLocks(false);
    status = m_set.Open(db, m_recordSource, m_orderField);
    db->WaitForLocks(true);
    return status;
}

DataStatus RecordCursor::OpenByItself()
{
    if (m_set.IsOpen() || m_openFailedByItself)
        return DataStatus();
    const DataStatus opened = Refresh();
    if (!opened.ok()) {
        // Another program lets go of the file sooner or later, and then the
        // next use must read it: only the other failures stay.
        m_openFailedByItself = !opened.IsBusy();
        RaiseError(opened);
    }
    return opened;
}

DataStatus RecordCursor::UpdateRecord()
{
    if (const DataStatus opened = EnsureOpen(); !opened.ok())
        return opened;
    return m_set.WriteCurrent();
}

RecordSet &RecordCursor::Recordset()
{
    (void)OpenByItself();
    return m_set;
}

std::shared_ptr<Database> RecordCursor::CursorDatabase(DataStatus *status)
{
    if (m_set.IsOpen())
        return m_set.OwnDatabase();
    return Database::Open(m_databaseName, status);
}

DataStatus RecordCursor::OpenAfterLoad()
{
    // One left to its caller is opened by that caller on a later try;
    // opening here would wait out the held file on the GUI thread.
    if (m_set.IsOpen() || m_openLeftToCaller || m_databaseName.isEmpty() || m_recordSource.isEmpty())
        return DataStatus();
    // A Refresh inside the load that failed told its handler; this open is
    // the cursor's own. One that already failed by itself said so then.
    return OpenByItself();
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
    // A damaged file is said once; the cursors that meet it after the first
    // would only repeat it, box after box.
    if (!Database::ClaimReport(status))
        return;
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
    BoundFieldsChanged();
}

void RecordCursor::RemoveBinding(FieldBinding *binding)
{
    m_bindings.removeAll(binding);
    BoundFieldsChanged();
}

void RecordCursor::BoundFieldsChanged()
{
    QStringList fields;
    for (const FieldBinding *binding : std::as_const(m_bindings))
        if (binding->IsAttached() && !fields.contains(binding->DataField(), Qt::CaseInsensitive))
            fields << binding->DataField();
    m_set.SetWantedFields(fields);
}

void RecordCursor::BindingAttached(FieldBinding *binding)
{
    BoundFieldsChanged();
    if (m_set.IsOpen()) {
        binding->Follow();
        return;
    }
    if (m_databaseName.isEmpty() || m_recordSource.isEmpty())
        return;
    // Opening makes every attached control, this one included, follow.
    (void)OpenByItself();
}

void RecordCursor::SetPending(const QString &field, const QString &text)
{
    m_set.SetPending(field, text);
}

QString RecordCursor::CurrentValue(const QString &field) const
{
    return m_set.CurrentValue(field);
}
