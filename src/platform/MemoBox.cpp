#include "platform/MemoBox.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

MemoBox::MemoBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // As in a Windows text box: Tab and Shift+Tab move through the screen's
    // tab order rather than putting a tab into the text.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoBox::ContentsChanged);
}

void MemoBox::SetHorizontalScrollBar(bool on)
{
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(on ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

namespace {
// The document's text as typed: QTextDocument keeps a paragraph break as
// U+2029 and a Shift+Enter line break as U+2028; both are a line feed here.
// Unlike toPlainText() this leaves no-break spaces alone.
QString TypedText(const QTextDocument *document)
{
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}


// How the document shows one character of the text, and how many of the
// text's characters that is: a line break of any kind is one line feed.
struct Shown
{
    QChar shown;
    qsizetype length;
};

Shown ShownAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r'))
        return {QLatin1Char('\n'), i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n') ? 2 : 1};
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
        return {QLatin1Char('\n'), 1};
    return {c, 1};
}

// The whole text as the document shows it.
QString AsShown(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const Shown s = ShownAt(text, i);
        shown += s.shown;
        i += s.length;
    }
    return shown;
}

// The same for the character that ends just before `end`.
Shown ShownBefore(const QString &text, qsizetype end)
{
    if (text.at(end - 1) == QLatin1Char('\n') && end >= 2 && text.at(end - 2) == QLatin1Char('\r'))
        return {QLatin1Char('\n'), 2};
    return {ShownAt(text, end - 1).shown, 1};
}

// The text after an edit of the user's: what the document now shows in
// place of what it showed, the rest of the old text as it was, so that the
// carriage returns outside the edit stay where they stood.
QString AfterEdit(const QString &old, const QString &typed)
{
    qsizetype start = 0; // in old
    qsizetype typedStart = 0;
    while (start < old.size() && typedStart < typed.size()) {
        const Shown s = ShownAt(old, start);
        if (s.shown != typed.at(typedStart))
            break;
        start += s.length;
        ++typedStart;
    }
    qsizetype end = old.size();
    qsizetype typedEnd = typed.size();
    while (end > start && typedEnd > typedStart) {
        const Shown s = ShownBefore(old, end);
        if (end - s.length < start || s.shown != typed.at(typedEnd - 1))
            break;
        end -= s.length;
        --typedEnd;
    }
    QString left = old.left(start);
    const QString rest = typed.mid(typedStart, typedEnd - typedStart) + old.mid(end);
    // A line break typed right after a lone CR, or a deletion that brings a
    // lone CR and a line feed together, must not make one CR LF of the two
    // breaks the box shows: the second becomes a CR LF of its own.
    if (left.endsWith(u'\r') && rest.startsWith(u'\n'))
        left += u'\r';
    return left + rest;
}
} // namespace

qsizetype MemoBox::TextIndex(int position) const
{
    qsizetype index = 0;
    for (int shown = 0; shown < position && index < m_text.size(); ++shown)
        index += ShownAt(m_text, index).length;
    return index;
}

bool MemoBox::canInsertFromMimeData(const QMimeData *source) const
{
    // With no program owning the clipboard, X hands over an object without
    // any format, which Qt's own paste does not survive.
    return source && source->hasText();
}

void MemoBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !canInsertFromMimeData(source))
        return;
    const QString pasted = source->text();
    QTextCursor cursor = textCursor();
    const QString next =
        m_text.left(TextIndex(cursor.selectionStart())) + pasted + m_text.mid(TextIndex(cursor.selectionEnd()));
    m_settingText = &next;
    cursor.insertText(pasted);
    m_settingText = nullptr;
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MemoBox::ContentsChanged()
{
    // Text that code sets or pastes is held as given (carriage returns
    // included), so a riddle shown and saved unchanged is stored unchanged.
    QString now;
    if (m_settingText) {
        now = *m_settingText;
    } else {
        const QString typed = TypedText(document());
        // Undo or Redo of a whole replacement: the text it replaced, or
        // its own, comes back with its carriage returns where they stood.
        if (m_replaced && m_text == m_replacement && typed == AsShown(m_beforeReplacement))
            now = m_beforeReplacement;
        else if (m_replaced && m_text == m_beforeReplacement && typed == AsShown(m_replacement))
            now = m_replacement;
        else
            now = AfterEdit(m_text, typed);
    }
    if (now == m_text)
        return;
    m_text = now;
    if (!m_fromCursor)
        BoundTextSet(now);
    emit Change();
}

void MemoBox::SetText(const QString &value)
{
    if (value == m_text) {
        BoundTextSet(value);
        return;
    }
    m_replaced = false; // a text set anew leaves nothing to undo
    m_settingText = &value;
    setPlainText(value);
    m_settingText = nullptr;
}

void MemoBox::ReplaceTextUndoably(const QString &value)
{
    m_beforeReplacement = m_text;
    m_replacement = value;
    m_replaced = true;
    QTextCursor cursor(document());
    m_settingText = &value;
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(value);
    cursor.endEditBlock();
    m_settingText = nullptr;
}

void MemoBox::ShowBoundText(const QString &value)
{
    if (value == m_text)
        return;
    m_fromCursor = true;
    m_replaced = false;
    m_settingText = &value;
    setPlainText(value);
    m_settingText = nullptr;
    m_fromCursor = false;
}
