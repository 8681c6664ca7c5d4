/*
 * Supplies the tables and helper rows from which SelectScreen builds the screen for choosing a
 * riddle by author. The constructor there creates the controls, cursors, timer and bindings first,
 * and then resolves the names in the rows against them. Two settings steer branches in
 * SelectScreen: shownBox has the hidden answer label copied into a text box whenever a riddle is
 * shown, and holdsListAfterLoad has OnLoad disable the list and enable Stop once more after
 * starting the loader. Some control names are fixed by SelectScreen.cpp, which is why a list of
 * authors is still called lstAnswers here.
 */
#include "browse/SelectScreen.h"

#include "data/RiddleRecord.h"
#include "platform/Screens.h"

// The select-by-answer screen with the answer and the author exchanging
// roles: the list holds authors, and the answer shows in a box of its own
// where the other screen shows the author.
namespace {
using namespace ControlStyle;
// Base style of the number labels; rows add alignment, bold or italic by or-ing flags to it.
constexpr unsigned Figure = Chancery;
// Marks the buttons that can be disabled while the screen is in use; Help and Close do not carry
// it.
constexpr unsigned Switched = DisabledPicture;

// The tab order begins at Stop Loading and reaches the list only at 7, whereas the answer screen
// begins with its list. lblDups1 ends at 4200 + 375 = 4575, which leaves 75 before the words
// "Duplicates Found" at 4650; widening it means moving its left edge by as much.
const ControlSpec ControlTable[] = {
    {.name = "lstAnswers", .kind = ControlKind::SortedList, .place = {360, 840, 3195, 6885},
     .toolTip = "List of Authors to Choose from", .tab = 7},
    {.name = "txtRiddle", .kind = ControlKind::MemoBox, .place = {3720, 1200, 3975, 5895},
     .text = "The riddle will be displayed here.", .tab = 8, .style = Locked | InkOnParchment},
    // Bound to nothing and never locked: the user may type into it, and
    // nothing reads it back.
    {.name = "txtAnswer", .kind = ControlKind::TextBox, .place = {3720, 7440, 3975, 285},
     .text = "The Answer will be displayed here.", .tab = 9},
    {.name = "LblAuthor1Index", .kind = ControlKind::Label, .place = {600, 600, 375, 255},
     .style = Figure | AlignRight, .points = 12},
    {.name = "lblTotalListIndex", .kind = ControlKind::Label, .place = {1320, 600, 375, 255}, .style = Figure,
     .points = 12},
    {.name = "lblDups1", .kind = ControlKind::Label, .place = {4200, 600, 375, 255},
     .style = Figure | Bold | Italic | AlignRight, .points = 12},
    {.name = "cmdFindPrevious", .kind = ControlKind::PictureButton, .place = {3720, 480, 375, 375},
     .toolTip = "Find the previous riddle with this author.", .tab = 5, .style = LeftArrow | Switched},
    {.name = "cmdFindNext", .kind = ControlKind::PictureButton, .place = {6840, 480, 375, 375},
     .toolTip = "Find the next riddle with this author.", .tab = 6, .style = RightArrow | Switched},
    {.name = "cmdStop", .kind = ControlKind::PictureButton, .place = {1080, 7800, 1695, 375}, .text = "Stop Loading",
     .toolTip = "Stop Loading the Author List", .tab = 0, .style = Switched},
    {.name = "cmdExport", .kind = ControlKind::PictureButton, .place = {3960, 7800, 615, 375}, .text = "Export",
     .toolTip = "Used to export the currently displayed riddle to the clipboard FORMATTED for IMPORT into Enigmora.",
     .tab = 1, .style = Switched},
    {.name = "cmdCopy", .kind = ControlKind::PictureButton, .place = {4680, 7800, 615, 375}, .text = "Copy",
     .toolTip = "Used to copy the currently displayed riddle to the clipboard.", .tab = 2, .style = Switched},
    {.name = "cmdHelp", .kind = ControlKind::PictureButton, .place = {5400, 7800, 615, 375}, .text = "Help",
     .toolTip = "Help with this screen", .tab = 3},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {6120, 7800, 615, 375}, .text = "Close",
     .toolTip = "Stop using Enigmora...Bye!", .tab = 4},
    // Carriers of field values between the cursors and the code; never seen.
    // lblAnswer stands where the answer box is, hidden under it.
    {.name = "lblAuthor1", .kind = ControlKind::Label, .place = {360, 840, 1215, 255}, .text = "label1",
     .style = Hidden},
    {.name = "lblAnswer", .kind = ControlKind::Label, .place = {3720, 7440, 3975, 255},
     .text = "The answer will be displayed here.", .style = Hidden},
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

// DataDisplay1 serves both the filling of the list and the riddle shown. The duplicates have a
// cursor of their own, so counting them leaves the riddle cursor in place.
const CursorSpec CursorTable[] = {
    {.name = "DataDisplay1", .recordSource = "riddleAuthorQuery"},
    {.name = "DataDups1", .recordSource = "riddleAuthorDuplicate"},
};

// The loader row refers to this timer by name; it paces the filling of the list.
const TimerSpec TimerTable[] = {{.name = "TimerDisplay1", .interval = 1}};

// txtAnswer has no row: SelectScreen::ShowRiddle fills it from the caption of lblAnswer. The
// riddle parts and lblAnswer are detached at load and attached again by the first pick that finds
// its riddle, while lblAuthor1 stays attached for the loader.
const BindingSpec BindingTable[] = {
    {.control = "lblAuthor1", .cursor = "DataDisplay1", .field = "Author"},
    {.control = "lblRiddle1", .cursor = "DataDisplay1", .field = "Riddle"},
    {.control = "lblRiddle2", .cursor = "DataDisplay1", .field = "Riddle2"},
    {.control = "lblRiddle3", .cursor = "DataDisplay1", .field = "Riddle3"},
    {.control = "lblRiddle4", .cursor = "DataDisplay1", .field = "Riddle4"},
    {.control = "lblRiddle5", .cursor = "DataDisplay1", .field = "Riddle5"},
    {.control = "lblRiddle6", .cursor = "DataDisplay1", .field = "Riddle6"},
    {.control = "lblAnswer", .cursor = "DataDisplay1", .field = "Answer"},
    {.control = "lblDups", .cursor = "DataDups1", .field = "AuthorField"},
    // Attached to NumberOfDups by the first match of the duplicate lookup.
    {.control = "lblNumberofDups", .cursor = "DataDups1"},
};

// Several riddles can share an author, so the row asks for each spelling to be listed once.
// Picking an entry finds the first of that author's riddles, and the stepping buttons reach the
// others.
const ListLoaderRow LoaderRow = {.cursor = "DataDisplay1",
                                 .listKey = "Author",
                                 .label = "lblAuthor1",
                                 .list = "lstAnswers",
                                 .timer = "TimerDisplay1",
                                 .keepsCount = true,
                                 .countLabel = "lblTotalListIndex",
                                 .held = {"lstAnswers", "txtRiddle"},
                                 .stopButton = "cmdStop",
                                 .atEnd = ListLoaderRow::End::SelectsFirstEntry,
                                 .eachSpellingOnce = true};

// The key is AuthorField in the duplicates source but Author in the riddle source, so this name
// must not be replaced by the design's keyField. keyNoun gives this helper its own word for the
// key; SelectScreen derives the word for its messages from keyField, and both come to "author".
const DuplicateLookupRow DuplicatesRow = {.cursor = "DataDups1",
                                          .keyField = "AuthorField",
                                          .shownKey = "lblAuthor1",
                                          .count = "lblNumberofDups",
                                          .attachCountAtMatch = true,
                                          .next = "cmdFindNext",
                                          .previous = "cmdFindPrevious",
                                          .keyNoun = "author"};

// The answer is read from the hidden label and not from txtAnswer, so text typed into that box
// does not reach the clipboard. The author comes from the label that also feeds the list.
const ClippingLabels CopiedLabels = {.answer = "lblAnswer", .author = "lblAuthor1"};
} // namespace

// Returns the description by value; the constant tables behind it live as long as the program.
SelectScreenDesign SelectByAuthorDesign()
{
    // keyField does three jobs in SelectScreen: it orders the cursor, it is the field searched for
    // the picked entry, and in lower case it names the key in error messages. shownLabel and
    // shownField belong together, as a pick attaches that label to that field. The answer box runs
    // from 7440 to 7440 + 285 = 7725, so it clears the row of buttons at 7800.
    return {
        .name = ScreenName::SelectByAuthor,
        .caption = QStringLiteral("Enigmora by Vellor  ") + ContactAddress,
        .insideWidth = 8070,
        .insideHeight = 8505,
        // "1 of 250 Authors", "3 Duplicates Found", and the two boxes.
        .words = {{QStringLiteral("of"), 1035, 600},
                  {QStringLiteral("Authors"), 1755, 600},
                  {QStringLiteral("Duplicates Found"), 4650, 600},
                  {QStringLiteral("Riddle"), 3720, 900},
                  {QStringLiteral("Answer"), 3720, 7140}},
        .tables = {.controls = ControlTable, .cursors = CursorTable, .timers = TimerTable, .bindings = BindingTable},
        .loader = LoaderRow,
        .duplicates = DuplicatesRow,
        .clipping = CopiedLabels,
        .keyField = "Author",
        .positionLabel = "LblAuthor1Index",
        .shownLabel = "lblAnswer",
        .shownField = "Answer",
        .shownBox = "txtAnswer",
        .holdsListAfterLoad = true,
    };
}
