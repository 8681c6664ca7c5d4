/*
 * Ties a control to one cursor at a time, carrying current values to it and its text back as
 * pending.
 */
#include "data/FieldBinding.h"

#include "data/RecordCursor.h"

FieldBinding::~FieldBinding()
{
    if (m_cursor)
        m_cursor->RemoveBinding(this);
}

void FieldBinding::SetDataSource(RecordCursor *cursor)
{
    if (m_cursor == cursor)
        return;
    if (m_cursor)
        m_cursor->RemoveBinding(this);
    m_cursor = cursor;
    if (m_cursor) {
        m_cursor->AddBinding(this);
        // The field may have been set before the cursor; whichever comes second attaches the
        // control.
        if (IsAttached())
            m_cursor->BindingAttached(this);
    }
}

void FieldBinding::SetDataField(const QString &field)
{
    m_field = field;
    if (IsAttached())
        m_cursor->BindingAttached(this);
    else if (m_cursor)
        m_cursor->BoundFieldsChanged();
}

void FieldBinding::BoundTextSet(const QString &text)
{
    if (IsAttached() && m_cursor->IsOpen())
        m_cursor->SetPending(m_field, text);
}

void FieldBinding::Follow()
{
    // While detached or with the cursor closed, the control keeps its text.
    if (IsAttached() && m_cursor->IsOpen())
        ShowBoundText(m_cursor->CurrentValue(m_field));
}
