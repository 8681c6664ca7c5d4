#include "browse/RandomRiddleScreen.h"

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
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/RiddleClipping.h"

#include <QFontMetricsF>
#include <cmath>

namespace {
using namespace ControlStyle;

const ControlSpec ControlTable[] = {
    {.name = "txtRiddle", .kind = ControlKind::MemoBox, .place = {360, 960, 3975, 6015}, .tab = 4,
     .style = Locked | InkOnParchment},
    {.name = "txtAnswer", .kind = ControlKind::TextBox, .place = {360, 7320, 3975, 285}, .tab = 6},
    // Over the answer box, so that the hidden answer's place offers Reveal.
    {.name = "cmdReveal", .kind = ControlKind::PictureButton, .place = {1680, 7200, 1455, 375},
     .text = "Reveal Answer", .tab = 5},
    {.name = "lblAuthor", .kind = ControlKind::Label, .place = {360, 7920, 3975, 255},
     .text = "The author will be displayed here."},
    {.name = "cmdRandom", .kind = ControlKind::PictureButton, .place = {600, 8280, 1335, 375},
     .text = "Random Riddle", .tab = 0, .style = DisabledPicture},
    {.name = "cmdCopy", .kind = ControlKind::PictureButton, .place = {2040, 8280, 615, 375}, .text = "Copy",
     .toolTip = "Used to copy the currently displayed riddle to the clipboard.", .tab = 1},
    {.name = "cmdHelp", .kind = ControlKind::PictureButton, .place = {2760, 8280, 615, 375}, .text = "Help",
     .toolTip = "Help with this screen", .tab = 2},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {3480, 8280, 615, 375}, .text = "Close",
     .toolTip = "Stop using Enigmora...Bye!", .tab = 3},
    // The answers to draw from, and the carriers of field values between the
    // cursor and the code; never seen.
    {.name = "lstAnswers", .kind = ControlKind::SortedList, .place = {360, 960, 1215, 1215}, .style = Hidden},
    {.name = "lblAnswer", .kind = ControlKind::Label, .place = {3000, 5880, 375, 255}, .text = "label1",
     .style = Hidden},
    {.name = "frmRiddle", .kind = ControlKind::Frame, .place = {360, 960, 1215, 1215}, .style = Hidden},
    {.name = "lblRiddle1", .kind = ControlKind::Label, .place = {0, 0, 1215, 255}, .parent = "frmRiddle"},
    {.name = "lblRiddle2", .kind = ControlKind::Label, .place = {0, 300, 1215, 255}, .parent = "frmRiddle"},
    {.name = "lblRiddle3", .kind = ControlKind::Label, .place = {0, 600, 1215, 255}, .parent = "frmRiddle"},
    {.name = "lblRiddle4", .kind = ControlKind::Label, .place = {360, 2280, 1215, 255}, .text = "Label1",
     .style = Hidden},
    {.name = "lblRiddle5", .kind = ControlKind::Label, .place = {360, 2580, 1215, 255}, .text = "Label1",
     .style = Hidden},
    {.name = "lblRiddle6", .kind = ControlKind::Label, .place = {360, 2880, 1215, 255}, .text = "Label1",
     .style = Hidden},
    {.name = "lblRandom", .kind = ControlKind::Label, .place = {360, 3180, 1215, 255}, .text = "Label1",
     .style = Hidden},
};

// crypticdb in its stored order: an answer spread over the table is listed
// once for each run of riddles that has it.
const CursorSpec CursorTable[] = {{.name = "DataDisplay1", .recordSource = "crypticdb"}};

const TimerSpec TimerTable[] = {{.name = "TimerDisplay1", .interval = 1}};

const BindingSpec BindingTable[] = {
    {.control = "txtAnswer", .cursor = "DataDisplay1", .field = "Answer"},
    {.control = "lblAuthor", .cursor = "DataDisplay1", .field = "Author"},
    {.control = "lblAnswer", .cursor = "DataDisplay1", .field = "Answer"},
    {.control = "lblRiddle1", .cursor = "DataDisplay1", .field = "Riddle"},
    {.control = "lblRiddle2", .cursor = "DataDisplay1", .field = "Riddle2"},
    {.control = "lblRiddle3", .cursor = "DataDisplay1", .field = "Riddle3"},
    {.control = "lblRiddle4", .cursor = "DataDisplay1", .field = "Riddle4"},
    {.control = "lblRiddle5", .cursor = "DataDisplay1", .field = "Riddle5"},
    {.control = "lblRiddle6", .cursor = "DataDisplay1", .field = "Riddle6"},
};

const ListLoaderRow LoaderRow = {.cursor = "DataDisplay1",
                                 .listKey = "Answer",
                                 .label = "lblAnswer",
                                 .list = "lstAnswers",
                                 .timer = "TimerDisplay1",
                                 .keepsCount = true,
                                 .held = {"lstAnswers", "txtRiddle", "cmdRandom"},
                                 .atEnd = ListLoaderRow::End::SelectsFirstEntry};

const ClippingLabels CopiedLabels = {.answer = "lblAnswer", .author = "lblAuthor"};

const QString AnswerField = QStringLiteral("Answer");
} // namespace

RandomRiddleScreen::RandomRiddleScreen()
    : Form(ScreenName::RandomRiddle)
{
    setWindowTitle(QStringLiteral("Enigmora by Vellor  ") + ContactAddress);
    SetInsideSize(4800, 8970);
    SetScreenPlace(3765, 1650);
    // The heading, centred above the riddle box in the room the box leaves.
    const QString heading = QStringLiteral("Random Riddle");
    constexpr double HeadingPoints = 20;
    const double headingWidth = QFontMetricsF(ChanceryFont(HeadingPoints, true, true)).horizontalAdvance(heading);
    Background background;
    background.words = {{heading, int(4800 - headingWidth * TwipsPerPixel) / 2, 90, HeadingPoints},
                        {QStringLiteral("Riddle"), 360, 660},
                        {QStringLiteral("Answer"), 360, 7020},
                        {QStringLiteral("Author"), 360, 7640}};
    SetBackground(background);
    Build({.controls = ControlTable, .cursors = CursorTable, .timers = TimerTable, .bindings = BindingTable});

    m_ui.txtRiddle = Control<MemoBox>(QStringLiteral("txtRiddle"));
    m_ui.txtAnswer = Control<TextBox>(QStringLiteral("txtAnswer"));
    m_ui.cmdReveal = Control<PictureButton>(QStringLiteral("cmdReveal"));
    m_ui.lblAuthor = Control<BoundLabel>(QStringLiteral("lblAuthor"));
    m_ui.cmdRandom = Control<PictureButton>(QStringLiteral("cmdRandom"));
    m_ui.cmdCopy = Control<PictureButton>(QStringLiteral("cmdCopy"));
    m_ui.cmdHelp = Control<PictureButton>(QStringLiteral("cmdHelp"));
    m_ui.cmdClose = Control<PictureButton>(QStringLiteral("cmdClose"));
    m_ui.lstAnswers = Control<SortedListBox>(QStringLiteral("lstAnswers"));
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
    m_ui.lblRandom = Control<BoundLabel>(QStringLiteral("lblRandom"));
    // The two boxes are drawn without a border.
    m_ui.txtRiddle->setFrameShape(QFrame::NoFrame);
    m_ui.txtAnswer->setFrame(false);
    m_loader = std::make_unique<IncrementalListLoader>(*this, LoaderRow);
    m_clipping = std::make_unique<RiddleClipping>(*this, CopiedLabels);

    DataDisplay1().SetRepositionHandler([] { SetDefaultPointer(); });

    connect(m_ui.cmdRandom, &PictureButton::Click, this, &RandomRiddleScreen::RandomAnswerPick);
    connect(m_ui.cmdReveal, &PictureButton::Click, this, &RandomRiddleScreen::Reveal);
    connect(m_ui.cmdCopy, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Copy, nullptr); });
    connect(m_ui.cmdHelp, &PictureButton::Click, this, [] { ShowHelp(); });
    connect(m_ui.cmdClose, &PictureButton::Click, this, &RandomRiddleScreen::Close);
}

RandomRiddleScreen::~RandomRiddleScreen() = default;

void RandomRiddleScreen::OnLoad()
{
    // Seeded once for the run: seeding from the clock at every draw gives
    // the same riddle again to draws that follow one another quickly.
    Randomize();
    m_ui.txtAnswer->SetLocked(true);
    m_ui.txtAnswer->setVisible(true);
    m_ui.cmdReveal->setVisible(false);
    m_ui.cmdReveal->setEnabled(false);
    ListLoaderStart start;
    start.afterTimerOff = [this] {
        m_ui.cmdRandom->setEnabled(false);
        m_ui.txtRiddle->SetText(QStringLiteral("The riddle will be displayed here."));
        // Until the first draw the body and the author keep their texts; the
        // answer box and the loader label follow the list cursor.
        for (BoundLabel *part : m_ui.lblRiddle)
            part->SetDataField(QString());
        m_ui.lblAuthor->SetDataField(QString());
    };
    start.cursors = {&DataDisplay1()};
    // The screen is on view while its list starts; at start-up it is hidden
    // again when the load has returned.
    start.repaint = [this] {
        Forms::Show(Name());
        Repaint();
    };
    m_loader->Start(start);
    Clipboard::Clear();
}

void RandomRiddleScreen::RandomAnswerPick()
{
    // listdex, as wide as the list: every entry can be drawn however long
    // the list is. With no entry there is nothing to draw, and an empty
    // answer is never looked up.
    const qsizetype count = m_loader->Count();
    if (count <= 0)
        return;
    // A product that rounds up to the count itself still draws the last entry.
    const qsizetype position = std::min(count, qsizetype(std::floor(double(count) * Rnd())) + 1);
    m_ui.lblRandom->setText(QString::number(position));
    const QString answer = m_ui.lstAnswers->List(position - 1);
    RecordSet &riddles = DataDisplay1().Recordset();
    DataStatus why = riddles.FindFirst(AnswerField, answer);
    m_loader->EntryPicked();
    // A find that matches nothing leaves the cursor on the riddle drawn
    // before, or past the end: neither has the answer just drawn, so
    // neither may stand as this draw's riddle.
    const RecordSet::Presence presence =
        why.ok() ? RiddleStoredUnder(riddles, AnswerField, answer, why) : RecordSet::Presence::Unknown;
    if (presence != RecordSet::Presence::Stands) {
        if (!why.ok())
            ReportFailedRead(QStringLiteral("No riddle was drawn"), why);
        ShowNoRiddle();
        return;
    }
    m_ui.txtAnswer->setVisible(false);
    m_ui.cmdReveal->setVisible(true);
    m_ui.txtAnswer->SetDataField(AnswerField);
    for (int i = 0; i < 6; ++i)
        m_ui.lblRiddle[i]->SetDataField(RiddlePartFields[i]);
    m_ui.lblAuthor->SetDataField(QStringLiteral("Author"));
    ShowJoinedBody(m_ui.lblRiddle, *m_ui.txtRiddle);
    m_ui.txtRiddle->setEnabled(true);
    m_ui.txtRiddle->SetLocked(true);
    m_ui.cmdRandom->setEnabled(true);
    m_ui.cmdReveal->setEnabled(true);
}

void RandomRiddleScreen::ShowNoRiddle()
{
    // Detached, the box and the labels hold no riddle; Copy sees none, and
    // there is no answer to reveal. Another draw may find one.
    m_ui.txtAnswer->SetDataField(QString());
    m_ui.txtAnswer->SetText(QString());
    m_ui.txtAnswer->setVisible(true);
    m_ui.cmdReveal->setVisible(false);
    m_ui.cmdReveal->setEnabled(false);
    for (BoundLabel *part : m_ui.lblRiddle) {
        part->SetDataField(QString());
        part->setText(QString());
    }
    m_ui.lblAuthor->SetDataField(QString());
    m_ui.lblAuthor->setText(QString());
    ShowJoinedBody(m_ui.lblRiddle, *m_ui.txtRiddle);
    m_ui.txtRiddle->setEnabled(true);
    m_ui.cmdRandom->setEnabled(true);
}

void RandomRiddleScreen::Reveal()
{
    m_ui.cmdReveal->setVisible(false);
    m_ui.txtAnswer->setVisible(true);
}

RecordCursor &RandomRiddleScreen::DataDisplay1() const
{
    return Cursor(QStringLiteral("DataDisplay1"));
}

void RandomRiddleScreen::Close()
{
    ShowMainMenu();
    Forms::Hide(Name());
}
