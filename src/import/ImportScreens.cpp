/*
 * Ties the import screen's name to a factory that builds it.
 */
#include "import/ImportScreens.h"

#include "import/ImportScreen.h"
#include "platform/Form.h"
#include "platform/Screens.h"

void RegisterImportScreens()
{
    Forms::Register(ScreenName::Import, [] { return new ImportScreen; });
}
