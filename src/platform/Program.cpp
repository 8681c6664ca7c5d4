/*
 * Wraps process-wide services: the clipboard, the request to end the program and one shared random
 * generator.
 */
#include "platform/Program.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRandomGenerator>

namespace Clipboard {

void Clear()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void SetText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString GetText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

} // namespace Clipboard

namespace Program {
namespace {
bool ended = false;
std::function<void()> &EndHandler()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::function<void()> handler;
    return handler;
}
} // namespace

void End()
{
    // Set first, so the handler already sees HasEnded() as true. End returns to its caller either
    // way, unless the handler does not.
    ended = true;
    if (EndHandler())
        EndHandler()();
    else
        QCoreApplication::exit(0);
}

bool HasEnded()
{
    return ended;
}

void SetEndHandler(std::function<void()> handler)
{
    EndHandler() = std::move(handler);
}

void ResetForTesting()
{
    // The end handler stays installed.
    ended = false;
}

} // namespace Program

namespace {
QRandomGenerator &Generator()
{
    // Default seeding is fixed, so without Randomize each run draws the same numbers.
    static QRandomGenerator generator;
    return generator;
}
} // namespace

void Randomize()
{
    Generator().seed(QRandomGenerator::system()->generate());
}

double Rnd()
{
    // At least 0 and below 1.
    return Generator().generateDouble();
}

void RandomizeForTesting(quint32 seed)
{
    Generator().seed(seed);
}
