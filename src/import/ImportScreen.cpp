#include "import/ImportScreen.h"

#include "data/Database.h"
#include "data/RecordCursor.h"
#include "data/DatabasePath.h"
#include "data/RecordSources.h"
#include "data/RiddleRecord.h"
#include "data/Transaction.h"
#include "import/ExchangeRecords.h"
#include "platform/BoundLabel.h"
#include "platform/PictureButton.h"
#include "platform/CursorEvents.h"
#include "platform/LongTextMemo.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"

namespace {
using namespace ControlStyle;

const QString Placeholder = QStringLiteral("Paste riddles to be imported here...");
const QString ProcessImportsStep = QStringLiteral("Process Imports");
const QString ProcessRiddlesStep = QStringLiteral("Process Riddles");

const ControlSpec ControlTable[] = {
    {.name = "txtMemo", .kind = ControlKind::LongTextMemo, .place = {360, 600, 3975, 2595}, .tab = 0, .style = ScrollBoth},
    {.name = "cmdBustClipboard", .kind = ControlKind::PictureButton, .place = {360, 3360, 975, 495},
     .text = "Process Imports", .tab = 1, .style = DisabledPicture},
    {.name = "cmdBustRiddle", .kind = ControlKind::PictureButton, .place = {1440, 3360, 975, 495},
     .text = "Process Riddles", .tab = 2, .style = DisabledPicture},
    {.name = "cmdHelp", .kind = ControlKind::PictureButton, .place = {2520, 3360, 855, 495}, .text = "Help", .tab = 3},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {3480, 3360, 855, 495}, .text = "Close",
     .tab = 4},
    // The values on their way between the steps and the cursors. The frame
    // lies right of the window's inside area as it opens; it is hidden as
    // well, because the window is sizable and a wider one would show it.
    // Where the steps' values pass bound boxes, labels stand in for them:
    // nobody types there, and a text box lays its text out at every change,
    // which costs seconds over ten thousand records.
    {.name = "txtClip", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblClip", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "Frame1", .kind = ControlKind::Frame, .place = {5880, 600, 3975, 2595}, .text = "Riddle Busting Fields",
     .style = Hidden},
    {.name = "lblRiddle1", .kind = ControlKind::Label, .place = {120, 240, 1215, 285}, .parent = "Frame1"},
    {.name = "txtRiddle1", .kind = ControlKind::Label, .place = {1440, 240, 2415, 285}, .parent = "Frame1"},
    {.name = "lblRiddle2", .kind = ControlKind::Label, .place = {120, 600, 1215, 285}, .parent = "Frame1"},
    {.name = "txtRiddle2", .kind = ControlKind::Label, .place = {1440, 600, 2415, 285}, .parent = "Frame1"},
    {.name = "lblRiddle3", .kind = ControlKind::Label, .place = {120, 960, 1215, 285}, .parent = "Frame1"},
    {.name = "txtRiddle3", .kind = ControlKind::Label, .place = {1440, 960, 2415, 285}, .parent = "Frame1"},
    {.name = "lblAnswer", .kind = ControlKind::Label, .place = {120, 1320, 1215, 285}, .style = Hidden,
     .parent = "Frame1"},
    {.name = "txtAnswer", .kind = ControlKind::Label, .place = {1440, 1320, 2415, 285}, .parent = "Frame1"},
    {.name = "lblAuthor", .kind = ControlKind::Label, .place = {120, 1680, 1215, 285}, .style = Hidden,
     .parent = "Frame1"},
    {.name = "txtAuthor", .kind = ControlKind::Label, .place = {1440, 1680, 2415, 285}, .parent = "Frame1"},
    {.name = "txtRiddle4", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle5", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "txtRiddle6", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle4", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle5", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblRiddle6", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
    {.name = "lblCount", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .style = Hidden},
};

// In the order in which the load names their file.
const CursorSpec CursorTable[] = {
    {.name = "DataFinal1", .recordSource = "crypticdb"},
    {.name = "DataImport1", .recordSource = "crypticdbimported"},
    {.name = "DataImport2", .recordSource = "crypticdbimported2"},
    {.name = "DataImport4", .recordSource = "crypticdbclipboard"},
};

const BindingSpec BindingTable[] = {
    {.control = "txtMemo", .cursor = "DataImport4", .field = "clipboard"},
    {.control = "txtClip", .cursor = "DataImport1", .field = "import"},
    {.control = "txtRiddle", .cursor = "DataImport2", .field = "riddlebody"},
    {.control = "lblRiddle", .cursor = "DataImport2", .field = "riddlebody"},
    {.control = "txtRiddle1", .cursor = "DataFinal1", .field = "Riddle"},
    {.control = "txtRiddle2", .cursor = "DataFinal1", .field = "Riddle2"},
    {.control = "txtRiddle3", .cursor = "DataFinal1", .field = "Riddle3"},
    {.control = "txtRiddle4", .cursor = "DataFinal1", .field = "Riddle4"},
    {.control = "txtRiddle5", .cursor = "DataFinal1", .field = "Riddle5"},
    {.control = "txtRiddle6", .cursor = "DataFinal1", .field = "Riddle6"},
    {.control = "txtAnswer", .cursor = "DataFinal1", .field = "Answer"},
    {.control = "txtAuthor", .cursor = "DataFinal1", .field = "Author"},
};

QString WithoutFullStop(QString text)
{
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// What was not done, why, and which file.
QString StepNotDone(const QString &step, const QString &reason, const QString &file)
{
    return QStringLiteral("%1 was not done: %2. Nothing was changed in %3.").arg(step, WithoutFullStop(reason), file);
}

// Why a step cannot work on the cursor's row; empty text when it can.
QString RowUnavailable(RecordCursor &cursor)
{
    RecordSet &set = cursor.Recordset();
    if (!set.IsOpen())
        return set.OpenFailure().description();
    if (!set.HasCurrentRow())
        return QStringLiteral("the table %1 has no row").arg(cursor.RecordSource());
    return QString();
}

// A record set of its own on the file the cursor reads, which moves apart
// from the cursor's row; null, with `status` saying why, when the file or
// the source cannot be opened.
std::unique_ptr<RecordSet> OpenBeside(RecordCursor &cursor, const QString &source, DataStatus &status)
{
    const std::shared_ptr<Database> db = cursor.CursorDatabase(&status);
    if (!db)
        return nullptr;
    std::unique_ptr<RecordSet> set = db->OpenRecordset(source, &status);
    if (!status.ok())
        return nullptr;
    return set;
}

// Why each kind of record was left out.
const QString LabelsOutOfPlaceReason = QStringLiteral(
    "in each of them a field separator (\u00C4) is not followed by its label \"Answer:\" or \"Author:\", as "
    "happens where a riddle's body, answer or author holds \u00C4, so body, answer and author cannot be told apart");
const QString TooLongReason = QStringLiteral("the answer or the author is longer than 255 characters, which the "
                                             "riddle table cannot hold");

// One message for every record Process Riddles left out, whatever the
// reason; empty text when it left none out.
QString SkippedRecords(qsizetype outOfPlace, qsizetype tooLong)
{
    const QString rest = QStringLiteral(" Every other record with an answer was imported.");
    if (outOfPlace > 0 && tooLong > 0)
        return QStringLiteral("%1 record(s) were not imported: %2 because %3, and %4 because %5.")
                   .arg(QString::number(outOfPlace + tooLong), QString::number(outOfPlace), LabelsOutOfPlaceReason,
                        QString::number(tooLong), TooLongReason)
               + rest;
    if (outOfPlace > 0)
        return QStringLiteral("%1 record(s) were not imported, because %2.").arg(QString::number(outOfPlace),
                                                                              LabelsOutOfPlaceReason)
               + rest;
    if (tooLong > 0)
        return QStringLiteral("%1 record(s) were not imported, because %2.").arg(QString::number(tooLong), TooLongReason)
               + rest;
    return QString();
}

} // namespace

ImportScreen::ImportScreen()
    : Form(ScreenName::Import)
{
    setWindowTitle(QStringLiteral("Import Riddles from Formatted Text Files"));
    // A sizable window: only its opening size is given.
    resize(Twips(4800), Twips(4260));
    Background background;
    background.words = {{QStringLiteral("Formatted Text"), 360, 240}};
    SetBackground(background);
    Build({.controls = ControlTable, .cursors = CursorTable, .bindings = BindingTable});
    m_dataFinal1 = &Cursor(QStringLiteral("DataFinal1"));
    m_dataImport1 = &Cursor(QStringLiteral("DataImport1"));
    m_dataImport2 = &Cursor(QStringLiteral("DataImport2"));
    m_dataImport4 = &Cursor(QStringLiteral("DataImport4"));

    m_ui.txtMemo = Control<LongTextMemo>(QStringLiteral("txtMemo"));
    m_ui.cmdBustClipboard = Control<PictureButton>(QStringLiteral("cmdBustClipboard"));
    m_ui.cmdBustRiddle = Control<PictureButton>(QStringLiteral("cmdBustRiddle"));
    m_ui.cmdHelp = Control<PictureButton>(QStringLiteral("cmdHelp"));
    m_ui.cmdClose = Control<PictureButton>(QStringLiteral("cmdClose"));
    m_ui.txtClipLabel = Control<BoundLabel>(QStringLiteral("txtClip"));
    m_ui.lblClip = Control<BoundLabel>(QStringLiteral("lblClip"));
    m_ui.txtRiddleLabel = Control<BoundLabel>(QStringLiteral("txtRiddle"));
    m_ui.lblRiddle = Control<BoundLabel>(QStringLiteral("lblRiddle"));
    for (int i = 0; i < 6; ++i) {
        m_ui.lblRiddle1to6[i] = Control<BoundLabel>(QStringLiteral("lblRiddle%1").arg(i + 1));
        m_ui.txtRiddle1to6[i] = Control<BoundLabel>(QStringLiteral("txtRiddle%1").arg(i + 1));
    }
    m_ui.lblAnswer = Control<BoundLabel>(QStringLiteral("lblAnswer"));
    m_ui.txtAnswer = Control<BoundLabel>(QStringLiteral("txtAnswer"));
    m_ui.lblAuthor = Control<BoundLabel>(QStringLiteral("lblAuthor"));
    m_ui.txtAuthor = Control<BoundLabel>(QStringLiteral("txtAuthor"));
    m_ui.lblCount = Control<BoundLabel>(QStringLiteral("lblCount"));
    // The carriers are never seen, so assistive tools know them by their
    // role rather than by the values passing through; a label without a
    // name of its own tells them of every new caption, thousands of times
    // an import.
    QList<BoundLabel *> carriers = {m_ui.txtClipLabel, m_ui.lblClip,   m_ui.txtRiddleLabel, m_ui.lblRiddle,
                                    m_ui.txtAnswer,    m_ui.txtAuthor, m_ui.lblAnswer,      m_ui.lblAuthor,
                                    m_ui.lblCount};
    carriers.append(QList<BoundLabel *>(m_ui.txtRiddle1to6.begin(), m_ui.txtRiddle1to6.end()));
    carriers.append(QList<BoundLabel *>(m_ui.lblRiddle1to6.begin(), m_ui.lblRiddle1to6.end()));
    for (BoundLabel *carrier : std::as_const(carriers))
        carrier->setAccessibleName(carrier->objectName());

    m_dataImport1->SetErrorHandler(&ReportDataError);
    // Inside a step the staging cursor moves once a record; its position is
    // a count in the file, and nothing reads the caption before the step
    // ends. So a step shows the position once, where it ends.
    m_dataImport1->SetRepositionHandler([this] {
        if (m_stepRunning)
            m_positionDue = true;
        else
            ShowStagedPosition();
    });
    m_dataImport1->SetValidateHandler(&ValidateConvention);

    connect(m_ui.cmdBustClipboard, &PictureButton::Click, this, &ImportScreen::ProcessImports);
    connect(m_ui.cmdBustRiddle, &PictureButton::Click, this, &ImportScreen::ProcessRiddles);
    connect(m_ui.cmdHelp, &PictureButton::Click, this, [] { ShowHelp(); });
    connect(m_ui.cmdClose, &PictureButton::Click, this, &ImportScreen::CloseScreen);
}

void ImportScreen::OnLoad()
{
    // A fresh screen: the pass-through labels are empty from their table.
    // The memo shows the memo row once the cursors have opened.
    for (RecordCursor *cursor : Cursors())
        cursor->SetDatabaseName(DatabasePath());
    m_ui.cmdBustRiddle->setEnabled(false);
}

void ImportScreen::ShowStagedPosition()
{
    m_positionDue = false;
    ShowRecordPosition(*m_dataImport1, QStringLiteral("Record: "));
}

bool ImportScreen::RunStep(const QString &step, const std::function<DataStatus()> &writes)
{
    DataStatus status;
    const std::shared_ptr<Database> db = m_dataImport1->CursorDatabase(&status);
    if (!db) {
        MsgBox(StepNotDone(step, status.description(), DatabasePath()));
        return false;
    }
    DataStatus reread;
    Transaction transaction(*db);
    status = transaction.Status();
    if (status.ok()) {
        m_stepRunning = true;
        status = writes();
        m_stepRunning = false;
        if (m_positionDue)
            ShowStagedPosition();
        if (status.ok())
            status = transaction.Commit();
        if (!status.ok()) {
            // The failure that stopped the step is the one to tell; a
            // rollback the engine refuses is still made when the file
            // closes, and nothing of the step was committed either way,
            // which is what the message says.
            (void)transaction.Rollback();
            // The cursors held rows the rollback took away again: they read
            // the file afresh, so they show what it holds. The memo keeps
            // the user's text, to be saved by the next Process Imports.
            for (RecordCursor *cursor : {m_dataImport1, m_dataImport2, m_dataFinal1}) {
                if (const DataStatus again = cursor->Refresh(); !again.ok() && reread.ok())
                    reread = again;
            }
        }
    }
    if (!status.ok()) {
        QString text =
            FailureText(step + QStringLiteral(" was not done"), status) + QStringLiteral(" Nothing was changed.");
        // A cursor that could not read the file again would let the next
        // step work on rows that are not there.
        if (!reread.ok())
            text += QStringLiteral(" The screen could not read the file again afterwards: ") + DataFailureText(reread)
                    + QStringLiteral(" Close the screen and open it again before you go on.");
        MsgBox(text);
        return false;
    }
    return true;
}

void ImportScreen::ProcessImports()
{
    // Nothing is deleted unless the memo can be saved and a staging row
    // survives to take the first record.
    for (RecordCursor *cursor : {m_dataImport4, m_dataImport1}) {
        if (const QString why = RowUnavailable(*cursor); !why.isEmpty()) {
            MsgBox(StepNotDone(ProcessImportsStep, why, DatabasePath()));
            return;
        }
    }
    qsizetype overLong = 0;
    if (!RunStep(ProcessImportsStep, [&] { return StageMemo(overLong); }))
        return;
    if (overLong > 0) {
        // The warning takes the text's place only in the memo's display:
        // Undo brings the text back, and the memo row keeps it as saved.
        m_ui.txtMemo->ReplaceTextUndoably(OverLengthWarning(overLong));
        m_dataImport4->Recordset().DropPending();
        // The memo does not wrap: from its end the warning would show only
        // its last words.
        m_ui.txtMemo->SetCaretPosition(0);
    }
    m_ui.cmdBustRiddle->setEnabled(true);
    m_ui.cmdBustClipboard->setEnabled(false);
}

DataStatus ImportScreen::StageMemo(qsizetype &overLong)
{
    // Clear the old staged records; the last one survives.
    RecordSet &staged = m_dataImport1->Recordset();
    if (const DataStatus failed = staged.MoveLast(); !failed.ok())
        return failed;
    if (const DataStatus failed = staged.MoveFirst(); !failed.ok())
        return failed;
    const qint64 toclean = staged.RecordCount() - 1;
    for (qint64 cleaner = 0; cleaner < toclean; ++cleaner) {
        if (const DataStatus failed = staged.Delete(); !failed.ok())
            return failed;
        if (const DataStatus failed = staged.MoveNext(); !failed.ok())
            return failed;
    }

    // Save the memo, then read it back as stored: what is staged is what the
    // file holds. Setting the text again makes it pending even where the
    // cursor believes the row holds it already.
    DataStatus opened;
    const std::unique_ptr<RecordSet> memoRow = OpenBeside(*m_dataImport4, RecordSources::ImportClipboard, opened);
    if (!memoRow)
        return opened;
    const Field clipboard = memoRow->Fields(QStringLiteral("Clipboard"));
    RecordSet &memo = m_dataImport4->Recordset();
    if (const DataStatus failed = memo.Edit(); !failed.ok())
        return failed;
    m_ui.txtMemo->SetText(m_ui.txtMemo->Text());
    if (const DataStatus failed = memo.Update(); !failed.ok())
        return failed;
    const RecordScan scan = ScanExchangeRecords(clipboard.Value());

    // The first record goes into the surviving row, each further one into a
    // row of its own. A text without any record leaves that row empty, so
    // that the last import's record is never imported twice by mistake.
    if (scan.records.isEmpty()) {
        m_ui.lblClip->SetCaption(QString());
        m_ui.txtClipLabel->SetCaption(m_ui.lblClip->Caption());
        if (const DataStatus failed = m_dataImport1->UpdateRecord(); !failed.ok())
            return failed;
    }
    for (const QString &record : scan.records) {
        m_ui.lblClip->SetCaption(record);
        m_ui.txtClipLabel->SetCaption(m_ui.lblClip->Caption());
        if (const DataStatus failed = staged.AddNew(); !failed.ok())
            return failed;
    }
    overLong = scan.overLong;
    return DataStatus();
}

void ImportScreen::ProcessRiddles()
{
    if (const QString why = RowUnavailable(*m_dataImport2); !why.isEmpty()) {
        MsgBox(StepNotDone(ProcessRiddlesStep, why, DatabasePath()));
        return;
    }
    qsizetype outOfPlace = 0;
    qsizetype tooLong = 0;
    if (!RunStep(ProcessRiddlesStep, [&] { return AppendRiddles(outOfPlace, tooLong); }))
        return;
    // Said once the riddles are committed, so that it never speaks of an
    // import that did not happen.
    if (const QString skipped = SkippedRecords(outOfPlace, tooLong); !skipped.isEmpty())
        MsgBox(skipped);
}

DataStatus ImportScreen::AppendRiddles(qsizetype &outOfPlace, qsizetype &tooLong)
{
    // The pending riddle. An empty riddle table has no last riddle to move
    // to; the new row needs none.
    RecordSet &riddles = m_dataFinal1->Recordset();
    if (riddles.RecordCount() > 0) {
        if (const DataStatus failed = riddles.MoveLast(); !failed.ok())
            return failed;
    }
    if (const DataStatus failed = riddles.AddNew(); !failed.ok())
        return failed;

    DataStatus opened;
    const std::unique_ptr<RecordSet> staged = OpenBeside(*m_dataImport1, RecordSources::ImportStaged, opened);
    if (!staged)
        return opened;
    // Each move reads the record it arrives at, so it is not read twice.
    staged->SetWantedFields({QStringLiteral("import")});
    const qint64 reccount = staged->RecordCount();
    m_ui.lblCount->SetCaption(QString::number(reccount));

    for (qint64 clipbust = 0; clipbust < reccount && !staged->Eof(); ++clipbust) {
        // The move read the row; nothing changes it during the step.
        const RecordSplit split = SplitExchangeRecord(staged->CurrentValue(QStringLiteral("import")));
        // The body passes through the scratch row and is cut as stored
        // there: the cursor reads its row again once it has written it.
        RiddleParts parts;
        if (!split.body.isEmpty()) {
            m_ui.lblRiddle->SetCaption(split.body);
            m_ui.txtRiddleLabel->SetCaption(m_ui.lblRiddle->Caption());
            if (const DataStatus failed = m_dataImport2->UpdateRecord(); !failed.ok())
                return failed;
            parts = SplitRiddleBody(m_dataImport2->Recordset().CurrentValue(QStringLiteral("riddlebody")));
        }
        switch (JudgeRecord(split)) {
        case RecordVerdict::NoAnswer:
            break;
        case RecordVerdict::LabelsOutOfPlace:
            ++outOfPlace;
            break;
        case RecordVerdict::TooLongForTable:
            ++tooLong;
            break;
        case RecordVerdict::Store:
            if (const DataStatus failed = FillPendingRiddle(parts, split.answer, split.author); !failed.ok())
                return failed;
            break;
        }
        if (const DataStatus failed = staged->MoveNext(); !failed.ok())
            return failed;
    }
    return DataStatus();
}

// Each value passes its label on its way into its bound box; leaving the
// filled row for the next pending one stores it.
DataStatus ImportScreen::FillPendingRiddle(const RiddleParts &parts, const QString &answer, const QString &author)
{
    for (int i = 0; i < 6; ++i) {
        m_ui.lblRiddle1to6[i]->SetCaption(parts[i]);
        m_ui.txtRiddle1to6[i]->SetCaption(m_ui.lblRiddle1to6[i]->Caption());
    }
    m_ui.lblAnswer->SetCaption(answer);
    m_ui.txtAnswer->SetCaption(m_ui.lblAnswer->Caption());
    m_ui.lblAuthor->SetCaption(author);
    m_ui.txtAuthor->SetCaption(m_ui.lblAuthor->Caption());
    return m_dataFinal1->Recordset().AddNew();
}

void ImportScreen::CloseScreen()
{
    // The memo row keeps the placeholder for the next opening. It is written
    // here rather than by the unload, so that a file that refuses it is
    // told once, as what was not done, and is not asked a second time; the
    // screen closes all the same. The started empty rows are dropped.
    m_ui.txtMemo->SetText(Placeholder);
    const QString notSaved = QStringLiteral("The memo's text was not saved");
    QString failure;
    if (const QString why = RowUnavailable(*m_dataImport4); !why.isEmpty())
        failure = QStringLiteral("%1: %2 in %3.").arg(notSaved, WithoutFullStop(why), DatabasePath());
    else if (const DataStatus saved = m_dataImport4->UpdateRecord(); !saved.ok())
        failure = FailureText(notSaved, saved) + QStringLiteral(" The screen will open on the text saved before.");
    if (!failure.isEmpty()) {
        m_dataImport4->Recordset().DropPending();
        MsgBox(failure);
    }
    ShowMainMenu();
    Forms::Unload(Name());
}
