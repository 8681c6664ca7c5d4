#pragma once

#include <QString>

// The outcome of one database operation. Operations that a screen's handler
// calls report their failure through this value; only the cursor's own work
// (opening after a load, writing while its screen closes) raises the Error
// event instead. A default-constructed status is success.
class DataStatus
{
public:
    DataStatus() = default;
    static DataStatus Failure(int number, const QString &description);

    // The errors the cursors produce themselves, numbered as the Windows
    // program's engine numbered them, so that messages read the same.
    static DataStatus NoCurrentRecord();
    static DataStatus RecordIsDeleted();
    static DataStatus UpdateWithoutEdit();
    static DataStatus ItemNotFound(const QString &name);
    static DataStatus ReadOnlySource(const QString &source);

    bool ok() const { return m_number == 0; }
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number = 0;
    QString m_description;
};
