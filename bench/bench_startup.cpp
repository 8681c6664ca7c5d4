// Time from the start of Main to the main menu shown, on the delivered file
// and on files with 100,000 and 300,000 riddles, the start-up check of the
// file included. Every pre-loaded screen of the program takes part: each
// opens its cursors and starts its list in its load. The delivered file is
// the anchor: a larger collection may cost only a little more.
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

struct Collection
{
    int riddles;
    double targetRatio;
};
constexpr Collection Collections[] = {{RiddleTotal, 1.5}, {3 * RiddleTotal, 2.0}};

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
    const QString empty = QStringLiteral(ENIGMORA_DELIVERED_DB);
    std::vector<QString> files;
    for (const Collection &collection : Collections) {
        const QString path = folder.filePath(QStringLiteral("riddledb-%1.mdb").arg(collection.riddles));
        QString error;
        if (!MakeBenchDatabase(empty, path, nullptr, &error, collection.riddles)) {
            std::printf("cannot make the benchmark database: %s\n", qPrintable(error));
            return 0;
        }
        files.push_back(path);
    }

    std::vector<double> emptyTimes;
    std::vector<std::vector<double>> fullTimes(files.size());
    StartOnce(empty); // warm the file caches and fonts once
    for (int run = 0; run < Runs; ++run) {
        emptyTimes.push_back(StartOnce(empty));
        for (size_t f = 0; f < files.size(); ++f)
            fullTimes[f].push_back(StartOnce(files[f]));
    }
    const double emptyMs = Median(emptyTimes);
    std::printf("start-up to menu, delivered file (the anchor): median %.1f ms (best %.1f)\n", emptyMs,
                *std::min_element(emptyTimes.begin(), emptyTimes.end()));
    for (size_t f = 0; f < files.size(); ++f) {
        const double fullMs = Median(fullTimes[f]);
        const double ratio = fullMs / emptyMs;
        std::printf("start-up to menu, %d riddles: median %.1f ms (best %.1f) (target < %.0f ms) %s; ratio to the "
                    "delivered file %.2f (target <= %.1f) %s\n",
                    Collections[f].riddles, fullMs, *std::min_element(fullTimes[f].begin(), fullTimes[f].end()),
                    TargetMs, fullMs < TargetMs ? "PASS" : "MISS", ratio, Collections[f].targetRatio,
                    ratio <= Collections[f].targetRatio ? "PASS" : "MISS");
    }
    return 0;
}
