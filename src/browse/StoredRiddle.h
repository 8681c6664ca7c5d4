#pragma once

#include "data/RecordSet.h"

#include <QString>

// Whether the cursor stands on a riddle that the file holds under `key` now,
// its `keyField` equal to the key as a find compares. A find that matched
// nothing leaves the cursor on the riddle of another key, or on one whose
// key another program has changed or which it has deleted meanwhile. Unknown,
// with `failure` saying why, when the file could not be read.
RecordSet::Presence RiddleStoredUnder(const RecordSet &riddles, const QString &keyField, const QString &key,
                                      DataStatus &failure);
