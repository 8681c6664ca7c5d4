#include "platform/SortedListModel.h"

#include "data/TextCompare.h"

#include <algorithm>

namespace {
// Entries per block of a sorted list; a block that grows to twice this is
// split in two.
constexpr qsizetype ListBlock = 512;

bool SortsBefore(const QString &a, const QString &b)
{
    return SortOrder(a, b) < 0;
}
} // namespace

int SortedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QVariant SortedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return At(index.row());
    return QVariant();
}

qsizetype SortedListModel::RowsBefore(size_t block) const
{
    qsizetype rows = 0;
    for (size_t i = block; i > 0; i -= i & (~i + 1))
        rows += m_counts[i];
    return rows;
}

size_t SortedListModel::BlockOfRow(qsizetype row, qsizetype *start) const
{
    // The most blocks whose rows together do not reach past the row: the
    // block after them holds it. No block is ever empty.
    size_t before = 0;
    qsizetype rest = row;
    size_t step = 1;
    while (step * 2 <= m_blocks.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        if (before + step <= m_blocks.size() && m_counts[before + step] <= rest) {
            before += step;
            rest -= m_counts[before];
        }
    }
    *start = row - rest;
    return before;
}

void SortedListModel::CountAdded(size_t block)
{
    for (size_t i = block + 1; i < m_counts.size(); i += i & (~i + 1))
        ++m_counts[i];
}

void SortedListModel::RecountBlocks()
{
    // Once for every few hundred entries: a block was made or split.
    m_counts.assign(m_blocks.size() + 1, 0);
    for (size_t i = 1; i < m_counts.size(); ++i) {
        m_counts[i] += m_blocks[i - 1].size();
        const size_t parent = i + (i & (~i + 1));
        if (parent < m_counts.size())
            m_counts[parent] += m_counts[i];
    }
}

QString SortedListModel::At(qsizetype row) const
{
    if (row < 0 || row >= m_count)
        return QString();
    if (row < m_hintStart || row >= m_hintStart + m_blocks[m_hintBlock].size()) {
        // Rows asked for in order mostly stay in the block of the last one,
        // or go on to the next.
        if (row >= m_hintStart && m_hintBlock + 1 < m_blocks.size()
            && row < m_hintStart + m_blocks[m_hintBlock].size() + m_blocks[m_hintBlock + 1].size()) {
            m_hintStart += m_blocks[m_hintBlock].size();
            ++m_hintBlock;
        } else {
            m_hintBlock = BlockOfRow(row, &m_hintStart);
        }
    }
    return m_blocks[m_hintBlock].at(row - m_hintStart);
}

const QStringList &SortedListModel::Entries() const
{
    if (!m_entriesValid) {
        m_entries.clear();
        m_entries.reserve(m_count);
        for (const QStringList &block : m_blocks)
            m_entries += block;
        m_entriesValid = true;
    }
    return m_entries;
}

int SortedListModel::Add(const QString &text)
{
    // After every entry that sorts before or equal to it, as a sorted list
    // box places an entry that it already holds.
    size_t block = 0;
    qsizetype start = 0; // the first row of the block
    qsizetype at = 0;    // the place inside the block
    bool newBlock = false;
    if (m_blocks.empty() || !SortsBefore(text, m_blocks.back().last())) {
        if (m_blocks.empty() || m_blocks.back().size() >= ListBlock) {
            m_blocks.emplace_back();
            newBlock = true;
        }
        block = m_blocks.size() - 1;
        at = m_blocks.back().size();
        start = m_count - at;
    } else {
        // The first block whose last entry sorts after the text holds its place.
        const auto found = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), text,
                                            [](const QString &t, const QStringList &b) { return SortsBefore(t, b.last()); });
        block = size_t(found - m_blocks.cbegin());
        start = RowsBefore(block);
        const QStringList &entries = m_blocks[block];
        at = std::upper_bound(entries.cbegin(), entries.cend(), text, SortsBefore) - entries.cbegin();
    }
    const int row = int(start + at);
    beginInsertRows(QModelIndex(), row, row);
    QStringList &entries = m_blocks[block];
    entries.insert(at, text);
    if (entries.size() >= 2 * ListBlock) {
        QStringList tail = entries.mid(ListBlock);
        entries.erase(entries.begin() + ListBlock, entries.end());
        m_blocks.insert(m_blocks.begin() + qsizetype(block) + 1, std::move(tail));
        newBlock = true;
    }
    if (newBlock)
        RecountBlocks();
    else
        CountAdded(block);
    ++m_count;
    m_entriesValid = false;
    m_hintBlock = 0;
    m_hintStart = 0;
    endInsertRows();
    return row;
}

bool SortedListModel::Contains(const QString &text) const
{
    // The entry equal to the text, if any, is the last one that does not
    // sort after it.
    const auto block = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), text,
                                        [](const QString &t, const QStringList &b) { return SortsBefore(t, b.first()); });
    if (block == m_blocks.cbegin())
        return false;
    const QStringList &entries = *(block - 1);
    const auto after = std::upper_bound(entries.cbegin(), entries.cend(), text, SortsBefore);
    return after != entries.cbegin() && *(after - 1) == text;
}

void SortedListModel::Clear()
{
    beginResetModel();
    m_blocks.clear();
    m_counts.clear();
    m_count = 0;
    m_entries.clear();
    m_entriesValid = true;
    m_hintBlock = 0;
    m_hintStart = 0;
    endResetModel();
}
