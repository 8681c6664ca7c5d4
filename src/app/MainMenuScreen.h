#pragma once

#include "platform/Form.h"

// The main menu: how many riddles the database holds, the way to every
// screen, and the end of the program.
class MainMenuScreen : public Form
{
    Q_OBJECT
public:
    MainMenuScreen();

protected:
    void OnLoad() override;
    void OnActivate() override;

private:
    void ShowScreen(const QString &name);
    void CloseProgram();
};
