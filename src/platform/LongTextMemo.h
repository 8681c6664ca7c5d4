#pragma once

#include "data/FieldBinding.h"
#include "platform/DisplayLineIndex.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QTimer>
#include <memory>
#include <unordered_map>
#include <vector>

class QMenu;
class QTextLayout;

// A multi-line text box for text of many megabytes on one line, such as an
// export of ten thousand riddles. Its value is the text exactly as typed,
// pasted or set, CR LF and lone CRs included. On the screen the text is
// broken into display lines (DisplayLineIndex), and only the lines in view
// are laid out, so a paste, a caret move or a caret blink costs the same for
// four megabytes as for four words. A display break is never part of the
// value: what is stored and what Ctrl+A, Ctrl+C copies out is the text itself.
//
// It edits as a text box does: typing, Backspace and Delete, Enter for a line
// break, the caret keys with Shift to select, the mouse, Ctrl+A, cut, copy,
// paste (Ctrl+X/C/V, Shift+Delete, Ctrl+Insert, Shift+Insert and the context
// menu), undo and redo. Tab and Shift+Tab move the focus on.
class LongTextMemo : public QAbstractScrollArea, public FieldBinding
{
    Q_OBJECT
public:
    explicit LongTextMemo(QWidget *parent = nullptr);
    ~LongTextMemo() override;

    QString Text() const;
    void SetText(const QString &text);
    // Replaces the text so that the user's Undo brings the old text back.
    void ReplaceTextUndoably(const QString &text);
    void SetLocked(bool locked);
    bool IsLocked() const;
    void SetHorizontalScrollBar(bool on);

    // The calls of a text box, for code that works the memo as a user would.
    void selectAll();
    // Puts the text in place of the selection, as typing or a paste does.
    void insertPlainText(const QString &text);
    void Undo();
    void Redo();
    void Cut();
    void Copy() const;
    // Does nothing while the clipboard holds no text, or nothing at all.
    void Paste();

    // The caret, as a character offset.
    qsizetype CaretPosition() const;
    void SetCaretPosition(qsizetype position);
    // Selects from the anchor to the caret, as a drag of the mouse does.
    void SetSelection(qsizetype anchor, qsizetype caret);
    QString SelectedText() const;

    // What the screen shows: the display lines and their text.
    qsizetype DisplayLineCount() const;
    QString DisplayLine(qsizetype line) const;
    qsizetype TopLine() const;
    // The longest text that one display line's layout has held.
    qsizetype LongestLaidOut() const;

    // The menu that the right mouse button opens.
    std::unique_ptr<QMenu> CreateContextMenu();

signals:
    void Change();

protected:
    QString BoundText() const override;
    void ShowBoundText(const QString &text) override;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

private:
    // One change of the text: `removed` stood at `position`, `inserted`
    // stands there now.
    struct Edit
    {
        qsizetype position;
        QString removed;
        QString inserted;
        bool typing; // typed characters, which one undo takes back together
    };
    enum class Origin { User, Code, Cursor };

    void ReplaceRange(qsizetype from, qsizetype to, const QString &with, bool typing = false);
    void Apply(qsizetype position, qsizetype removed, const QString &inserted);
    void SetWholeText(const QString &text, Origin origin);
    void TextChanged(Origin origin);
    bool HasSelection() const;
    qsizetype SelectionStart() const;
    qsizetype SelectionEnd() const;
    // A caret at the end of a line without a line break of its own (after
    // its record terminator, or where a long run is cut) stands at the same
    // position as the start of the next line; atLineEnd shows it at the end.
    void MoveCaret(qsizetype position, bool keepAnchor, bool keepColumn = false, bool atLineEnd = false);
    qsizetype CaretLine() const;
    qsizetype CaretPlace(qsizetype position) const;
    bool HandleEditKey(QKeyEvent *event);
    bool HandleMoveKey(QKeyEvent *event);

    const QTextLayout &Layout(qsizetype line) const;
    void DropLayouts();
    int LineHeight() const;
    int FullLinesShown() const;
    int CaretX() const;
    QRect CaretRect() const;
    // The position nearest to a point or to a place in a line; atLineEnd
    // tells whether it is that line's end (see MoveCaret).
    qsizetype PositionAt(const QPoint &point, bool &atLineEnd) const;
    qsizetype PositionInLine(qsizetype line, qreal x, bool &atLineEnd) const;
    qsizetype PreviousPosition(qsizetype position, bool word) const;
    qsizetype NextPosition(qsizetype position, bool word) const;
    void UpdateScrollBars();
    void EnsureCaretVisible();
    void RestartBlink();
    void Blink();

    QString m_text;
    DisplayLineIndex m_lines;
    qsizetype m_caret = 0;
    qsizetype m_anchor = 0;
    int m_preferredX = -1; // where Up and Down keep the caret; -1: its own place
    bool m_locked = false;
    bool m_caretShown = false;
    bool m_caretAtLineEnd = false;
    QTimer m_blink;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
    // The laid-out lines, kept while the text does not change.
    mutable std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> m_layouts;
    mutable qreal m_widestLaidOut = 0;
    mutable qsizetype m_longestLaidOut = 0;
};
