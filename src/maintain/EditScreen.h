#pragma once

#include "data/RecordSet.h"
#include "platform/Form.h"
#include "screenparts/RiddleBodyLabels.h"

#include <array>
#include <memory>
#include <optional>

class AnswerFinder;
class BoundLabel;
class DuplicateLookup;
class IncrementalListLoader;
class MemoBox;
class PictureButton;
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
    void UpdateRiddle();
    void DeleteRiddle();
    void CheckDatabase();
    void CloseScreen();
    bool GoToShownRiddle(const QString &notDone);
    // The riddle cursor, and the list cursor on riddleQuery.
    RecordCursor &DataEdit1() const;
    RecordCursor &DataEdit2() const;

    // The controls the code uses, in the order of the table.
    struct Ui
    {
        MemoBox *txtRiddle = nullptr;
        TextBox *txtAnswer = nullptr;
        TextBox *txtAuthor = nullptr;
        PictureButton *cmdPrevious = nullptr;
        BoundLabel *lblDups1 = nullptr;
        PictureButton *cmdNext = nullptr;
        PictureButton *cmdHelp = nullptr;
        PictureButton *cmdUpdate = nullptr;
        PictureButton *cmdDelete = nullptr;
        PictureButton *cmdClose = nullptr;
        PictureButton *cmdCheck = nullptr;
        RiddleBodyLabels lblRiddle{};
        // txtRiddle1 to txtRiddle6: the body parts as the update stores them.
        std::array<TextBox *, 6> txtRiddle1to6{};
        BoundLabel *lblAnswer = nullptr;
        BoundLabel *lblAuthor = nullptr;
    };

    Ui m_ui;

    std::unique_ptr<IncrementalListLoader> m_loader;
    std::unique_ptr<DuplicateLookup> m_duplicates;
    std::unique_ptr<AnswerFinder> m_finder;
    std::optional<Bookmark> m_shownRiddle;
};
