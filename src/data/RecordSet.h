#pragma once

#include "data/DataStatus.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

class Database;
class RecordSet;
class Statement;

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

using Bookmark = qint64;

// One field of a record set's current row. It reads the row as stored at the
// moment of reading, so a field held across another record set's write gives
// the text just written.
class Field
{
public:
    Field() = default;
    bool IsValid() const { return m_set != nullptr; }
    QString Name() const;
    QString Value() const;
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
// Rows are held by key: the set of rows is taken when the record set opens,
// their values are read as they stand in the file whenever a row becomes
// current. A row that another record set deleted meanwhile is passed over.
// Grouped sources, whose rows have no key, are read whole when they open.
class RecordSet
{
public:
    RecordSet();
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    // Opens (again) with the rows the source holds now, the first one current.
    DataStatus Open(std::shared_ptr<Database> database, const QString &source);
    void Close();
    bool IsOpen() const { return m_open; }
    // Why the last Open failed; every operation of a closed set returns it.
    DataStatus OpenFailure() const { return m_openFailure; }
    // The set could not be opened at all (its file, say): closes it, and
    // its operations report this reason.
    void SetOpenFailure(const DataStatus &failure);
    // Reads every row of the source now, as a set opened on a table by
    // itself does, so that its count is complete at once.
    DataStatus ReadAll();
    std::shared_ptr<Database> OwnDatabase() const { return m_db; }
    QString Source() const { return m_source; }
    void SetListener(RecordSetListener *listener) { m_listener = listener; }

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

    // The rows read so far: complete once the last row has been reached,
    // which is why every count moves to the last row first.
    qint64 RecordCount() const;
    qint64 AbsolutePosition() const;
    // The end-of-data flag ("EOF" is taken by the C library's macro).
    bool Eof() const;
    std::optional<Bookmark> CurrentBookmark() const;
    DataStatus SetBookmark(Bookmark bookmark);
    std::optional<Bookmark> LastModified() const { return m_lastModified; }
    // Whether the row still stands in the file.
    bool Contains(Bookmark bookmark) const;

    Field Fields(const QString &name) const;
    int FieldIndex(const QString &name) const;
    QStringList FieldNames() const { return m_columns; }

    // For bound controls: the current row's value of a field; empty text with
    // no current row and on a new row that has no pending value for it.
    QString CurrentValue(const QString &field) const;
    bool HasCurrentRow() const;
    bool IsNewRow() const { return m_newRow; }

    // A value that code or the user set into a bound control: it is written
    // into the row being edited by the next write. Ignored where no row is
    // being edited.
    void SetPending(const QString &field, const QString &text);
    bool HasPending() const { return !m_pending.isEmpty(); }
    void DropPending();
    // Writes the pending values into the row being edited, which stays
    // current; a new row with nothing pending is left unstored.
    DataStatus WritePending();

private:
    friend class Field;
    enum class Where { Row, PastEnd, Deleted };

    bool IsKeyed() const { return m_keyed; }
    qsizetype RowCount() const;
    enum class Paging { ByRowid, ByOrder, Whole, GroupedRows };
    bool ReadPage(DataStatus &failure, qint64 limit);
    DataStatus ClosedFailure() const;
    enum class RowLoad { Loaded, Missing, Failed };
    RowLoad LoadRow(qsizetype position);
    qsizetype ExistingFrom(qsizetype position, int direction, DataStatus &failure);
    DataStatus Leave();
    DataStatus MoveTo(qsizetype position);
    DataStatus Find(const QString &field, const QString &key, int mode);
    QVector<qsizetype> MatchingPositions(int column, const QString &key) const;
    qsizetype PositionOf(Bookmark key) const;
    const QHash<Bookmark, qsizetype> &Positions() const;
    QString StoredValue(int column) const;
    DataStatus Writable() const;
    void Validate();
    void Repositioned();

    std::shared_ptr<Database> m_db;
    RecordSetListener *m_listener = nullptr;
    bool m_open = false;
    DataStatus m_openFailure;
    QString m_source;
    bool m_table = false;
    bool m_keyed = false;
    QString m_keyExpression;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // by lower-case name

    QVector<Bookmark> m_keys;            // keyed sources
    QVector<QStringList> m_rows;         // grouped sources, read whole
    mutable QHash<Bookmark, qsizetype> m_positions;
    mutable bool m_positionsValid = false;

    Where m_where = Where::PastEnd;
    qsizetype m_pos = 0;
    bool m_newRow = false;
    bool m_editing = false;
    QStringList m_current;
    QMap<int, QString> m_pending;
    std::optional<Bookmark> m_lastModified;

    std::unique_ptr<Statement> m_fetch;
    Paging m_paging = Paging::Whole;
    std::unique_ptr<Statement> m_firstPage;
    std::unique_ptr<Statement> m_nextPage;
    std::unique_ptr<Statement> m_restInOrder;
    bool m_complete = true;
    int m_pagesRead = 0;
    Bookmark m_seekKey = 0;  // the last key read, where the next page starts
    QString m_seekValue;     // and its value of the order column
};
