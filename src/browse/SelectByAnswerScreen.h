#pragma once

#include "platform/Form.h"

#include <array>
#include <memory>

class BoundLabel;
class DuplicateLookup;
class IncrementalListLoader;
class MemoBox;
class PictureButton;
class RiddleClipping;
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
    RecordCursor &DataDisplay1() const;

    SortedListBox *lstAnswers;
    MemoBox *txtRiddle;
    BoundLabel *lblAuthor;
    BoundLabel *lblDups1;
    std::array<BoundLabel *, 6> lblRiddle{};
    PictureButton *cmdFindNext;
    PictureButton *cmdFindPrevious;
    PictureButton *cmdCopy;
    PictureButton *cmdExport;

    std::unique_ptr<IncrementalListLoader> m_loader;
    std::unique_ptr<DuplicateLookup> m_duplicates;
    std::unique_ptr<RiddleClipping> m_clipping;

    std::array<QString, 6> m_displayParts; // displayr1 to displayr6
    QString m_display;
};
