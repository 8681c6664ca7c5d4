#pragma once

#include "platform/Form.h"
#include "screenparts/RiddleBodyLabels.h"

#include <memory>

class BoundLabel;
class IncrementalListLoader;
class MemoBox;
class PictureButton;
class RiddleClipping;
class SortedListBox;
class TextBox;

// A riddle drawn at random from a hidden list of the riddle table's answers,
// filled in the background from start-up on. Body and author show at once;
// the answer waits for Reveal.
class RandomRiddleScreen : public Form
{
    Q_OBJECT
public:
    RandomRiddleScreen();
    ~RandomRiddleScreen() override;

    const IncrementalListLoader &Loader() const { return *m_loader; }
    const RiddleClipping &Clipping() const { return *m_clipping; }

protected:
    void OnLoad() override;

private:
    void RandomAnswerPick();
    void ShowNoRiddle();
    void Reveal();
    void Close();
    RecordCursor &DataDisplay1() const;

    // The controls the code uses, in the order of the table.
    struct Ui
    {
        MemoBox *txtRiddle = nullptr;
        TextBox *txtAnswer = nullptr;
        PictureButton *cmdReveal = nullptr;
        BoundLabel *lblAuthor = nullptr;
        PictureButton *cmdRandom = nullptr;
        PictureButton *cmdCopy = nullptr;
        PictureButton *cmdHelp = nullptr;
        PictureButton *cmdClose = nullptr;
        SortedListBox *lstAnswers = nullptr;
        RiddleBodyLabels lblRiddle{};
        BoundLabel *lblRandom = nullptr;
    };

    Ui m_ui;

    std::unique_ptr<IncrementalListLoader> m_loader;
    std::unique_ptr<RiddleClipping> m_clipping;
};
