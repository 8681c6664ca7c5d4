/*
 * Pairs three screen names with factories, each returning a newly allocated form.
 */
#include "maintain/MaintainScreens.h"

#include "maintain/AddScreen.h"
#include "maintain/DuplicateCheckScreen.h"
#include "maintain/EditScreen.h"
#include "platform/Form.h"
#include "platform/Screens.h"

void RegisterMaintainScreens()
{
    Forms::Register(ScreenName::Edit, [] { return new EditScreen; });
    // Without this entry the edit screen's Check Database button returns without doing anything.
    Forms::Register(ScreenName::DuplicateCheck, [] { return new DuplicateCheckScreen; });
    Forms::Register(ScreenName::Add, [] { return new AddScreen; });
}
