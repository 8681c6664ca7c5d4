#pragma once

#include <QString>

// The screens' names. A screen reaches another only through these and the
// form run time, never through its class, so no layer depends on another
// layer's screens.
namespace ScreenName {
inline const QString Splash = QStringLiteral("frmSplash");
inline const QString MainMenu = QStringLiteral("frmStart");
inline const QString SelectByAnswer = QStringLiteral("frmEnigmoraMain");
inline const QString SelectByAuthor = QStringLiteral("frmRiddlebyAuthor");
inline const QString RandomRiddle = QStringLiteral("frmRandom");
inline const QString Edit = QStringLiteral("frmEnigmora");
inline const QString DuplicateCheck = QStringLiteral("frmDupSearch");
inline const QString Add = QStringLiteral("frmAdd");
inline const QString Import = QStringLiteral("frmImport");
inline const QString Help = QStringLiteral("frmHelp");
inline const QString About = QStringLiteral("frmAboutEnigmora");
} // namespace ScreenName

// Brings up the one main menu: loads and shows it when it is closed, brings
// it to the front when it is open; its activation shows a fresh count.
void ShowMainMenu();
// Shows the help screen over the calling screen, which stays as it is. Does
// nothing while the program has no help screen.
void ShowHelp();
