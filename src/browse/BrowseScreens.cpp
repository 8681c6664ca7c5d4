#include "BrowseScreens.h"

#include "Form.h"
#include "Screens.h"
#include "frmEnigmoraMain.h"

void RegisterBrowseScreens()
{
    Forms::Register(ScreenName::SelectByAnswer, [] { return new frmEnigmoraMain; });
}
