#pragma once

#include "data/RecordSet.h"
#include "data/RiddleRecord.h"
#include "platform/Form.h"

#include <memory>
#include <optional>

class BoundLabel;
class DuplicateLookup;
class IncrementalListLoader;
class MemoBox;
class PictureButton;
class SortedListBox;
class TextBox;

// The edit screen: pick an answer from the list of all answers, change the
// riddle shown in the three boxes and store it, or delete it.
//
// The riddle shown is the row whose fields the boxes were last filled from.
// It is kept by its bookmark, because the riddle cursor moves on without it
// (every activation moves to the last riddle), and update and delete must act
// on that row and on no other.
class EditScreen : public Form
{
    Q_OBJECT
public:
    EditScreen();
    ~EditScreen() override;

protected:
    void OnLoad() override;
    void OnActivate() override;
    void OnUnload() override;

private:
    void FillEditBoxes();
    void ListClick();
    void FindNext();
    void FindPrevious();
    void UpdateRiddle();
    void DeleteRiddle();
    void CheckDatabase();
    void CloseScreen();
    bool GoToShownRiddle(const QString &notDone);
    // The riddle cursor, and the list cursor on riddleQuery.
    RecordCursor &DataEdit1() const;
    RecordCursor &DataEdit2() const;

    SortedListBox *lstAnswers2;
    MemoBox *txtRiddle;
    TextBox *txtAnswer;
    TextBox *txtAuthor;
    BoundLabel *lblRiddle[6];
    TextBox *txtRiddleParts[6];
    BoundLabel *lblAnswer;
    BoundLabel *lblAuthor;

    std::unique_ptr<IncrementalListLoader> m_loader;
    std::unique_ptr<DuplicateLookup> m_duplicates;

    RiddleParts displayrParts; // displayr1 to displayr6
    QString displayr;
    RiddleParts riddlebody;    // riddlebody1 to riddlebody6
    std::optional<Bookmark> m_shownRiddle;
};
