#include "app/HelpScreen.h"

#include "data/DatabasePath.h"
#include "data/RecordSources.h"
#include "platform/Controls.h"
#include "platform/Screens.h"

#include <QLineEdit>

namespace {
using namespace ControlStyle;
const ControlSpec Controls[] = {
    {"Combo1", ControlKind::ComboBox, 480, 840, 4095, 315, "Select your help topic here.", "", 2},
    {"Text1", ControlKind::MemoBox, 480, 1200, 4095, 4575, "", "", 1, InkOnParchment},
    {"cmdClose", ControlKind::PictureButton, 1440, 5880, 2175, 375, "OK", "", 0},
    // Carriers of the Help record's texts; never seen.
    {"lblGeneral", ControlKind::Label, 0, 0, 0, 0, "", "", -1, Hidden},
    {"lblByAnswer", ControlKind::Label, 0, 0, 0, 0, "", "", -1, Hidden},
    {"lblByAuthor", ControlKind::Label, 0, 0, 0, 0, "", "", -1, Hidden},
    {"lblRandomRiddle", ControlKind::Label, 0, 0, 0, 0, "", "", -1, Hidden},
    {"lblEditRiddle", ControlKind::Label, 0, 0, 0, 0, "", "", -1, Hidden},
    {"lblCheckDatabase", ControlKind::Label, 0, 0, 0, 0, "", "", -1, Hidden},
    {"lblImportRiddle", ControlKind::Label, 0, 0, 0, 0, "", "", -1, Hidden},
};

struct Topic
{
    const char *entry; // as the combo lists it
    const char *label;
    const char *field; // of the Help record
};

// In the order of the menu's screens, which is the combo's order.
const Topic Topics[] = {
    {"Select by Answer", "lblByAnswer", "By Answer"},   {"Select by Author", "lblByAuthor", "By Author"},
    {"Random Riddle", "lblRandomRiddle", "Random"},     {"Edit Riddle", "lblEditRiddle", "Edit"},
    {"Check Database", "lblCheckDatabase", "Check"},    {"Import Riddle", "lblImportRiddle", "Import"},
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
    CreateControls(Controls);

    Combo1 = Control<ComboBox>(QStringLiteral("Combo1"));
    Text1 = Control<MemoBox>(QStringLiteral("Text1"));

    // The combo's own AddItem sorts; the topics keep their order. Adding the
    // first entry would make it current and show it in the edit field,
    // where the prompt belongs.
    const QString prompt = Combo1->Text();
    for (const Topic &topic : Topics)
        Combo1->addItem(QString::fromLatin1(topic.entry));
    Combo1->setCurrentIndex(-1);
    Combo1->SetText(prompt);

    Data1.SetRecordSource(RecordSources::Help);
    AddCursor(Data1);
    auto *lblGeneral = Control<BoundLabel>(QStringLiteral("lblGeneral"));
    lblGeneral->SetDataSource(&Data1);
    lblGeneral->SetDataField(QStringLiteral("General"));
    for (const Topic &topic : Topics) {
        auto *label = Control<BoundLabel>(QString::fromLatin1(topic.label));
        label->SetDataSource(&Data1);
        label->SetDataField(QString::fromLatin1(topic.field));
    }

    // Qt's combo takes typed text that matches an entry for a choice when
    // the edit field loses the focus; here only a choice from the list
    // shows a topic, so the combo no longer hears the field finish.
    QObject::disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, Combo1, nullptr);
    connect(Combo1, &ComboBox::Click, this, &HelpScreen::TopicChosen);
    connect(Control<PictureButton>(QStringLiteral("cmdClose")), &PictureButton::Click, this,
            [] { Forms::Unload(ScreenName::Help); });
}

void HelpScreen::OnLoad()
{
    Data1.SetDatabaseName(DatabasePath());
    // A record that cannot be read leaves the texts empty; the run time
    // reports the cursor that failed to open when the load has ended.
    Data1.Refresh();
    Text1->SetText(Control<BoundLabel>(QStringLiteral("lblGeneral"))->Caption());
}

void HelpScreen::TopicChosen()
{
    // Only an exact match, letter case included, shows a topic; any other
    // text leaves the shown text as it is.
    const QString chosen = Combo1->Text();
    for (const Topic &topic : Topics)
        if (chosen == QLatin1String(topic.entry))
            Text1->SetText(Control<BoundLabel>(QString::fromLatin1(topic.label))->Caption());
}
