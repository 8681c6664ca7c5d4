/*
 * Lays out the menu from a table and sends its buttons three ways. Six go through ShowScreen,
 * which puts the chosen screen up and unloads the menu; F.A.Q. and About open over it without
 * unloading it here; Close runs CloseProgram. The riddle count does not come from a bound field:
 * OnActivate reads it through the DataStart cursor and writes the caption itself, so it is taken
 * again whenever the menu is activated.
 */
#include "app/MainMenuScreen.h"

#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "platform/BoundLabel.h"
#include "platform/PictureButton.h"
#include "platform/CursorEvents.h"
#include "platform/MessageBox.h"
#include "platform/Program.h"
#include "platform/Screens.h"

namespace {
using namespace ControlStyle;
constexpr unsigned Figures = Chancery | Bold | Italic;
// The buttons stand in two columns, 720 + 2535 = 3255 and 3480 + 2535 = 6015, and the wide ones
// span both, 720 + 5295 = 6015. The right-aligned count ends at 1080 + 1335 = 2415, just before
// Label1 at 2640, so that number and words read as one sentence.
const ControlSpec ControlTable[] = {
    {.name = "Label1", .kind = ControlKind::Label, .place = {2640, 2040, 2415, 615},
     .text = "Riddles are known to the Enigmora", .style = Figures | WordWrap, .points = 12},
    {.name = "lblCount", .kind = ControlKind::Label, .place = {1080, 2160, 1335, 255}, .style = Figures | AlignRight,
     .points = 12},
    {.name = "cmdSelectAnswer", .kind = ControlKind::PictureButton, .place = {720, 2760, 2535, 495},
     .text = "Select by Answer", .toolTip = "Select your riddles by the Answer only.", .tab = 0},
    {.name = "cmdSelectAuthor", .kind = ControlKind::PictureButton, .place = {3480, 2760, 2535, 495},
     .text = "Select by Author", .tab = 1},
    {.name = "cmdRandom", .kind = ControlKind::PictureButton, .place = {720, 3360, 2535, 495}, .text = "Random Riddle",
     .tab = 2},
    {.name = "cmdEdit", .kind = ControlKind::PictureButton, .place = {3480, 3360, 2535, 495}, .text = "Edit Riddles",
     .tab = 3},
    {.name = "cmdAddNew", .kind = ControlKind::PictureButton, .place = {720, 3960, 2535, 495},
     .text = "Add New Riddles", .tab = 4},
    {.name = "cmdImport", .kind = ControlKind::PictureButton, .place = {3480, 3960, 2535, 495},
     .text = "Import Riddles", .toolTip = "Import riddles from formatted text files into Enigmora.", .tab = 5},
    {.name = "cmdFAQ", .kind = ControlKind::PictureButton, .place = {720, 5520, 5295, 375}, .text = "F.A.Q.", .tab = 6},
    {.name = "cmdAbout", .kind = ControlKind::PictureButton, .place = {720, 6000, 5295, 375}, .text = "About",
     .toolTip = "Some information about Enigmora.", .tab = 7},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {720, 6480, 5295, 375}, .text = "Close",
     .toolTip = "Close Enigmora....Bye!", .tab = 8},
};

// Named afresh at every activation, when it opens the riddle table as it is.
const CursorSpec CursorTable[] = {{.name = "DataStart"}};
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
    Build({.controls = ControlTable, .cursors = CursorTable});

    // The lookups go by the table's names and so must follow Build. Label1 gets no pointer because
    // its text never changes here.
    m_ui.lblCount = Control<BoundLabel>(QStringLiteral("lblCount"));
    m_ui.cmdSelectAnswer = Control<PictureButton>(QStringLiteral("cmdSelectAnswer"));
    m_ui.cmdSelectAuthor = Control<PictureButton>(QStringLiteral("cmdSelectAuthor"));
    m_ui.cmdRandom = Control<PictureButton>(QStringLiteral("cmdRandom"));
    m_ui.cmdEdit = Control<PictureButton>(QStringLiteral("cmdEdit"));
    m_ui.cmdAddNew = Control<PictureButton>(QStringLiteral("cmdAddNew"));
    m_ui.cmdImport = Control<PictureButton>(QStringLiteral("cmdImport"));
    m_ui.cmdFAQ = Control<PictureButton>(QStringLiteral("cmdFAQ"));
    m_ui.cmdAbout = Control<PictureButton>(QStringLiteral("cmdAbout"));
    m_ui.cmdClose = Control<PictureButton>(QStringLiteral("cmdClose"));

    SetCancelButton(m_ui.cmdClose);

    // This array ends with the constructor, so each click handler below captures its own copy of
    // the screen name rather than a reference.
    const std::pair<PictureButton *, QString> screens[] = {
        {m_ui.cmdSelectAnswer, ScreenName::SelectByAnswer}, {m_ui.cmdSelectAuthor, ScreenName::SelectByAuthor},
        {m_ui.cmdRandom, ScreenName::RandomRiddle},         {m_ui.cmdEdit, ScreenName::Edit},
        {m_ui.cmdAddNew, ScreenName::Add},                  {m_ui.cmdImport, ScreenName::Import}};
    for (const auto &[button, screen] : screens)
        connect(button, &PictureButton::Click, this, [this, screen] { ShowScreen(screen); });
    connect(m_ui.cmdFAQ, &PictureButton::Click, this, [] { ShowHelp(); });
    connect(m_ui.cmdAbout, &PictureButton::Click, this, [] { Forms::Show(ScreenName::About); });
    connect(m_ui.cmdClose, &PictureButton::Click, this, &MainMenuScreen::CloseProgram);
}

void MainMenuScreen::OnLoad()
{
    SetDefaultPointer();
}

// Each step runs only if the one before it succeeded, and read carries the first failure to the
// end. On an empty table MoveLast reports no current record; that is turned back into success with
// count still 0, so the caption is "0".
void MainMenuScreen::OnActivate()
{
    // Named afresh, the cursor opens crypticdb as it is now at its next use.
    RecordCursor &cursor = Cursor(QStringLiteral("DataStart"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    // Opened here rather than by itself at the move, so that a failure comes
    // back to the menu, which can say that it is the count that is missing.
    // A table that could not be read is no empty table: its count stays
    // blank rather than 0.
    qint64 count = 0;
    DataStatus read = cursor.Refresh();
    if (read.ok()) {
        RecordSet &riddles = cursor.Recordset();
        read = riddles.MoveLast();
        if (read.ok())
            read = riddles.CountRecords(count);
        else if (read.IsNoCurrentRecord())
            read = DataStatus(); // no riddle at all
    }
    if (!read.ok())
        ReportFailedRead(QStringLiteral("The number of riddles could not be shown"), read);
    // Set on success and failure alike, so a number from an earlier activation cannot stay on view
    // after a failed read.
    m_ui.lblCount->SetCaption(read.ok() ? QString::number(count) : QString());
}

// The registration test comes before the unload: for an unknown name the menu must stay, or the
// user would be left without a screen.
void MainMenuScreen::ShowScreen(const QString &name)
{
    // A screen the program does not have yet: the button does nothing.
    if (!Forms::IsRegistered(name))
        return;
    Forms::Show(name);
    // Kept last, after the new screen is up. The name belongs to the clicked button's handler and
    // the method to the menu, so neither is used once the menu has been unloaded.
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
    // The menu goes after the other screens because this method is running on it; from here on
    // only static calls follow, and no member is touched.
    Forms::Unload(ScreenName::MainMenu);
    Forms::Release(ScreenName::MainMenu);
    Program::End();
}
