/*
 * Runs each screen folder's own registration in turn; a further folder needs its call added here.
 */
#include "AllScreens.h"

#include "app/Main.h"
#include "browse/BrowseScreens.h"
#include "import/ImportScreens.h"
#include "maintain/MaintainScreens.h"

void RegisterAllScreens()
{
    RegisterAppScreens();
    RegisterBrowseScreens();
    RegisterMaintainScreens();
    RegisterImportScreens();
}
