#include "browse/StoredRiddle.h"

#include "data/RecordSet.h"

bool OnAStoredRiddle(const RecordSet &riddles)
{
    const std::optional<Bookmark> here = riddles.CurrentBookmark();
    return here && riddles.Contains(*here);
}
