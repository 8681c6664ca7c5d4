#include "app/HelpScreen.h"

#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "platform/BoundLabel.h"
#include "platform/ComboBox.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/CursorEvents.h"
#include "platform/Screens.h"

namespace {
using namespace ControlStyle;
const ControlSpec ControlTable[] = {
    {.name = "Combo1", .kind = ControlKind::ComboBox, .place = {480, 840, 4095, 315},
     .text = "Select your help topic here.", .tab = 2},
    {.name = "Text1", .kind = ControlKind::MemoBox, .place = {480, 1200, 4095, 4575}, .tab = 1, .style = InkOnParchment},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {1440, 5880, 2175, 375}, .text = "OK", .tab = 0},
    // Carriers of the Help record's texts; never seen.
    {.name = "lblGeneral", .kind = ControlKind::Label, .place = {}, .style = Hidden},
    {.name = "lblByAnswer", .kind = ControlKind::Label, .place = {}, .style = Hidden},
    {.name = "lblByAuthor", .kind = ControlKind::Label, .place = {}, .style = Hidden},
    {.name = "lblRandomRiddle", .kind = ControlKind::Label, .place = {}, .style = Hidden},
    {.name = "lblEditRiddle", .kind = ControlKind::Label, .place = {}, .style = Hidden},
    {.name = "lblCheckDatabase", .kind = ControlKind::Label, .place = {}, .style = Hidden},
    {.name = "lblImportRiddle", .kind = ControlKind::Label, .place = {}, .style = Hidden},
};

const CursorSpec CursorTable[] = {{.name = "Data1", .recordSource = "Help"}};

const BindingSpec BindingTable[] = {
    {.control = "lblGeneral", .cursor = "Data1", .field = "General"},
    {.control = "lblByAnswer", .cursor = "Data1", .field = "By Answer"},
    {.control = "lblByAuthor", .cursor = "Data1", .field = "By Author"},
    {.control = "lblRandomRiddle", .cursor = "Data1", .field = "Random"},
    {.control = "lblEditRiddle", .cursor = "Data1", .field = "Edit"},
    {.control = "lblCheckDatabase", .cursor = "Data1", .field = "Check"},
    {.control = "lblImportRiddle", .cursor = "Data1", .field = "Import"},
};

// The combo's entries in the order of the menu's screens, and the label
// that holds each one's text.
const std::pair<const char *, const char *> Topics[] = {
    {"Select by Answer", "lblByAnswer"}, {"Select by Author", "lblByAuthor"},
    {"Random Riddle", "lblRandomRiddle"}, {"Edit Riddle", "lblEditRiddle"},
    {"Check Database", "lblCheckDatabase"}, {"Import Riddle", "lblImportRiddle"},
};
} // namespace

HelpScreen::HelpScreen()
    : Form(ScreenName::Help)
{
    // A fixed frame with a title only: no window menu, no close box, no
    // minimise or maximise button. OK is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Help"));
    SetInsideSize(5100, 6570);
    Background background;
    background.title = QStringLiteral("Help");
    SetBackground(background);
    Build({.controls = ControlTable, .cursors = CursorTable, .bindings = BindingTable});

    Combo1 = Control<ComboBox>(QStringLiteral("Combo1"));
    Text1 = Control<MemoBox>(QStringLiteral("Text1"));

    // The combo's own AddItem sorts; the topics keep their order. Adding the
    // first entry would make it current and show it in the edit field,
    // where the prompt belongs.
    const QString prompt = Combo1->Text();
    for (const auto &[entry, label] : Topics)
        Combo1->addItem(QString::fromLatin1(entry));
    Combo1->setCurrentIndex(-1);
    Combo1->SetText(prompt);

    connect(Combo1, &ComboBox::Click, this, &HelpScreen::TopicChosen);
    connect(Control<PictureButton>(QStringLiteral("cmdClose")), &PictureButton::Click, this,
            [] { Forms::Unload(ScreenName::Help); });
}

void HelpScreen::OnLoad()
{
    RecordCursor &Data1 = Cursor(QStringLiteral("Data1"));
    Data1.SetDatabaseName(DatabasePath());
    // A record that cannot be read leaves the texts empty, and the user
    // hears why. The cursor is then left unnamed, so that it does not try
    // again by itself when the load ends: that would wait out a busy file a
    // second time and say the same twice. The next load names it again.
    if (const DataStatus opened = Data1.Refresh(); !opened.ok()) {
        ReportFailedRead(QStringLiteral("The help texts could not be shown"), opened);
        Data1.SetDatabaseName(QString());
    }
    Text1->SetText(Control<BoundLabel>(QStringLiteral("lblGeneral"))->Caption());
}

void HelpScreen::TopicChosen()
{
    // Only an exact match, letter case included, shows a topic; any other
    // text leaves the shown text as it is.
    const QString chosen = Combo1->Text();
    for (const auto &[entry, label] : Topics)
        if (chosen == QLatin1String(entry))
            Text1->SetText(Control<BoundLabel>(QString::fromLatin1(label))->Caption());
}
