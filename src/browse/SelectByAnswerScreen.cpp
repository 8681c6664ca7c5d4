#include "browse/SelectByAnswerScreen.h"

#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "data/RiddleRecord.h"
#include "platform/Controls.h"
#include "platform/CursorEvents.h"
#include "platform/Program.h"
#include "platform/Screens.h"
#include "screenparts/DuplicateLookup.h"
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/RiddleClipping.h"

namespace {
using namespace ControlStyle;
constexpr unsigned Figure = Chancery;
constexpr unsigned Switched = DisabledPicture;

const ControlSpec ControlTable[] = {
    {.name = "lstAnswers", .kind = ControlKind::SortedList, .place = {360, 840, 3195, 6885},
     .toolTip = "List of Answers to Choose from", .tab = 0},
    {.name = "txtRiddle", .kind = ControlKind::MemoBox, .place = {3720, 1200, 3975, 5895},
     .text = "The riddle will be displayed here.", .tab = 8, .style = Locked | InkOnParchment},
    {.name = "lblAuthor", .kind = ControlKind::Label, .place = {3720, 7440, 3975, 255},
     .text = "The author will be displayed here."},
    {.name = "LblAnswerIndex", .kind = ControlKind::Label, .place = {600, 600, 375, 255},
     .style = Figure | AlignRight, .points = 12},
    {.name = "lblTotalListIndex", .kind = ControlKind::Label, .place = {1320, 600, 375, 255}, .style = Figure,
     .points = 12},
    {.name = "lblDups1", .kind = ControlKind::Label, .place = {4080, 600, 495, 255},
     .style = Figure | Bold | Italic | AlignRight, .points = 12},
    {.name = "cmdFindPrevious", .kind = ControlKind::PictureButton, .place = {3720, 480, 375, 375},
     .toolTip = "Find the previous riddle with this answer.", .tab = 6, .style = LeftArrow | Switched},
    {.name = "cmdFindNext", .kind = ControlKind::PictureButton, .place = {6840, 480, 375, 375},
     .toolTip = "Find the next riddle with this answer.", .tab = 7, .style = RightArrow | Switched},
    {.name = "cmdStop", .kind = ControlKind::PictureButton, .place = {1080, 7800, 1695, 375}, .text = "Stop Loading",
     .toolTip = "Stop Loading the Answer List", .tab = 1, .style = Switched},
    {.name = "cmdExport", .kind = ControlKind::PictureButton, .place = {4320, 7800, 615, 375}, .text = "Export",
     .tab = 2, .style = Switched},
    {.name = "cmdCopy", .kind = ControlKind::PictureButton, .place = {5040, 7800, 615, 375}, .text = "Copy",
     .toolTip = "Used to copy the currently displayed riddle to the clipboard.", .tab = 3, .style = Switched},
    {.name = "cmdHelp", .kind = ControlKind::PictureButton, .place = {5760, 7800, 615, 375}, .text = "Help",
     .toolTip = "Help with this screen", .tab = 4},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {6480, 7800, 615, 375}, .text = "Close",
     .toolTip = "Stop using Enigmora...Bye!", .tab = 5},
    // Carriers of field values between the cursors and the code; never seen.
    {.name = "lblAnswer", .kind = ControlKind::Label, .place = {360, 840, 1215, 255}, .text = "label1",
     .style = Hidden},
    {.name = "lblRiddle1", .kind = ControlKind::Label, .place = {360, 1140, 1215, 255}, .style = Hidden},
    {.name = "lblRiddle2", .kind = ControlKind::Label, .place = {360, 1440, 1215, 255}, .style = Hidden},
    {.name = "lblRiddle3", .kind = ControlKind::Label, .place = {360, 1740, 1215, 255}, .style = Hidden},
    {.name = "lblRiddle4", .kind = ControlKind::Label, .place = {360, 2040, 1215, 255}, .text = "Label1",
     .style = Hidden},
    {.name = "lblRiddle5", .kind = ControlKind::Label, .place = {360, 2340, 1215, 255}, .text = "Label1",
     .style = Hidden},
    {.name = "lblRiddle6", .kind = ControlKind::Label, .place = {360, 2640, 1215, 255}, .text = "Label1",
     .style = Hidden},
    {.name = "lblDups", .kind = ControlKind::Label, .place = {360, 2940, 1215, 255}, .style = Hidden},
    {.name = "lblNumberofDups", .kind = ControlKind::Label, .place = {360, 3240, 1215, 255}, .style = Hidden},
};

const CursorSpec CursorTable[] = {
    {.name = "DataDisplay1", .recordSource = "riddleQuery"},
    {.name = "DataDups1", .recordSource = "riddleDuplicate"},
};

const TimerSpec TimerTable[] = {{.name = "TimerDisplay1", .interval = 1}};

const BindingSpec BindingTable[] = {
    {.control = "lblAnswer", .cursor = "DataDisplay1", .field = "Answer"},
    {.control = "lblRiddle1", .cursor = "DataDisplay1", .field = "Riddle"},
    {.control = "lblRiddle2", .cursor = "DataDisplay1", .field = "Riddle2"},
    {.control = "lblRiddle3", .cursor = "DataDisplay1", .field = "Riddle3"},
    {.control = "lblRiddle4", .cursor = "DataDisplay1", .field = "Riddle4"},
    {.control = "lblRiddle5", .cursor = "DataDisplay1", .field = "Riddle5"},
    {.control = "lblRiddle6", .cursor = "DataDisplay1", .field = "Riddle6"},
    {.control = "lblAuthor", .cursor = "DataDisplay1", .field = "Author"},
    {.control = "lblDups", .cursor = "DataDups1", .field = "AnswerField"},
    // Attached to NumberOfDups by the first match of the duplicate lookup.
    {.control = "lblNumberofDups", .cursor = "DataDups1"},
};

const ListLoaderRow LoaderRow = {.cursor = "DataDisplay1",
                              .listKey = "Answer",
                              .label = "lblAnswer",
                              .list = "lstAnswers",
                              .timer = "TimerDisplay1",
                              .keepsCount = true,
                              .countLabel = "lblTotalListIndex",
                              .held = {"lstAnswers", "txtRiddle"},
                              .stopButton = "cmdStop",
                              .atEnd = ListLoaderRow::End::SelectsFirstEntry};

const DuplicateLookupRow DuplicatesRow = {.cursor = "DataDups1",
                                       .keyField = "AnswerField",
                                       .shownKey = "lblAnswer",
                                       .count = "lblNumberofDups",
                                       .attachCountAtMatch = true,
                                       .next = "cmdFindNext",
                                       .previous = "cmdFindPrevious"};

const ClippingLabels CopiedLabels = {.answer = "lblAnswer", .author = "lblAuthor"};

const QString AnswerField = QStringLiteral("Answer");
} // namespace

SelectByAnswerScreen::SelectByAnswerScreen()
    : Form(ScreenName::SelectByAnswer)
{
    setWindowTitle(QStringLiteral("Enigmora by Vellor  ") + ContactAddress);
    SetInsideSize(8055, 8535);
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
    Build({.controls = ControlTable, .cursors = CursorTable, .timers = TimerTable, .bindings = BindingTable});

    lstAnswers = Control<SortedListBox>(QStringLiteral("lstAnswers"));
    txtRiddle = Control<MemoBox>(QStringLiteral("txtRiddle"));
    lblAuthor = Control<BoundLabel>(QStringLiteral("lblAuthor"));
    lblDups1 = Control<BoundLabel>(QStringLiteral("lblDups1"));
    for (int i = 0; i < 6; ++i)
        lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
    cmdFindNext = Control<PictureButton>(QStringLiteral("cmdFindNext"));
    cmdFindPrevious = Control<PictureButton>(QStringLiteral("cmdFindPrevious"));
    cmdCopy = Control<PictureButton>(QStringLiteral("cmdCopy"));
    cmdExport = Control<PictureButton>(QStringLiteral("cmdExport"));
    m_loader = std::make_unique<IncrementalListLoader>(*this, LoaderRow);
    m_duplicates = std::make_unique<DuplicateLookup>(*this, DuplicatesRow);
    m_clipping = std::make_unique<RiddleClipping>(*this, CopiedLabels);

    DataDisplay1().SetRepositionHandler([] { SetDefaultPointer(); });
    SetDefaultButton(cmdFindNext);
    SetCancelButton(Control<PictureButton>(QStringLiteral("cmdStop")));

    connect(lstAnswers, &SortedListBox::Click, this, &SelectByAnswerScreen::ListClick);
    connect(cmdFindNext, &PictureButton::Click, this, &SelectByAnswerScreen::FindNext);
    connect(cmdFindPrevious, &PictureButton::Click, this, &SelectByAnswerScreen::FindPrevious);
    connect(cmdCopy, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Copy, cmdExport); });
    connect(cmdExport, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Exchange, cmdCopy); });
    connect(Control<PictureButton>(QStringLiteral("cmdHelp")), &PictureButton::Click, this, [] { ShowHelp(); });
    connect(Control<PictureButton>(QStringLiteral("cmdClose")), &PictureButton::Click, this,
            &SelectByAnswerScreen::Close);
}

SelectByAnswerScreen::~SelectByAnswerScreen() = default;

void SelectByAnswerScreen::OnLoad()
{
    Clipboard::Clear();
    ListLoaderStart start;
    start.afterTimerOff = [this] {
        txtRiddle->SetText(QStringLiteral("The riddle will be displayed here."));
        // Until the first selection only the loader label follows the
        // list cursor; the rest keep their texts.
        for (BoundLabel *part : lblRiddle)
            part->SetDataField(QString());
        lblAuthor->SetDataField(QString());
    };
    start.cursors = {&DataDisplay1(), &Cursor(QStringLiteral("DataDups1"))};
    start.repaint = [this] { Repaint(); };
    m_loader->Start(start);
    lblDups1->setText(QStringLiteral("No"));
    cmdFindNext->setEnabled(false);
    cmdFindPrevious->setEnabled(false);
}

void SelectByAnswerScreen::ListClick()
{
    const QString entry = lstAnswers->Text();
    DataDisplay1().Recordset().FindFirst(AnswerField, entry);
    m_duplicates->Run(entry);
    m_loader->EntryPicked();
    Control<BoundLabel>(QStringLiteral("LblAnswerIndex"))->setText(QString::number(lstAnswers->ListIndex() + 1));
    for (int i = 0; i < 6; ++i)
        lblRiddle[i]->SetDataField(RiddlePartFields[i]);
    lblAuthor->SetDataField(QStringLiteral("Author"));
    ShowJoinedBody();
}

void SelectByAnswerScreen::FindNext()
{
    DataDisplay1().Recordset().FindNext(AnswerField, lstAnswers->List(lstAnswers->ListIndex()));
    ShowJoinedBody();
}

void SelectByAnswerScreen::FindPrevious()
{
    DataDisplay1().Recordset().FindPrevious(AnswerField, lstAnswers->List(lstAnswers->ListIndex()));
    ShowJoinedBody();
}

void SelectByAnswerScreen::ShowJoinedBody()
{
    for (int i = 0; i < 6; ++i)
        m_displayParts[i] = lblRiddle[i]->Caption();
    m_display = JoinRiddleBody(m_displayParts);
    txtRiddle->SetText(m_display);
}

RecordCursor &SelectByAnswerScreen::DataDisplay1() const
{
    return Cursor(QStringLiteral("DataDisplay1"));
}

void SelectByAnswerScreen::Close()
{
    ShowMainMenu();
    Forms::Hide(Name());
}
