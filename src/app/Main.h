#pragma once

#include <QString>
#include <array>

// The program's version, shown as "Version 1.6.9".
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 6;
inline constexpr int VersionRevision = 9;
QString VersionText();

// Steps of the empty loop between the pre-load and the menu.
inline constexpr int SplashPause = 100000;

// The working screens that the start-up loads and hides, in this order, so
// that their lists fill in the background from the start.
extern const std::array<QString, 6> PreloadedScreens;

// Makes the application's own screens known by name: the splash screen, the
// main menu, the help screen and the about box. The program registers every
// other screen before it calls Main.
void RegisterAppScreens();

// Module1Enimo's Main: the splash screen, the pre-load, the main menu. When
// the database file cannot be used it says so and ends the program. Before
// any screen loads it records this machine's system-information tool.
void Main();
// The exit status once Main has ended the program before its event loop
// ran: 1 when the database file could not be used, 0 otherwise.
int StartUpExitStatus();
