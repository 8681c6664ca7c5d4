#include "Main.h"
#include "Program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Main();
    if (Program::HasEnded())
        return 0;
    return application.exec();
}
