#pragma once

#include "platform/Form.h"

class ComboBox;
class MemoBox;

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

    ComboBox *Combo1 = nullptr;
    MemoBox *Text1 = nullptr;
};
