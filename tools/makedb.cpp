// Builds a database file from SQL scripts: makedb OUTPUT SCRIPT...
// The file is written under a temporary name and moved into place only when
// every script has run, so a failed build never leaves a half-made file.

#include "data/TextCompare.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: makedb OUTPUT SCRIPT...\n";
        return 2;
    }
    const QString output = args.at(1);
    const QString partial = output + QStringLiteral(".partial");
    QFile::remove(partial);

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(partial.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        err << "cannot create " << partial << ": " << sqlite3_errmsg(db) << "\n";
        sqlite3_close(db);
        return 1;
    }
    RegisterCaseFreeCollation(db);
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 2; ok && i < args.size(); ++i) {
        QFile script(args.at(i));
        if (!script.open(QIODevice::ReadOnly)) {
            err << "cannot read " << args.at(i) << "\n";
            ok = false;
            break;
        }
        char *message = nullptr;
        if (sqlite3_exec(db, script.readAll().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            err << args.at(i) << ": " << message << "\n";
            sqlite3_free(message);
            ok = false;
        }
    }
    // The file's indexes are built in the collation's present order.
    const QByteArray edition = "PRAGMA user_version = " + QByteArray::number(CollationEdition);
    ok = ok && sqlite3_exec(db, edition.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok) {
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        err << "cannot move " << partial << " to " << output << "\n";
        return 1;
    }
    return 0;
}
