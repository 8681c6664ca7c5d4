#include "maintain/AddScreen.h"

#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "data/RiddleRecord.h"
#include "platform/BoundLabel.h"
#include "platform/ComboBox.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/TextBox.h"
#include "platform/CursorEvents.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "screenparts/ReadFailure.h"

#include <QDir>

namespace {
using namespace ControlStyle;

const QString AuthorPrompt = QStringLiteral("Select a previously entered author here.");

const ControlSpec ControlTable[] = {
    {.name = "txtRiddleBody", .kind = ControlKind::MemoBox, .place = {480, 720, 3735, 5055}, .tab = 3,
     .style = ScrollBoth | InkOnParchment},
    {.name = "txtAnswer", .kind = ControlKind::TextBox, .place = {4320, 840, 3255, 285}, .tab = 4},
    {.name = "txtAuthor", .kind = ControlKind::TextBox, .place = {4320, 1560, 3255, 285}, .text = "Unknown", .tab = 5},
    {.name = "cmbAuthor", .kind = ControlKind::ComboBox, .place = {4320, 1920, 3255, 315},
     .text = "Select a previously entered author here.", .tab = 6},
    {.name = "cmdAdd", .kind = ControlKind::PictureButton, .place = {4560, 2400, 855, 375}, .text = "Add", .tab = 0},
    {.name = "cmdHelp", .kind = ControlKind::PictureButton, .place = {5520, 2400, 855, 375}, .text = "Help", .tab = 1},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {6480, 2400, 855, 375}, .text = "Close",
     .tab = 2},
    {.name = "lblTooLong", .kind = ControlKind::Label, .place = {4320, 3000, 3255, 1095},
     .style = Hidden | WordWrap | GrowDown},
    // The row being added is carried into the riddle table by these.
    {.name = "lblRiddle1", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle2", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle3", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle4", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle5", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle6", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblAnswer", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblAuthor", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblHidden2", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
};

const CursorSpec CursorTable[] = {
    {.name = "DataEdit1", .recordSource = "crypticdb"},
    {.name = "DataAuthorList1", .recordSource = "riddleAuthorDuplicate"},
};

// The riddle's labels get their fields in the load.
const BindingSpec BindingTable[] = {
    {.control = "lblRiddle1", .cursor = "DataEdit1"}, {.control = "lblRiddle2", .cursor = "DataEdit1"},
    {.control = "lblRiddle3", .cursor = "DataEdit1"}, {.control = "lblRiddle4", .cursor = "DataEdit1"},
    {.control = "lblRiddle5", .cursor = "DataEdit1"}, {.control = "lblRiddle6", .cursor = "DataEdit1"},
    {.control = "lblAnswer", .cursor = "DataEdit1"},  {.control = "lblAuthor", .cursor = "DataEdit1"},
    {.control = "lblHidden2", .cursor = "DataAuthorList1", .field = "AuthorField"},
};

const QString NotAdded = QStringLiteral("The riddle was not added");
const QString AuthorsNotListed = QStringLiteral("The list of authors was not filled");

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
    Build({.controls = ControlTable, .cursors = CursorTable, .bindings = BindingTable});

    m_ui.txtRiddleBody = Control<MemoBox>(QStringLiteral("txtRiddleBody"));
    m_ui.txtAnswer = Control<TextBox>(QStringLiteral("txtAnswer"));
    m_ui.txtAuthor = Control<TextBox>(QStringLiteral("txtAuthor"));
    m_ui.cmbAuthor = Control<ComboBox>(QStringLiteral("cmbAuthor"));
    m_ui.cmdAdd = Control<PictureButton>(QStringLiteral("cmdAdd"));
    m_ui.cmdHelp = Control<PictureButton>(QStringLiteral("cmdHelp"));
    m_ui.cmdClose = Control<PictureButton>(QStringLiteral("cmdClose"));
    m_ui.lblTooLong = Control<BoundLabel>(QStringLiteral("lblTooLong"));
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
    m_ui.lblAnswer = Control<BoundLabel>(QStringLiteral("lblAnswer"));
    m_ui.lblAuthor = Control<BoundLabel>(QStringLiteral("lblAuthor"));
    m_ui.lblHidden2 = Control<BoundLabel>(QStringLiteral("lblHidden2"));

    connect(m_ui.lblHidden2, &BoundLabel::Change, this, &AddScreen::AuthorShown);
    connect(m_ui.cmbAuthor, &ComboBox::Click, this, &AddScreen::AuthorChosen);
    connect(m_ui.txtAnswer, &TextBox::Change, this, &AddScreen::AnswerChanged);
    connect(m_ui.cmdAdd, &PictureButton::Click, this, &AddScreen::AddRiddle);
    connect(m_ui.cmdHelp, &PictureButton::Click, this, [] { ShowHelp(); });
    connect(m_ui.cmdClose, &PictureButton::Click, this, &AddScreen::CloseScreen);
}

void AddScreen::OnLoad()
{
    m_ui.lblAnswer->SetDataField(QStringLiteral("Answer"));
    m_ui.lblAuthor->SetDataField(QStringLiteral("Author"));
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i]->SetDataField(RiddlePartFields[i]);
    m_authorListBuilt = false;
    // Both open once the load has returned: the riddles on the first one,
    // the authors on the first author.
    for (RecordCursor *cursor : Cursors())
        cursor->SetDatabaseName(DatabasePath());
}

void AddScreen::OnActivate()
{
    // A list the file would not let us read in full is built again at the
    // next activation, so a busy moment does not leave it short for the run.
    // Until then it stays empty: part of the authors would pass for all.
    if (!m_authorListBuilt && !BuildAuthorList()) {
        m_ui.cmbAuthor->Clear();
        m_ui.cmbAuthor->SetText(AuthorPrompt);
    } else {
        m_authorListBuilt = true;
    }
    m_rowStarted = false;
}

// One pass over the author source, at the first activation and at each one
// after a pass that the file cut short: each author the label shows enters
// the list through the label's Change. False when the file could not be
// read; the user has then been told.
bool AddScreen::BuildAuthorList()
{
    RecordCursor &cursor = Cursor(QStringLiteral("DataAuthorList1"));
    RecordSet &authors = cursor.Recordset();
    const DataStatus last = authors.MoveLast();
    if (last.IsNoCurrentRecord()) {
        // No riddle has an author yet: an empty list under the prompt.
        m_ui.cmbAuthor->Clear();
        m_ui.cmbAuthor->SetText(AuthorPrompt);
        return true;
    }
    if (!ReadOrReported(cursor, last, AuthorsNotListed))
        return false;
    qint64 count = 0;
    if (!ReadOrReported(cursor, authors.CountRecords(count), AuthorsNotListed))
        return false;
    const qint64 lastRow = count - 1;
    m_ui.cmbAuthor->Clear();
    const QString shownBefore = m_ui.lblHidden2->Caption();
    if (!ReadOrReported(cursor, authors.MoveFirst(), AuthorsNotListed))
        return false;
    // With a single author the label already showed it, so the move to the
    // first row changed nothing; that author belongs in the list all the same.
    if (m_ui.lblHidden2->Caption() == shownBefore && !shownBefore.isEmpty())
        m_ui.cmbAuthor->AddItem(shownBefore);
    // The count was taken before the walk; rows that another copy of the
    // program deletes meanwhile end it sooner.
    for (qint64 row = 0; row <= lastRow && !authors.Eof(); ++row)
        if (!ReadOrReported(cursor, authors.MoveNext(), AuthorsNotListed))
            return false;
    return true;
}

void AddScreen::AuthorShown()
{
    if (m_authorListBuilt)
        return;
    const QString author = m_ui.lblHidden2->Caption();
    if (!author.isEmpty())
        m_ui.cmbAuthor->AddItem(author);
    else
        m_ui.cmbAuthor->SetText(AuthorPrompt);
}

void AddScreen::AuthorChosen()
{
    // Only the author box reaches the riddle; the combo's own edit field
    // never does.
    m_ui.txtAuthor->SetText(m_ui.cmbAuthor->List(m_ui.cmbAuthor->ListIndex()));
}

void AddScreen::AnswerChanged()
{
    if (!m_rowStarted)
        (void)Cursor(QStringLiteral("DataEdit1")).Recordset().AddNew();
    m_rowStarted = true;
}

void AddScreen::AddRiddle()
{
    if (CharacterCount(m_ui.txtAnswer->Text()) > AnswerLimit) {
        Refuse(TooLongMessage(QStringLiteral("an answer in excess of 255 characters")));
        return;
    }
    const QString body = m_ui.txtRiddleBody->Text();
    if (CharacterCount(body) > RiddleBodyLimit) {
        Refuse(TooLongMessage(QStringLiteral("a body in excess of 1530 characters")));
        return;
    }
    // The author box has no typing limit of its own, but the author field
    // holds no more than 255 characters; the user has to know it is the
    // author that does not fit, not merely some field.
    if (CharacterCount(m_ui.txtAuthor->Text()) > AuthorLimit) {
        MsgBox(QStringLiteral("%1: the author is too long; the file %2 holds at most 255 characters in the author "
                              "field.")
                   .arg(NotAdded, QDir::toNativeSeparators(DatabasePath())));
        return;
    }
    // Add always fills a new row; it never changes a stored riddle.
    RecordSet &riddles = Cursor(QStringLiteral("DataEdit1")).Recordset();
    if (!m_rowStarted) {
        if (const DataStatus started = riddles.AddNew(); !started.ok()) {
            ReportFailedWrite(NotAdded, started);
            return;
        }
        m_rowStarted = true;
    }
    m_ui.lblAnswer->SetCaption(m_ui.txtAnswer->Text());
    m_ui.lblAuthor->SetCaption(m_ui.txtAuthor->Text());
    const RiddleParts parts = SplitRiddleBody(body);
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i]->SetCaption(parts[i]);
    // Leaving the filled row for a fresh one stores it.
    if (const DataStatus stored = riddles.AddNew(); !stored.ok()) {
        // The refused values must not stay pending: they would refuse every
        // later row too. The boxes keep them for the user to mend.
        riddles.DropPending();
        ReportFailedWrite(NotAdded, stored);
    }
}

void AddScreen::Refuse(const QString &message)
{
    m_ui.lblTooLong->setVisible(true);
    m_ui.lblTooLong->SetCaption(message);
}

void AddScreen::CloseScreen()
{
    ShowMainMenu();
    Forms::Hide(Name());
}
