#include "Screens.h"

#include "Form.h"

void ShowMainMenu()
{
    Forms::Show(ScreenName::MainMenu);
}

void ShowHelp()
{
    Forms::Show(ScreenName::Help);
}
