#pragma once

#include <QString>

// The database file: the folder of the running program followed by
// "/riddledb.mdb". Tests and benchmarks point it at a copy of their own.
QString DatabasePath();
void SetDatabasePathForTesting(const QString &path);
