#include "BrowseScreens.h"

void RegisterBrowseScreens()
{
}
