#pragma once

#include "platform/Form.h"

#include <QString>
#include <array>
#include <utility>

class BoundLabel;
class ComboBox;
class MemoBox;
class PictureButton;

// The help screen: the general help text of the database's Help record, and
// the text of each topic the user picks. Nothing typed into its text box is
// kept; OK is the only way out.
class HelpScreen : public Form
{
    Q_OBJECT
public:
    HelpScreen();

protected:
    void OnLoad() override;

private:
    void TopicChosen();
    // The combo's entries in the order of the menu's screens, each beside
    // the label that holds its text.
    std::array<std::pair<QString, const BoundLabel *>, 6> Topics() const;

    // The controls the code uses, in the order of the table.
    struct Ui
    {
        ComboBox *Combo1 = nullptr;
        MemoBox *Text1 = nullptr;
        PictureButton *cmdClose = nullptr;
        BoundLabel *lblGeneral = nullptr;
        BoundLabel *lblByAnswer = nullptr;
        BoundLabel *lblByAuthor = nullptr;
        BoundLabel *lblRandomRiddle = nullptr;
        BoundLabel *lblEditRiddle = nullptr;
        BoundLabel *lblCheckDatabase = nullptr;
        BoundLabel *lblImportRiddle = nullptr;
    };

    Ui m_ui;
};
