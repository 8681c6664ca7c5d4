#include "data/BookmarkSet.h"

void BookmarkSet::Insert(Bookmark bookmark)
{
    // The shift rounds towards minus infinity, so negative bookmarks get
    // blocks of their own as well.
    Block &block = m_blocks[bookmark >> BlockShift];
    const qint64 bit = bookmark & BitMask;
    block[size_t(bit / WordBits)] |= quint64(1) << (bit % WordBits);
}

bool BookmarkSet::Contains(Bookmark bookmark) const
{
    const auto found = m_blocks.constFind(bookmark >> BlockShift);
    if (found == m_blocks.cend())
        return false;
    const qint64 bit = bookmark & BitMask;
    return (found.value()[size_t(bit / WordBits)] >> (bit % WordBits)) & 1;
}

void BookmarkSet::Clear()
{
    m_blocks.clear();
}
