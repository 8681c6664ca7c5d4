#include "maintain/EditScreen.h"

#include "data/RecordSources.h"
#include "platform/Controls.h"
#include "platform/CursorEvents.h"
#include "platform/Screens.h"
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/TypedLengthLimit.h"

namespace {
using namespace ControlStyle;

const ControlSpec Controls[] = {
    {"lstAnswers2", ControlKind::SortedList, 360, 960, 1815, 3960, "",
     "List of Answers to Chose from. Feel free to enter Riddles with answers not on this list!", 0},
    {"txtRiddle", ControlKind::MemoBox, 2280, 960, 4215, 5535, "", "", 1, InkOnParchment},
    {"txtAnswer(0)", ControlKind::TextBox, 2280, 6840, 4215, 285, "", "", 2},
    {"txtAuthor(1)", ControlKind::TextBox, 2280, 7800, 4215, 285, "", "", 3},
    {"cmdPrevious", ControlKind::PictureButton, 360, 5040, 375, 375, "", "Find Previous Riddle", 4,
     LeftArrow | DisabledPicture},
    {"lblDups1", ControlKind::Label, 1080, 5160, 375, 255, "", "", -1, Chancery | Bold | Italic, 12},
    {"cmdNext", ControlKind::PictureButton, 1800, 5040, 375, 375, "", "Find Next Riddle", 5,
     RightArrow | DisabledPicture},
    {"cmdHelp", ControlKind::PictureButton, 360, 6000, 1815, 345, "Help", "Help with this screen", 6},
    {"cmdUpdate", ControlKind::PictureButton, 360, 6480, 1815, 435, "Update",
     "To save changes to a riddle already in the database", 7, DisabledPicture},
    {"cmdDelete", ControlKind::PictureButton, 360, 7080, 855, 420, "Delete",
     "WARNING-Deletes selected Riddle! Can NOT be UNDONE!", 8, DisabledPicture},
    {"cmdClose", ControlKind::PictureButton, 1320, 7080, 855, 420, "Close",
     "Close the Edit screen, and return to the Enigmora Main Screen", 9},
    {"cmdCheck", ControlKind::PictureButton, 360, 7680, 1815, 375, "Check Database", "", 10},
    // Carriers of field values between the cursors and the code; never seen.
    {"lblRiddle1", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle2", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle3", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle4", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle5", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblRiddle6", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"txtRiddle1", ControlKind::TextBox, 0, 0, 15, 15, "", "", -1, Hidden},
    {"txtRiddle2", ControlKind::TextBox, 0, 0, 15, 15, "", "", -1, Hidden},
    {"txtRiddle3", ControlKind::TextBox, 0, 0, 15, 15, "", "", -1, Hidden},
    {"txtRiddle4", ControlKind::TextBox, 0, 0, 15, 15, "", "", -1, Hidden},
    {"txtRiddle5", ControlKind::TextBox, 0, 0, 15, 15, "", "", -1, Hidden},
    {"txtRiddle6", ControlKind::TextBox, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblAnswer", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"Label1", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblAuthor", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"lblHidden", ControlKind::Label, 0, 0, 15, 15, "Label1", "", -1, Hidden},
    {"lblDups", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
    {"Label10", ControlKind::Label, 0, 0, 15, 15, "", "", -1, Hidden},
};

const QString AnswerField = QStringLiteral("Answer");

QString TooLongMessage(const QString &what)
{
    return QStringLiteral("The riddle you have modified has %1, and will not fit in the database. "
                          "Please email the riddle to me at %2, and I will adjust the program to accomodate it.")
        .arg(what, ContactAddress);
}
} // namespace

EditScreen::EditScreen()
    : Form(ScreenName::Edit)
{
    setWindowTitle(QStringLiteral("Edit the Enigmora Database"));
    SetInsideSize(6885, 8625);
    Background background;
    background.words = {{QStringLiteral("Answer List"), 360, 660},
                        {QStringLiteral("Riddle"), 2280, 660},
                        {QStringLiteral("Duplicates Found"), 360, 5520},
                        {QStringLiteral("Answer"), 2280, 6540},
                        {QStringLiteral("Author"), 2280, 7500}};
    SetBackground(background);
    CreateControls(Controls);
    AddCursor(DataEdit2);
    AddCursor(DataEdit1);
    AddCursor(DataDups1);

    lstAnswers2 = Control<SortedListBox>(QStringLiteral("lstAnswers2"));
    txtRiddle = Control<MemoBox>(QStringLiteral("txtRiddle"));
    txtAnswer = Control<TextBox>(QStringLiteral("txtAnswer(0)"));
    txtAuthor = Control<TextBox>(QStringLiteral("txtAuthor(1)"));
    cmdNext = Control<PictureButton>(QStringLiteral("cmdNext"));
    cmdPrevious = Control<PictureButton>(QStringLiteral("cmdPrevious"));
    cmdUpdate = Control<PictureButton>(QStringLiteral("cmdUpdate"));
    cmdDelete = Control<PictureButton>(QStringLiteral("cmdDelete"));
    lblDups1 = Control<BoundLabel>(QStringLiteral("lblDups1"));
    for (int i = 0; i < 6; ++i) {
        lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
        txtRiddleParts[i] = Control<TextBox>(QStringLiteral("txtRiddle%1").arg(i + 1));
    }
    lblAnswer = Control<BoundLabel>(QStringLiteral("lblAnswer"));
    lblAuthor = Control<BoundLabel>(QStringLiteral("lblAuthor"));
    auto *Label1 = Control<BoundLabel>(QStringLiteral("Label1"));
    auto *lblHidden = Control<BoundLabel>(QStringLiteral("lblHidden"));
    auto *lblDups = Control<BoundLabel>(QStringLiteral("lblDups"));
    auto *Label10 = Control<BoundLabel>(QStringLiteral("Label10"));
    new TypedLengthLimit(txtAnswer, AnswerLimit);
    new TypedLengthLimit(txtAuthor, AnswerLimit);

    // The riddle cursor gets its record source in the load, after the list
    // cursor has opened; the other two have theirs from the start.
    DataEdit2.SetRecordSource(RecordSources::ByAnswer);
    DataEdit2.SetOrderField(QStringLiteral("Answer"));
    DataDups1.SetRecordSource(RecordSources::AnswerDuplicates);
    for (int i = 0; i < 6; ++i) {
        lblRiddle[i]->SetDataSource(&DataEdit1);
        lblRiddle[i]->SetDataField(RiddlePartFields[i]);
        txtRiddleParts[i]->SetDataSource(&DataEdit1);
        txtRiddleParts[i]->SetDataField(RiddlePartFields[i]);
    }
    lblAnswer->SetDataSource(&DataEdit1);
    lblAnswer->SetDataField(AnswerField);
    Label1->SetDataSource(&DataEdit1);
    Label1->SetDataField(AnswerField);
    lblAuthor->SetDataSource(&DataEdit1);
    lblAuthor->SetDataField(QStringLiteral("Author"));
    lblHidden->SetDataSource(&DataEdit2);
    lblHidden->SetDataField(AnswerField);
    lblDups->SetDataSource(&DataDups1);
    lblDups->SetDataField(QStringLiteral("AnswerField"));
    Label10->SetDataSource(&DataDups1);
    Label10->SetDataField(QStringLiteral("NumberOfDups"));

    DataEdit1.SetErrorHandler(&ReportDataError);
    DataEdit1.SetRepositionHandler([this] { ShowRecordPosition(DataEdit1, QStringLiteral("Riddle: ")); });
    DataEdit1.SetValidateHandler(&ValidateConvention);

    auto *TimerEdit1 = new FormTimer(this);
    TimerEdit1->setObjectName(QStringLiteral("TimerEdit1"));
    TimerEdit1->SetInterval(1);
    ListLoaderParts loader;
    loader.cursor = &DataEdit2;
    loader.label = lblHidden;
    loader.list = lstAnswers2;
    loader.timer = TimerEdit1;
    loader.held = {lstAnswers2, cmdDelete, cmdUpdate};
    loader.extraWork = [this] { FillEditBoxes(); };
    m_loader = std::make_unique<IncrementalListLoader>(loader);

    m_duplicates.duplicates = &DataDups1;
    m_duplicates.keyField = QStringLiteral("AnswerField");
    m_duplicates.duplicateKey = lblDups;
    m_duplicates.shownKey = Label1;
    m_duplicates.count = Label10;
    m_duplicates.figure = lblDups1;
    m_duplicates.next = cmdNext;
    m_duplicates.previous = cmdPrevious;

    SetCancelButton(Control<PictureButton>(QStringLiteral("cmdHelp")));

    connect(lstAnswers2, &SortedListBox::Click, this, &EditScreen::ListClick);
    connect(cmdNext, &PictureButton::Click, this, &EditScreen::FindNext);
    connect(cmdPrevious, &PictureButton::Click, this, &EditScreen::FindPrevious);
    connect(cmdUpdate, &PictureButton::Click, this, &EditScreen::UpdateRiddle);
    connect(cmdDelete, &PictureButton::Click, this, &EditScreen::DeleteRiddle);
    connect(Control<PictureButton>(QStringLiteral("cmdHelp")), &PictureButton::Click, this, [] { ShowHelp(); });
    connect(Control<PictureButton>(QStringLiteral("cmdCheck")), &PictureButton::Click, this,
            &EditScreen::CheckDatabase);
    connect(Control<PictureButton>(QStringLiteral("cmdClose")), &PictureButton::Click, this,
            &EditScreen::CloseScreen);
}

EditScreen::~EditScreen() = default;

void EditScreen::OnLoad()
{
    SetDefaultPointer();
    ListLoaderStart start;
    start.cursors = {&DataEdit2, &DataEdit1, &DataDups1};
    start.repaint = [this] { Repaint(); };
    // Opens the list cursor; its first step runs while the riddle cursor is
    // still closed, so it shows no riddle.
    m_loader->Start(start);
    DataEdit1.SetRecordSource(RecordSources::Riddles);
    cmdNext->setEnabled(false);
    cmdPrevious->setEnabled(false);
    lblDups1->setText(QStringLiteral("No"));
}

void EditScreen::OnActivate()
{
    // An empty table has no last riddle; the move then fails and moves nothing.
    (void)DataEdit1.Recordset().MoveLast();
}

void EditScreen::OnUnload()
{
    SetDefaultPointer();
}

void EditScreen::OnCloseBox()
{
    Forms::Unload(Name());
}

void EditScreen::FillEditBoxes()
{
    for (int i = 0; i < 6; ++i)
        displayrParts[i] = lblRiddle[i]->Caption();
    displayr = JoinRiddleBody(displayrParts);
    txtRiddle->SetText(displayr);
    txtAnswer->SetText(lblAnswer->Caption());
    txtAuthor->SetText(lblAuthor->Caption());
    // A closed cursor has no record to show; asking its set would open it.
    m_shownRiddle = DataEdit1.IsOpen() ? DataEdit1.Recordset().CurrentBookmark() : std::nullopt;
}

void EditScreen::ListClick()
{
    const QString entry = lstAnswers2->Text();
    DataEdit1.Recordset().FindFirst(AnswerField, entry);
    DataEdit2.Recordset().FindFirst(AnswerField, entry);
    DuplicateLookup(m_duplicates, entry);
    lstAnswers2->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdUpdate->setEnabled(true);
    m_loader->Parts().timer->SetTag(IncrementalListLoader::StopMark);
    FillEditBoxes();
}

void EditScreen::FindNext()
{
    const QString entry = lstAnswers2->List(lstAnswers2->ListIndex());
    DataEdit2.Recordset().FindNext(AnswerField, entry);
    DataEdit1.Recordset().FindNext(AnswerField, entry);
    FillEditBoxes();
}

void EditScreen::FindPrevious()
{
    const QString entry = lstAnswers2->List(lstAnswers2->ListIndex());
    DataEdit2.Recordset().FindPrevious(AnswerField, entry);
    DataEdit1.Recordset().FindPrevious(AnswerField, entry);
    FillEditBoxes();
}

bool EditScreen::ShownRiddleStands()
{
    // Another screen may have deleted the row since it was shown: the file
    // itself tells, not this cursor's rows.
    return m_shownRiddle && DataEdit1.IsOpen() && DataEdit1.Recordset().Contains(*m_shownRiddle);
}

bool EditScreen::GoToShownRiddle()
{
    RecordSet &riddles = DataEdit1.Recordset();
    if (riddles.CurrentBookmark() == m_shownRiddle)
        return true;
    return riddles.SetBookmark(*m_shownRiddle).ok();
}

void EditScreen::UpdateRiddle()
{
    const QString body = txtRiddle->Text();
    riddlebody = SplitRiddleBody(body);
    // The message takes the body's place in the box; Undo brings the
    // edited body back, so the user loses nothing of it.
    if (CharacterCount(body) > RiddleBodyLimit) {
        txtRiddle->ReplaceTextUndoably(TooLongMessage(QStringLiteral("a length greater then 1530 characters")));
        return;
    }
    if (CharacterCount(txtAnswer->Text()) > AnswerLimit) {
        txtRiddle->ReplaceTextUndoably(TooLongMessage(QStringLiteral("an answer greater then 255 characters")));
        return;
    }
    if (!ShownRiddleStands() || !GoToShownRiddle())
        return;
    for (int i = 0; i < 6; ++i) {
        lblRiddle[i]->SetCaption(riddlebody[i]);
        txtRiddleParts[i]->SetText(lblRiddle[i]->Caption());
    }
    lblAnswer->SetCaption(txtAnswer->Text());
    lblAuthor->SetCaption(txtAuthor->Text());
    RecordSet &riddles = DataEdit1.Recordset();
    if (const DataStatus stored = DataEdit1.UpdateRecord(); !stored.ok()) {
        // Values the file refused must not ride along into the next write
        // of whatever row the cursor moves to.
        riddles.DropPending();
        ReportDataError(stored);
        return;
    }
    if (const std::optional<Bookmark> stored = riddles.LastModified())
        riddles.SetBookmark(*stored);
}

void EditScreen::DeleteRiddle()
{
    if (!ShownRiddleStands() || !GoToShownRiddle())
        return;
    if (const DataStatus deleted = DataEdit1.Recordset().Delete(); !deleted.ok()) {
        ReportDataError(deleted);
        return;
    }
    m_shownRiddle.reset();
    Repaint();
    DataEdit1.Refresh();
}

void EditScreen::CheckDatabase()
{
    if (!Forms::IsRegistered(ScreenName::DuplicateCheck))
        return;
    Forms::Show(ScreenName::DuplicateCheck);
    Forms::Hide(Name());
}

void EditScreen::CloseScreen()
{
    ShowMainMenu();
    Forms::Hide(Name());
}
