#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <vector>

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
