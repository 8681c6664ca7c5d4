#include "platform/TextBox.h"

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

bool TextBox::HiddenByCode() const
{
    // Only a box hidden itself: one inside a window not shown yet may still
    // be read or typed into as a line edit by its screen.
    return testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden);
}

void TextBox::ShowFromStart(const QString &value)
{
    if (HiddenByCode()) {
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

void TextBox::setVisible(bool visible)
{
    if (visible && m_isWaiting) {
        m_layingOutWaiting = true;
        m_isWaiting = false;
        setText(m_waiting);
        setCursorPosition(0);
        m_waiting.clear();
        m_layingOutWaiting = false;
    }
    QLineEdit::setVisible(visible);
}
