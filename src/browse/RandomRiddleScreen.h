#pragma once

#include "platform/Form.h"

#include <array>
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
    void Reveal();
    void Close();
    RecordCursor &DataDisplay1() const;

    SortedListBox *lstAnswers;
    MemoBox *txtRiddle;
    TextBox *txtAnswer;
    BoundLabel *lblAuthor;
    BoundLabel *lblRandom;
    std::array<BoundLabel *, 6> lblRiddle{};
    PictureButton *cmdRandom;
    PictureButton *cmdReveal;

    std::unique_ptr<IncrementalListLoader> m_loader;
    std::unique_ptr<RiddleClipping> m_clipping;

    std::array<QString, 6> m_displayParts; // displayr1 to displayr6
    QString m_display;
};
