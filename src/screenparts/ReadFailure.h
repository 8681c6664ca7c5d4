#pragma once

#include "data/DataStatus.h"

#include <QString>

class RecordCursor;

// A read that a handler asked of `cursor` (a move or a find): true when the
// file answered it. Otherwise the user has been told `notDone` and why, and
// the handler leaves what the screen shows as it was, rather than showing
// whatever row the cursor happens to stand on. A cursor that could not even
// open has already said why through its Error event, so it is not told twice.
bool ReadOrReported(const RecordCursor &cursor, const DataStatus &status, const QString &notDone);
