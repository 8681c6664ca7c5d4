// Time from the start of Main to the main menu shown, on the delivered file
// and on one with 100,000 riddles. Every pre-loaded screen of the program
// takes part: each opens its cursors and starts its list in its load.
//
// It always exits 0: it reports, it decides nothing.

#include "AllScreens.h"
#include "app/Main.h"
#include "BenchClock.h"
#include "data/DatabasePath.h"
#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/Screens.h"
#include "RiddleGenerator.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 5;
constexpr double TargetMs = 1000;
constexpr double TargetRatio = 1.5;

double StartOnce(const QString &path)
{
    SetDatabasePathForTesting(path);
    const Clock::time_point start = Clock::now();
    Main();
    const Clock::time_point shown = Clock::now();
    Form *menu = Forms::Find(ScreenName::MainMenu);
    if (!menu || !menu->isVisible())
        std::printf("the menu did not show\n");
    // End the run as the user would, then clear away what it left.
    Forms::ReleaseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return Milliseconds(shown - start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Program::SetEndHandler([] {});
    RegisterAllScreens();

    QTemporaryDir folder;
    const QString full = folder.filePath(QStringLiteral("riddledb.mdb"));
    QString error;
    if (!MakeBenchDatabase(QStringLiteral(ENIGMORA_DELIVERED_DB), full, nullptr, &error)) {
        std::printf("cannot make the benchmark database: %s\n", qPrintable(error));
        return 0;
    }
    const QString empty = QStringLiteral(ENIGMORA_DELIVERED_DB);

    std::vector<double> emptyTimes;
    std::vector<double> fullTimes;
    StartOnce(empty); // warm the file caches and fonts once
    for (int run = 0; run < Runs; ++run) {
        emptyTimes.push_back(StartOnce(empty));
        fullTimes.push_back(StartOnce(full));
    }
    const double emptyMs = Median(emptyTimes);
    const double fullMs = Median(fullTimes);
    std::printf("start-up to menu, delivered file: median %.1f ms (best %.1f)\n", emptyMs,
                *std::min_element(emptyTimes.begin(), emptyTimes.end()));
    std::printf("start-up to menu, %d riddles: median %.1f ms (best %.1f) (target < %.0f ms) %s\n", RiddleTotal,
                fullMs, *std::min_element(fullTimes.begin(), fullTimes.end()), TargetMs,
                fullMs < TargetMs ? "PASS" : "MISS");
    std::printf("ratio full / delivered: %.2f (target <= %.1f) %s\n", fullMs / emptyMs, TargetRatio,
                fullMs / emptyMs <= TargetRatio ? "PASS" : "MISS");
    return 0;
}
