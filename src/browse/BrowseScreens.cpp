#include "browse/BrowseScreens.h"

#include "browse/SelectByAnswerScreen.h"
#include "platform/Form.h"
#include "platform/Screens.h"

void RegisterBrowseScreens()
{
    Forms::Register(ScreenName::SelectByAnswer, [] { return new SelectByAnswerScreen; });
}
