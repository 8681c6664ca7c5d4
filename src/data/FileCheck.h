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
// waits for it; at 100,000 riddles the run is about half a second
// (bench_filecheck), far inside the busy timeout, so it needs no pieces.
namespace FileCheck {

// Success for a sound file; damage (IsDamage) with the engine's first words
// about it; or why the file could not be looked at (busy, unreadable).
DataStatus Run(const QString &path);

// Runs the check on a thread of the pool, off the GUI thread, and hands its
// result to `done` on the application's thread, unless `context` has gone
// by then.
void Start(const QString &path, QObject *context, std::function<void(const DataStatus &)> done);

} // namespace FileCheck
