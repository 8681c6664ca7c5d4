/*
 * Brings up the main menu and help by screen name.
 */
#include "platform/Screens.h"

#include "platform/Form.h"

void ShowMainMenu()
{
    Forms::Show(ScreenName::MainMenu);
}

void ShowHelp()
{
    Forms::Show(ScreenName::Help);
}
