#pragma once

#include <QString>
#include <functional>

// The system clipboard, as plain text.
namespace Clipboard {
void Clear();
void SetText(const QString &text);
QString GetText();
} // namespace Clipboard

// The end of the program: it stops at once, running no further handler.
namespace Program {
void End();
bool HasEnded();
// Tests see the end instead of the event loop stopping.
void SetEndHandler(std::function<void()> handler);
void ResetForTesting();
} // namespace Program

// Random numbers: Randomize seeds from the clock, Rnd gives [0, 1).
void Randomize();
double Rnd();
// A fixed seed, so that a test knows the draws that follow.
void RandomizeForTesting(quint32 seed);
