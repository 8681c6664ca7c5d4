#include "data/DataStatus.h"

DataStatus DataStatus::Failure(int number, const QString &description)
{
    DataStatus status;
    status.m_number = number == 0 ? -1 : number;
    status.m_description = description;
    return status;
}

DataStatus DataStatus::NoCurrentRecord()
{
    return Failure(3021, QStringLiteral("No current record."));
}

DataStatus DataStatus::RecordIsDeleted()
{
    return Failure(3167, QStringLiteral("Record is deleted."));
}

DataStatus DataStatus::UpdateWithoutEdit()
{
    return Failure(3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
}

DataStatus DataStatus::ItemNotFound(const QString &name)
{
    return Failure(3265, QStringLiteral("Item '%1' not found in this collection.").arg(name));
}

DataStatus DataStatus::ReadOnlySource(const QString &source)
{
    return Failure(3027, QStringLiteral("Cannot update. Database or object '%1' is read-only.").arg(source));
}
