#pragma once

#include "data/RiddleRecord.h"
#include "platform/Form.h"

#include <memory>

class BoundLabel;
class DuplicateLookup;
class IncrementalListLoader;
class MemoBox;
class SortedListBox;

// The duplicate check: the answers that several riddles share, the riddles
// of the selected answer one after the other, and Delete for the surplus.
//
// The body box and the author always show the riddle cursor's current
// riddle, so the riddle shown is the one that Delete deletes.
class DuplicateCheckScreen : public Form
{
    Q_OBJECT
public:
    DuplicateCheckScreen();
    ~DuplicateCheckScreen() override;

protected:
    void OnLoad() override;
    void OnActivate() override;
    void OnUnload() override;

private:
    void ShowCurrentRiddle();
    void ListClick();
    void FindNext();
    void FindPrevious();
    void DeleteRiddle();
    void CloseScreen();
    // The riddle cursor on crypticdb, and the list cursor on riddleDuplicate.
    RecordCursor &DataEdit1() const;
    RecordCursor &DataDups1() const;

    SortedListBox *lstAnswers2;
    MemoBox *txtRiddle;
    BoundLabel *lblRiddle[6];

    std::unique_ptr<IncrementalListLoader> m_loader;
    std::unique_ptr<DuplicateLookup> m_duplicates;

    RiddleParts displayrParts; // displayr1 to displayr6
    QString display;
};
