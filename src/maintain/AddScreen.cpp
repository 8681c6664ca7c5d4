#include "maintain/AddScreen.h"

#include "data/DatabasePath.h"
#include "data/RecordSources.h"
#include "data/RiddleRecord.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"

namespace {
using namespace ControlStyle;

const QString AuthorPrompt = QStringLiteral("Select a previously entered author here.");

const ControlSpec Controls[] = {
    {"txtRiddleBody", ControlKind::MemoBox, 480, 720, 3735, 5055, "", "", 3, ScrollBoth | InkOnParchment},
    {"txtAnswer", ControlKind::TextBox, 4320, 840, 3255, 285, "", "", 4},
    {"txtAuthor", ControlKind::TextBox, 4320, 1560, 3255, 285, "Unknown", "", 5},
    {"cmbAuthor", ControlKind::ComboBox, 4320, 1920, 3255, 315, "Select a previously entered author here.", "", 6},
    {"cmdAdd", ControlKind::PictureButton, 4560, 2400, 855, 375, "Add", "", 0},
    {"cmdHelp", ControlKind::PictureButton, 5520, 2400, 855, 375, "Help", "", 1},
    {"cmdClose", ControlKind::PictureButton, 6480, 2400, 855, 375, "Close", "", 2},
    {"lblTooLong", ControlKind::Label, 4320, 3000, 3255, 1095, "", "", -1, Hidden | WordWrap},
    // The row being added is carried into the riddle table by these.
    {"lblRiddle1", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle2", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle3", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle4", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle5", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle6", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblAnswer", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblAuthor", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblHidden2", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
};

QString TooLongMessage(const QString &what)
{
    return QStringLiteral("The riddle you are trying to add has %1, and will not fit in the database. "
                          "Please email the riddle to me at %2. I will modify the program to accomodate it.")
        .arg(what, ContactAddress);
}
} // namespace

AddScreen::AddScreen()
    : Form(ScreenName::Add)
{
    setWindowTitle(QStringLiteral("Add Riddles"));
    SetInsideSize(8025, 6255);
    Background background;
    background.words = {{QStringLiteral("Riddle Body"), 480, 360},
                        {QStringLiteral("Answer"), 4320, 540},
                        {QStringLiteral("Author"), 4320, 1260}};
    SetBackground(background);
    CreateControls(Controls);
    AddCursor(DataEdit1);
    AddCursor(DataAuthorList1);

    txtRiddleBody = Control<MemoBox>(QStringLiteral("txtRiddleBody"));
    txtAnswer = Control<TextBox>(QStringLiteral("txtAnswer"));
    txtAuthor = Control<TextBox>(QStringLiteral("txtAuthor"));
    cmbAuthor = Control<ComboBox>(QStringLiteral("cmbAuthor"));
    lblTooLong = Control<BoundLabel>(QStringLiteral("lblTooLong"));
    for (int i = 0; i < 6; ++i)
        lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
    lblAnswer = Control<BoundLabel>(QStringLiteral("lblAnswer"));
    lblAuthor = Control<BoundLabel>(QStringLiteral("lblAuthor"));
    lblHidden2 = Control<BoundLabel>(QStringLiteral("lblHidden2"));

    DataEdit1.SetRecordSource(RecordSources::Riddles);
    DataAuthorList1.SetRecordSource(RecordSources::AuthorDuplicates);
    for (BoundLabel *label : lblRiddle)
        label->SetDataSource(&DataEdit1);
    lblAnswer->SetDataSource(&DataEdit1);
    lblAuthor->SetDataSource(&DataEdit1);
    lblHidden2->SetDataSource(&DataAuthorList1);
    lblHidden2->SetDataField(QStringLiteral("AuthorField"));

    connect(lblHidden2, &BoundLabel::Change, this, &AddScreen::AuthorShown);
    connect(cmbAuthor, &ComboBox::Click, this, &AddScreen::AuthorChosen);
    connect(txtAnswer, &TextBox::Change, this, &AddScreen::AnswerChanged);
    connect(Control<PictureButton>(QStringLiteral("cmdAdd")), &PictureButton::Click, this, &AddScreen::AddRiddle);
    connect(Control<PictureButton>(QStringLiteral("cmdHelp")), &PictureButton::Click, this, [] { ShowHelp(); });
    connect(Control<PictureButton>(QStringLiteral("cmdClose")), &PictureButton::Click, this, &AddScreen::CloseScreen);
}

void AddScreen::OnLoad()
{
    lblAnswer->SetDataField(QStringLiteral("Answer"));
    lblAuthor->SetDataField(QStringLiteral("Author"));
    for (int i = 0; i < 6; ++i)
        lblRiddle[i]->SetDataField(RiddlePartFields[i]);
    alreadyactivated = false;
    // Both open once the load has returned: the riddles on the first one,
    // the authors on the first author.
    DataEdit1.SetDatabaseName(DatabasePath());
    DataAuthorList1.SetDatabaseName(DatabasePath());
}

void AddScreen::OnActivate()
{
    if (!alreadyactivated)
        BuildAuthorList();
    alreadyactivated = true;
    Change = false;
}

// One pass over the author source, inside the first activation: each author
// the label shows enters the list through the label's Change.
void AddScreen::BuildAuthorList()
{
    RecordSet &authors = DataAuthorList1.Recordset();
    if (!authors.MoveLast().ok()) {
        // No riddle has an author yet: an empty list under the prompt.
        cmbAuthor->Clear();
        cmbAuthor->SetText(AuthorPrompt);
        return;
    }
    const qsizetype lastRow = authors.RecordCount() - 1;
    cmbAuthor->Clear();
    const QString shownBefore = lblHidden2->Caption();
    authors.MoveFirst();
    // With a single author the label already showed it, so the move to the
    // first row changed nothing; that author belongs in the list all the same.
    if (lblHidden2->Caption() == shownBefore && !shownBefore.isEmpty())
        cmbAuthor->AddItem(shownBefore);
    for (qsizetype row = 0; row <= lastRow; ++row)
        if (!authors.MoveNext().ok())
            break;
}

void AddScreen::AuthorShown()
{
    if (alreadyactivated)
        return;
    const QString author = lblHidden2->Caption();
    if (!author.isEmpty())
        cmbAuthor->AddItem(author);
    else
        cmbAuthor->SetText(AuthorPrompt);
}

void AddScreen::AuthorChosen()
{
    // Only the author box reaches the riddle; the combo's own edit field
    // never does.
    txtAuthor->SetText(cmbAuthor->List(cmbAuthor->ListIndex()));
}

void AddScreen::AnswerChanged()
{
    if (!Change)
        (void)DataEdit1.Recordset().AddNew();
    Change = true;
}

void AddScreen::AddRiddle()
{
    if (CharacterCount(txtAnswer->Text()) > AnswerLimit) {
        Refuse(TooLongMessage(QStringLiteral("an answer in excess of 255 characters")));
        return;
    }
    const QString body = txtRiddleBody->Text();
    if (CharacterCount(body) > RiddleBodyLimit) {
        Refuse(TooLongMessage(QStringLiteral("a body in excess of 1530 characters")));
        return;
    }
    // Add always fills a new row; it never changes a stored riddle.
    RecordSet &riddles = DataEdit1.Recordset();
    if (!Change) {
        if (const DataStatus started = riddles.AddNew(); !started.ok()) {
            MsgBox(started.description());
            return;
        }
        Change = true;
    }
    lblAnswer->SetCaption(txtAnswer->Text());
    lblAuthor->SetCaption(txtAuthor->Text());
    const RiddleParts parts = SplitRiddleBody(body);
    for (int i = 0; i < 6; ++i)
        lblRiddle[i]->SetCaption(parts[i]);
    // Leaving the filled row for a fresh one stores it.
    if (const DataStatus stored = riddles.AddNew(); !stored.ok()) {
        // The refused values must not stay pending: they would refuse every
        // later row too. The boxes keep them for the user to mend.
        riddles.DropPending();
        MsgBox(stored.description());
    }
}

void AddScreen::Refuse(const QString &message)
{
    lblTooLong->setVisible(true);
    lblTooLong->SetCaption(message);
}

void AddScreen::CloseScreen()
{
    ShowMainMenu();
    Forms::Hide(Name());
}
