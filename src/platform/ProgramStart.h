#pragma once

#include <QString>

// Starts the program file named by `path` on its own, with no arguments:
// no shell reads the name and nothing splits it, so blanks and quotes in it
// are part of the name. False when the program could not be started (no
// such file, not executable, an empty name).
bool StartProgram(const QString &path);
