#pragma once

// Makes the browsing screens known to the form run time by name.
void RegisterBrowseScreens();
