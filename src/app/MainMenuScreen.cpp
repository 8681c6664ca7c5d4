#include "app/MainMenuScreen.h"

#include "data/DatabasePath.h"
#include "data/RecordSources.h"
#include "platform/Controls.h"
#include "platform/CursorEvents.h"
#include "platform/Program.h"
#include "platform/Screens.h"

namespace {
using namespace ControlStyle;
constexpr unsigned Figures = Chancery | Bold | Italic;
const ControlSpec Controls[] = {
    {"Label1", ControlKind::Label, 2640, 2040, 2415, 615, "Riddles are known to the Enigmora", "", -1, Figures | WordWrap, 12},
    {"lblCount", ControlKind::Label, 1080, 2160, 1335, 255, "", "", -1, Figures | AlignRight, 12},
    {"cmdSelectAnswer", ControlKind::PictureButton, 720, 2760, 2535, 495, "Select by Answer",
     "Select your riddles by the Answer only.", 0},
    {"cmdSelectAuthor", ControlKind::PictureButton, 3480, 2760, 2535, 495, "Select by Author", "", 1},
    {"cmdRandom", ControlKind::PictureButton, 720, 3360, 2535, 495, "Random Riddle", "", 2},
    {"cmdEdit", ControlKind::PictureButton, 3480, 3360, 2535, 495, "Edit Riddles", "", 3},
    {"cmdAddNew", ControlKind::PictureButton, 720, 3960, 2535, 495, "Add New Riddles", "", 4},
    {"cmdImport", ControlKind::PictureButton, 3480, 3960, 2535, 495, "Import Riddles",
     "Import riddles from formatted text files into Enigmora.", 5},
    {"cmdFAQ", ControlKind::PictureButton, 720, 5520, 5295, 375, "F.A.Q.", "", 6},
    {"cmdAbout", ControlKind::PictureButton, 720, 6000, 5295, 375, "About", "Some information about Enigmora.", 7},
    {"cmdClose", ControlKind::PictureButton, 720, 6480, 5295, 375, "Close", "Close Enigmora....Bye!", 8},
};
} // namespace

MainMenuScreen::MainMenuScreen()
    : Form(ScreenName::MainMenu)
{
    setWindowTitle(QStringLiteral("Enigmora"));
    SetInsideSize(6750, 7980);
    SetScreenPlace(4875, 1830);
    Background background;
    background.title = QStringLiteral("Enigmora");
    SetBackground(background);
    CreateControls(Controls);
    AddCursor(DataStart);
    SetCancelButton(Control<PictureButton>(QStringLiteral("cmdClose")));

    const std::pair<const char *, QString> screens[] = {
        {"cmdSelectAnswer", ScreenName::SelectByAnswer}, {"cmdSelectAuthor", ScreenName::SelectByAuthor},
        {"cmdRandom", ScreenName::RandomRiddle},         {"cmdEdit", ScreenName::Edit},
        {"cmdAddNew", ScreenName::Add},                  {"cmdImport", ScreenName::Import}};
    for (const auto &[button, screen] : screens)
        connect(Control<PictureButton>(QString::fromLatin1(button)), &PictureButton::Click, this,
                [this, screen] { ShowScreen(screen); });
    connect(Control<PictureButton>(QStringLiteral("cmdFAQ")), &PictureButton::Click, this, [] { ShowHelp(); });
    connect(Control<PictureButton>(QStringLiteral("cmdAbout")), &PictureButton::Click, this,
            [] { Forms::Show(ScreenName::About); });
    connect(Control<PictureButton>(QStringLiteral("cmdClose")), &PictureButton::Click, this, &MainMenuScreen::CloseProgram);
}

void MainMenuScreen::OnLoad()
{
    SetDefaultPointer();
}

void MainMenuScreen::OnActivate()
{
    // Named afresh, the cursor opens crypticdb as it is now at its next use.
    DataStart.SetDatabaseName(DatabasePath());
    DataStart.SetRecordSource(RecordSources::Riddles);
    RecordSet &riddles = DataStart.Recordset();
    qint64 count = 0;
    if (riddles.RecordCount() > 0 && riddles.MoveLast().ok())
        count = riddles.RecordCount();
    Control<BoundLabel>(QStringLiteral("lblCount"))->SetCaption(QString::number(count));
}

void MainMenuScreen::ShowScreen(const QString &name)
{
    // A screen the program does not have yet: the button does nothing.
    if (!Forms::IsRegistered(name))
        return;
    Forms::Show(name);
    Forms::Unload(ScreenName::MainMenu);
}

void MainMenuScreen::CloseProgram()
{
    // Nothing is asked and nothing saved; no screen holds pending values now.
    Forms::Release(ScreenName::About);
    Forms::Release(ScreenName::Add);
    Forms::Unload(ScreenName::DuplicateCheck);
    Forms::Release(ScreenName::Help);
    Forms::Release(ScreenName::Import);
    Forms::Unload(ScreenName::RandomRiddle);
    Forms::Unload(ScreenName::SelectByAuthor);
    Forms::Unload(ScreenName::Edit);
    Forms::Unload(ScreenName::SelectByAnswer);
    Forms::Release(ScreenName::Splash);
    Forms::Unload(ScreenName::MainMenu);
    Forms::Release(ScreenName::MainMenu);
    Program::End();
}
