/*
 * Registers the screens, runs the start-up, then enters the event loop unless already ended.
 */
#include "AllScreens.h"
#include "app/Main.h"
#include "platform/Program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    RegisterAllScreens();
    Main();
    if (Program::HasEnded())
        return StartUpExitStatus();
    return application.exec();
}
