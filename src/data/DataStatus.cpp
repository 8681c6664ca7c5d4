/*
 * Builds the status values that data operations hand back, and words them for users. The engine
 * code divides them: 0 marks a failure raised without the engine, anything else is an SQLite
 * result code. The predicates and DataFailureText rely on that division, and reduce extended codes
 * to their low byte where only the kind of failure matters.
 */
#include "data/DataStatus.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
// Named because a factory and a predicate must agree on each; the numbers used once stand in their
// factories.
constexpr int NoCurrentRecordNumber = 3021;
constexpr int RecordIsDeletedNumber = 3167;
} // namespace

DataStatus DataStatus::Failure(int number, const QString &description)
{
    DataStatus status;
    // ok() tests for number 0, so a failure given 0 is stored as -1; otherwise it would pass for
    // success.
    status.m_number = number == 0 ? -1 : number;
    status.m_description = description;
    return status;
}

DataStatus DataStatus::EngineFailure(int engineCode, const QString &description, const QString &file)
{
    DataStatus status = Failure(engineCode, description);
    // Code 0 would class this failure as one raised without the engine. EngineFailure(0, ...)
    // therefore ends with number -1 and engine code SQLITE_ERROR.
    status.m_engineCode = engineCode == 0 ? SQLITE_ERROR : engineCode;
    status.m_file = file;
    return status;
}

DataStatus DataStatus::NoCurrentRecord()
{
    return Failure(NoCurrentRecordNumber, QStringLiteral("No current record."));
}

DataStatus DataStatus::RecordIsDeleted()
{
    return Failure(RecordIsDeletedNumber, QStringLiteral("Record is deleted."));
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

DataStatus &DataStatus::SetFile(const QString &file)
{
    // Returning the status allows chaining onto a factory call. On a temporary the reference ends
    // with the full expression, so the result has to be copied, not bound.
    m_file = file;
    return *this;
}

bool DataStatus::IsNoCurrentRecord() const
{
    // An engine failure keeps its result code in m_number too, so the number counts only when the
    // engine code is 0.
    return m_engineCode == 0 && m_number == NoCurrentRecordNumber;
}

bool DataStatus::IsRecordDeleted() const
{
    return m_engineCode == 0 && m_number == RecordIsDeletedNumber;
}

bool DataStatus::IsDamage() const
{
    // SQLite keeps the primary code in the low byte: SQLITE_CORRUPT_VTAB, 267, gives 267 & 0xff =
    // 11, SQLITE_CORRUPT.
    const int primary = m_engineCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool DataStatus::IsBusy() const
{
    const int primary = m_engineCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString DataFailureText(const DataStatus &status)
{
    if (status.ok())
        return QString();
    // Worded to stand inside a sentence, in lower case, since callers put their own words before
    // the text.
    const QString file = status.file().isEmpty() ? QStringLiteral("the riddle database")
                                                 : QStringLiteral("the file %1").arg(QDir::toNativeSeparators(status.file()));
    if (status.engineCode() == 0) {
        if (status.IsNoCurrentRecord())
            return QStringLiteral("no riddle is selected.");
        if (status.IsRecordDeleted())
            return QStringLiteral("the riddle has been deleted meanwhile.");
        // Open failures and the cursors' own errors already say what is wrong.
        return status.file().isEmpty() ? status.description()
                                       : QStringLiteral("%1 cannot be used. %2").arg(file, status.description());
    }
    // Switches on the primary code, so extended variants without wording of their own share their
    // family's sentence.
    switch (status.engineCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("another program is using %1; try again when it has finished.").arg(file);
    case SQLITE_FULL:
        return QStringLiteral("the disk that holds %1 is full.").arg(file);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("%1 is damaged.").arg(file);
    case SQLITE_READONLY:
        // The mask has dropped this detail, so the full code is compared. The folder is derived
        // from the file's path; with no file known, the plainer sentence below serves.
        if (status.engineCode() == SQLITE_READONLY_DIRECTORY && !status.file().isEmpty())
            return QStringLiteral("%1 cannot be written, because the folder %2 that holds it may not be written by "
                                  "this user, and every change needs a journal file beside it there.")
                .arg(file, QDir::toNativeSeparators(QFileInfo(status.file()).absolutePath()));
        return QStringLiteral("%1 cannot be written.").arg(file);
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("%1 cannot be written.").arg(file);
    case SQLITE_IOERR:
        return QStringLiteral("%1 could not be read or written (%2).").arg(file, status.description());
    case SQLITE_CONSTRAINT:
        // Every field's own rule is its length; any other rule is one the
        // file was given besides, and says itself what it refused.
        if (status.engineCode() == SQLITE_CONSTRAINT_CHECK)
            return QStringLiteral("a value is too long; a field holds at most 255 characters.");
        return QStringLiteral("%1 refused it (%2).").arg(file, status.description());
    // Relies on SQLite's English message: "no such table: Riddles" leaves "Riddles" after the
    // prefix is cut. Any other wording falls through to the general sentence, which quotes the
    // description whole.
    default:
        // A table or query the file had when the program started and has
        // lost since: say which, not how the engine puts it.
        if (const QString lost = QStringLiteral("no such table: "); status.description().startsWith(lost))
            return QStringLiteral("%1 has no table or query named %2.").arg(file, status.description().mid(lost.size()));
        return QStringLiteral("%1 cannot be used (%2).").arg(file, status.description());
    }
}
