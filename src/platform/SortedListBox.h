#pragma once

#include <QAbstractItemView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QString>
#include <QTimer>

class SortedListModel;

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
