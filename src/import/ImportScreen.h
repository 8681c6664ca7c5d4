#pragma once

#include "data/DataStatus.h"
#include "data/RiddleRecord.h"
#include "platform/Form.h"

#include <array>
#include <functional>

class BoundLabel;
class LongTextMemo;
class PictureButton;
class RecordCursor;

// The import screen: exchange text typed or pasted into the memo becomes
// riddles in two steps. Process Imports saves the memo and stages each of
// its records as one row of the staging table; Process Riddles cuts every
// staged record into body, answer and author and appends a riddle for each
// record that has an answer. Loaded afresh each time the menu shows it.
class ImportScreen : public Form
{
    Q_OBJECT
public:
    ImportScreen();

protected:
    void OnLoad() override;

private:
    void ProcessImports();
    void ProcessRiddles();
    DataStatus StageMemo(qsizetype &overLong);
    DataStatus AppendRiddles(qsizetype &outOfPlace, qsizetype &tooLong);
    DataStatus FillPendingRiddle(const RiddleParts &parts, const QString &answer, const QString &author);
    // Runs one step's writes in one transaction: all of them stand, or none.
    // Returns false, having told the user, when the step did not happen.
    bool RunStep(const QString &step, const std::function<DataStatus()> &writes);
    void CloseScreen();
    void ShowStagedPosition();

    // The cursors of the screen's table, DataFinal1, DataImport1,
    // DataImport2 and DataImport4: the riddle table, the staged records, the
    // scratch row and the memo row.
    RecordCursor *m_dataFinal1 = nullptr;
    RecordCursor *m_dataImport1 = nullptr;
    RecordCursor *m_dataImport2 = nullptr;
    RecordCursor *m_dataImport4 = nullptr;

    // The controls the code uses, in the order of the table.
    struct Ui
    {
        LongTextMemo *txtMemo = nullptr;
        PictureButton *cmdBustClipboard = nullptr;
        PictureButton *cmdBustRiddle = nullptr;
        PictureButton *cmdHelp = nullptr;
        PictureButton *cmdClose = nullptr;
        // The run-time controls txtClip and txtRiddle keep the names of the
        // bound boxes they stand in for, but are labels: the members say so,
        // lest a reader take them for boxes the user types into.
        BoundLabel *txtClipLabel = nullptr;
        BoundLabel *lblClip = nullptr;
        BoundLabel *txtRiddleLabel = nullptr;
        BoundLabel *lblRiddle = nullptr;
        // lblRiddle1 to lblRiddle6 pass the body parts on to txtRiddle1 to
        // txtRiddle6, which are bound to the riddle's six body fields.
        std::array<BoundLabel *, 6> lblRiddle1to6{};
        std::array<BoundLabel *, 6> txtRiddle1to6{};
        BoundLabel *lblAnswer = nullptr;
        BoundLabel *txtAnswer = nullptr;
        BoundLabel *lblAuthor = nullptr;
        BoundLabel *txtAuthor = nullptr;
        BoundLabel *lblCount = nullptr;
    };

    Ui m_ui;

    // A step is running: the staging cursor's position is shown once it ends.
    bool m_stepRunning = false;
    bool m_positionDue = false;
};
