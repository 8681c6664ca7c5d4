#pragma once

#include <QString>

class RecordCursor;

// A label or text box bound to a field of a record cursor. The control shows
// the current row's value while attached, and text that code or the user sets
// into it while the cursor is open is a pending value of the row being
// edited. The widgets come from the form run time; this is what they share.
class FieldBinding
{
public:
    FieldBinding() = default;
    virtual ~FieldBinding();
    FieldBinding(const FieldBinding &) = delete;
    FieldBinding &operator=(const FieldBinding &) = delete;

    void SetDataSource(RecordCursor *cursor);
    // A field name attaches the control, which shows that field of the
    // current row at once; the empty text detaches it, leaving its text.
    void SetDataField(const QString &field);
    QString DataField() const { return m_field; }
    bool IsAttached() const { return m_cursor && !m_field.isEmpty(); }

protected:
    virtual QString BoundText() const = 0;
    // Shows a value that the cursor hands over. The control runs its Change
    // when, and only when, its text really changes.
    virtual void ShowBoundText(const QString &text) = 0;
    // The control calls this each time code or the user sets its text.
    void BoundTextSet(const QString &text);

private:
    friend class RecordCursor;
    void Follow();

    RecordCursor *m_cursor = nullptr;
    QString m_field;
};
