/*
 * Steps the user through riddles that share an answer and deletes the one shown on request. Two
 * cursors do the reading: DataDups1 holds the answers with their duplicate counts and feeds the
 * list, while DataEdit1 stands on the riddle on display. Labels bound to them pass field values
 * on, so a cursor move changes the labels and ShowCurrentRiddle then copies the body into the
 * visible box. List loading, duplicate lookup and the search for a riddle lie with three helpers,
 * which the constructor sets up from constant rows of names. Loading attaches the riddle cursor to
 * its data; activation picks the first riddle shown.
 */
#include "maintain/DuplicateCheckScreen.h"

#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "platform/BoundLabel.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/CursorEvents.h"
#include "platform/Screens.h"
#include "screenparts/AnswerFinder.h"
#include "screenparts/DuplicateLookup.h"
#include "screenparts/IncrementalListLoader.h"

namespace {
using namespace ControlStyle;

// The names are the keys by which the constructor, the bindings and the helper rows find a
// control, so a rename has to reach all of them. Two are easily mixed up: lblDups1 is the visible
// figure between the arrows, lblDups a hidden carrier.
const ControlSpec ControlTable[] = {
    {.name = "lstAnswers2", .kind = ControlKind::SortedList, .place = {360, 840, 1815, 3960},
     .toolTip = "List of Answers to Chose from. Feel free to enter Riddles with answers not on this list!", .tab = 0},
    {.name = "cmdPrevious", .kind = ControlKind::PictureButton, .place = {360, 4920, 375, 375},
     .toolTip = "Find Previous Riddle", .tab = 5, .style = LeftArrow | DisabledPicture},
    {.name = "lblDups1", .kind = ControlKind::Label, .place = {1080, 5040, 375, 255}, .style = Chancery | Bold | Italic,
     .points = 12},
    {.name = "cmdNext", .kind = ControlKind::PictureButton, .place = {1800, 4920, 375, 375},
     .toolTip = "Find Next Riddle", .tab = 4, .style = RightArrow | DisabledPicture},
    {.name = "cmdHelp", .kind = ControlKind::PictureButton, .place = {360, 6120, 1815, 345}, .text = "Help",
     .toolTip = "Help with this screen", .tab = 3},
    {.name = "cmdDelete", .kind = ControlKind::PictureButton, .place = {360, 6600, 855, 420}, .text = "Delete",
     .toolTip = "WARNING-Deletes selected Riddle! Can NOT be UNDONE!", .tab = 1, .style = DisabledPicture},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {1320, 6600, 855, 420}, .text = "Close",
     .tab = 2},
    {.name = "txtRiddle", .kind = ControlKind::MemoBox, .place = {2280, 840, 4215, 5295},
     .style = Locked | InkOnParchment},
    {.name = "lblAuthor", .kind = ControlKind::Label, .place = {2280, 6720, 4215, 255}},
    // Carriers of field values between the cursors and the code; never seen.
    {.name = "lblHidden", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .text = "Label1", .style = Hidden},
    {.name = "lblDups", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "Label10", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "Label1", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle1", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle2", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle3", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle4", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle5", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle6", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
};

// The riddle cursor gets its record source in the load, after the list
// cursor has opened.
const CursorSpec CursorTable[] = {
    {.name = "DataDups1", .recordSource = "riddleDuplicate"},
    {.name = "DataEdit1"},
};

// Used through LoaderRow, which passes its name to the list loader.
const TimerSpec TimerTable[] = {{.name = "TimerEdit1", .interval = 1}};

// Label1 carries the answer of the riddle on display, lblHidden the answer of the list cursor's
// row; they differ whenever the two cursors stand on different answers. lblAuthor is both bound
// and visible, so the author needs no copying, unlike the body.
const BindingSpec BindingTable[] = {
    {.control = "lblHidden", .cursor = "DataDups1", .field = "AnswerField"},
    {.control = "lblDups", .cursor = "DataDups1", .field = "AnswerField"},
    {.control = "Label10", .cursor = "DataDups1", .field = "NumberOfDups"},
    {.control = "Label1", .cursor = "DataEdit1", .field = "Answer"},
    {.control = "lblRiddle1", .cursor = "DataEdit1", .field = "Riddle"},
    {.control = "lblRiddle2", .cursor = "DataEdit1", .field = "Riddle2"},
    {.control = "lblRiddle3", .cursor = "DataEdit1", .field = "Riddle3"},
    {.control = "lblRiddle4", .cursor = "DataEdit1", .field = "Riddle4"},
    {.control = "lblRiddle5", .cursor = "DataEdit1", .field = "Riddle5"},
    {.control = "lblRiddle6", .cursor = "DataEdit1", .field = "Riddle6"},
    {.control = "lblAuthor", .cursor = "DataEdit1", .field = "Author"},
};

// Cursor, key and label repeat what BindingTable says of lblHidden; change them together.
const ListLoaderRow LoaderRow = {.cursor = "DataDups1",
                                 .listKey = "AnswerField",
                                 .label = "lblHidden",
                                 .list = "lstAnswers2",
                                 .timer = "TimerEdit1",
                                 .held = {"lstAnswers2", "cmdDelete"}};

// Joins the two cursors: the shown key comes from DataEdit1 through Label1, while the key field
// and the count in Label10 belong to DataDups1.
const DuplicateLookupRow DuplicatesRow = {.cursor = "DataDups1",
                                          .keyField = "AnswerField",
                                          .shownKey = "Label1",
                                          .count = "Label10",
                                          .next = "cmdNext",
                                          .previous = "cmdPrevious"};

// The duplicate lookup of a click already moves the list cursor to the
// entry; only the arrows move it themselves.
const AnswerFinderRow FinderRow = {.list = "lstAnswers2",
                                   .listCursor = "DataDups1",
                                   .listKey = "AnswerField",
                                   .listCursorFollowsClick = false,
                                   .riddles = "DataEdit1",
                                   .next = "cmdNext",
                                   .previous = "cmdPrevious"};
} // namespace

DuplicateCheckScreen::DuplicateCheckScreen()
    : Form(ScreenName::DuplicateCheck)
{
    setWindowTitle(QStringLiteral("Check the Enigmora Database for Duplicate Riddles"));
    SetInsideSize(6915, 7380);
    Background background;
    // "Duplicates Found" stands on the line below the figure between the
    // arrows, so the user reads "3" and under it "Duplicates Found".
    background.words = {{QStringLiteral("Answer List"), 360, 540},
                        {QStringLiteral("Riddle Body"), 2280, 540},
                        {QStringLiteral("Duplicates Found"), 360, 5340},
                        {QStringLiteral("Author"), 2280, 6420}};
    SetBackground(background);
    // Has to precede the lookups below and the helpers, which refer to controls and cursors by the
    // names in these tables.
    Build({.controls = ControlTable, .cursors = CursorTable, .timers = TimerTable, .bindings = BindingTable});

    m_ui.cmdPrevious = Control<PictureButton>(QStringLiteral("cmdPrevious"));
    m_ui.lblDups1 = Control<BoundLabel>(QStringLiteral("lblDups1"));
    m_ui.cmdNext = Control<PictureButton>(QStringLiteral("cmdNext"));
    m_ui.cmdHelp = Control<PictureButton>(QStringLiteral("cmdHelp"));
    m_ui.cmdDelete = Control<PictureButton>(QStringLiteral("cmdDelete"));
    m_ui.cmdClose = Control<PictureButton>(QStringLiteral("cmdClose"));
    m_ui.txtRiddle = Control<MemoBox>(QStringLiteral("txtRiddle"));
    // Labels count from 1 and the array from 0: index 0 takes lblRiddle1, bound to Riddle, and
    // index 5 takes lblRiddle6, bound to Riddle6. The array thus keeps the order of the body
    // fields.
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));

    // The body box can be read, selected and scrolled, but Tab passes it by.
    m_ui.txtRiddle->setFocusPolicy(Qt::ClickFocus);
    // The finder receives the other two by reference, so both must exist before it is made. The
    // callback lets it refresh the body box without knowing this screen's labels.
    m_loader = std::make_unique<IncrementalListLoader>(*this, LoaderRow);
    m_duplicates = std::make_unique<DuplicateLookup>(*this, DuplicatesRow);
    m_finder = std::make_unique<AnswerFinder>(*this, FinderRow, *m_loader, *m_duplicates,
                                              [this] { ShowCurrentRiddle(); });

    // The handlers are in place before the load gives this cursor a database, so they already
    // cover its first opening.
    RecordCursor &riddles = DataEdit1();
    riddles.SetErrorHandler(&ReportDataError);
    // The capture refers to the cursor itself, not to a local object, so it stays valid after the
    // constructor returns, for as long as the cursor lives.
    riddles.SetRepositionHandler([&riddles] { ShowRecordPosition(riddles, QStringLiteral("Riddle: ")); });
    riddles.SetValidateHandler(&ValidateConvention);
    SetCancelButton(m_ui.cmdHelp);

    connect(m_ui.cmdDelete, &PictureButton::Click, this, &DuplicateCheckScreen::DeleteRiddle);
    connect(m_ui.cmdHelp, &PictureButton::Click, this, [] { ShowHelp(); });
    connect(m_ui.cmdClose, &PictureButton::Click, this, &DuplicateCheckScreen::CloseScreen);
}

// Defined here, where the helper types are complete: a std::unique_ptr needs the full type to
// delete what it holds.
DuplicateCheckScreen::~DuplicateCheckScreen() = default;

// The text set first is only a placeholder, which the activation replaces with the current
// riddle's body.
void DuplicateCheckScreen::OnLoad()
{
    m_ui.txtRiddle->SetText(QStringLiteral("Here the riddle will be displayed."));
    SetDefaultPointer();
    ListLoaderStart start;
    start.cursors = {&DataDups1(), &DataEdit1()};
    // The screen comes up in front of the splash screen while its list
    // cursor opens; the start-up hides it again when the load returns.
    start.repaint = [this] {
        Forms::Show(Name());
        Repaint();
    };
    m_loader->Start(start);
    DataEdit1().SetDatabaseName(DatabasePath());
    DataEdit1().SetRecordSource(RecordSources::Riddles);
    m_ui.cmdNext->setEnabled(false);
    m_ui.cmdPrevious->setEnabled(false);
    // Read together with the background words below it, this gives "No Duplicates Found".
    m_ui.lblDups1->setText(QStringLiteral("No"));
}

// Each activation goes to the last riddle, so the place the user had reached before leaving the
// screen is not kept.
void DuplicateCheckScreen::OnActivate()
{
    // An empty table has no last riddle; the move then fails and moves
    // nothing, and the boxes show the empty labels.
    (void)DataEdit1().Recordset().MoveLast();
    ShowCurrentRiddle();
}

// Keeps a pointer shape set while the screen was open from outlasting it.
void DuplicateCheckScreen::OnUnload()
{
    SetDefaultPointer();
}

// The body box has no row in BindingTable and does not follow the cursor by itself. Code that
// moves DataEdit1 must call this afterwards, as activation and deletion do; the finder gets it as
// its callback.
void DuplicateCheckScreen::ShowCurrentRiddle()
{
    ShowJoinedBody(m_ui.lblRiddle, *m_ui.txtRiddle);
}

// Acts on the row of DataEdit1, not on the entry selected in the list. Nothing is asked here
// first; the warning is in the button's tool tip.
void DuplicateCheckScreen::DeleteRiddle()
{
    RecordSet &riddles = DataEdit1().Recordset();
    if (!riddles.HasCurrentRow())
        return;
    // A riddle the file would not let go stays shown, so the user never
    // takes it for deleted.
    if (const DataStatus deleted = riddles.Delete(); !deleted.ok()) {
        ReportFailedWrite(QStringLiteral("The riddle was not deleted"), deleted);
        return;
    }
    // The riddle that followed in the table's order, or the new last one;
    // with no riddle left the labels are empty.
    (void)riddles.MoveNext();
    // With rows 1, 2 and 3, deleting 2 leads on to 3, while deleting 3 runs past the end and comes
    // back to 2.
    if (riddles.Eof())
        (void)riddles.MoveLast();
    // Needed even when the table is now empty, or the box would go on showing the deleted text.
    ShowCurrentRiddle();
}

// Returns to the edit screen, which is shown before this one is hidden so that there is no moment
// with neither on view.
void DuplicateCheckScreen::CloseScreen()
{
    Forms::Show(ScreenName::Edit);
    Forms::Hide(Name());
}

// Looked up by name at each call; the name must match its row in CursorTable.
RecordCursor &DuplicateCheckScreen::DataEdit1() const
{
    return Cursor(QStringLiteral("DataEdit1"));
}

RecordCursor &DuplicateCheckScreen::DataDups1() const
{
    return Cursor(QStringLiteral("DataDups1"));
}
