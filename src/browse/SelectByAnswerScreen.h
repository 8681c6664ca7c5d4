#pragma once

#include "data/RecordCursor.h"
#include "platform/Form.h"
#include "screenparts/DuplicateLookup.h"
#include "screenparts/RiddleClipping.h"

#include <array>
#include <memory>

class BoundLabel;
class IncrementalListLoader;
class MemoBox;
class SortedListBox;

// Select by answer: the sorted list of every answer, filled in the
// background from start-up on; the first riddle of the answer picked, how
// many riddles share it, and stepping through them.
class SelectByAnswerScreen : public Form
{
    Q_OBJECT
public:
    SelectByAnswerScreen();
    ~SelectByAnswerScreen() override;

    const IncrementalListLoader &Loader() const { return *m_loader; }
    const RiddleClipping &Clipping() const { return *m_clipping; }

protected:
    void OnLoad() override;

private:
    void ListClick();
    void FindNext();
    void FindPrevious();
    void ShowJoinedBody();
    void Close();

    RecordCursor DataDisplay1{QStringLiteral("DataDisplay1")};
    RecordCursor DataDups1{QStringLiteral("DataDups1")};

    SortedListBox *lstAnswers;
    MemoBox *txtRiddle;
    BoundLabel *lblAnswer;
    BoundLabel *lblAuthor;
    BoundLabel *LblAnswerIndex;
    BoundLabel *lblDups1;
    std::array<BoundLabel *, 6> lblRiddle{};
    PictureButton *cmdFindNext;
    PictureButton *cmdFindPrevious;
    PictureButton *cmdStop;
    PictureButton *cmdCopy;
    PictureButton *cmdExport;

    std::unique_ptr<IncrementalListLoader> m_loader;
    DuplicateLookupParts m_duplicates;
    std::unique_ptr<RiddleClipping> m_clipping;

    std::array<QString, 6> m_displayParts; // displayr1 to displayr6
    QString m_display;
};
