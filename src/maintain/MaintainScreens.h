#pragma once

// Makes the maintenance screens known to the form run time by name.
void RegisterMaintainScreens();
