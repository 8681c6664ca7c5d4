#pragma once

#include "platform/Form.h"

class BoundLabel;
class ComboBox;
class MemoBox;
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

    MemoBox *txtRiddleBody;
    TextBox *txtAnswer;
    TextBox *txtAuthor;
    ComboBox *cmbAuthor;
    BoundLabel *lblTooLong;
    BoundLabel *lblRiddle[6];
    BoundLabel *lblAnswer;
    BoundLabel *lblAuthor;
    BoundLabel *lblHidden2;

    // Set once the author list has been built; it is never built again.
    bool alreadyactivated = false;
    // Whether a new row has been started since the screen last became active.
    bool Change = false;
};
