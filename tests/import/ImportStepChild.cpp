// A program that runs the import on a database file until its test kills it
// in the middle of a step. A trigger that the test puts into the file calls
// the SQL function reached() part way through the step's writes; reached()
// says so on standard output and waits to be killed.
//
// import_step_child <database> <imports|riddles> <file with the memo text>
// With "riddles", Process Imports runs to its end first and the kill comes
// during Process Riddles.

#include "data/Database.h"
#include "data/DatabasePath.h"
#include "import/ImportScreens.h"
#include "platform/PictureButton.h"
#include "platform/Form.h"
#include "platform/LongTextMemo.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"

#include <QApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <thread>

namespace {
void Reached(sqlite3_context *context, int, sqlite3_value **)
{
    std::puts("reached");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    // Never killed: leave without committing anything, so the test fails on
    // the exit code rather than on the file.
    sqlite3_result_null(context);
    std::_Exit(3);
}

void Press(Form *form, const char *button)
{
    form->Control<PictureButton>(QString::fromLatin1(button))->click();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        return 2;
    const QString path = arguments.at(1);
    QFile memoFile(arguments.at(3));
    if (!memoFile.open(QIODevice::ReadOnly))
        return 2;
    const QString memo = QString::fromUtf8(memoFile.readAll());

    SetDatabasePathForTesting(path);
    DataStatus status;
    // The screen's cursors share this connection, so its triggers see reached().
    const std::shared_ptr<Database> db = Database::Open(path, &status);
    if (!db)
        return 2;
    sqlite3_create_function_v2(db->handle(), "reached", 0, SQLITE_UTF8, nullptr, &Reached, nullptr, nullptr,
                               nullptr);

    MessageBoxRecorder messages;
    RegisterImportScreens();
    Forms::Show(ScreenName::Import);
    Form *screen = Forms::Find(ScreenName::Import);
    screen->Control<LongTextMemo>(QStringLiteral("txtMemo"))->SetText(memo);
    Press(screen, "cmdBustClipboard");
    if (arguments.at(2) == QLatin1String("riddles"))
        Press(screen, "cmdBustRiddle");
    for (const QString &text : messages.texts)
        std::printf("message: %s\n", qPrintable(text));
    std::puts("finished");
    return 0;
}
