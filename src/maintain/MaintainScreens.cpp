#include "MaintainScreens.h"

#include "Form.h"
#include "Screens.h"
#include "frmAdd.h"
#include "frmEnigmora.h"

void RegisterMaintainScreens()
{
    Forms::Register(ScreenName::Edit, [] { return new frmEnigmora; });
    Forms::Register(ScreenName::Add, [] { return new frmAdd; });
}
