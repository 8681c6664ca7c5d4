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

    m_ui.Combo1 = Control<ComboBox>(QStringLiteral("Combo1"));
    m_ui.Text1 = Control<MemoBox>(QStringLiteral("Text1"));
    m_ui.cmdClose = Control<PictureButton>(QStringLiteral("cmdClose"));
    m_ui.lblGeneral = Control<BoundLabel>(QStringLiteral("lblGeneral"));
    m_ui.lblByAnswer = Control<BoundLabel>(QStringLiteral("lblByAnswer"));
    m_ui.lblByAuthor = Control<BoundLabel>(QStringLiteral("lblByAuthor"));
    m_ui.lblRandomRiddle = Control<BoundLabel>(QStringLiteral("lblRandomRiddle"));
    m_ui.lblEditRiddle = Control<BoundLabel>(QStringLiteral("lblEditRiddle"));
    m_ui.lblCheckDatabase = Control<BoundLabel>(QStringLiteral("lblCheckDatabase"));
    m_ui.lblImportRiddle = Control<BoundLabel>(QStringLiteral("lblImportRiddle"));

    // The combo's own AddItem sorts; the topics keep their order. Adding the
    // first entry would make it current and show it in the edit field,
    // where the prompt belongs.
    const QString prompt = m_ui.Combo1->Text();
    for (const auto &[entry, label] : Topics())
        m_ui.Combo1->addItem(entry);
    m_ui.Combo1->setCurrentIndex(-1);
    m_ui.Combo1->SetText(prompt);

    connect(m_ui.Combo1, &ComboBox::Click, this, &HelpScreen::TopicChosen);
    connect(m_ui.cmdClose, &PictureButton::Click, this, [] { Forms::Unload(ScreenName::Help); });
}

void HelpScreen::OnLoad()
{
    RecordCursor &cursor = Cursor(QStringLiteral("Data1"));
    cursor.SetDatabaseName(DatabasePath());
    // A record that cannot be read leaves the texts empty, and the user
    // hears why. The cursor is then left unnamed, so that it does not try
    // again by itself when the load ends: that would wait out a busy file a
    // second time and say the same twice. The next load names it again.
    if (const DataStatus opened = cursor.Refresh(); !opened.ok()) {
        ReportFailedRead(QStringLiteral("The help texts could not be shown"), opened);
        cursor.SetDatabaseName(QString());
    }
    m_ui.Text1->SetText(m_ui.lblGeneral->Caption());
}

void HelpScreen::TopicChosen()
{
    // Only an exact match, letter case included, shows a topic; any other
    // text leaves the shown text as it is.
    const QString chosen = m_ui.Combo1->Text();
    for (const auto &[entry, label] : Topics())
        if (chosen == entry)
            m_ui.Text1->SetText(label->Caption());
}

std::array<std::pair<QString, const BoundLabel *>, 6> HelpScreen::Topics() const
{
    return {{
        {QStringLiteral("Select by Answer"), m_ui.lblByAnswer},
        {QStringLiteral("Select by Author"), m_ui.lblByAuthor},
        {QStringLiteral("Random Riddle"), m_ui.lblRandomRiddle},
        {QStringLiteral("Edit Riddle"), m_ui.lblEditRiddle},
        {QStringLiteral("Check Database"), m_ui.lblCheckDatabase},
        {QStringLiteral("Import Riddle"), m_ui.lblImportRiddle},
    }};
}
