#pragma once

#include "platform/Form.h"
#include "screenparts/RiddleBodyLabels.h"

class BoundLabel;
class ComboBox;
class MemoBox;
class PictureButton;
class TextBox;

// The add screen: a new riddle typed as body, answer and author, appended to
// the riddle table once its answer and body fit. The authors already known
// are offered in a sorted list.
class AddScreen : public Form
{
    Q_OBJECT
public:
    AddScreen();

protected:
    void OnLoad() override;
    void OnActivate() override;

private:
    [[nodiscard]] bool BuildAuthorList();
    void AuthorShown();
    void AuthorChosen();
    void AnswerChanged();
    void AddRiddle();
    void Refuse(const QString &message);
    void CloseScreen();

    // The controls the code uses, in the order of the table.
    struct Ui
    {
        MemoBox *txtRiddleBody = nullptr;
        TextBox *txtAnswer = nullptr;
        TextBox *txtAuthor = nullptr;
        ComboBox *cmbAuthor = nullptr;
        PictureButton *cmdAdd = nullptr;
        PictureButton *cmdHelp = nullptr;
        PictureButton *cmdClose = nullptr;
        BoundLabel *lblTooLong = nullptr;
        RiddleBodyLabels lblRiddle{};
        BoundLabel *lblAnswer = nullptr;
        BoundLabel *lblAuthor = nullptr;
        BoundLabel *lblHidden2 = nullptr;
    };

    Ui m_ui;

    // Set once the author list has been built; it is never built again.
    bool m_authorListBuilt = false;
    // Whether a new row has been started since the screen last became active.
    bool m_rowStarted = false;
};
