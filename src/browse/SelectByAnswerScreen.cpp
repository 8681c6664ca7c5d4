/*
 * Builds its controls from a table, binds labels to two cursors, and hands sets of pointers to the
 * list loader, the duplicate lookup and the clipping. OnLoad starts filling the list in the
 * background from DataDisplay1, and the same cursor later finds the riddle of a picked entry, so a
 * pick also ends the loading. Data reaches the screen through the bound labels: the cursor moves,
 * the labels take up its fields, and ShowJoinedBody joins their captions into the riddle box. The
 * riddle and author labels stay detached until the first pick, and the stepping methods search on
 * from the record where the last find left the cursor.
 */
#include "browse/SelectByAnswerScreen.h"

#include "data/RecordSources.h"
#include "data/RiddleRecord.h"
#include "platform/Controls.h"
#include "platform/CursorEvents.h"
#include "platform/Program.h"
#include "platform/Screens.h"
#include "screenparts/IncrementalListLoader.h"

namespace {
using namespace ControlStyle;
// Common style of the number labels in the table below.
constexpr unsigned Figure = Chancery;
constexpr unsigned Switched = DisabledPicture;

// Values go by position: name, kind, left, top, width, height, text, tool tip, tab, style, points.
// Earlier values must be filled in to reach later ones, hence the empty strings and the -1 for no
// tab in LblAnswerIndex, which needs only a style and 12 points.
const ControlSpec Controls[] = {
    {"lstAnswers", ControlKind::SortedList, 360, 840, 3195, 6885, "", "List of Answers to Choose from", 0},
    {"txtRiddle", ControlKind::MemoBox, 3720, 1200, 3975, 5895, "The riddle will be displayed here.", "", 8,
     Locked | InkOnParchment},
    {"lblAuthor", ControlKind::Label, 3720, 7440, 3975, 255, "The author will be displayed here."},
    {"LblAnswerIndex", ControlKind::Label, 600, 600, 375, 255, "", "", -1, Figure | AlignRight, 12},
    {"lblTotalListIndex", ControlKind::Label, 1320, 600, 375, 255, "", "", -1, Figure, 12},
    {"lblDups1", ControlKind::Label, 4080, 600, 495, 255, "", "", -1, Figure | Bold | Italic | AlignRight, 12},
    {"cmdFindPrevious", ControlKind::PictureButton, 3720, 480, 375, 375, "", "Find the previous riddle with this answer.",
     6, LeftArrow | Switched},
    {"cmdFindNext", ControlKind::PictureButton, 6840, 480, 375, 375, "", "Find the next riddle with this answer.", 7,
     RightArrow | Switched},
    {"cmdStop", ControlKind::PictureButton, 1080, 7800, 1695, 375, "Stop Loading", "Stop Loading the Answer List", 1,
     Switched},
    {"cmdExport", ControlKind::PictureButton, 4320, 7800, 615, 375, "Export", "", 2, Switched},
    {"cmdCopy", ControlKind::PictureButton, 5040, 7800, 615, 375, "Copy",
     "Used to copy the currently displayed riddle to the clipboard.", 3, Switched},
    {"cmdHelp", ControlKind::PictureButton, 5760, 7800, 615, 375, "Help", "Help with this screen", 4},
    {"cmdClose", ControlKind::PictureButton, 6480, 7800, 615, 375, "Close", "Stop using Enigmora...Bye!", 5},
    // Carriers of field values between the cursors and the code; never seen.
    {"lblAnswer", ControlKind::Label, 360, 840, 1215, 255, "label1", "", -1, Hidden},
    {"lblRiddle1", ControlKind::Label, 360, 1140, 1215, 255, "", "", -1, Hidden},
    {"lblRiddle2", ControlKind::Label, 360, 1440, 1215, 255, "", "", -1, Hidden},
    {"lblRiddle3", ControlKind::Label, 360, 1740, 1215, 255, "", "", -1, Hidden},
    {"lblRiddle4", ControlKind::Label, 360, 2040, 1215, 255, "Label1", "", -1, Hidden},
    {"lblRiddle5", ControlKind::Label, 360, 2340, 1215, 255, "Label1", "", -1, Hidden},
    {"lblRiddle6", ControlKind::Label, 360, 2640, 1215, 255, "Label1", "", -1, Hidden},
    {"lblDups", ControlKind::Label, 360, 2940, 1215, 255, "", "", -1, Hidden},
    {"lblNumberofDups", ControlKind::Label, 360, 3240, 1215, 255, "", "", -1, Hidden},
};

// The key field of DataDisplay1. Its value is "Answer"; the field of DataDups1 that is really
// called "AnswerField" is written out as a literal below.
const QString AnswerField = QStringLiteral("Answer");
} // namespace

// The order matters: the controls must be created before they are looked up by name, and looked up
// before their pointers go into the bindings, the helper structures and the connections.
SelectByAnswerScreen::SelectByAnswerScreen()
    : Form(ScreenName::SelectByAnswer)
{
    setWindowTitle(QStringLiteral("Enigmora by Vellor  ") + ContactAddress);
    SetInsideSize(8055, 8535);
    // These words belong to the background and not to the control table, so the code has no
    // control to change them through.
    Background background;
    // The words that make the figures read "1 of 250 Answers" and "3
    // Duplicates Found", and name the two boxes.
    background.words = {
        {QStringLiteral("of"), 1035, 600},
        {QStringLiteral("Answers"), 1755, 600},
        {QStringLiteral("Duplicates Found"), 4650, 600},
        {QStringLiteral("Riddle"), 3720, 900},
        {QStringLiteral("Author"), 3720, 7140},
    };
    SetBackground(background);
    CreateControls(Controls);

    lstAnswers = Control<SortedListBox>(QStringLiteral("lstAnswers"));
    txtRiddle = Control<MemoBox>(QStringLiteral("txtRiddle"));
    lblAnswer = Control<BoundLabel>(QStringLiteral("lblAnswer"));
    lblAuthor = Control<BoundLabel>(QStringLiteral("lblAuthor"));
    LblAnswerIndex = Control<BoundLabel>(QStringLiteral("LblAnswerIndex"));
    lblDups1 = Control<BoundLabel>(QStringLiteral("lblDups1"));
    // Indexes run from 0 and names from 1, so lblRiddle[0] is "lblRiddle1" and lblRiddle[5] is
    // "lblRiddle6". The same index picks the field in RiddlePartFields, which keeps the parts of
    // the body in order.
    for (int i = 0; i < 6; ++i)
        lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
    cmdFindNext = Control<PictureButton>(QStringLiteral("cmdFindNext"));
    cmdFindPrevious = Control<PictureButton>(QStringLiteral("cmdFindPrevious"));
    cmdStop = Control<PictureButton>(QStringLiteral("cmdStop"));
    cmdCopy = Control<PictureButton>(QStringLiteral("cmdCopy"));
    cmdExport = Control<PictureButton>(QStringLiteral("cmdExport"));

    DataDisplay1.SetRecordSource(RecordSources::ByAnswer);
    // Ordering by the key brings riddles with the same answer next to each other, and the list
    // loader meets the answers in that order.
    DataDisplay1.SetOrderField(QStringLiteral("Answer"));
    DataDups1.SetRecordSource(RecordSources::AnswerDuplicates);
    AddCursor(DataDisplay1);
    AddCursor(DataDups1);
    // A move of the riddle cursor puts the pointer back to its default; DataDups1 has no such
    // handler.
    DataDisplay1.SetRepositionHandler([] { SetDefaultPointer(); });

    lblAnswer->SetDataSource(&DataDisplay1);
    lblAnswer->SetDataField(AnswerField);
    for (int i = 0; i < 6; ++i) {
        lblRiddle[i]->SetDataSource(&DataDisplay1);
        lblRiddle[i]->SetDataField(RiddlePartFields[i]);
    }
    lblAuthor->SetDataSource(&DataDisplay1);
    lblAuthor->SetDataField(QStringLiteral("Author"));
    auto *lblDups = Control<BoundLabel>(QStringLiteral("lblDups"));
    lblDups->SetDataSource(&DataDups1);
    lblDups->SetDataField(QStringLiteral("AnswerField"));
    auto *lblNumberofDups = Control<BoundLabel>(QStringLiteral("lblNumberofDups"));
    // This label gets a cursor but no field. attachCountAtMatch below leaves it to the duplicate
    // lookup to attach the field at its first match.
    lblNumberofDups->SetDataSource(&DataDups1);

    // The form is the timer's parent, so Qt deletes the timer together with the form.
    auto *TimerDisplay1 = new FormTimer(this);
    TimerDisplay1->setObjectName(QStringLiteral("TimerDisplay1"));
    TimerDisplay1->SetInterval(1);
    ListLoaderParts loader;
    loader.cursor = &DataDisplay1;
    loader.label = lblAnswer;
    loader.list = lstAnswers;
    loader.timer = TimerDisplay1;
    // Keeping a count goes with the label set on the next line, which supplies the total in "1 of
    // 250 Answers".
    loader.keepsCount = true;
    loader.countLabel = Control<BoundLabel>(QStringLiteral("lblTotalListIndex"));
    // The controls held back during loading. ListClick enables the same two itself, so a control
    // added here needs a line there as well.
    loader.held = {lstAnswers, txtRiddle};
    loader.stopButton = cmdStop;
    loader.selectFirstAtEnd = true;
    m_loader = std::make_unique<IncrementalListLoader>(loader);

    // The lookup works across both cursors: lblDups carries the key of DataDups1, and lblAnswer
    // that of the riddle cursor.
    m_duplicates.duplicates = &DataDups1;
    m_duplicates.keyField = QStringLiteral("AnswerField");
    m_duplicates.duplicateKey = lblDups;
    m_duplicates.shownKey = lblAnswer;
    m_duplicates.count = lblNumberofDups;
    m_duplicates.attachCountAtMatch = true;
    m_duplicates.figure = lblDups1;
    m_duplicates.next = cmdFindNext;
    m_duplicates.previous = cmdFindPrevious;

    // The clipping is given the bound labels and not txtRiddle, so it works from the separate
    // parts of the riddle.
    ClippingLabels clippingLabels;
    clippingLabels.parts = lblRiddle;
    clippingLabels.answer = lblAnswer;
    clippingLabels.author = lblAuthor;
    m_clipping = std::make_unique<RiddleClipping>(clippingLabels);

    // Enter thus steps to the next riddle and Escape stops the loading, while those buttons are
    // enabled.
    SetDefaultButton(cmdFindNext);
    SetCancelButton(cmdStop);

    connect(lstAnswers, &SortedListBox::Click, this, &SelectByAnswerScreen::ListClick);
    connect(cmdFindNext, &PictureButton::Click, this, &SelectByAnswerScreen::FindNext);
    connect(cmdFindPrevious, &PictureButton::Click, this, &SelectByAnswerScreen::FindPrevious);
    // Copy and Export share one clipping object and differ in the format; each passes the other's
    // button as second argument.
    connect(cmdCopy, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Copy, cmdExport); });
    connect(cmdExport, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Exchange, cmdCopy); });
    connect(Control<PictureButton>(QStringLiteral("cmdHelp")), &PictureButton::Click, this, [] { ShowHelp(); });
    connect(Control<PictureButton>(QStringLiteral("cmdClose")), &PictureButton::Click, this, &SelectByAnswerScreen::Close);
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full types.
SelectByAnswerScreen::~SelectByAnswerScreen() = default;

// Opening the screen empties the clipboard, starts the loading and then puts the duplicate figure
// and the stepping buttons into their state for no selection.
void SelectByAnswerScreen::OnLoad()
{
    Clipboard::Clear();
    ListLoaderStart start;
    // Handed over to be run by the loader. Loading walks DataDisplay1 through its records, and
    // labels still attached to it would change with each move.
    start.afterTimerOff = [this] {
        txtRiddle->SetText(QStringLiteral("The riddle will be displayed here."));
        // Until the first selection only the loader label follows the
        // list cursor; the rest keep their texts.
        for (BoundLabel *part : lblRiddle)
            part->SetDataField(QString());
        lblAuthor->SetDataField(QString());
    };
    start.cursors = {&DataDisplay1, &DataDups1};
    start.repaint = [this] { Repaint(); };
    m_loader->Start(start);
    // Read together with the background words, this gives "No Duplicates Found".
    lblDups1->setText(QStringLiteral("No"));
    cmdFindNext->setEnabled(false);
    cmdFindPrevious->setEnabled(false);
}

// The find comes first, so that the labels attached further down take their captions from the
// riddle of the picked entry. Joining the body has to come last, because it reads those captions.
void SelectByAnswerScreen::ListClick()
{
    const QString entry = lstAnswers->Text();
    DataDisplay1.Recordset().FindFirst(AnswerField, entry);
    DuplicateLookup(m_duplicates, entry);
    // A pick ends the loading, since the find above has moved the cursor the loader was walking
    // along. Stop has nothing left to do, and the controls held during loading are released.
    cmdStop->setEnabled(false);
    lstAnswers->setEnabled(true);
    txtRiddle->setEnabled(true);
    // The loader is told to stop through a mark in the timer's tag; the timer itself is not
    // switched off here.
    m_loader->Parts().timer->SetTag(IncrementalListLoader::StopMark);
    // ListIndex counts from 0, so the first entry shows as 1.
    LblAnswerIndex->setText(QString::number(lstAnswers->ListIndex() + 1));
    // Undoes the detaching done at load. Later picks set the same fields again, which changes
    // nothing about the binding.
    for (int i = 0; i < 6; ++i)
        lblRiddle[i]->SetDataField(RiddlePartFields[i]);
    lblAuthor->SetDataField(QStringLiteral("Author"));
    ShowJoinedBody();
}

// Searches onward from the current record for the entry selected in the list. The selection and
// its position number stay as they are; only the riddle changes.
void SelectByAnswerScreen::FindNext()
{
    DataDisplay1.Recordset().FindNext(AnswerField, lstAnswers->List(lstAnswers->ListIndex()));
    ShowJoinedBody();
}

// The same step in the other direction, with the key again taken from the selected entry.
void SelectByAnswerScreen::FindPrevious()
{
    DataDisplay1.Recordset().FindPrevious(AnswerField, lstAnswers->List(lstAnswers->ListIndex()));
    ShowJoinedBody();
}

// Takes the six captions in index order, joins them and shows the result. The cursor must have
// moved and the labels must be attached before the call, or the text comes from what they held
// earlier.
void SelectByAnswerScreen::ShowJoinedBody()
{
    for (int i = 0; i < 6; ++i)
        m_displayParts[i] = lblRiddle[i]->Caption();
    m_display = JoinRiddleBody(m_displayParts);
    txtRiddle->SetText(m_display);
}

// The menu is brought up before this screen is hidden, so a window stays in view throughout.
void SelectByAnswerScreen::Close()
{
    ShowMainMenu();
    Forms::Hide(Name());
}
