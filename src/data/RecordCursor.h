#pragma once

#include "data/DataStatus.h"
#include "data/RecordSet.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class Database;
class FieldBinding;

// A never-visible cursor of one screen over one record source, with the
// controls bound to its fields and three events.
//
// It starts closed and opens, with the rows its source holds at that moment,
// at the first Refresh, the first operation or binding that needs its rows,
// or when its screen's load has ended. Setting the database name or the
// record source closes it again.
//
// Errors of the operations a handler calls come back as the DataStatus they
// return. Errors of the cursor's own work (an open it does by itself: after
// the load, for a binding, for Recordset(); writing pending values when the
// screen closes) raise Error; an Error that no handler answers goes to the
// cursor's fallback reporter, which the screen that owns the cursor gives it.
// An open that failed by itself is not tried again by itself until the
// cursor is named afresh or refreshed, so one failure raises one Error; and a
// damaged file raises Error once in the whole program, not once per cursor.
// A file that another program held is the exception: it is let go sooner or
// later, so the next use tries again.
class RecordCursor : private RecordSetListener
{
public:
    explicit RecordCursor(QString name = QString());
    ~RecordCursor();
    RecordCursor(const RecordCursor &) = delete;
    RecordCursor &operator=(const RecordCursor &) = delete;

    QString Name() const { return m_name; }
    void SetDatabaseName(const QString &path);
    QString DatabaseName() const { return m_databaseName; }
    void SetRecordSource(const QString &source);
    QString RecordSource() const { return m_recordSource; }
    // The field by which a saved query orders its rows (without regard to
    // case, then by ID), so that the cursor walks it along that order: the
    // list cursors name their loader's key field. Like the record source,
    // it closes the cursor.
    void SetOrderField(const QString &field);
    void SetCaption(const QString &caption) { m_caption = caption; }
    QString Caption() const { return m_caption; }

    bool IsOpen() const { return m_set.IsOpen(); }
    DataStatus Refresh();
    // Refresh, but a file that another program holds fails at once as busy
    // instead of after the busy timeout. The caller that meets it opens the
    // cursor again later itself, so the open after the load leaves it alone.
    DataStatus RefreshWithoutWaiting();
    DataStatus UpdateRecord();
    // The open record set; a closed cursor opens first. When that fails, the
    // set stays closed and every operation on it returns the reason.
    RecordSet &Recordset();
    // Why the cursor's last open failed; success while open or never tried.
    DataStatus OpenFailure() const { return m_set.OpenFailure(); }
    // The cursor's database, for record sets of their own; null when the
    // file cannot be opened.
    std::shared_ptr<Database> CursorDatabase(DataStatus *status = nullptr);

    // Error: return true when the error has been answered.
    void SetErrorHandler(std::function<bool(const DataStatus &)> handler) { m_onError = std::move(handler); }
    void SetRepositionHandler(std::function<void()> handler) { m_onReposition = std::move(handler); }
    void SetValidateHandler(std::function<void()> handler) { m_onValidate = std::move(handler); }

    // The form run time's two moments in the cursor's life. The open after
    // the load gives back the failure of an open it tried, which it has
    // raised as Error already.
    DataStatus OpenAfterLoad();
    void CloseForUnload();

    // Where an Error goes that the error handler did not answer.
    void SetUnansweredErrorReporter(std::function<void(const DataStatus &)> reporter)
    {
        m_onUnanswered = std::move(reporter);
    }

private:
    friend class FieldBinding;
    DataStatus EnsureOpen();
    void RaiseError(const DataStatus &status);
    void RecordSetValidate() override;
    void RecordSetRepositioned() override;
    void AddBinding(FieldBinding *binding);
    void RemoveBinding(FieldBinding *binding);
    // A binding was attached: it needs the rows now, if the cursor is named.
    void BindingAttached(FieldBinding *binding);
    // The fields the attached bindings show are read with every row.
    void BoundFieldsChanged();
    DataStatus OpenByItself();
    DataStatus Open(bool waitForLocks);
    void SetPending(const QString &field, const QString &text);
    QString CurrentValue(const QString &field) const;

    QString m_name;
    QString m_databaseName;
    QString m_recordSource;
    QString m_orderField;
    QString m_caption;
    bool m_openFailedByItself = false;
    // An open without waiting met a held file; its caller tries again.
    bool m_openLeftToCaller = false;
    RecordSet m_set;
    QVector<FieldBinding *> m_bindings;
    std::function<bool(const DataStatus &)> m_onError;
    std::function<void()> m_onReposition;
    std::function<void()> m_onValidate;
    std::function<void(const DataStatus &)> m_onUnanswered;
};
