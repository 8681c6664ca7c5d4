#include "app/Main.h"

#include "app/AboutScreen.h"
#include "app/HelpScreen.h"
#include "app/MainMenuScreen.h"
#include "app/SplashScreen.h"
#include "data/Database.h"
#include "data/DatabasePath.h"
#include "data/FileCheck.h"
#include "platform/CursorEvents.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"
#include "platform/Program.h"
#include "platform/Registry.h"
#include "platform/Screens.h"

#include <QCoreApplication>
#include <QStandardPaths>

const std::array<QString, 6> PreloadedScreens = {ScreenName::SelectByAuthor, ScreenName::SelectByAnswer,
                                                 ScreenName::Edit,           ScreenName::RandomRiddle,
                                                 ScreenName::DuplicateCheck, ScreenName::Add};

QString VersionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

void RegisterAppScreens()
{
    Forms::Register(ScreenName::Splash, [] { return new SplashScreen; });
    Forms::Register(ScreenName::MainMenu, [] { return new MainMenuScreen; });
    Forms::Register(ScreenName::Help, [] { return new HelpScreen; });
    Forms::Register(ScreenName::About, [] { return new AboutScreen; });
}

namespace {

bool refusedDatabase = false;

// Before anything else: the delivered file must be there, be an SQLite
// database the program can write (its journal included), hold every record
// source with its fields, and give the rows the start-up reads. Otherwise one
// message names the file and the reason; nothing is written or made. The
// file stays open for the screens, with what the check has read.
std::shared_ptr<Database> UsableDatabase()
{
    DataStatus status;
    auto database = Database::Open(DatabasePath(), &status);
    if (database)
        status = database->CheckUsable();
    if (status.ok())
        return database;
    MsgBox(QStringLiteral("Enigmora cannot use its riddle database %1\n\n%2").arg(DatabasePath(), status.description()));
    return nullptr;
}

// The about box finds the system-information tool where Windows keeps it:
// this machine's first such program on the search path takes that place.
// Without one there is no value, and the about box says so.
void RecordSystemInformationTool()
{
    for (const char *tool : {"hardinfo", "kinfocenter"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (!path.isEmpty()) {
            Registry::SetValue(Registry::LocalMachine, SysInfoPathKey, SysInfoPathValue, Registry::StringValue(path));
            return;
        }
    }
}

} // namespace

int StartUpExitStatus()
{
    return refusedDatabase ? 1 : 0;
}

void Main()
{
    InstallFormRunTime();
    const std::shared_ptr<Database> database = UsableDatabase();
    refusedDatabase = !database;
    if (refusedDatabase) {
        Program::End();
        return;
    }
    RecordSystemInformationTool();

    // 1. The splash screen, painted at once. No timer exists yet, so letting
    // the window system map it handles nothing of the program's own.
    Forms::Show(ScreenName::Splash);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (Form *splash = Forms::Find(ScreenName::Splash))
        splash->Repaint();

    // 2. The working screens, loaded and hidden; their lists start filling.
    for (const QString &name : PreloadedScreens) {
        if (!Forms::IsRegistered(name))
            continue;
        Forms::Load(name);
        Forms::Hide(name);
    }

    // 3., 4. Repaint the splash screen and pause on it.
    if (Form *splash = Forms::Find(ScreenName::Splash))
        splash->Repaint();
    // The counter is volatile so that the compiler keeps the empty loop.
    volatile int counted = 0;
    for (int step = 1; step <= SplashPause; ++step)
        counted = step;
    (void)counted;

    // 5. to 7. The menu replaces the splash screen.
    Forms::Load(ScreenName::MainMenu);
    Forms::Unload(ScreenName::Splash);
    Forms::Show(ScreenName::MainMenu);

    // Damage where the start-up did not read is looked for now, off the GUI
    // thread, so the menu is not held up; the user hears of it once, unless
    // a screen that met it has told already.
    FileCheck::Start(database->path(), QCoreApplication::instance(), [](const DataStatus &found) {
        if (found.IsDamage())
            ReportFailedRead(QStringLiteral("Some riddles, lists or help texts cannot be shown"), found);
    });
}
