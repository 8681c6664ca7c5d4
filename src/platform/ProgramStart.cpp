#include "platform/ProgramStart.h"

#include <QProcess>

bool StartProgram(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The list form never splits the name; it reports a failed exec.
    return QProcess::startDetached(path, {});
}
