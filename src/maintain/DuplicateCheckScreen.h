#pragma once

#include "platform/Form.h"
#include "screenparts/RiddleBodyLabels.h"

#include <memory>

class AnswerFinder;
class BoundLabel;
class DuplicateLookup;
class IncrementalListLoader;
class MemoBox;
class PictureButton;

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
    void DeleteRiddle();
    void CloseScreen();
    // The riddle cursor on crypticdb, and the list cursor on riddleDuplicate.
    RecordCursor &DataEdit1() const;
    RecordCursor &DataDups1() const;

    // The controls the code uses, in the order of the table.
    struct Ui
    {
        PictureButton *cmdPrevious = nullptr;
        BoundLabel *lblDups1 = nullptr;
        PictureButton *cmdNext = nullptr;
        PictureButton *cmdHelp = nullptr;
        PictureButton *cmdDelete = nullptr;
        PictureButton *cmdClose = nullptr;
        MemoBox *txtRiddle = nullptr;
        RiddleBodyLabels lblRiddle{};
    };

    Ui m_ui;

    std::unique_ptr<IncrementalListLoader> m_loader;
    std::unique_ptr<DuplicateLookup> m_duplicates;
    std::unique_ptr<AnswerFinder> m_finder;
};
