#include "browse/StoredRiddle.h"

#include "data/TextCompare.h"

bool OnAStoredRiddle(const RecordSet &riddles)
{
    const std::optional<Bookmark> here = riddles.CurrentBookmark();
    return here && riddles.Contains(*here);
}

RecordSet::Presence RiddleStoredUnder(const RecordSet &riddles, const QString &keyField, const QString &key,
                                      DataStatus &failure)
{
    failure = DataStatus();
    const std::optional<Bookmark> here = riddles.CurrentBookmark();
    if (!here)
        return RecordSet::Presence::Gone;
    const RecordSet::Presence presence = riddles.RowPresence(*here, &failure);
    if (presence != RecordSet::Presence::Stands)
        return presence;
    // The key as stored now, not as it was read when the riddle was shown.
    return EqualWithoutCase(riddles.Fields(keyField).Value(), key) ? RecordSet::Presence::Stands
                                                                   : RecordSet::Presence::Gone;
}
