#pragma once

#include "data/DataStatus.h"

#include <QString>
#include <functional>

class QObject;

// A look at every page of the database file, for damage that the start-up
// does not read: a riddle deep in the table, an index's inner page, the free
// list. It runs on a connection of its own that opens the file read-only, so
// it writes nothing and takes no lock but a reader's.
//
// It holds that reader's lock for its whole run, so another program's commit
// waits for it. At 100,000 riddles the run is about half a second
// (bench_filecheck); a check that is still running `LongestHoldMs` after it
// started, wherever it is in the file, is given up within a few hundredths
// of a second and the file left unchecked, so that no writer ever waits out
// its busy timeout (Database::BusyTimeoutMs) because of the check. Reads
// that meet damage still report it.
namespace FileCheck {

inline constexpr int LongestHoldMs = 2000;

// Success for a sound file; damage (IsDamage) with the engine's first words
// about it; or why the file was not looked at whole (busy, unreadable, the
// check given up after `longestHoldMs` or when the program ends).
DataStatus Run(const QString &path, int longestHoldMs = LongestHoldMs);

// Runs the check on a thread of the pool, off the GUI thread, and hands its
// result to `done` on the application's thread, unless `context` has gone
// by then.
void Start(const QString &path, QObject *context, std::function<void(const DataStatus &)> done);

} // namespace FileCheck
