#include "MaintainScreens.h"

void RegisterMaintainScreens()
{
}
