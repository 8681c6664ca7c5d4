#pragma once

#include <QString>

// The outcome of one database operation. Operations that a screen's handler
// calls report their failure through this value; only the cursor's own work
// (opening by itself, writing while its screen closes) raises the Error event
// instead. A default-constructed status is success.
class [[nodiscard]] DataStatus
{
public:
    DataStatus() = default;
    static DataStatus Failure(int number, const QString &description);
    // A failure the engine reported on `file`, with its extended result code.
    static DataStatus EngineFailure(int engineCode, const QString &description, const QString &file);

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
    // The engine's extended result code; 0 for failures of the cursors' own.
    int engineCode() const { return m_engineCode; }
    // The database file the failure concerns, where one is known.
    QString file() const { return m_file; }
    DataStatus &SetFile(const QString &file);

    bool IsNoCurrentRecord() const;
    bool IsRecordDeleted() const;
    // The file's pages do not hold what the engine expects.
    bool IsDamage() const;
    // Another program holds the file past the busy timeout.
    bool IsBusy() const;

private:
    int m_number = 0;
    int m_engineCode = 0;
    QString m_description;
    QString m_file;
};

// A failure in words a user reads, naming the file: "another program is
// using the file …", "the disk that holds … is full". A screen puts what was
// not done before it: "The riddle was not added: " + DataFailureText(status).
// Empty text for success.
QString DataFailureText(const DataStatus &status);
