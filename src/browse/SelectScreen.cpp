#include "browse/SelectScreen.h"

#include "browse/StoredRiddle.h"
#include "data/RecordCursor.h"
#include "data/RiddleRecord.h"
#include "platform/Controls.h"
#include "platform/CursorEvents.h"
#include "platform/MessageBox.h"
#include "platform/Program.h"
#include "platform/Screens.h"

namespace {
QString FromName(const char *text)
{
    return QString::fromLatin1(text);
}
} // namespace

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
    Build(design.tables);
    DataDisplay1().SetOrderField(m_keyField);

    lstAnswers = Control<SortedListBox>(QStringLiteral("lstAnswers"));
    txtRiddle = Control<MemoBox>(QStringLiteral("txtRiddle"));
    m_shownLabel = Control<BoundLabel>(FromName(design.shownLabel));
    m_shownBox = design.shownBox ? Control<TextBox>(FromName(design.shownBox)) : nullptr;
    m_positionLabel = Control<BoundLabel>(FromName(design.positionLabel));
    lblDups1 = Control<BoundLabel>(QStringLiteral("lblDups1"));
    for (int i = 0; i < 6; ++i)
        lblRiddle[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
    cmdFindNext = Control<PictureButton>(QStringLiteral("cmdFindNext"));
    cmdFindPrevious = Control<PictureButton>(QStringLiteral("cmdFindPrevious"));
    cmdStop = Control<PictureButton>(QStringLiteral("cmdStop"));
    cmdCopy = Control<PictureButton>(QStringLiteral("cmdCopy"));
    cmdExport = Control<PictureButton>(QStringLiteral("cmdExport"));
    m_loader = std::make_unique<IncrementalListLoader>(*this, design.loader);
    m_duplicates = std::make_unique<DuplicateLookup>(*this, design.duplicates);
    m_clipping = std::make_unique<RiddleClipping>(*this, design.clipping);

    DataDisplay1().SetRepositionHandler([] { SetDefaultPointer(); });
    SetDefaultButton(cmdFindNext);
    SetCancelButton(cmdStop);

    connect(lstAnswers, &SortedListBox::Click, this, &SelectScreen::ListClick);
    connect(cmdFindNext, &PictureButton::Click, this, &SelectScreen::FindNext);
    connect(cmdFindPrevious, &PictureButton::Click, this, &SelectScreen::FindPrevious);
    connect(cmdCopy, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Copy, cmdExport); });
    connect(cmdExport, &PictureButton::Click, this,
            [this] { m_clipping->Click(RiddleClipping::Format::Exchange, cmdCopy); });
    connect(Control<PictureButton>(QStringLiteral("cmdHelp")), &PictureButton::Click, this, [] { ShowHelp(); });
    connect(Control<PictureButton>(QStringLiteral("cmdClose")), &PictureButton::Click, this, &SelectScreen::Close);
}

SelectScreen::~SelectScreen() = default;

void SelectScreen::OnLoad()
{
    Clipboard::Clear();
    ListLoaderStart start;
    start.afterTimerOff = [this] {
        txtRiddle->SetText(QStringLiteral("The riddle will be displayed here."));
        // Until the first selection only the loader label follows the
        // list cursor; the rest keep their texts.
        for (BoundLabel *part : lblRiddle)
            part->SetDataField(QString());
        m_shownLabel->SetDataField(QString());
    };
    start.cursors = {&DataDisplay1(), &Cursor(QStringLiteral("DataDups1"))};
    start.repaint = [this] { Repaint(); };
    m_loader->Start(start);
    lblDups1->setText(QStringLiteral("No"));
    cmdFindNext->setEnabled(false);
    cmdFindPrevious->setEnabled(false);
    if (m_holdsListAfterLoad) {
        // Changes nothing while loading runs; over an empty table it takes
        // back the finished setting that the opening gave.
        lstAnswers->setEnabled(false);
        cmdStop->setEnabled(true);
    }
}

void SelectScreen::ListClick()
{
    const QString entry = lstAnswers->Text();
    RecordSet &riddles = DataDisplay1().Recordset();
    DataStatus why = riddles.FindFirst(m_keyField, entry);
    // A find that matches nothing leaves the cursor on the riddle shown
    // before, which belongs to another entry or is gone: that riddle must
    // not stand under this entry.
    const RecordSet::Presence presence =
        why.ok() ? RiddleStoredUnder(riddles, m_keyField, entry, why) : RecordSet::Presence::Unknown;
    if (presence != RecordSet::Presence::Stands) {
        if (!why.ok())
            MsgBox(QStringLiteral("The riddle of this %1 was not shown: ").arg(KeyNoun()) + DataFailureText(why));
        ShowNoRiddle();
        return;
    }
    m_duplicates->Run(entry);
    m_loader->EntryPicked();
    m_positionLabel->setText(QString::number(lstAnswers->ListIndex() + 1));
    for (int i = 0; i < 6; ++i)
        lblRiddle[i]->SetDataField(RiddlePartFields[i]);
    m_shownLabel->SetDataField(m_shownField);
    ShowRiddle();
}

void SelectScreen::ShowNoRiddle()
{
    m_loader->EntryPicked();
    m_positionLabel->setText(QString::number(lstAnswers->ListIndex() + 1));
    // Detached, the labels hold no riddle, and Copy and Export see none.
    for (BoundLabel *part : lblRiddle) {
        part->SetDataField(QString());
        part->setText(QString());
    }
    m_shownLabel->SetDataField(QString());
    m_shownLabel->setText(QString());
    lblDups1->setText(QStringLiteral("No"));
    cmdFindNext->setEnabled(false);
    cmdFindPrevious->setEnabled(false);
    ShowRiddle();
}

void SelectScreen::FindNext()
{
    Step(DataDisplay1().Recordset().FindNext(m_keyField, lstAnswers->List(lstAnswers->ListIndex())),
         QStringLiteral("next"));
}

void SelectScreen::FindPrevious()
{
    Step(DataDisplay1().Recordset().FindPrevious(m_keyField, lstAnswers->List(lstAnswers->ListIndex())),
         QStringLiteral("previous"));
}

void SelectScreen::Step(const DataStatus &found, const QString &which)
{
    if (!found.ok()) {
        // The cursor stayed where it was, and so does the riddle shown.
        MsgBox(QStringLiteral("The %1 riddle with this %2 was not shown: ").arg(which, KeyNoun())
               + DataFailureText(found));
        return;
    }
    ShowRiddle();
}

QString SelectScreen::KeyNoun() const
{
    return m_keyField.toLower();
}

void SelectScreen::ShowRiddle()
{
    for (int i = 0; i < 6; ++i)
        m_displayParts[i] = lblRiddle[i]->Caption();
    m_display = JoinRiddleBody(m_displayParts);
    txtRiddle->SetText(m_display);
    // Whatever the user typed into the box goes; nothing ever read it.
    if (m_shownBox)
        m_shownBox->SetText(m_shownLabel->Caption());
}

RecordCursor &SelectScreen::DataDisplay1() const
{
    return Cursor(QStringLiteral("DataDisplay1"));
}

void SelectScreen::Close()
{
    ShowMainMenu();
    Forms::Hide(Name());
}
