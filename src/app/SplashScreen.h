#pragma once

#include "platform/Form.h"

class BoundLabel;

// The splash screen: parchment with inkwell and quill, the product's name and
// version. It takes no input and cannot be closed by the user.
class SplashScreen : public Form
{
    Q_OBJECT
public:
    SplashScreen();

protected:
    void OnLoad() override;
    bool CanClose() const override { return false; }

private:
    // The control the code uses.
    struct Ui
    {
        BoundLabel *lblVersion = nullptr;
    };

    Ui m_ui;
};
