#pragma once

#include "data/DataStatus.h"
#include "data/RiddleRecord.h"
#include "platform/Form.h"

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

    // The cursors of the screen's table: the riddle table, the staged
    // records, the scratch row and the memo row.
    RecordCursor *DataFinal1;
    RecordCursor *DataImport1;
    RecordCursor *DataImport2;
    RecordCursor *DataImport4;

    LongTextMemo *txtMemo;
    PictureButton *cmdBustClipboard;
    PictureButton *cmdBustRiddle;
    BoundLabel *txtClip;
    BoundLabel *lblClip;
    BoundLabel *txtRiddle;
    BoundLabel *lblRiddle;
    BoundLabel *txtRiddleParts[6];
    BoundLabel *lblRiddleParts[6];
    BoundLabel *txtAnswer;
    BoundLabel *txtAuthor;
    BoundLabel *lblAnswer;
    BoundLabel *lblAuthor;
    BoundLabel *lblCount;

    // A step is running: the staging cursor's position is shown once it ends.
    bool m_stepRunning = false;
    bool m_positionDue = false;
};
