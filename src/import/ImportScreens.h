#pragma once

// Makes the import screen known to the form run time by name.
void RegisterImportScreens();
