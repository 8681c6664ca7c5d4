#include "maintain/EditScreen.h"

#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "data/RiddleRecord.h"
#include "platform/BoundLabel.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/TextBox.h"
#include "platform/CursorEvents.h"
#include "platform/Screens.h"
#include "screenparts/AnswerFinder.h"
#include "screenparts/DuplicateLookup.h"
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/TypedLengthLimit.h"

namespace {
using namespace ControlStyle;

const ControlSpec ControlTable[] = {
    {.name = "lstAnswers2", .kind = ControlKind::SortedList, .place = {360, 960, 1815, 3960},
     .toolTip = "List of Answers to Chose from. Feel free to enter Riddles with answers not on this list!", .tab = 0},
    {.name = "txtRiddle", .kind = ControlKind::MemoBox, .place = {2280, 960, 4215, 5535}, .tab = 1,
     .style = InkOnParchment},
    {.name = "txtAnswer(0)", .kind = ControlKind::TextBox, .place = {2280, 6840, 4215, 285}, .tab = 2},
    {.name = "txtAuthor(1)", .kind = ControlKind::TextBox, .place = {2280, 7800, 4215, 285}, .tab = 3},
    {.name = "cmdPrevious", .kind = ControlKind::PictureButton, .place = {360, 5040, 375, 375},
     .toolTip = "Find Previous Riddle", .tab = 4, .style = LeftArrow | DisabledPicture},
    {.name = "lblDups1", .kind = ControlKind::Label, .place = {1080, 5160, 375, 255}, .style = Chancery | Bold | Italic,
     .points = 12},
    {.name = "cmdNext", .kind = ControlKind::PictureButton, .place = {1800, 5040, 375, 375},
     .toolTip = "Find Next Riddle", .tab = 5, .style = RightArrow | DisabledPicture},
    {.name = "cmdHelp", .kind = ControlKind::PictureButton, .place = {360, 6000, 1815, 345}, .text = "Help",
     .toolTip = "Help with this screen", .tab = 6},
    {.name = "cmdUpdate", .kind = ControlKind::PictureButton, .place = {360, 6480, 1815, 435}, .text = "Update",
     .toolTip = "To save changes to a riddle already in the database", .tab = 7, .style = DisabledPicture},
    {.name = "cmdDelete", .kind = ControlKind::PictureButton, .place = {360, 7080, 855, 420}, .text = "Delete",
     .toolTip = "WARNING-Deletes selected Riddle! Can NOT be UNDONE!", .tab = 8, .style = DisabledPicture},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {1320, 7080, 855, 420}, .text = "Close",
     .toolTip = "Close the Edit screen, and return to the Enigmora Main Screen", .tab = 9},
    {.name = "cmdCheck", .kind = ControlKind::PictureButton, .place = {360, 7680, 1815, 375},
     .text = "Check Database", .tab = 10},
    // Carriers of field values between the cursors and the code; never seen.
    {.name = "lblRiddle1", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle2", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle3", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle4", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle5", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle6", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle1", .kind = ControlKind::TextBox, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle2", .kind = ControlKind::TextBox, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle3", .kind = ControlKind::TextBox, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle4", .kind = ControlKind::TextBox, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle5", .kind = ControlKind::TextBox, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle6", .kind = ControlKind::TextBox, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblAnswer", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "Label1", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblAuthor", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblHidden", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .text = "Label1", .style = Hidden},
    {.name = "lblDups", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "Label10", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
};

// The riddle cursor gets its record source in the load, after the list
// cursor has opened; the other two have theirs from the start.
const CursorSpec CursorTable[] = {
    {.name = "DataEdit2", .recordSource = "riddleQuery"},
    {.name = "DataEdit1"},
    {.name = "DataDups1", .recordSource = "riddleDuplicate"},
};

const TimerSpec TimerTable[] = {{.name = "TimerEdit1", .interval = 1}};

const BindingSpec BindingTable[] = {
    {.control = "lblRiddle1", .cursor = "DataEdit1", .field = "Riddle"},
    {.control = "txtRiddle1", .cursor = "DataEdit1", .field = "Riddle"},
    {.control = "lblRiddle2", .cursor = "DataEdit1", .field = "Riddle2"},
    {.control = "txtRiddle2", .cursor = "DataEdit1", .field = "Riddle2"},
    {.control = "lblRiddle3", .cursor = "DataEdit1", .field = "Riddle3"},
    {.control = "txtRiddle3", .cursor = "DataEdit1", .field = "Riddle3"},
    {.control = "lblRiddle4", .cursor = "DataEdit1", .field = "Riddle4"},
    {.control = "txtRiddle4", .cursor = "DataEdit1", .field = "Riddle4"},
    {.control = "lblRiddle5", .cursor = "DataEdit1", .field = "Riddle5"},
    {.control = "txtRiddle5", .cursor = "DataEdit1", .field = "Riddle5"},
    {.control = "lblRiddle6", .cursor = "DataEdit1", .field = "Riddle6"},
    {.control = "txtRiddle6", .cursor = "DataEdit1", .field = "Riddle6"},
    {.control = "lblAnswer", .cursor = "DataEdit1", .field = "Answer"},
    {.control = "Label1", .cursor = "DataEdit1", .field = "Answer"},
    {.control = "lblAuthor", .cursor = "DataEdit1", .field = "Author"},
    {.control = "lblHidden", .cursor = "DataEdit2", .field = "Answer"},
    {.control = "lblDups", .cursor = "DataDups1", .field = "AnswerField"},
    {.control = "Label10", .cursor = "DataDups1", .field = "NumberOfDups"},
};

const ListLoaderRow LoaderRow = {.cursor = "DataEdit2",
                              .listKey = "Answer",
                              .label = "lblHidden",
                              .list = "lstAnswers2",
                              .timer = "TimerEdit1",
                              .held = {"lstAnswers2", "cmdDelete", "cmdUpdate"},
                              .eachSpellingOnce = true};

const DuplicateLookupRow DuplicatesRow = {.cursor = "DataDups1",
                                       .keyField = "AnswerField",
                                       .shownKey = "Label1",
                                       .count = "Label10",
                                       .next = "cmdNext",
                                       .previous = "cmdPrevious"};

// A click moves the list cursor too, so that the arrows step on from the
// entry picked.
const AnswerFinderRow FinderRow = {.list = "lstAnswers2",
                                   .listCursor = "DataEdit2",
                                   .listKey = "Answer",
                                   .listCursorFollowsClick = true,
                                   .riddles = "DataEdit1",
                                   .next = "cmdNext",
                                   .previous = "cmdPrevious"};

const QString AnswerField = QStringLiteral("Answer");
const QString NotChanged = QStringLiteral("The riddle was not changed");
const QString NotDeleted = QStringLiteral("The riddle was not deleted");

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
    Build({.controls = ControlTable, .cursors = CursorTable, .timers = TimerTable, .bindings = BindingTable});
    Cursor(QStringLiteral("DataEdit2")).SetOrderField(AnswerField);

    m_ui.txtRiddle = Control<MemoBox>(QStringLiteral("txtRiddle"));
    m_ui.txtAnswer = Control<TextBox>(QStringLiteral("txtAnswer(0)"));
    m_ui.txtAuthor = Control<TextBox>(QStringLiteral("txtAuthor(1)"));
    m_ui.cmdPrevious = Control<PictureButton>(QStringLiteral("cmdPrevious"));
    m_ui.lblDups1 = Control<BoundLabel>(QStringLiteral("lblDups1"));
    m_ui.cmdNext = Control<PictureButton>(QStringLiteral("cmdNext"));
    m_ui.cmdHelp = Control<PictureButton>(QStringLiteral("cmdHelp"));
    m_ui.cmdUpdate = Control<PictureButton>(QStringLiteral("cmdUpdate"));
    m_ui.cmdDelete = Control<PictureButton>(QStringLiteral("cmdDelete"));
    m_ui.cmdClose = Control<PictureButton>(QStringLiteral("cmdClose"));
    m_ui.cmdCheck = Control<PictureButton>(QStringLiteral("cmdCheck"));
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
    for (int i = 0; i < 6; ++i)
        m_ui.txtRiddle1to6[i] = Control<TextBox>(QStringLiteral("txtRiddle%1").arg(i + 1));
    m_ui.lblAnswer = Control<BoundLabel>(QStringLiteral("lblAnswer"));
    m_ui.lblAuthor = Control<BoundLabel>(QStringLiteral("lblAuthor"));

    new TypedLengthLimit(m_ui.txtAnswer, AnswerLimit);
    new TypedLengthLimit(m_ui.txtAuthor, AnswerLimit);
    m_loader = std::make_unique<IncrementalListLoader>(*this, LoaderRow, [this] { FillEditBoxes(); });
    m_duplicates = std::make_unique<DuplicateLookup>(*this, DuplicatesRow);
    m_finder = std::make_unique<AnswerFinder>(*this, FinderRow, *m_loader, *m_duplicates,
                                              [this] { FillEditBoxes(); });

    RecordCursor &riddles = DataEdit1();
    riddles.SetErrorHandler(&ReportDataError);
    riddles.SetRepositionHandler([&riddles] { ShowRecordPosition(riddles, QStringLiteral("Riddle: ")); });
    riddles.SetValidateHandler(&ValidateConvention);
    SetCancelButton(m_ui.cmdHelp);

    connect(m_ui.cmdUpdate, &PictureButton::Click, this, &EditScreen::UpdateRiddle);
    connect(m_ui.cmdDelete, &PictureButton::Click, this, &EditScreen::DeleteRiddle);
    connect(m_ui.cmdHelp, &PictureButton::Click, this, [] { ShowHelp(); });
    connect(m_ui.cmdCheck, &PictureButton::Click, this, &EditScreen::CheckDatabase);
    connect(m_ui.cmdClose, &PictureButton::Click, this, &EditScreen::CloseScreen);
}

EditScreen::~EditScreen() = default;

void EditScreen::OnLoad()
{
    SetDefaultPointer();
    ListLoaderStart start;
    start.cursors = {&DataEdit2(), &DataEdit1(), &Cursor(QStringLiteral("DataDups1"))};
    start.repaint = [this] { Repaint(); };
    // Opens the list cursor; its first step runs while the riddle cursor is
    // still closed, so it shows no riddle.
    m_loader->Start(start);
    DataEdit1().SetRecordSource(RecordSources::Riddles);
    m_ui.cmdNext->setEnabled(false);
    m_ui.cmdPrevious->setEnabled(false);
    m_ui.lblDups1->setText(QStringLiteral("No"));
}

void EditScreen::OnActivate()
{
    // An empty table has no last riddle; the move then fails and moves nothing.
    (void)DataEdit1().Recordset().MoveLast();
}

void EditScreen::OnUnload()
{
    SetDefaultPointer();
}

void EditScreen::FillEditBoxes()
{
    ShowJoinedBody(m_ui.lblRiddle, *m_ui.txtRiddle);
    m_ui.txtAnswer->SetText(m_ui.lblAnswer->Caption());
    m_ui.txtAuthor->SetText(m_ui.lblAuthor->Caption());
    // A closed cursor has no record to show; asking its set would open it.
    m_shownRiddle = DataEdit1().IsOpen() ? DataEdit1().Recordset().CurrentBookmark() : std::nullopt;
}

// Brings the riddle cursor back to the riddle the boxes were filled from.
// When that riddle has been deleted meanwhile (by the duplicate check, or by
// another copy of the program), or the file cannot be read, the user hears
// what was not done and why: the typed change would otherwise be lost unseen.
// The boxes keep the user's text either way.
bool EditScreen::GoToShownRiddle(const QString &notDone)
{
    if (!m_shownRiddle || !DataEdit1().IsOpen())
        return false;
    RecordSet &riddles = DataEdit1().Recordset();
    DataStatus failure;
    switch (riddles.RowPresence(*m_shownRiddle, &failure)) {
    case RecordSet::Presence::Gone:
        ReportFailedWrite(notDone, DataStatus::RecordIsDeleted());
        return false;
    case RecordSet::Presence::Unknown:
        ReportFailedWrite(notDone, failure);
        return false;
    case RecordSet::Presence::Stands:
        break;
    }
    if (riddles.CurrentBookmark() == m_shownRiddle)
        return true;
    if (const DataStatus moved = riddles.SetBookmark(*m_shownRiddle); !moved.ok()) {
        ReportFailedWrite(notDone, moved);
        return false;
    }
    return true;
}

void EditScreen::UpdateRiddle()
{
    const QString body = m_ui.txtRiddle->Text();
    const RiddleParts parts = SplitRiddleBody(body);
    // The message takes the body's place in the box; Undo brings the
    // edited body back, so the user loses nothing of it.
    if (CharacterCount(body) > RiddleBodyLimit) {
        m_ui.txtRiddle->ReplaceTextUndoably(TooLongMessage(QStringLiteral("a length greater then 1530 characters")));
        return;
    }
    if (CharacterCount(m_ui.txtAnswer->Text()) > AnswerLimit) {
        m_ui.txtRiddle->ReplaceTextUndoably(TooLongMessage(QStringLiteral("an answer greater then 255 characters")));
        return;
    }
    if (!GoToShownRiddle(NotChanged))
        return;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        m_ui.lblRiddle[i]->SetCaption(parts[i]);
        m_ui.txtRiddle1to6[i]->SetText(m_ui.lblRiddle[i]->Caption());
    }
    m_ui.lblAnswer->SetCaption(m_ui.txtAnswer->Text());
    m_ui.lblAuthor->SetCaption(m_ui.txtAuthor->Text());
    RecordSet &riddles = DataEdit1().Recordset();
    if (const DataStatus stored = DataEdit1().UpdateRecord(); !stored.ok()) {
        // Values the file refused must not ride along into the next write
        // of whatever row the cursor moves to.
        riddles.DropPending();
        ReportFailedWrite(NotChanged, stored);
        return;
    }
    // The update leaves the cursor on the row it wrote, with the values just
    // stored; going there again only reads them anew, so a file that is busy
    // by now leaves the cursor exactly where it should be.
    if (const std::optional<Bookmark> stored = riddles.LastModified())
        (void)riddles.SetBookmark(*stored);
}

void EditScreen::DeleteRiddle()
{
    if (!GoToShownRiddle(NotDeleted))
        return;
    if (const DataStatus deleted = DataEdit1().Recordset().Delete(); !deleted.ok()) {
        ReportFailedWrite(NotDeleted, deleted);
        return;
    }
    m_shownRiddle.reset();
    Repaint();
    // The riddle is deleted, and no riddle is shown until a selection or an
    // arrow shows one. A cursor that could not open again here opens by
    // itself when it is next used, and says so then if it still cannot.
    (void)DataEdit1().Refresh();
}

RecordCursor &EditScreen::DataEdit1() const
{
    return Cursor(QStringLiteral("DataEdit1"));
}

RecordCursor &EditScreen::DataEdit2() const
{
    return Cursor(QStringLiteral("DataEdit2"));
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
