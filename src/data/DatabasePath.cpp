/*
 * Yields the path last set for tests, else the default beside the program.
 */
#include "data/DatabasePath.h"

#include <QCoreApplication>

namespace {
QString &TestingPath()
{
    static QString path;
    return path;
}
} // namespace

QString DatabasePath()
{
    if (!TestingPath().isEmpty())
        return TestingPath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/riddledb.mdb");
}

void SetDatabasePathForTesting(const QString &path)
{
    // An empty path brings the default back.
    TestingPath() = path;
}
