/*
 * Edits and paints long plain text in a scroll area, laying out only the display lines it needs.
 * m_text holds the value, m_lines cuts it into display lines, and m_layouts caches their layouts
 * by line number. User edits pass through ReplaceRange, which records the undo step, to Apply,
 * which keeps text, line index and cache in step; Undo and Redo call Apply directly. TextChanged
 * must follow, to refresh the view and announce the value. Painting, hit testing and caret
 * geometry all rest on one line height and on a vertical scroll bar that counts lines, not pixels.
 */
#include "platform/LongTextMemo.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <iterator>

namespace {
// Room between the frame and the text, as a text box leaves it.
constexpr int Margin = 3;
// Laid-out lines kept at most; more than a screenful many times over.
constexpr size_t KeptLayouts = 512;

// One movement in its two forms. HandleMoveKey matches either form, then switches on move alone,
// so both share one branch.
struct MoveKey
{
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
};
const MoveKey MoveKeys[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
};

// Tells typed characters from shortcuts. Ctrl+C has Ctrl without Alt and is refused, while AltGr
// arriving as Ctrl+Alt passes. The printable test then drops keys whose text is a control
// character, such as Backspace, Tab and Enter.
bool IsTyped(const QKeyEvent *event)
{
    // Ctrl or Alt alone make a shortcut; Ctrl+Alt is AltGr on many
    // keyboards, which types characters.
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    if (ctrl != alt || (mods & Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// The keypad flag is masked out, so Insert and Delete on the number pad count too. The other
// modifiers must match exactly: Ctrl+Shift+Insert is not Ctrl+Insert.
bool IsClipboardKey(const QKeyEvent *event, Qt::KeyboardModifier modifier, Qt::Key key)
{
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == modifier;
}
} // namespace

LongTextMemo::LongTextMemo(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // The bar's value is the number of the top display line, so one step is one line.
    verticalScrollBar()->setSingleStep(1);
    connect(&m_blink, &QTimer::timeout, this, &LongTextMemo::Blink);
    // The index is built even for the empty text, because PositionAt and the caret code count on
    // there being a first line.
    m_lines.Rebuild(m_text);
    UpdateScrollBars();
}

// Defined here, where QTextLayout is a complete type, as the owning pointers in m_layouts need to
// delete their layouts.
LongTextMemo::~LongTextMemo() = default;

// --- the value -------------------------------------------------------------

QString LongTextMemo::Text() const
{
    return m_text;
}

QString LongTextMemo::BoundText() const
{
    return m_text;
}

void LongTextMemo::SetText(const QString &text)
{
    // Setting the same text again keeps caret, scroll position and undo steps and emits no Change,
    // but BoundTextSet is still told of it.
    if (text == m_text) {
        BoundTextSet(text);
        return;
    }
    SetWholeText(text, Origin::Code);
}

// Shows a value that comes from the cursor. Origin::Cursor keeps TextChanged from handing it back
// through BoundTextSet; Change is emitted all the same.
void LongTextMemo::ShowBoundText(const QString &text)
{
    if (text != m_text)
        SetWholeText(text, Origin::Cursor);
}

// Swaps the whole text as one edit, so a single Undo brings the former text back. SetText, by
// contrast, clears the undo steps.
void LongTextMemo::ReplaceTextUndoably(const QString &text)
{
    if (text != m_text)
        ReplaceRange(0, m_text.size(), text);
}

void LongTextMemo::SetWholeText(const QString &text, Origin origin)
{
    m_text = text;
    m_lines.Rebuild(m_text);
    // Undo steps hold positions in the old text and would cut the new one in the wrong places.
    m_undo.clear();
    m_redo.clear();
    m_caret = m_anchor = 0;
    m_preferredX = -1;
    DropLayouts();
    // The widest line belonged to the old text; kept, it would leave the horizontal range too
    // wide.
    m_widestLaidOut = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    TextChanged(origin);
}

// Replaces the characters from "from" up to, but not including, "to", and leaves the caret behind
// the new text. An empty replacement of an empty range returns before anything is recorded or
// signalled.
void LongTextMemo::ReplaceRange(qsizetype from, qsizetype to, const QString &with, bool typing)
{
    if (from == to && with.isEmpty())
        return;
    // A typed character joins the last undo step if it lands just where that step's text ends.
    // With "a" typed at 5 the step ends at 6, so a "b" typed at 6 makes it "ab" and one Undo
    // removes both. A caret moved elsewhere in between starts a new step.
    const bool joins = typing && from == to && !m_undo.empty() && m_undo.back().typing &&
                       m_undo.back().position + m_undo.back().inserted.size() == from;
    if (joins)
        m_undo.back().inserted += with;
    else
        m_undo.push_back({from, m_text.mid(from, to - from), with, typing});
    // Undone steps fit only the text they were taken from, so a new edit discards them. The
    // removed text was copied above, before Apply overwrites it.
    m_redo.clear();
    Apply(from, to - from, with);
    m_caret = m_anchor = from + with.size();
    m_preferredX = -1;
    TextChanged(Origin::User);
}

// Text and line index must change together: m_lines gets the new text along with the place and
// sizes of the change. The layouts are keyed by line number, and an edit can shift each line after
// it, so all are dropped.
void LongTextMemo::Apply(qsizetype position, qsizetype removed, const QString &inserted)
{
    m_text.replace(position, removed, inserted);
    m_lines.Update(m_text, position, removed, inserted.size());
    DropLayouts();
}

// Runs after text, line index and caret are all in their new state. The scroll ranges come first,
// since EnsureCaretVisible sets bar values that the old ranges would clamp.
void LongTextMemo::TextChanged(Origin origin)
{
    UpdateScrollBars();
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    // The value as it stands: the cursor's own value is no pending one.
    if (origin != Origin::Cursor)
        BoundTextSet(m_text);
    emit Change();
}

void LongTextMemo::SetLocked(bool locked)
{
    m_locked = locked;
    // A locked memo shows no caret, so the blink is stopped or taken up again here.
    RestartBlink();
    viewport()->update();
}

bool LongTextMemo::IsLocked() const
{
    return m_locked;
}

void LongTextMemo::SetHorizontalScrollBar(bool on)
{
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// --- editing ---------------------------------------------------------------

void LongTextMemo::selectAll()
{
    // The caret goes to the end of the text without EnsureCaretVisible, so the view stays where
    // the user was reading.
    m_anchor = 0;
    m_caret = m_text.size();
    RestartBlink();
    viewport()->update();
}

// Replaces the selection, or inserts at the caret if there is none. The lock is not looked at
// here; the key, paste and input method handlers check it before they call.
void LongTextMemo::insertPlainText(const QString &text)
{
    ReplaceRange(SelectionStart(), SelectionEnd(), text);
}

// Steps must be taken back last first, since each position refers to the text as that edit found
// it. If "xy" at 4 was replaced by "abc", this removes three characters at 4, puts "xy" back and
// sets the caret to 6.
void LongTextMemo::Undo()
{
    if (m_undo.empty())
        return;
    Edit edit = std::move(m_undo.back());
    m_undo.pop_back();
    Apply(edit.position, edit.inserted.size(), edit.removed);
    m_caret = m_anchor = edit.position + edit.removed.size();
    m_preferredX = -1;
    // Once undone, a step no longer takes in typed characters, even after Redo has put it back.
    edit.typing = false;
    m_redo.push_back(std::move(edit));
    TextChanged(Origin::User);
}

// Mirrors Undo: the step's removed text is what stands there now. It calls Apply, not
// ReplaceRange, which would clear the redo steps still waiting.
void LongTextMemo::Redo()
{
    if (m_redo.empty())
        return;
    Edit edit = std::move(m_redo.back());
    m_redo.pop_back();
    Apply(edit.position, edit.removed.size(), edit.inserted);
    m_caret = m_anchor = edit.position + edit.inserted.size();
    m_preferredX = -1;
    m_undo.push_back(std::move(edit));
    TextChanged(Origin::User);
}

void LongTextMemo::Copy() const
{
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection())
        QGuiApplication::clipboard()->setText(SelectedText());
}

void LongTextMemo::Cut()
{
    if (m_locked || !HasSelection())
        return;
    // The copy comes first, because SelectedText reads the range that the next line removes.
    Copy();
    ReplaceRange(SelectionStart(), SelectionEnd(), QString());
}

void LongTextMemo::Paste()
{
    if (m_locked)
        return;
    // While no program owns the clipboard there is no data at all.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    if (!text.isEmpty())
        insertPlainText(text);
}

bool LongTextMemo::HasSelection() const
{
    return m_caret != m_anchor;
}

qsizetype LongTextMemo::SelectionStart() const
{
    return std::min(m_caret, m_anchor);
}

qsizetype LongTextMemo::SelectionEnd() const
{
    return std::max(m_caret, m_anchor);
}

QString LongTextMemo::SelectedText() const
{
    return m_text.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

qsizetype LongTextMemo::CaretPosition() const
{
    return m_caret;
}

void LongTextMemo::SetCaretPosition(qsizetype position)
{
    MoveCaret(CaretPlace(position), false);
}

// Both ends are brought to valid places, and the anchor may lie after the caret; SelectionStart
// and SelectionEnd put them in order.
void LongTextMemo::SetSelection(qsizetype anchor, qsizetype caret)
{
    m_anchor = CaretPlace(anchor);
    MoveCaret(CaretPlace(caret), true);
}

// Brings any number to a place where the caret may stand. In "ab", CR LF, "cd", position 3 lies
// between CR and LF and becomes 2, the end of the first line; -1 becomes 0 and 99 becomes 6.
qsizetype LongTextMemo::CaretPlace(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    // Never inside a line's break, nor between the halves of a character.
    const qsizetype line = m_lines.LineOf(position);
    position = std::min(position, m_lines.End(m_text, line));
    if (position > 0 && position < m_text.size() && m_text.at(position).isLowSurrogate() &&
        m_text.at(position - 1).isHighSurrogate())
        --position;
    return position;
}

// Moves the caret to a position that must already be valid; outside callers come through
// CaretPlace. Without keepAnchor the selection collapses. Without keepColumn the column remembered
// for up and down is forgotten.
void LongTextMemo::MoveCaret(qsizetype position, bool keepAnchor, bool keepColumn, bool atLineEnd)
{
    m_caret = position;
    m_caretAtLineEnd = atLineEnd;
    if (!keepAnchor)
        m_anchor = position;
    if (!keepColumn)
        m_preferredX = -1;
    // Scrolling and blinking both work from the caret's line, so they follow once m_caret and
    // m_caretAtLineEnd are set.
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
}

qsizetype LongTextMemo::CaretLine() const
{
    const qsizetype line = m_lines.LineOf(m_caret);
    if (m_caretAtLineEnd && line > 0 && m_caret == m_lines.Start(line) && m_lines.End(m_text, line - 1) == m_caret)
        return line - 1;
    return line;
}

qsizetype LongTextMemo::PreviousPosition(qsizetype position, bool word) const
{
    if (position <= 0)
        return 0;
    const QTextLayout::CursorMode mode = word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    const qsizetype line = m_lines.LineOf(position);
    const qsizetype start = m_lines.Start(line);
    // Layout positions count from the start of the display line, hence the subtraction before the
    // call and the addition after it.
    if (position > start)
        return start + Layout(line).previousCursorPosition(int(position - start), mode);
    // At a line's start: before the break that ends the line above.
    const qsizetype end = m_lines.End(m_text, line - 1);
    // A step by character stops before the break. A step by word goes on into the line above, and
    // so does a step by character where the line was cut without a break.
    if (end < start && !word)
        return end;
    const qsizetype above = m_lines.Start(line - 1);
    return above + Layout(line - 1).previousCursorPosition(int(end - above), mode);
}

qsizetype LongTextMemo::NextPosition(qsizetype position, bool word) const
{
    const QTextLayout::CursorMode mode = word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    const qsizetype line = m_lines.LineOf(position);
    const qsizetype start = m_lines.Start(line);
    if (position < m_lines.End(m_text, line))
        return start + Layout(line).nextCursorPosition(int(position - start), mode);
    // From a line's end the step goes over the break to the next line's start, by word as well. At
    // the end of the text the position comes back unchanged.
    return line + 1 < m_lines.Count() ? m_lines.Start(line + 1) : position;
}

// Returns true if the key was an editing key, even if nothing changed. Copy and Select All are
// handled before the lock matters. Shift+Delete must be tested as Cut before the plain Delete
// below.
bool LongTextMemo::HandleEditKey(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) || IsClipboardKey(event, Qt::ControlModifier, Qt::Key_Insert)) {
        Copy();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (event->matches(QKeySequence::Cut) || IsClipboardKey(event, Qt::ShiftModifier, Qt::Key_Delete)) {
        Cut();
        return true;
    }
    if (event->matches(QKeySequence::Paste) || IsClipboardKey(event, Qt::ShiftModifier, Qt::Key_Insert)) {
        Paste();
        return true;
    }
    if (event->matches(QKeySequence::Undo)) {
        if (!m_locked)
            Undo();
        return true;
    }
    if (event->matches(QKeySequence::Redo)) {
        if (!m_locked)
            Redo();
        return true;
    }

    const bool startOfWord = event->matches(QKeySequence::DeleteStartOfWord);
    const bool endOfWord = event->matches(QKeySequence::DeleteEndOfWord);
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool del = event->key() == Qt::Key_Delete;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool typed = IsTyped(event);
    if (!(startOfWord || endOfWord || backspace || del || enter || typed))
        return false;
    // In a locked memo the editing keys are still used up, so they do not reach the base class.
    if (m_locked)
        return true;
    if (enter) {
        insertPlainText(QStringLiteral("\n"));
    } else if (typed) {
        // Typing over a selection is recorded as a step of its own, which later characters do not
        // join.
        ReplaceRange(SelectionStart(), SelectionEnd(), event->text(), !HasSelection());
    } else if (HasSelection()) {
        ReplaceRange(SelectionStart(), SelectionEnd(), QString());
    } else if (startOfWord || endOfWord) {
        // Word deletion is tested before plain Backspace and Delete, because Ctrl+Backspace also
        // has the Backspace key code and would remove one character only.
        const qsizetype other = startOfWord ? PreviousPosition(m_caret, true) : NextPosition(m_caret, true);
        ReplaceRange(std::min(m_caret, other), std::max(m_caret, other), QString());
    } else if (backspace) {
        // One character back; at a line's start its whole break, CR LF
        // included.
        qsizetype from = m_caret;
        // Inside a line the step is one code point, and a surrogate pair goes as a whole: after
        // "a" and one such pair the caret stands at 3, from becomes 2, then 1. At the start of the
        // text the range is empty and nothing happens.
        if (m_caret == m_lines.Start(m_lines.LineOf(m_caret)))
            from = PreviousPosition(m_caret, false);
        else if (--from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
            --from;
        ReplaceRange(from, m_caret, QString());
    } else {
        // At the end of the text NextPosition returns the caret itself, so the range is empty and
        // ReplaceRange does nothing.
        ReplaceRange(m_caret, NextPosition(m_caret, false), QString());
    }
    return true;
}

bool LongTextMemo::HandleMoveKey(QKeyEvent *event)
{
    const auto found = std::find_if(std::begin(MoveKeys), std::end(MoveKeys), [event](const MoveKey &key) {
        return event->matches(key.move) || event->matches(key.select);
    });
    if (found == std::end(MoveKeys))
        return false;
    const bool select = event->matches(found->select);
    const QKeySequence::StandardKey key = found->move;
    const qsizetype line = CaretLine();
    switch (key) {
    case QKeySequence::MoveToNextChar:
        // Without Shift, a selection collapses to the edge on the side of the arrow instead of
        // moving one character further.
        MoveCaret(HasSelection() && !select ? SelectionEnd() : NextPosition(m_caret, false), select);
        break;
    case QKeySequence::MoveToPreviousChar:
        MoveCaret(HasSelection() && !select ? SelectionStart() : PreviousPosition(m_caret, false), select);
        break;
    case QKeySequence::MoveToNextWord:
        MoveCaret(NextPosition(m_caret, true), select);
        break;
    case QKeySequence::MoveToPreviousWord:
        MoveCaret(PreviousPosition(m_caret, true), select);
        break;
    case QKeySequence::MoveToStartOfLine:
        MoveCaret(m_lines.Start(line), select);
        break;
    case QKeySequence::MoveToEndOfLine:
        // The last argument keeps the caret on this line where it was cut without a break;
        // otherwise it would show at the start of the next.
        MoveCaret(m_lines.End(m_text, line), select, false, true);
        break;
    case QKeySequence::MoveToStartOfDocument:
        MoveCaret(0, select);
        break;
    case QKeySequence::MoveToEndOfDocument:
        MoveCaret(m_text.size(), select);
        break;
    default: {
        // Up and down keep the caret's column, as far as the lines allow.
        const qsizetype step = (key == QKeySequence::MoveToNextPage || key == QKeySequence::MoveToPreviousPage)
                                   ? FullLinesShown()
                                   : 1;
        const bool down = key == QKeySequence::MoveToNextLine || key == QKeySequence::MoveToNextPage;
        // The first step up or down takes its x from the caret, later ones from the remembered
        // value. From x 200, a line only 50 wide puts the caret at its end, and the next long line
        // brings it back to 200.
        const int x = m_preferredX >= 0 ? m_preferredX : CaretX();
        const qsizetype target = down ? line + step : line - step;
        qsizetype position;
        bool atLineEnd = false;
        if (target < 0)
            position = 0;
        else if (target >= m_lines.Count())
            position = m_text.size();
        else
            position = PositionInLine(target, x, atLineEnd);
        MoveCaret(position, select, true, atLineEnd);
        // Set after the move, so that a run of up and down keys keeps the column it began with.
        m_preferredX = x;
        break;
    }
    }
    return true;
}

// --- events ----------------------------------------------------------------

bool LongTextMemo::event(QEvent *event)
{
    // The memo's own keys come before the screen's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool ours = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
                          key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll) ||
                          key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                          key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete ||
                          key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Home ||
                          key->key() == Qt::Key_End || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                          key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || IsTyped(key);
        if (ours) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // triggering a shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void LongTextMemo::keyPressEvent(QKeyEvent *event)
{
    if (HandleEditKey(event) || HandleMoveKey(event))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void LongTextMemo::inputMethodEvent(QInputMethodEvent *event)
{
    // Text still being composed has an empty commit string and leaves the value alone.
    if (!m_locked && !event->commitString().isEmpty())
        insertPlainText(event->commitString());
    event->accept();
}

QVariant LongTextMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !m_locked;
    case Qt::ImCursorRectangle:
        // CaretRect counts from the viewport's corner, while the input method expects the widget's
        // coordinates.
        return CaretRect().translated(viewport()->pos());
    case Qt::ImCursorPosition:
        // Position and surrounding text must refer to the same piece, here the caret's display
        // line, so the whole long text is never handed over.
        return int(m_caret - m_lines.Start(CaretLine()));
    case Qt::ImSurroundingText:
        return DisplayLine(CaretLine());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void LongTextMemo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    bool atLineEnd = false;
    const qsizetype position = PositionAt(event->position().toPoint(), atLineEnd);
    MoveCaret(position, event->modifiers() & Qt::ShiftModifier, false, atLineEnd);
}

void LongTextMemo::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging past an edge scrolls, since the caret follows the pointer.
    if (event->buttons() & Qt::LeftButton) {
        bool atLineEnd = false;
        const qsizetype position = PositionAt(event->position().toPoint(), atLineEnd);
        MoveCaret(position, true, false, atLineEnd);
    }
}

void LongTextMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    bool atLineEnd = false;
    const qsizetype position = PositionAt(event->position().toPoint(), atLineEnd);
    // With atLineEnd set, the position is also the start of the next display line, which LineOf
    // returns; one less is the line that was clicked.
    const qsizetype line = m_lines.LineOf(position) - (atLineEnd ? 1 : 0);
    const qsizetype start = m_lines.Start(line);
    const qsizetype end = m_lines.End(m_text, line);
    qsizetype from = position;
    qsizetype to = position;
    // Widens to the letters and digits on both sides, within the display line. In "foo, bar" a
    // position of 6 selects 5 to 8, the word "bar".
    while (from > start && m_text.at(from - 1).isLetterOrNumber())
        --from;
    while (to < end && m_text.at(to).isLetterOrNumber())
        ++to;
    // With no letter or digit on either side, the one character after the position is selected, if
    // the line has one.
    if (from == to && to < end)
        to = NextPosition(to, false);
    m_anchor = from;
    MoveCaret(to, true);
}

// The enabled states are those of the moment the menu is built, so a fresh menu is made for each
// request. The clipboard may offer no data object at all, hence the null test.
std::unique_ptr<QMenu> LongTextMemo::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const bool selected = HasSelection();
    menu->addAction(tr("&Undo"), this, &LongTextMemo::Undo)->setEnabled(!m_locked && !m_undo.empty());
    menu->addSeparator();
    menu->addAction(tr("Cu&t"), this, &LongTextMemo::Cut)->setEnabled(!m_locked && selected);
    menu->addAction(tr("&Copy"), this, &LongTextMemo::Copy)->setEnabled(selected);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    menu->addAction(tr("&Paste"), this, &LongTextMemo::Paste)->setEnabled(!m_locked && data && data->hasText());
    menu->addAction(tr("&Delete"), this, [this] {
            if (!m_locked)
                ReplaceRange(SelectionStart(), SelectionEnd(), QString());
        })->setEnabled(!m_locked && selected);
    menu->addSeparator();
    menu->addAction(tr("Select &All"), this, &LongTextMemo::selectAll)->setEnabled(!m_text.isEmpty());
    return menu;
}

void LongTextMemo::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}

void LongTextMemo::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    // The selection's colours depend on the focus, so more than the caret must be repainted.
    viewport()->update();
}

void LongTextMemo::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    RestartBlink();
    viewport()->update();
}

void LongTextMemo::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The number of full lines and the viewport's width set the ranges and page steps of both
    // bars.
    UpdateScrollBars();
}

// The vertical distance is in lines, not pixels, so the picture cannot simply be shifted by it;
// the viewport is painted anew from the kept layouts.
void LongTextMemo::scrollContentsBy(int, int)
{
    viewport()->update();
}

void LongTextMemo::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Layouts and the widest width were measured in the old font and must go before the ranges
        // are reckoned again.
        DropLayouts();
        m_widestLaidOut = 0;
        UpdateScrollBars();
        viewport()->update();
    }
}

// --- the display lines -----------------------------------------------------

qsizetype LongTextMemo::DisplayLineCount() const
{
    return m_lines.Count();
}

QString LongTextMemo::DisplayLine(qsizetype line) const
{
    const qsizetype start = m_lines.Start(line);
    return m_text.mid(start, m_lines.End(m_text, line) - start);
}

qsizetype LongTextMemo::TopLine() const
{
    return verticalScrollBar()->value();
}

qsizetype LongTextMemo::LongestLaidOut() const
{
    return m_longestLaidOut;
}

// Gives the line's layout, made on first use. The reference holds only until the next call for
// another line, which may empty a full cache, or until DropLayouts.
const QTextLayout &LongTextMemo::Layout(qsizetype line) const
{
    if (const auto found = m_layouts.find(line); found != m_layouts.end())
        return *found->second;
    if (m_layouts.size() >= KeptLayouts)
        m_layouts.clear();
    const QString shown = DisplayLine(line);
    auto layout = std::make_unique<QTextLayout>(shown, font());
    QTextOption option;
    // Without wrapping, the single line created below takes in the whole display line, so the
    // other methods can rely on lineAt(0).
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine laid = layout->createLine();
    laid.setLineWidth(1e6);
    laid.setPosition(QPointF(0, 0));
    layout->endLayout();
    // Both maxima only grow here. DropLayouts leaves them alone, so the scroll range does not
    // shrink each time the cache is emptied.
    m_longestLaidOut = std::max(m_longestLaidOut, shown.size());
    m_widestLaidOut = std::max(m_widestLaidOut, laid.naturalTextWidth());
    return *m_layouts.emplace(line, std::move(layout)).first->second;
}

void LongTextMemo::DropLayouts()
{
    m_layouts.clear();
}

// One height serves all lines, so a line's y is a plain multiplication. It is rounded up, 15.2 to
// 16, and is at least 1, because other methods divide by it.
int LongTextMemo::LineHeight() const
{
    return std::max(1, qCeil(QFontMetricsF(font()).height()));
}

// A line cut off at the bottom does not count: a viewport 200 high with lines of 16 gives 197 /
// 16, so 12. The least is 1, so that a page key still moves in a tiny viewport.
int LongTextMemo::FullLinesShown() const
{
    return std::max(1, (viewport()->height() - Margin) / LineHeight());
}

// Measured from the start of the text line, before margin and scrolling are applied.
int LongTextMemo::CaretX() const
{
    const qsizetype line = CaretLine();
    const QTextLayout &layout = Layout(line);
    return qRound(layout.lineAt(0).cursorToX(int(m_caret - m_lines.Start(line))));
}

// In viewport coordinates, and empty if the caret's line is out of view. The line just below the
// full ones still counts, as it may be partly visible. The rectangle has a pixel to spare on
// either side of the caret.
QRect LongTextMemo::CaretRect() const
{
    const qsizetype line = CaretLine();
    const qsizetype top = TopLine();
    if (line < top || line > top + FullLinesShown())
        return QRect();
    const int x = Margin - horizontalScrollBar()->value() + CaretX();
    const int y = Margin + int(line - top) * LineHeight();
    return QRect(x - 1, y, 3, LineHeight());
}

// Finds the position nearest to x in the line. atLineEnd is set only where the line's end is also
// the next line's start, since there the position alone would not tell which of the two was meant.
qsizetype LongTextMemo::PositionInLine(qsizetype line, qreal x, bool &atLineEnd) const
{
    const qsizetype start = m_lines.Start(line);
    const qsizetype end = m_lines.End(m_text, line);
    const qsizetype position = std::min(start + Layout(line).lineAt(0).xToCursor(x), end);
    atLineEnd = position == end && position > start && line + 1 < m_lines.Count() && m_lines.Start(line + 1) == end;
    return position;
}

qsizetype LongTextMemo::PositionAt(const QPoint &point, bool &atLineEnd) const
{
    const qsizetype row = qFloor(qreal(point.y() - Margin) / LineHeight());
    const qsizetype line = std::clamp<qsizetype>(TopLine() + row, 0, m_lines.Count() - 1);
    return PositionInLine(line, point.x() - Margin + horizontalScrollBar()->value(), atLineEnd);
}

void LongTextMemo::UpdateScrollBars()
{
    const int shown = FullLinesShown();
    QScrollBar *vertical = verticalScrollBar();
    // The last value shows the last full page: 1000 lines with 12 shown give 0 to 988. A text that
    // fits gives 0 to 0.
    vertical->setRange(0, int(std::max<qsizetype>(0, m_lines.Count() - shown)));
    vertical->setPageStep(shown);
    // Only the laid-out lines' widths are known; the rest are reckoned from
    // their length, so that the bar needs no layout of the whole text.
    const QFontMetricsF metrics(font());
    const qreal reckoned = qreal(m_lines.LongestLine()) * metrics.averageCharWidth();
    // The larger of the two widths wins, as wide characters can exceed the average. A reckoned
    // 7000 and a laid-out 7400 give 7407 with both margins of 3 and one pixel more.
    const int width = qCeil(std::max(reckoned, m_widestLaidOut)) + 2 * Margin + 1;
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, width - viewport()->width()));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(std::max(1, qRound(metrics.averageCharWidth() * 4)));
}

void LongTextMemo::EnsureCaretVisible()
{
    const qsizetype line = CaretLine();
    const int shown = FullLinesShown();
    QScrollBar *vertical = verticalScrollBar();
    if (line < vertical->value())
        vertical->setValue(int(line));
    else if (line >= vertical->value() + shown)
        vertical->setValue(int(line - shown + 1));

    const int x = CaretX(); // lays the line out, so its width is known
    QScrollBar *horizontal = horizontalScrollBar();
    // The caret may stand beyond the range reckoned so far, and setValue below would be clamped to
    // it, so the range is widened first.
    if (x + 2 * Margin > horizontal->maximum() + viewport()->width())
        UpdateScrollBars();
    const int room = std::max(1, viewport()->width() - 2 * Margin - 1);
    if (x < horizontal->value())
        horizontal->setValue(x);
    else if (x > horizontal->value() + room)
        horizontal->setValue(x - room);
}

// Starts the blink with the caret showing, so it stays visible while it moves or text is typed.
// Without focus, or when locked, it is hidden and the timer stopped.
void LongTextMemo::RestartBlink()
{
    viewport()->update(CaretRect());
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (!hasFocus() || m_locked) {
        m_blink.stop();
        m_caretShown = false;
        return;
    }
    m_caretShown = true;
    // A blink repaints the caret's few pixels only.
    if (flash >= 2)
        m_blink.start(flash / 2);
    else
        m_blink.stop();
}

void LongTextMemo::Blink()
{
    m_caretShown = !m_caretShown;
    viewport()->update(CaretRect());
}

void LongTextMemo::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int height = LineHeight();
    const qsizetype top = TopLine();
    const int dx = horizontalScrollBar()->value();
    // Only the lines the area touches are painted. With lines of 16, an area from y 35 to 66
    // covers rows 2 and 3, counted from the top line.
    const qsizetype first = top + std::max(0, (area.top() - Margin) / height);
    const qsizetype last = std::min(m_lines.Count() - 1, top + std::max(0, (area.bottom() - Margin) / height));
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
    selected.setForeground(
        palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText));
    // Taken before the loop, because Layout raises m_widestLaidOut while lines are being painted.
    const qreal widest = m_widestLaidOut;
    for (qsizetype line = first; line <= last; ++line) {
        // Held for this pass only; nothing below asks for another line's layout, which could empty
        // the cache.
        const QTextLayout &layout = Layout(line);
        // Selection and caret are positions in the whole text, while the layout counts from here.
        const qsizetype start = m_lines.Start(line);
        const QPointF origin(Margin - dx, Margin + qreal(line - top) * height);
        QList<QTextLayout::FormatRange> selections;
        // The selection is cut to this line and counted from its start. The break lies past the
        // line's end and is not highlighted.
        const qsizetype from = std::max(SelectionStart(), start);
        const qsizetype to = std::min(SelectionEnd(), m_lines.End(m_text, line));
        if (HasSelection() && from < to)
            selections.append({int(from - start), int(to - from), selected});
        layout.draw(&painter, origin, selections, area);
        // Asking CaretLine, not comparing positions, draws the caret once where two display lines
        // share a position.
        if (m_caretShown && CaretLine() == line)
            layout.drawCursor(&painter, origin, int(m_caret - start), 1);
    }
    // A line wider than reckoned widens the scroll range, once painted.
    if (m_widestLaidOut > widest)
        QMetaObject::invokeMethod(this, &LongTextMemo::UpdateScrollBars, Qt::QueuedConnection);
}
