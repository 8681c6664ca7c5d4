#pragma once

// Makes every screen of the program known to the form run time by name. Only
// the program's top knows all the screen folders; they never know each other.
void RegisterAllScreens();
