#pragma once

#include "data/FieldBinding.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QComboBox>
#include <QFrame>
#include <QGlyphRun>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>
#include <vector>

// The controls of the form run time. Each keeps the Windows control's
// behaviour that the screens rely on; their signals run at once, inside
// whatever changed them.

// A button whose label is drawn on a painted picture. A button that the
// screens enable and disable has a second, visibly greyed picture.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Picture { Plate, LeftArrow, RightArrow };
    explicit PictureButton(QWidget *parent = nullptr);
    void SetPicture(Picture picture) { m_picture = picture; update(); }
    void SetHasDisabledPicture(bool has) { m_hasDisabledPicture = has; update(); }
    bool HasDisabledPicture() const { return m_hasDisabledPicture; }
    // The picture as it would be drawn now.
    QImage Render() const;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Draw(QPainter &painter) const;
    Picture m_picture = Picture::Plate;
    bool m_hasDisabledPicture = false;
};

// A label that can be bound to a field. Its Change runs only when its
// caption really changes, whether the cursor or code changed it.
class BoundLabel : public QLabel, public FieldBinding
{
    Q_OBJECT
public:
    explicit BoundLabel(QWidget *parent = nullptr);
    QString Caption() const { return text(); }
    // Code setting the caption: a pending value while the cursor is open.
    void SetCaption(const QString &caption);

    // A figure: a single line at its given font whose screen widens the
    // label (see Form) when the caption needs more than its given width.
    // Only where the screen has no room left is the line drawn narrower.
    void SetFitsItsWidth(bool fits);
    // The width the whole caption needs at the label's font.
    int WantedWidth() const;
    // A word-wrapped label that grows downwards, as far as its window has
    // room, until its whole caption shows; where the room ends the font
    // gets smaller instead. It never shrinks below its given height.
    void SetGrowsDownwards(bool grows);
    // Where the caption's ink is drawn, in the label's coordinates.
    QRectF CaptionRect() const;

signals:
    void Change();
    // A figure's caption needs another width than before.
    void WidthWanted();

protected:
    QString BoundText() const override { return text(); }
    void ShowBoundText(const QString &text) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // How the caption is drawn when it must fit the width, worked out once
    // for each caption, font and size: a count changes at every tick.
    struct Fitted
    {
        QString text;
        QFont labelFont;
        QRect area;
        Qt::Alignment alignment;
        bool fits = false;
        QFont font;
        QList<QGlyphRun> glyphs;
        qreal narrowing = 1; // horizontal scale of the glyphs
        QRectF rect;         // where the ink goes
        QPointF origin;      // where the glyphs' line starts
    };
    const Fitted &FitToWidth() const;
    void CaptionChanged();
    void GrowToFit();
    mutable Fitted m_fitted;
    bool m_fitsWidth = false;
    bool m_growsDownwards = false;
    bool m_growing = false;
    int m_givenHeight = -1;
    QFont m_givenFont;
    int m_wantedWidth = -1; // as last reported by WidthWanted
    // The caption's width, measured once for each caption and font: the
    // window asks for it whenever any of its labels changes.
    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable int m_measuredWidth = 0;
};

// A single-line text box that can be bound to a field.
//
// A box that code has hidden keeps a text given to it as its value (Text,
// its binding and Change see it at once) and lays it out only when it is
// shown: a hidden answer bound to a cursor that moves at every tick would
// otherwise be laid out at every tick for nobody.
class TextBox : public QLineEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);
    QString Text() const;
    void SetText(const QString &text);
    void SetLocked(bool locked) { setReadOnly(locked); }
    void setVisible(bool visible) override;

signals:
    void Change();

protected:
    QString BoundText() const override { return Text(); }
    void ShowBoundText(const QString &text) override;

private:
    void ShowFromStart(const QString &text);
    bool HiddenByCode() const;
    QString m_waiting;             // the value given while hidden, not laid out yet
    bool m_isWaiting = false;
    bool m_layingOutWaiting = false; // the box's text catches up with its value
};

// A multi-line text box with a vertical scroll bar.
class MemoBox : public QPlainTextEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit MemoBox(QWidget *parent = nullptr);
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    // Replaces the text so that the user's Undo brings the old text back.
    void ReplaceTextUndoably(const QString &text);
    void SetLocked(bool locked) { setReadOnly(locked); }
    void SetHorizontalScrollBar(bool on);

signals:
    void Change();

protected:
    QString BoundText() const override { return m_text; }
    void ShowBoundText(const QString &text) override;
    // A paste or drop puts the clipboard's plain text in exactly, and
    // nothing at all when the clipboard holds no text.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void ContentsChanged();
    // Where the document's position falls in the text: the document holds
    // each line break (CR LF, a lone CR, LF) as one character.
    qsizetype TextIndex(int position) const;
    QString m_text;
    const QString *m_settingText = nullptr; // the text code is setting now
    bool m_fromCursor = false;
    // The texts before and after the last undoable replacement, exactly:
    // the document's Undo and Redo bring back only what they showed.
    QString m_beforeReplacement;
    QString m_replacement;
    bool m_replaced = false;
};

// The entries of a sorted list in the program's own order. An entry that
// sorts after the last one is appended without a search, as a list fed
// from a source in key order always is; any other finds its place by
// binary search. The entries are kept in blocks, so that an entry placed
// among 100,000 moves one block's entries rather than the whole list's.
class SortedListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    int Add(const QString &text);
    // Whether the list holds this very text, letter case included.
    bool Contains(const QString &text) const;
    void Clear();
    qsizetype Count() const { return m_count; }
    // The entry at the row; empty text outside the list.
    QString At(qsizetype row) const;
    // Every entry in order, put together when asked for.
    const QStringList &Entries() const;

private:
    // The blocks' sizes as a Fenwick tree (one-based): the rows before a
    // block, and the block that holds a row, are found in O(log n), and an
    // entry added updates O(log n) counts.
    qsizetype RowsBefore(size_t block) const;
    size_t BlockOfRow(qsizetype row, qsizetype *start) const;
    void CountAdded(size_t block);
    void RecountBlocks();
    std::vector<QStringList> m_blocks;
    std::vector<qsizetype> m_counts;
    qsizetype m_count = 0;
    mutable QStringList m_entries;
    mutable bool m_entriesValid = true;
    // Where the last row looked up lies: a view asks for rows in order.
    mutable size_t m_hintBlock = 0;
    mutable qsizetype m_hintStart = 0;
};

// A sorted list box. ListIndex is the selected entry, -1 when none; Click
// runs when the user selects an entry and when code sets ListIndex.
//
// Every entry is one line of the same height and the list scrolls by whole
// entries, as a Windows list box does. So the view needs no layout of its
// entries: a new entry costs a repaint only when it lands among the shown
// ones, and the scroll bar catches up with the count a few times a second.
// A list of 100,000 entries fills as fast shown as hidden, without flicker.
class SortedListBox : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit SortedListBox(QWidget *parent = nullptr);
    void AddItem(const QString &text);
    bool Contains(const QString &text) const;
    void Clear();
    qsizetype ListCount() const;
    QString List(qsizetype index) const;
    qsizetype ListIndex() const;
    // False (and nothing selected) for an index outside the list.
    bool SetListIndex(qsizetype index);
    QString Text() const;

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    // The first entry shown.
    int TopIndex() const;

signals:
    void Click();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void paintEvent(QPaintEvent *event) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void SelectionChanged(const QItemSelection &selected);
    int RowHeight() const;
    int ShownRows() const;
    void CatchUpScrollBar();
    SortedListModel *m_model;
    QTimer m_scrollBarCatchUp;
    mutable int m_rowHeight = 0;
    bool m_settingByCode = false;
};

// A drop-down combo box with an editable field and a sorted list. Click runs
// when the user chooses an entry of the list: in the list that drops down
// (mouse or keys), or by stepping through it with the arrow keys. Text typed
// into the edit field never chooses an entry, not even when it matches one
// and the field is left. The edit field shows the start of a text that code
// sets, as a prompt is read from its start.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);
    void AddItem(const QString &text);
    void Clear();
    qsizetype ListCount() const { return count(); }
    QString List(qsizetype index) const { return itemText(int(index)); }
    qsizetype ListIndex() const { return currentIndex(); }
    bool SetListIndex(qsizetype index);
    QString Text() const { return currentText(); }
    void SetText(const QString &text);
    void showPopup() override;

signals:
    void Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A timer with the Windows control's properties. Tests tick it by hand.
class FormTimer : public QObject
{
    Q_OBJECT
public:
    explicit FormTimer(QObject *parent = nullptr);
    void SetInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_timer.isActive(); }
    QString Tag() const { return m_tag; }
    void SetTag(const QString &tag) { m_tag = tag; }
    // One tick now, as the timer would give it.
    void Fire();

signals:
    void Timer();

private:
    QTimer m_timer;
    QString m_tag;
};
