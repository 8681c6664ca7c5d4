#pragma once

#include "data/BookmarkSet.h"
#include "data/DataStatus.h"
#include "data/Paging.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>
#include <utility>

class Database;
class RecordSet;

// What a cursor hears of its record set: the moments at which it raises its
// Validate and Reposition events and its bound controls follow.
class RecordSetListener
{
public:
    // Before the record set leaves its current row, deletes it, or writes it
    // other than through UpdateRecord.
    virtual void RecordSetValidate() = 0;
    // After a row (or a new row) has become current.
    virtual void RecordSetRepositioned() = 0;

protected:
    ~RecordSetListener() = default;
};

// One field of a record set's current row. It reads the row as stored at the
// moment of reading, so a field held across another record set's write gives
// the text just written.
class Field
{
public:
    Field() = default;
    bool IsValid() const { return m_set != nullptr; }
    QString Name() const;
    // Empty text also when the file could not be read; `failure`, where
    // given, then says why, so that a caller who must tell an empty field
    // from an unread one can.
    QString Value(DataStatus *failure = nullptr) const;
    // `count` characters after the first `offset` characters; fewer where the
    // text ends sooner, empty at or past its end.
    QString GetChunk(qsizetype offset, qsizetype count) const;

private:
    friend class RecordSet;
    Field(const RecordSet *set, int column)
        : m_set(set)
        , m_column(column)
    {
    }
    const RecordSet *m_set = nullptr;
    int m_column = -1;
};

// The rows of one record source, in the source's order, and a current row.
//
// The current row is held by its place in the source's order (a table's
// rowid; a riddle query's order value and ID), never by a position among all
// rows: a move seeks the row after that place, so a large source opens and
// moves as quickly as a small one, and rows that other cursors add, change or
// delete meanwhile never make it skip or repeat the rows between. A row's
// values are read as they stand in the file when it becomes current, and only
// those of the fields its cursor's controls show; a row deleted meanwhile is
// passed over. The count and the position are worked out when asked for.
//
// How the rows are reached depends on the source: a table by rowid, a riddle
// query along the order column its caller names, a grouped view by its
// groups, any other source read whole when it opens.
class RecordSet
{
public:
    RecordSet();
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    // Opens (again) with the first row current. `orderField` names the
    // column by which a saved query orders its rows (without regard to case,
    // then by ID); a saved query opened without one is read whole.
    DataStatus Open(std::shared_ptr<Database> database, const QString &source, const QString &orderField = QString());
    void Close();
    bool IsOpen() const { return m_open; }
    // Why the last Open failed; every operation of a closed set returns it.
    DataStatus OpenFailure() const { return m_openFailure; }
    // The set could not be opened at all (its file, say): closes it, and
    // its operations report this reason.
    void SetOpenFailure(const DataStatus &failure);
    std::shared_ptr<Database> OwnDatabase() const { return m_db; }
    QString Source() const { return m_source; }
    void SetListener(RecordSetListener *listener) { m_listener = listener; }
    // The fields read with every row: those the cursor's controls show.
    // Any other field is read when asked for.
    void SetWantedFields(const QStringList &fields);

    DataStatus MoveFirst();
    DataStatus MoveLast();
    DataStatus MoveNext();

    // A row matches when `field`, as text, equals `key` over its whole
    // length without regard to case. No match leaves everything as it was.
    DataStatus FindFirst(const QString &field, const QString &key);
    DataStatus FindNext(const QString &field, const QString &key);
    DataStatus FindPrevious(const QString &field, const QString &key);

    DataStatus AddNew();
    DataStatus Edit();
    DataStatus Update();
    DataStatus Delete();

    // The number of rows, counted when first asked and then held, with the
    // set's own additions and deletions, until it opens again; -1 when the
    // file could not be read (CountRecords says why), 0 when closed.
    qint64 RecordCount() const;
    DataStatus CountRecords(qint64 &count) const;
    // The 0-based position of the current row; -1 without one, or when the
    // file could not be read.
    qint64 AbsolutePosition() const;
    // The end-of-data flag ("EOF" is taken by the C library's macro).
    bool Eof() const;
    std::optional<Bookmark> CurrentBookmark() const;
    DataStatus SetBookmark(Bookmark bookmark);
    std::optional<Bookmark> LastModified() const { return m_lastModified; }

    // Whether a row still stands in the file. Unknown when the file could
    // not be read: a row another program holds is not a row that is gone.
    enum class Presence { Stands, Gone, Unknown };
    Presence RowPresence(Bookmark bookmark, DataStatus *failure = nullptr) const;
    bool Contains(Bookmark bookmark) const { return RowPresence(bookmark) == Presence::Stands; }

    Field Fields(const QString &name) const;
    int FieldIndex(const QString &name) const;

    // For bound controls: the current row's value of a field; empty text with
    // no current row and on a new row that has no pending value for it.
    QString CurrentValue(const QString &field) const;
    bool HasCurrentRow() const;

    // A value that code or the user set into a bound control: it is written
    // into the row being edited by the next write. Ignored where no row is
    // being edited.
    void SetPending(const QString &field, const QString &text);
    void DropPending();
    // Writes the pending values into the row being edited, which stays
    // current; a new row with nothing pending is left unstored.
    DataStatus WritePending();
    // UpdateRecord: as WritePending, but there must be a row to write into.
    DataStatus WriteCurrent();

private:
    friend class Field;
    enum class Where { Row, PastEnd, Deleted };

    DataStatus ClosedFailure() const;
    DataStatus MakePaging(const QString &orderField);
    DataStatus Leave();
    // Leaving for `target`: when the leaving wrote values, `target` may be
    // the very row written, so it is read again.
    DataStatus LeaveFor(PagedRow &target);
    DataStatus Arrive(PagedRow row, bool jumped);
    DataStatus PastTheEnd();
    DataStatus Find(const QString &field, const QString &key, FindMode mode);
    DataStatus InsertPending();
    DataStatus UpdatePending();
    QString StoredValue(int column, DataStatus *failure) const;
    DataStatus Writable() const;
    void Validate();
    void Repositioned();

    std::shared_ptr<Database> m_db;
    std::unique_ptr<Paging> m_paging;
    RecordSetListener *m_listener = nullptr;
    bool m_open = false;
    DataStatus m_openFailure;
    QString m_source;
    bool m_table = false;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // by lower-case name
    QStringList m_wantedFields;

    Where m_where = Where::PastEnd;
    mutable PagedRow m_row; // the current row, or the deleted row it was
    bool m_newRow = false;
    bool m_editing = false;
    QMap<int, QString> m_pending;
    // The INSERT and UPDATE texts built for each set of columns written,
    // by the columns' bits: a screen that stores row after row with the
    // same fields builds its text once.
    QHash<quint64, QString> m_insertTexts;
    QHash<quint64, QString> m_updateTexts;
    std::optional<Bookmark> m_lastModified;
    // Rows a walk of MoveNext has passed, where a row's place can move: a
    // row met again after its value was changed is passed over.
    BookmarkSet m_passed;

    mutable std::optional<qint64> m_count;
    struct KnownPosition
    {
        qint64 value = -1;
        std::pair<unsigned, qint64> stamp;
    };
    mutable std::optional<KnownPosition> m_position;
};
