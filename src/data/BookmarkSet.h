#pragma once

#include "data/Paging.h"

#include <QHash>
#include <array>

// A set of bookmarks kept as bits, in blocks of neighbouring bookmarks. A
// table's bookmarks stand nearly dense, so a walk that passes a million rows
// keeps about a thousand blocks: adding a bookmark never rebuilds a table of
// every bookmark added so far, which a hash of single bookmarks does at each
// power of two, and the set stays small.
class BookmarkSet
{
public:
    void Insert(Bookmark bookmark);
    bool Contains(Bookmark bookmark) const;
    void Clear();

private:
    static constexpr int BlockShift = 10; // 1024 bookmarks a block
    static constexpr qint64 BitMask = (qint64(1) << BlockShift) - 1;
    static constexpr int WordBits = 64;
    using Block = std::array<quint64, (1 << BlockShift) / WordBits>;

    QHash<qint64, Block> m_blocks; // by bookmark >> BlockShift
};
