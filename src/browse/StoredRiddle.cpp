#include "browse/StoredRiddle.h"

#include "data/TextCompare.h"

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
    // A key that could not be read is no key changed: the riddle may well
    // still stand under it.
    const QString stored = riddles.Fields(keyField).Value(&failure);
    if (!failure.ok())
        return RecordSet::Presence::Unknown;
    return EqualWithoutCase(stored, key) ? RecordSet::Presence::Stands : RecordSet::Presence::Gone;
}
