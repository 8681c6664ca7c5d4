// What a user waits for at start-up: from the exec of a fresh program to
// its main menu mapped on a real X display, and to the menu's first paint,
// on the delivered (empty) file and on files of 100,000 and 1,000,000
// riddles. The anchor is a floor program (bench_startup_floor: a Qt Widgets
// window that opens the same file, counts the riddles and maps one window)
// timed the same way in the same run, program and floor taking turns, so
// that both meet the same load of a shared machine.
//
// The bench starts an X server of its own (Xvfb on a free display, found by
// Xvfb itself) and watches it as one more client: a window mapped at the top
// level raises MapNotify on the root; the menu is the window captioned
// "Enigmora" with the menu's size. The program carries no code for this.
// Its first paint is the first moment from which a small block at the
// window's centre stays as it finally is.
//
//   bench_startup [--runs N] [--windows] [--keep] [--program PATH]
//     --runs N    timed rounds (at least 5; default 7), after one unrecorded round
//     --windows   also list every window each start maps, with its time
//     --keep      keep the program's copies and their files for profiling
//     --program   time that build of the program (default: enigmora beside the bench)
//
// It exits 0 whatever the figures; 1 when the bench itself cannot run.

#include "BenchClock.h"
#include "RiddleGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int MenuWidth = 450; // 6750 twips
constexpr int MenuHeight = 532; // 7980 twips
constexpr double FloorTargetRatio = 2.0; // at 100,000 riddles
constexpr double GrowthTargetRatio = 1.3; // at 1,000,000 riddles, against the empty file
constexpr int WindowTimeoutMs = 30000;
// How long the centre block is watched after the map for its final look.
constexpr int SettleMs = 400;

[[noreturn]] void Stop(const char *what)
{
    std::printf("bench_startup stopped: %s\n", what);
    std::fflush(stdout);
    std::exit(1);
}

struct Summary
{
    double median = 0;
    double best = 0;
    double worst = 0;
};

Summary Summarize(std::vector<double> values)
{
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    s.median = values[values.size() / 2];
    s.best = values.front();
    s.worst = values.back();
    return s;
}

const char *Verdict(bool met)
{
    return met ? "PASS" : "MISS";
}

pid_t Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env, int keepFd = -1)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What the programs say (Qt's warnings) is no part of the figures.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    (void)keepFd; // inherited as it is: the pipe is made without close-on-exec
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

void EndChild(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The environment of the started programs: ours, on the bench's display
// and Qt's X11 platform.
std::vector<std::string> ChildEnvironment(int display)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0
            || entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=:" + std::to_string(display));
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

class XServer
{
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            Stop("cannot make a pipe for Xvfb");
        m_pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                       "tcp"},
                      ChildEnvironment(0), fds[1]);
        close(fds[1]);
        if (m_pid < 0)
            Stop("cannot start Xvfb");
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            Stop("Xvfb named no display");
        m_display = std::atoi(number.c_str());
        m_connection = xcb_connect((":" + number).c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            Stop("cannot connect to Xvfb");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_netWmName = Atom("_NET_WM_NAME");
        m_utf8 = Atom("UTF8_STRING");
        xcb_flush(m_connection);
    }
    ~XServer()
    {
        xcb_disconnect(m_connection);
        EndChild(m_pid);
    }
    int display() const { return m_display; }
    xcb_connection_t *connection() const { return m_connection; }

    std::string Name(xcb_window_t window)
    {
        for (auto [property, type] : {std::pair{m_netWmName, m_utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                                  xcb_atom_t(XCB_ATOM_STRING)}}) {
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 256), nullptr);
            std::string name;
            if (reply)
                name.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                            size_t(xcb_get_property_value_length(reply)));
            std::free(reply);
            if (!name.empty())
                return name;
        }
        return {};
    }
    std::pair<int, int> Size(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *reply =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const std::pair<int, int> size = reply ? std::pair{int(reply->width), int(reply->height)} : std::pair{0, 0};
        std::free(reply);
        return size;
    }
    // A hash of the 16 x 16 block at the window's centre, as now on screen.
    std::optional<quint64> Centre(xcb_window_t window, int width, int height)
    {
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(width / 2 - 8),
                          int16_t(height / 2 - 8), 16, 16, ~0u),
            nullptr);
        if (!reply)
            return std::nullopt;
        const uint8_t *data = xcb_get_image_data(reply);
        quint64 hash = 1469598103934665603ull;
        for (int i = 0; i < xcb_get_image_data_length(reply); ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;
        std::free(reply);
        return hash;
    }

private:
    xcb_atom_t Atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    pid_t m_pid = -1;
    int m_display = 0;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
};

struct Start
{
    double mappedMs = -1;
    double paintedMs = -1;
};

// Starts `args` and waits for its window captioned `caption` with the
// menu's size to map and then to settle.
Start TimeStart(XServer &x, const std::vector<std::string> &args, const std::string &caption, bool list)
{
    xcb_connection_t *c = x.connection();
    const Clock::time_point exec = Clock::now();
    const pid_t pid = Spawn(args, ChildEnvironment(x.display()));
    if (pid < 0)
        Stop("cannot start the program");
    Start start;
    xcb_window_t window = 0;
    const Clock::time_point deadline = exec + std::chrono::milliseconds(WindowTimeoutMs);
    while (!window && Clock::now() < deadline) {
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, 50);
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const Clock::time_point at = Clock::now();
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                const std::string name = x.Name(map->window);
                const auto [w, h] = x.Size(map->window);
                if (list)
                    std::printf("    %8.1f ms  mapped \"%s\" %dx%d\n", Milliseconds(at - exec), name.c_str(), w, h);
                if (!window && name == caption && w == MenuWidth && h == MenuHeight) {
                    window = map->window;
                    start.mappedMs = Milliseconds(at - exec);
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            Stop("the connection to Xvfb broke");
    }
    if (window) {
        // The centre block as it stands at each look; the paint is the first
        // look from which it stays as it finally is.
        std::vector<std::pair<double, quint64>> looks;
        const Clock::time_point mapped = exec + std::chrono::microseconds(qint64(start.mappedMs * 1000));
        while (Clock::now() < mapped + std::chrono::milliseconds(SettleMs)) {
            const std::optional<quint64> look = x.Centre(window, MenuWidth, MenuHeight);
            const double at = Milliseconds(Clock::now() - exec);
            if (look)
                looks.emplace_back(at, *look);
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        if (!looks.empty()) {
            size_t first = looks.size() - 1;
            while (first > 0 && looks[first - 1].second == looks.back().second)
                --first;
            start.paintedMs = looks[first].first;
        }
    }
    EndChild(pid);
    // The maps of the windows that the ended program leaves are no part of
    // the next start.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(c))
        std::free(event);
    return start;
}

struct Collection
{
    int riddles;
    QString folder; // the program's copy and its riddledb.mdb
    std::vector<double> program, programPaint, floor, floorPaint;
};

void PrintRow(const char *what, const Collection &c, const std::vector<double> &program,
              const std::vector<double> &floor)
{
    const Summary p = Summarize(program);
    const Summary f = Summarize(floor);
    std::printf("  %-8s %9d riddles: program median %6.1f ms (spread %6.1f-%6.1f), floor median %6.1f ms "
                "(spread %6.1f-%6.1f), ratio to the floor %.2f",
                what, c.riddles, p.median, p.best, p.worst, f.median, f.best, f.worst, p.median / f.median);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int runs = 7;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--runs")); at >= 0 && at + 1 < arguments.size())
        runs = std::max(5, arguments.at(at + 1).toInt());
    const bool list = arguments.contains(QStringLiteral("--windows"));
    const bool keep = arguments.contains(QStringLiteral("--keep"));

    const QString binDir = QCoreApplication::applicationDirPath();
    QString program = binDir + QStringLiteral("/enigmora");
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--program")); at >= 0 && at + 1 < arguments.size())
        program = arguments.at(at + 1);
    const QString floorProgram = binDir + QStringLiteral("/bench_startup_floor");
    const QString delivered = QStringLiteral(ENIGMORA_DELIVERED_DB);
    if (!QFile::exists(program) || !QFile::exists(floorProgram))
        Stop("enigmora and bench_startup_floor must stand beside the bench");

    QTemporaryDir temporary;
    if (!temporary.isValid())
        Stop("cannot make a temporary folder");
    temporary.setAutoRemove(!keep);
    if (keep)
        std::printf("the copies of the program and their files stay in %s\n", qPrintable(temporary.path()));
    std::vector<Collection> collections = {{0, {}, {}, {}, {}, {}},
                                           {RiddleTotal, {}, {}, {}, {}, {}},
                                           {10 * RiddleTotal, {}, {}, {}, {}, {}}};
    for (Collection &c : collections) {
        // The program finds its file beside itself, so each collection gets
        // a copy of the program in a folder of its own.
        c.folder = temporary.filePath(QString::number(c.riddles));
        const QString file = c.folder + QStringLiteral("/riddledb.mdb");
        QString error;
        if (!QDir().mkpath(c.folder) || !QFile::copy(program, c.folder + QStringLiteral("/enigmora")))
            Stop("cannot copy the program");
        if (c.riddles == 0) {
            if (!QFile::copy(delivered, file) || !QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner))
                Stop("cannot copy the delivered file");
        } else if (!MakeBenchDatabase(delivered, file, nullptr, &error, c.riddles)) {
            Stop(qPrintable(QStringLiteral("cannot make the benchmark database: ") + error));
        }
    }

    XServer x;
    std::printf("bench_startup: exec to the menu mapped and painted on Xvfb :%d, %d rounds after one unrecorded\n",
                x.display(), runs);
    for (int round = -1; round < runs; ++round) {
        for (Collection &c : collections) {
            const std::string file = (c.folder + QStringLiteral("/riddledb.mdb")).toStdString();
            if (list)
                std::printf("  round %d, %d riddles, program:\n", round, c.riddles);
            const Start p = TimeStart(x, {(c.folder + QStringLiteral("/enigmora")).toStdString()}, "Enigmora", list);
            if (list)
                std::printf("  round %d, %d riddles, floor:\n", round, c.riddles);
            const Start f = TimeStart(x, {floorProgram.toStdString(), file}, "Enigmora floor", list);
            if (p.mappedMs < 0 || f.mappedMs < 0) {
                std::printf("  %d riddles: the %s did not show its window within %d ms: MISS\n", c.riddles,
                            p.mappedMs < 0 ? "program" : "floor", WindowTimeoutMs);
                return 0;
            }
            if (round < 0)
                continue; // the first round fills the file caches
            c.program.push_back(p.mappedMs);
            c.programPaint.push_back(p.paintedMs);
            c.floor.push_back(f.mappedMs);
            c.floorPaint.push_back(f.paintedMs);
        }
    }

    const Collection &empty = collections[0];
    const Collection &hundred = collections[1];
    const Collection &million = collections[2];
    for (auto [what, programOf, floorOf] :
         {std::tuple{"mapped", &Collection::program, &Collection::floor},
          std::tuple{"painted", &Collection::programPaint, &Collection::floorPaint}}) {
        std::printf("exec to the menu %s:\n", what);
        const double emptyMs = Summarize(empty.*programOf).median;
        for (const Collection &c : collections) {
            PrintRow(what, c, c.*programOf, c.*floorOf);
            const double ms = Summarize(c.*programOf).median;
            if (&c == &hundred) {
                const double ratio = ms / Summarize(c.*floorOf).median;
                std::printf(" (target <= %.1f) %s", FloorTargetRatio, Verdict(ratio <= FloorTargetRatio));
            } else if (&c == &million) {
                const double growth = ms / emptyMs;
                std::printf("; ratio to the program on the empty file %.2f (target <= %.1f) %s", growth,
                            GrowthTargetRatio, Verdict(growth <= GrowthTargetRatio));
            }
            std::printf("\n");
        }
    }
    return 0;
}
