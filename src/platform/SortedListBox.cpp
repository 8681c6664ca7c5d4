/*
 * Paints and navigates a one-column list whose scroll bar counts entries, so a row's place is
 * plain arithmetic on TopIndex and RowHeight. SortedListModel holds the entries; an added one
 * reaches rowsInserted, which repaints only if needed and leaves the scroll bar's range to a
 * timer. scrollTo and moveCursor therefore call CatchUpScrollBar before they work out a row.
 * Selections made by the user emit Click through SelectionChanged, while SetListIndex emits its
 * own.
 */
#include "platform/SortedListBox.h"

#include "platform/SortedListModel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace {
// How often a shown list's scroll bar catches up with entries added.
constexpr int ScrollBarCatchUpMs = 50;
} // namespace

SortedListBox::SortedListBox(QWidget *parent)
    : QAbstractItemView(parent)
    , m_model(new SortedListModel(this))
{
    // setModel also creates the selection model, so it has to run before the connect to
    // selectionModel() below.
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_scrollBarCatchUp.setSingleShot(true);
    m_scrollBarCatchUp.setInterval(ScrollBarCatchUpMs);
    connect(&m_scrollBarCatchUp, &QTimer::timeout, this, [this] { updateGeometries(); });
    // Click follows the selection, not the current entry: a list that takes
    // the focus makes its first entry current without selecting it, and
    // that is no choice of the user's.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) { SelectionChanged(selected); });
}

QItemSelectionModel::SelectionFlags SortedListBox::selectionCommand(const QModelIndex &index, const QEvent *) const
{
    // As a Windows list box: a click or key selects an entry, and nothing the
    // user does (Ctrl+click included) leaves the list without one.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

// Measures one line once and keeps the result until changeEvent sets it back to 0. The floor of 1
// matters because other methods divide by this height.
int SortedListBox::RowHeight() const
{
    if (m_rowHeight <= 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.text = QStringLiteral("Xg");
        option.features |= QStyleOptionViewItem::HasDisplay;
        m_rowHeight = qMax(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    }
    return m_rowHeight;
}

// Entries that fit whole into the list's area; at least one.
int SortedListBox::ShownRows() const
{
    return qMax(1, viewport()->height() / RowHeight());
}

int SortedListBox::TopIndex() const
{
    // updateGeometries sets the bar's range in entries, so its value is a row number and not a
    // pixel offset.
    return verticalScrollBar()->value();
}

QRect SortedListBox::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != m_model)
        return QRect();
    return QRect(0, (index.row() - TopIndex()) * RowHeight(), viewport()->width(), RowHeight());
}

QModelIndex SortedListBox::indexAt(const QPoint &point) const
{
    if (!viewport()->rect().contains(point))
        return QModelIndex();
    // At y 45 with 20-pixel rows and top 10 this is row 12; the blank area below the last entry
    // gives an invalid index.
    const int row = TopIndex() + point.y() / RowHeight();
    return row < m_model->rowCount() ? m_model->index(row) : QModelIndex();
}

void SortedListBox::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    // setValue clamps to the bar's range, which may still lag behind the entries just added, so a
    // new last row could not be reached without this.
    CatchUpScrollBar();
    const int row = index.row();
    const int shown = ShownRows();
    int top = TopIndex();
    switch (hint) {
    // Scrolls the least that brings the row fully into view: with top 10 and 5 rows shown, row 17
    // gives top 13 and row 12 changes nothing.
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + shown)
            top = row - shown + 1;
        break;
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - shown + 1;
        break;
    case PositionAtCenter:
        top = row - shown / 2;
        break;
    }
    verticalScrollBar()->setValue(top);
}

QModelIndex SortedListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = m_model->rowCount();
    if (count == 0)
        return QModelIndex();
    CatchUpScrollBar();
    const QModelIndex current = currentIndex();
    // With no current entry, MoveEnd goes to the last row and any other action to the first.
    if (!current.isValid())
        return m_model->index(action == MoveEnd ? count - 1 : 0);
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        // A page keeps one row in common with the last: 10 rows shown move the cursor by 9.
        row -= ShownRows() - 1;
        break;
    case MovePageDown:
        row += ShownRows() - 1;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // Past either end the cursor stays on the first or last entry instead of wrapping round.
    return m_model->index(std::clamp(row, 0, count - 1));
}

int SortedListBox::horizontalOffset() const
{
    return 0;
}

int SortedListBox::verticalOffset() const
{
    return TopIndex() * RowHeight();
}

bool SortedListBox::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void SortedListBox::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const int count = m_model->rowCount();
    // The rectangle is in viewport pixels; a top edge above the area counts as the first shown
    // row.
    const int first = qMax(0, TopIndex() + qMax(0, rect.top()) / RowHeight());
    const int last = qMin(count - 1, TopIndex() + qMax(0, rect.bottom()) / RowHeight());
    if (first > last) {
        if (command & QItemSelectionModel::Clear)
            selectionModel()->clearSelection();
        return;
    }
    selectionModel()->select(QItemSelection(m_model->index(first), m_model->index(last)), command);
}

QRegion SortedListBox::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        const int top = range.top() - TopIndex();
        const int bottom = range.bottom() - TopIndex();
        // Row ShownRows() is the one that may be partly visible at the bottom, so it is still
        // kept.
        if (bottom < 0 || top > ShownRows())
            continue;
        // Clipped to the shown rows: rows 8 to 12 with top 10 and 20-pixel rows give y 0 and
        // height 60.
        region += QRect(0, qMax(0, top) * RowHeight(), viewport()->width(), (qMin(bottom, ShownRows()) - qMax(0, top) + 1) * RowHeight());
    }
    return region;
}

void SortedListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() && current.isValid();
    const int height = RowHeight();
    const int count = m_model->rowCount();
    const QRect dirty = event->rect();
    // Only rows touching the dirty rectangle are painted: pixels 30 to 69 with 20-pixel rows and
    // top 10 are rows 11 to 13.
    const int first = TopIndex() + qMax(0, dirty.top()) / height;
    const int last = qMin(count - 1, TopIndex() + dirty.bottom() / height);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_model->index(row);
        QStyleOptionViewItem option = base;
        option.rect = QRect(0, (row - TopIndex()) * height, viewport()->width(), height);
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, option, index);
    }
}

void SortedListBox::updateGeometries()
{
    m_scrollBarCatchUp.stop();
    const int shown = ShownRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    // The largest value puts the last entry at the bottom: 100 entries with 10 shown give 0 to 90.
    verticalScrollBar()->setRange(0, qMax(0, m_model->rowCount() - shown));
    QAbstractItemView::updateGeometries();
}

void SortedListBox::CatchUpScrollBar()
{
    if (m_scrollBarCatchUp.isActive())
        updateGeometries();
}

void SortedListBox::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (!isVisible()) {
        // Showing the list brings the scroll bar up to date.
        return;
    }
    // An entry below the shown ones changes nothing that can be seen but
    // the scroll bar, which need not follow each entry one by one.
    if (start < TopIndex() + ShownRows() + 1)
        viewport()->update();
    // A running timer is not restarted, or a steady stream of entries would keep putting the
    // update off.
    if (!m_scrollBarCatchUp.isActive())
        m_scrollBarCatchUp.start();
}

void SortedListBox::scrollContentsBy(int, int)
{
    // The distances are in entries, not pixels, so the whole area is painted again rather than
    // shifted.
    viewport()->update();
}

void SortedListBox::showEvent(QShowEvent *event)
{
    updateGeometries();
    QAbstractItemView::showEvent(event);
}

void SortedListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // 0 makes RowHeight measure again; the number of rows that fit, and with it the scroll
        // range, follows.
        m_rowHeight = 0;
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

void SortedListBox::AddItem(const QString &text)
{
    m_model->Add(text);
}

bool SortedListBox::Contains(const QString &text) const
{
    return m_model->Contains(text);
}

void SortedListBox::Clear()
{
    m_model->Clear();
}

qsizetype SortedListBox::ListCount() const
{
    return m_model->Count();
}

QString SortedListBox::List(qsizetype index) const
{
    return m_model->At(index);
}

qsizetype SortedListBox::ListIndex() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

QString SortedListBox::Text() const
{
    // With nothing selected, List(-1) gives empty text.
    return List(ListIndex());
}

bool SortedListBox::SetListIndex(qsizetype index)
{
    if (index < 0 || index >= ListCount()) {
        if (index == -1)
            selectionModel()->clearCurrentIndex();
        return index == -1;
    }
    const QModelIndex target = m_model->index(int(index));
    if (ListIndex() == index) {
        // Setting the same entry again still runs Click, as code relies on.
        emit Click();
        return true;
    }
    // setCurrentIndex reports the selection change at once; the flag keeps SelectionChanged
    // silent, so Click runs one time and only after the entry is scrolled into view.
    m_settingByCode = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    m_settingByCode = false;
    scrollTo(target);
    emit Click();
    return true;
}

void SortedListBox::mousePressEvent(QMouseEvent *event)
{
    // A click on the entry already selected changes no selection, yet it is
    // a choice of the user's all the same, as in a Windows list box.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // Tested before the base class handles the press, since afterwards the pressed entry may be
    // the selected one in either case.
    const bool again = event->button() == Qt::LeftButton && pressed.isValid() && pressed.row() == ListIndex();
    QAbstractItemView::mousePressEvent(event);
    if (again)
        emit Click();
}

void SortedListBox::SelectionChanged(const QItemSelection &selected)
{
    // A selection by the user; code's own selection emits Click itself.
    if (!m_settingByCode && !selected.isEmpty())
        emit Click();
}
