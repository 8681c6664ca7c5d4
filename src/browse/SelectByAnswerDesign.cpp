/*
 * Describes one select screen purely as data: constant tables of controls, cursors, a timer and
 * bindings, and one row each for the list loader, the duplicate lookup and the clipping.
 * SelectByAnswerDesign gathers them into a SelectScreenDesign, from which the SelectScreen
 * constructor first builds the tables and then finds the controls and cursors by name. Names join
 * the parts together, so renaming a control means changing the rows that mention it, and also
 * SelectScreen.cpp where that asks for the name literally. The list is keyed on the answer, and
 * the author is the field shown beside the riddle.
 */
#include "browse/SelectScreen.h"

#include "data/RiddleRecord.h"
#include "platform/Screens.h"

namespace {
using namespace ControlStyle;
// The look shared by the three number labels; each row adds its own alignment or weight to it.
constexpr unsigned Figure = Chancery;
// Carried by the stepping, Stop, Export and Copy buttons. Help and Close go without it, as
// SelectScreen never disables those two.
constexpr unsigned Switched = DisabledPicture;

// A place is left, top, width and height: txtRiddle starts at 1200 and is 5895 high, so it ends at
// 7095, just above the word "Author" at 7140. Designated initialisers must keep the order in which
// ControlSpec declares its members, and a member left out takes its default.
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

// Two cursors, so that looking up the number of duplicates does not move DataDisplay1 off the
// riddle shown. The sort order is not given here; SelectScreen sets it from the design's keyField.
const CursorSpec CursorTable[] = {
    {.name = "DataDisplay1", .recordSource = "riddleQuery"},
    {.name = "DataDups1", .recordSource = "riddleDuplicate"},
};

// Drives the background filling of the list, through the loader row that names it.
const TimerSpec TimerTable[] = {{.name = "TimerDisplay1", .interval = 1}};

// The riddle and author fields given here hold only until SelectScreen::OnLoad detaches them;
// ListClick attaches them again from RiddlePartFields and the design's shownField. lblAnswer stays
// attached, since the loader takes the list entries from it.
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

// The timer, the label and the list must match names in the tables above. eachSpellingOnce is left
// at its default, unlike in the author design.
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

// The duplicates source calls its key AnswerField where the riddle source calls it Answer, so the
// two names are not interchangeable. The stepping buttons are handed over here because
// SelectScreen itself only ever disables them.
const DuplicateLookupRow DuplicatesRow = {.cursor = "DataDups1",
                                       .keyField = "AnswerField",
                                       .shownKey = "lblAnswer",
                                       .count = "lblNumberofDups",
                                       .attachCountAtMatch = true,
                                       .next = "cmdFindNext",
                                       .previous = "cmdFindPrevious"};

// Copy and Export read these hidden or visible labels, so emptying a label also empties what they
// would take from it.
const ClippingLabels CopiedLabels = {.answer = "lblAnswer", .author = "lblAuthor"};

} // namespace

// The tables have static storage, so the returned design may go on referring to them after the
// call.
SelectScreenDesign SelectByAnswerDesign()
{
    // The numbers after each word are its left and top. "of" at 1035 falls between the position
    // label, which ends at 600 + 375 = 975, and the total, which starts at 1320. shownBox is left
    // out, so SelectScreen keeps a null box and the author shows in its own label.
    return {
        .name = ScreenName::SelectByAnswer,
        .caption = QStringLiteral("Enigmora by Vellor  ") + ContactAddress,
        .insideWidth = 8055,
        .insideHeight = 8535,
        // The words that make the figures read "1 of 250 Answers" and "3
        // Duplicates Found", and name the two boxes.
        .words = {{QStringLiteral("of"), 1035, 600},
                  {QStringLiteral("Answers"), 1755, 600},
                  {QStringLiteral("Duplicates Found"), 4650, 600},
                  {QStringLiteral("Riddle"), 3720, 900},
                  {QStringLiteral("Author"), 3720, 7140}},
        .tables = {.controls = ControlTable, .cursors = CursorTable, .timers = TimerTable, .bindings = BindingTable},
        .loader = LoaderRow,
        .duplicates = DuplicatesRow,
        .clipping = CopiedLabels,
        .keyField = "Answer",
        .positionLabel = "LblAnswerIndex",
        .shownLabel = "lblAuthor",
        .shownField = "Author",
    };
}
