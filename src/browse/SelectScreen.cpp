/*
 * Runs a screen on which the user picks a key from a list and steps through the riddles stored
 * under it, with the key and the layout taken from a SelectScreenDesign. OnLoad starts the
 * background filling of the list; a click finds the first riddle of the entry and checks that it
 * is stored before anything is shown. The riddle passes from DataDisplay1 through the bound labels
 * to the visible boxes, and ShowRiddle is the last step on each path that changes it. Loading and
 * finding share that cursor, so the loader is told of each pick.
 */
#include "browse/SelectScreen.h"

#include "browse/StoredRiddle.h"
#include "data/RecordCursor.h"
#include "data/RiddleRecord.h"
#include "platform/BoundLabel.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/TextBox.h"
#include "platform/CursorEvents.h"
#include "platform/Program.h"
#include "platform/Screens.h"

namespace {
// Design names are C strings, while lookups by name take a QString. A name that may be null, such
// as shownBox, is tested before it comes here.
QString FromName(const char *name)
{
    return QString::fromLatin1(name);
}
} // namespace

// Only the key field, the shown field and the hold flag are copied into members for later; the
// rest of the design is used up during construction.
SelectScreen::SelectScreen(const SelectScreenDesign &design)
    : Form(design.name)
    , m_keyField(FromName(design.keyField))
    , m_shownField(FromName(design.shownField))
    , m_holdsListAfterLoad(design.holdsListAfterLoad)
{
    setWindowTitle(design.caption);
    SetInsideSize(design.insideWidth, design.insideHeight);
    Background background;
    background.words = design.words;
    SetBackground(background);
    // Must come before everything below, which looks up cursors and controls by the names in these
    // tables.
    Build(design.tables);
    DataDisplay1().SetOrderField(m_keyField);

    m_ui.lstAnswers = Control<SortedListBox>(QStringLiteral("lstAnswers"));
    m_ui.txtRiddle = Control<MemoBox>(QStringLiteral("txtRiddle"));
    // Null for a design without a separate box; ShowRiddle tests for that before writing.
    m_ui.shownBox = design.shownBox ? Control<TextBox>(FromName(design.shownBox)) : nullptr;
    m_ui.positionLabel = Control<BoundLabel>(FromName(design.positionLabel));
    m_ui.lblDups1 = Control<BoundLabel>(QStringLiteral("lblDups1"));
    m_ui.cmdFindPrevious = Control<PictureButton>(QStringLiteral("cmdFindPrevious"));
    m_ui.cmdFindNext = Control<PictureButton>(QStringLiteral("cmdFindNext"));
    m_ui.cmdStop = Control<PictureButton>(QStringLiteral("cmdStop"));
    m_ui.cmdExport = Control<PictureButton>(QStringLiteral("cmdExport"));
    m_ui.cmdCopy = Control<PictureButton>(QStringLiteral("cmdCopy"));
    m_ui.cmdHelp = Control<PictureButton>(QStringLiteral("cmdHelp"));
    m_ui.cmdClose = Control<PictureButton>(QStringLiteral("cmdClose"));
    m_ui.shownLabel = Control<BoundLabel>(FromName(design.shownLabel));
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
    // The helpers receive the form along with a row of names, so the controls, cursors and timer
    // they refer to must already exist.
    m_loader = std::make_unique<IncrementalListLoader>(*this, design.loader);
    m_duplicates = std::make_unique<DuplicateLookup>(*this, design.duplicates);
    m_clipping = std::make_unique<RiddleClipping>(*this, design.clipping);

    DataDisplay1().SetRepositionHandler([] { SetDefaultPointer(); });
    // Enter acts as Find Next and Escape as Stop Loading.
    SetDefaultButton(m_ui.cmdFindNext);
    SetCancelButton(m_ui.cmdStop);

    connect(m_ui.lstAnswers, &SortedListBox::Click, this, &SelectScreen::ListClick);
    connect(m_ui.cmdFindNext, &PictureButton::Click, this, &SelectScreen::FindNext);
    connect(m_ui.cmdFindPrevious, &PictureButton::Click, this, &SelectScreen::FindPrevious);
    connect(m_ui.cmdCopy, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Copy, m_ui.cmdExport); });
    connect(m_ui.cmdExport, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Exchange, m_ui.cmdCopy); });
    connect(m_ui.cmdHelp, &PictureButton::Click, this, [] { ShowHelp(); });
    connect(m_ui.cmdClose, &PictureButton::Click, this, &SelectScreen::Close);
}

SelectScreen::~SelectScreen() = default;

void SelectScreen::OnLoad()
{
    Clipboard::Clear();
    ListLoaderStart start;
    // Run by the loader during Start. The labels must be off the cursor before loading moves it
    // through the records.
    start.afterTimerOff = [this] {
        m_ui.txtRiddle->SetText(QStringLiteral("The riddle will be displayed here."));
        // Until the first selection only the loader label follows the
        // list cursor; the rest keep their texts.
        for (BoundLabel *part : m_ui.lblRiddle)
            part->SetDataField(QString());
        m_ui.shownLabel->SetDataField(QString());
    };
    start.cursors = {&DataDisplay1(), &Cursor(QStringLiteral("DataDups1"))};
    start.repaint = [this] { Repaint(); };
    // Over an empty table the loading is already finished when this returns, so the settings below
    // come after it and have the last word.
    m_loader->Start(start);
    m_ui.lblDups1->setText(QStringLiteral("No"));
    m_ui.cmdFindNext->setEnabled(false);
    m_ui.cmdFindPrevious->setEnabled(false);
    if (m_holdsListAfterLoad) {
        // Changes nothing while loading runs; over an empty table it takes
        // back the finished setting that the opening gave.
        m_ui.lstAnswers->setEnabled(false);
        m_ui.cmdStop->setEnabled(true);
    }
}

// Ends in one of two ways: the riddle is found and shown, or the screen is cleared by
// ShowNoRiddle. Nothing is attached or counted until the riddle is known to be there.
void SelectScreen::ListClick()
{
    const QString entry = m_ui.lstAnswers->Text();
    RecordSet &riddles = DataDisplay1().Recordset();
    DataStatus why = riddles.FindFirst(m_keyField, entry);
    // A find that matches nothing leaves the cursor on the riddle shown
    // before, which belongs to another entry or is gone: that riddle must
    // not stand under this entry.
    const RecordSet::Presence presence =
        why.ok() ? RiddleStoredUnder(riddles, m_keyField, entry, why) : RecordSet::Presence::Unknown;
    // A failed find leaves presence Unknown and the status not ok, so a message appears and the
    // screen is cleared. A riddle that is merely gone leaves the status ok, and the screen is
    // cleared without a message.
    if (presence != RecordSet::Presence::Stands) {
        if (!why.ok())
            ReportFailedRead(QStringLiteral("The riddle of this %1 was not shown").arg(KeyNoun()), why);
        ShowNoRiddle();
        return;
    }
    m_duplicates->Run(entry);
    m_loader->EntryPicked();
    m_ui.positionLabel->setText(QString::number(m_ui.lstAnswers->ListIndex() + 1));
    // Attached only after the cursor stands on the right record, and before ShowRiddle reads the
    // captions.
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i]->SetDataField(RiddlePartFields[i]);
    m_ui.shownLabel->SetDataField(m_shownField);
    ShowRiddle();
}

// Leaves the entry selected with its position number, but empties all that belongs to a riddle.
// With no riddle to start from, stepping is switched off as well.
void SelectScreen::ShowNoRiddle()
{
    m_loader->EntryPicked();
    m_ui.positionLabel->setText(QString::number(m_ui.lstAnswers->ListIndex() + 1));
    // Detached, the labels hold no riddle, and Copy and Export see none.
    for (BoundLabel *part : m_ui.lblRiddle) {
        // The field goes first: a label still attached could be filled again from the cursor after
        // its text was cleared.
        part->SetDataField(QString());
        part->setText(QString());
    }
    m_ui.shownLabel->SetDataField(QString());
    m_ui.shownLabel->setText(QString());
    m_ui.lblDups1->setText(QStringLiteral("No"));
    m_ui.cmdFindNext->setEnabled(false);
    m_ui.cmdFindPrevious->setEnabled(false);
    // Passes the emptied labels on to the visible boxes, so the riddle shown before disappears
    // from them too.
    ShowRiddle();
}

void SelectScreen::FindNext()
{
    const QString entry = m_ui.lstAnswers->List(m_ui.lstAnswers->ListIndex());
    Step(DataDisplay1().Recordset().FindNext(m_keyField, entry), QStringLiteral("next"));
}

void SelectScreen::FindPrevious()
{
    const QString entry = m_ui.lstAnswers->List(m_ui.lstAnswers->ListIndex());
    Step(DataDisplay1().Recordset().FindPrevious(m_keyField, entry), QStringLiteral("previous"));
}

// Shared end of both stepping methods. Only a failed read stops here; a search without a match
// leaves the cursor in place, and the same riddle is shown again. For "next" on the author screen
// the message reads "The next riddle with this author was not shown".
void SelectScreen::Step(const DataStatus &found, const QString &which)
{
    if (!found.ok()) {
        // The cursor stayed where it was, and so does the riddle shown.
        ReportFailedRead(QStringLiteral("The %1 riddle with this %2 was not shown").arg(which, KeyNoun()), found);
        return;
    }
    ShowRiddle();
}

// Turns the field name into a word for messages: "Author" becomes "author". A key field whose name
// is not a plain noun would read badly there.
QString SelectScreen::KeyNoun() const
{
    return m_keyField.toLower();
}

// Works from the label captions alone, so callers must have moved the cursor and attached or
// cleared the labels first.
void SelectScreen::ShowRiddle()
{
    ShowJoinedBody(m_ui.lblRiddle, *m_ui.txtRiddle);
    // Whatever the user typed into the box goes; nothing ever read it.
    if (m_ui.shownBox)
        m_ui.shownBox->SetText(m_ui.shownLabel->Caption());
}

// Looked up by name on each call and not stored. It can be const because the cursor it returns is
// not part of this object's own members.
RecordCursor &SelectScreen::DataDisplay1() const
{
    return Cursor(QStringLiteral("DataDisplay1"));
}

// Shows the menu before hiding this screen, so the user is not left without a window in between.
void SelectScreen::Close()
{
    ShowMainMenu();
    Forms::Hide(Name());
}
