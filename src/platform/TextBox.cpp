#include "platform/TextBox.h"

#include <QEvent>

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Laying out a value given while hidden changes no value.
        if (!m_layingOutWaiting)
            emit Change();
    });
    // Typing is the user setting the text: a pending value.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { BoundTextSet(text); });
}

QString TextBox::Text() const
{
    return m_isWaiting ? m_waiting : text();
}

void TextBox::SetText(const QString &value)
{
    ShowFromStart(value);
    BoundTextSet(value);
}

void TextBox::ShowBoundText(const QString &value)
{
    if (value != Text())
        ShowFromStart(value);
}

bool TextBox::PutOutOfView() const
{
    if (isVisible())
        return false;
    for (const QWidget *w = this; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden))
            return true;
    return false;
}

void TextBox::ShowFromStart(const QString &value)
{
    if (PutOutOfView()) {
        // Change runs as it would for the line edit's own text: only when
        // the value really changes.
        const bool changed = value != Text();
        m_waiting = value;
        m_isWaiting = true;
        if (changed)
            emit Change();
        return;
    }
    m_isWaiting = false;
    m_waiting.clear();
    // QLineEdit leaves the cursor at the end of a text it is given and
    // scrolls there; a Windows text box shows a text from its start, and a
    // long answer is read from its start.
    setText(value);
    setCursorPosition(0);
}

void TextBox::LayOutWaiting()
{
    if (!m_isWaiting)
        return;
    m_layingOutWaiting = true;
    m_isWaiting = false;
    setText(m_waiting);
    setCursorPosition(0);
    m_waiting.clear();
    m_layingOutWaiting = false;
}

void TextBox::showEvent(QShowEvent *event)
{
    LayOutWaiting();
    QLineEdit::showEvent(event);
}

bool TextBox::event(QEvent *event)
{
    // Input reaches a box only where it can be seen, but a test may send it
    // to one out of view: it edits the value then, not a stale text.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        LayOutWaiting();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}
