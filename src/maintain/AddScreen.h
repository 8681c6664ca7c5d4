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

    // The controls the code uses, in the control table's order.
    struct Ui
    {
        MemoBox *txtRiddleBody;
        TextBox *txtAnswer;
        TextBox *txtAuthor;
        ComboBox *cmbAuthor;
        PictureButton *cmdAdd;
        PictureButton *cmdHelp;
        PictureButton *cmdClose;
        BoundLabel *lblTooLong;
        RiddleBodyLabels lblRiddle;
        BoundLabel *lblAnswer;
        BoundLabel *lblAuthor;
        BoundLabel *lblHidden2;
    };
    Ui m_ui;

    // Set once the author list has been built; it is never built again.
    bool m_authorListBuilt = false;
    // Whether a new row has been started since the screen last became active.
    bool m_rowStarted = false;
};
