// qd-bench: start-up time to the painted main window, peak memory during a computer game, idle
// CPU with the main window's timer running (also at the 100 ms of a network game, polling its
// clients), and the time of one full board redraw. Prints the
// figures beside their targets; it asserts nothing.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef QD_BENCH_XCB
#include <xcb/xcb.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/computer.h"
#include "core/engine.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/text.h"
#include "net/mail.h"
#include "net/netsocket.h"
#include "net/roles.h"
#include "platform/platform.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "shell/app.h"
#include "shell/board.h"
#include "shell/sound.h"

namespace {

// The key is matched at the start of a line and must carry its colon, so
// "voluntary_ctxt_switches:" does not hit the "nonvoluntary_ctxt_switches:" line. From "VmHWM:
// 5120 kB" the label is cut, the rest trimmed and the first word converted, giving 5120.
// measureIdle reads plain counts through the same function, so the unit depends on the field asked
// for. A process that is gone, or a field not present, gives -1.
long statusKb(qint64 pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key(field);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// utime + stime in clock ticks
long cpuTicks(qint64 pid) {
    // The command name in this file stands in parentheses and may itself hold spaces or a closing
    // parenthesis, so splitting the whole line on spaces would shift the fields. Cutting after the
    // last ')' and the space behind it makes the split start at the state.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray all = f.readAll();
    const int close = all.lastIndexOf(')');
    const QList<QByteArray> fields = all.mid(close + 2).split(' ');
    // after the command: state is field 3, utime 14, stime 15
    if (fields.size() < 13) return -1;
    // With the state (field 3) at index 0, field n sits at index n - 3: utime 14 is at 11 and
    // stime 15 at 12. That is why at least 13 entries are asked for above.
    return fields[11].toLong() + fields[12].toLong();
}

// Builds the surroundings of an offscreen child on top of the bench's own environment. startupMs
// waits for the child to end by itself and is given an environment with exitAfterPaint set;
// idleRun needs the child to stay up and is given one without it.
QProcessEnvironment childEnvironment(const QString& settings, bool exitAfterPaint) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANE_NO_BANNER_PAUSE", "1");
    env.insert("QUORVANE_SETTINGS", settings);
    if (exitAfterPaint) env.insert("QUORVANE_EXIT_AFTER_PAINT", "1");
    return env;
}

// The path is made from this process's id and n, so two benches running at once do not share
// files, and the same n gives the same path again. main relies on that at its end, where it calls
// this once more for each number it used to clean up. Calling it between two runs also deletes
// what the earlier run stored there.
QString freshSettings(int n) {
    const QString path =
        QStringLiteral("/tmp/qd-bench-%1-%2.ini").arg(QCoreApplication::applicationPid()).arg(n);
    QFile::remove(path);
    return path;
}

// Waits for the painted marker on the child's standard output. The output is gathered in one
// buffer because the marker may arrive split over two reads. Each wait lasts at most 50 ms, so an
// ended child or the overall timeout is noticed soon after it happens.
bool waitForMarker(QProcess& p, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    QByteArray seen;
    while (t.elapsed() < timeoutMs) {
        if (p.waitForReadyRead(50)) seen += p.readAllStandardOutput();
        if (seen.contains("QUORVANE_PAINTED")) return true;
        if (p.state() == QProcess::NotRunning) return seen.contains("QUORVANE_PAINTED");
    }
    return false;
}

// Does nothing for a process that has already ended, so callers may use it after a wait that timed
// out as well as for a plain clean-up. The kill cannot be caught by the child, and the wait of up
// to 3 s collects it before its QProcess goes out of scope.
void stop(QProcess& p) {
    if (p.state() != QProcess::NotRunning) {
        p.kill();  // only the child this benchmark started
        p.waitForFinished(3000);
    }
}

// Milliseconds from launch to the first painted window, or -1.
double startupMs(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    // The clock starts before the launch, so creating the process and loading its libraries count,
    // and it is read as soon as the marker is seen, before the wait for the child's exit. Moving
    // that reading below waitForFinished would add the shutdown to the figure. The channels stay
    // separate so that error output does not mix with the text searched for the marker.
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(5000)) return -1;
    const bool ok = waitForMarker(p, 20000);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!p.waitForFinished(5000)) stop(p);
    return ok ? ms : -1;
}

// Takes a copy, since sorting would otherwise reorder the caller's samples. For an even count it
// picks the upper of the two middle values rather than their mean: of 10 samples it returns the
// sixth smallest, of 9 the fifth. No samples give -1, the same value as a failed measurement.
double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A value of -1 stands for a figure that was not obtained, for example because the program did not
// start.
struct IdleFigures {
    double cpuPercent = -1;
    long hwmKb = -1;
};

// Starts the program, lets it settle, and compares its CPU ticks before and after a sleep. The
// difference is divided by the tick rate and by the time that really passed, which may exceed
// idleMs. With 100 ticks a second, 2 ticks over 20 s are 100 * 2 / 100 / 20 = 0.1 %.
IdleFigures idleRun(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                    int idleMs) {
    IdleFigures f;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(5000)) return f;
    QThread::msleep(1500);  // past the start-up
    const long before = cpuTicks(p.processId());
    QElapsedTimer t;
    t.start();
    QThread::msleep(idleMs);
    const long after = cpuTicks(p.processId());
    const double seconds = t.nsecsElapsed() / 1e9;
    // Has to be read while the child still runs: its entry under /proc goes away with the process,
    // so after stop the answer would be -1.
    f.hwmKb = statusKb(p.processId(), "VmHWM:");
    if (before >= 0 && after >= 0)
        f.cpuPercent =
            100.0 * (after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    stop(p);
    return f;
}

// ---- child: a two-computer game in this process, then repeated full redraws

int gameOver = 0;
// Replaces the shell's own end-of-game hook in the game child. It merely raises the flag that ends
// the loop of computerTick calls, so the child does not depend on anyone answering what the shell
// would do at that point.
void endOfGame() {
    gameOver = 1;
}

// Plays one game without a message loop of its own: it drives the engine by calling computerTick
// directly, then times redraws in the same window. The figures go to standard output as lines of a
// label and a number, which the parent picks out with field. A failed set-up returns 1 before any
// figure is printed, so the parent then sees -1 for each of them.
int computerGameChild(int redraws) {
    if (!plat::init(0, nullptr)) return 1;
    InstallShellHooks();
    // The shell's hooks must be installed first, because this copies the table they filled and
    // changes a single entry. The rest, drawBoard among them, stays the shell's, so the game still
    // paints through its usual path.
    GameHooks h = gameHooks;
    h.gameOver = endOfGame;
    installHooks(h);
    if (!CreateMainWindow() || !LoadGameResources()) return 1;
    plat::showWindow(mainWindow, plat::SHOW_NORMAL);
    plat::showWindow(rollButton, plat::SHOW_NORMAL);
    plat::showWindow(stayButton, plat::SHOW_NORMAL);
    plat::processPendingMessages(0);
    soundsOn = 0;

    copyText(localMachineName, sizeof localMachineName, "\\\\bench");
    seatCount = 2;
    for (int i = 0; i < 2; ++i) {
        formatText(players[i].name, NAME_SIZE, "Computer %d", i + 1);
        copyText(players[i].machineName, NAME_SIZE, localMachineName);
        players[i].kind = Computer;
        players[i].diceStyle = i * 7;
    }
    for (int i = 2; i < MAX_SEATS; ++i) players[i].kind = None;
    computersOnly = 1;
    computerCount = 2;
    runsGame = 1;
    gameOptions.targetScore = 10000;
    startPlay();
    long steps = 0;
    // The bound keeps a game that never reaches its end from holding the child up; it is then
    // reported as unfinished. Pending messages are handled once in 64 steps, so the window still
    // gets its paints without the message handling being run after each tick.
    while (!gameOver && steps < 400000) {
        computerTick();
        if (++steps % 64 == 0) plat::processPendingMessages(0);
    }
    plat::processPendingMessages(0);
    std::printf("GAME_STEPS %ld %s\n", steps, gameOver ? "finished" : "unfinished");
    // Read before the redraw loops, so the peak covers the start-up and the game but not the
    // timing that follows. The kernel keeps this value as a high-water mark, so memory already
    // released by now is still in it.
    std::printf("VMHWM_KB %ld\n", statusKb(QCoreApplication::applicationPid(), "VmHWM:"));

    // Two series are timed over the same board: DrawBoard called directly here, and the installed
    // hook below, which is the way the game asks for a redraw. The samples are cleared in between
    // so that the second median holds nothing of the first. The time of each call ends when it
    // returns, and no messages are processed between calls.
    std::vector<double> us;
    for (int i = 0; i < redraws; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        DrawBoard();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::printf("DRAWBOARD_US %.1f\n", median(us));
    us.clear();
    for (int i = 0; i < redraws; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        gameHooks.drawBoard();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::printf("REDRAW_US %.1f\n", median(us));
    // _Exit writes out no buffered output and runs no destructors or exit handlers, so the flush
    // has to come first or figures could be lost on their way to the parent.
    std::fflush(stdout);
    std::_Exit(0);  // the figures are out; skip the toolkit's teardown
}

// Adds user and system time of the whole process, all its threads included. Seconds and
// microseconds are summed apart: 1 s 600000 us of user time and 0 s 700000 us of system time give
// 1 + 1.3 = 2.3.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Counts the calls of countedPoll, which networkIdleChild puts in the place of the usual poll
// function. The count printed beside the CPU figure shows that the timer really fired and polled:
// about 200 calls are due in 20 s at 100 ms.
long ticks = 0;
int countedPoll() {
    ++ticks;
    return PollMail();
}

// The host of a network game, idle: the main window and its timer at 100 ms, two clients
// connected on loopback and silent, the turn with this machine's player who does nothing. The
// real message loop runs for ms; the process's own CPU time over it is the figure.
int networkIdleChild(int ms) {
    if (!plat::init(0, nullptr)) return 1;
    InstallShellHooks();
    if (!CreateMainWindow() || !LoadGameResources()) return 1;
    plat::showWindow(mainWindow, plat::SHOW_NORMAL);
    plat::showWindow(rollButton, plat::SHOW_NORMAL);
    plat::showWindow(stayButton, plat::SHOW_NORMAL);
    plat::processPendingMessages(0);
    soundsOn = 0;

    // The process id spreads the port over 45000 to 54999, so that two benches at once seldom
    // meet: id 12345 gives 47345. If listening fails, the child returns 1 and its figures read as
    // -1 in the parent.
    NetSocket socket(45000 + static_cast<int>(getpid() % 10000));
    netSocket = &socket;
    networkAvailable = 1;
    if (!socket.startListening()) return 1;
    int peers[2];
    copyText(localMachineName, sizeof localMachineName, "\\\\bench");
    for (int i = 0; i < 2; ++i) {
        // One process plays both ends. The connect can finish before the accept is called, because
        // the system completes the handshake for a listening socket by itself. acceptConnection is
        // then tried up to 1000 times, 1 ms apart, and a missing peer or connection number ends
        // the child. The peers are not closed afterwards, so both clients remain connected and
        // silent during the measurement.
        peers[i] = plat::sockConnect("127.0.0.1", socket.port, 2000, nullptr, nullptr);
        int32_t c = -1;
        for (int tries = 0; tries < 1000 && !socket.acceptConnection(c); ++tries) plat::sleepMs(1);
        if (peers[i] < 0 || c < 0) return 1;
        // The clients take seats 1 and 2, since seat 0 is kept for the host's own player, filled
        // in below. The connection number ties the seat to the accepted client.
        PlayerEntry& p = players[i + 1];
        formatText(p.name, NAME_SIZE, "Client %d", i + 1);
        formatText(p.machineName, NAME_SIZE, "\\\\client%d", i + 1);
        p.kind = Remote;
        p.connection = c;
    }
    socket.close();
    copyText(players[0].name, NAME_SIZE, "Host");
    copyText(players[0].machineName, NAME_SIZE, localMachineName);
    players[0].kind = Local;
    for (int i = 3; i < MAX_SEATS; ++i) players[i].kind = None;
    seatCount = 3;
    runsGame = 1;
    networkGame = 1;
    gameInProgress = 1;
    playEnabled = 1;
    // Seat 0 is the Local player, so the game waits for input that does not come. With a Computer
    // seat here the figure would hold play instead of idling.
    currentSeat = 0;
    pollMailFn = countedPoll;
    // The timer that is already running is replaced by one of 100 ms under the same id. This comes
    // after the seats and the game flags are set, so the faster ticks start on a complete game.
    plat::killTimer(mainWindow, GAME_TIMER);
    if (!plat::setTimer(mainWindow, GAME_TIMER, 100)) return 1;

    // Handles what the set-up left waiting, so that the first paints are not charged to the idle
    // time. The quit is then queued, and the CPU and wall clocks are read just before the loop
    // starts; runMessageLoop returns once the single shot has posted the quit.
    plat::processPendingMessages(0);
    QTimer::singleShot(ms, [] { plat::postQuit(0); });
    const double cpu0 = processCpuSeconds();
    QElapsedTimer t;
    t.start();
    plat::runMessageLoop();
    const double seconds = t.nsecsElapsed() / 1e9;
    const double cpu = processCpuSeconds() - cpu0;
    std::printf("NETIDLE_CPU_PERCENT %.3f\n", 100.0 * cpu / seconds);
    std::printf("NETIDLE_TICKS %ld %.1f\n", ticks, seconds);
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs this same executable again in one of its child modes. A process of its own gives each
// scenario its own memory peak and CPU time, free of what the bench itself used. After 120 s the
// child is killed, and whatever it printed up to then is still returned, so the figures already
// out can be used.
QByteArray runChild(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANE_SETTINGS", freshSettings(999));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(120000)) stop(p);
    return p.readAllStandardOutput();
}

// Finds the first line that begins with the key and converts the first word after it; "GAME_STEPS
// 5210 finished" gives 5210, and the words behind the number are ignored. A missing line gives -1.
// As the match is on the beginning of the line, no label should be the start of another one
// printed before it.
double field(const QByteArray& out, const char* key) {
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<int>(std::strlen(key)))
                .trimmed()
                .split(' ')
                .first()
                .toDouble();
    return -1;
}

// ---- under a real X server: a private Xvfb display, as the end-to-end tests start theirs

using Clock = std::chrono::steady_clock;

// A pid of -1 means that no server is running; startXvfb returns such a value when it finds no
// Xvfb or no free number, and stopXvfb puts the pid back to it.
struct XServer {
    qint64 pid = -1;
    int display = -1;
    QString name() const { return QStringLiteral(":%1").arg(display); }
};

// The lock file holds the server's process id as text padded with blanks. While a server is just
// writing the file it can be empty, which fails the conversion and returns false; the caller then
// simply looks again.
bool readLockPid(int n, qint64* pid) {
    QFile f(QStringLiteral("/tmp/.X%1-lock").arg(n));
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool ok = false;
    *pid = f.readAll().trimmed().toLongLong(&ok);
    return ok;
}

// Display numbers from QD_E2E_DISPLAYS ("first last"), else 90 to 199. A number is ours once its
// lock file names the Xvfb we started and the display answers.
XServer startXvfb(const QString& log) {
    XServer x;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return x;
    int first = 90, last = 199;
    // The variable is used only if it holds exactly two words with a first number above 0 and a
    // last one not below it. "120 130" tries 120 to 130; an unset variable, "130 120" or a single
    // number leaves the default range.
    const QList<QByteArray> range = qgetenv("QD_E2E_DISPLAYS").simplified().split(' ');
    if (range.size() == 2 && range[0].toInt() > 0 && range[1].toInt() >= range[0].toInt()) {
        first = range[0].toInt();
        last = range[1].toInt();
    }
    for (int n = first; n <= last; ++n) {
        // A lock file or a socket, even one left over from a server that has ended, marks the
        // number as taken, and the search moves on without touching either file.
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        qint64 pid = -1;
        QProcess p;
        p.setStandardOutputFile(log);
        p.setStandardErrorFile(log);
        p.setProgram(xvfb);
        p.setArguments(
            {QStringLiteral(":%1").arg(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        // Started detached, the server outlives the QProcess object, which goes out of scope at
        // the end of this pass. Its pid is from then on the only handle on it, so each way out of
        // this loop either returns the pid to the caller or signals it.
        if (!p.startDetached(&pid)) continue;
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        bool up = false;
        while (Clock::now() < deadline) {
            // Signal 0 sends nothing and only asks whether the process still exists. A server that
            // gave up, say because another one took the number after the check above, ends the
            // wait at once instead of after 15 s.
            if (::kill(static_cast<pid_t>(pid), 0) != 0) break;
            qint64 owner = -1;
            // Comparing the owner with our pid tells our server from a foreign one that won the
            // same number. The socket is asked for as well, since the lock alone does not mean
            // that clients can connect yet.
            if (readLockPid(n, &owner) && owner == pid &&
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                up = true;
                break;
            }
            QThread::msleep(50);
        }
        if (up) {
            QThread::msleep(200);  // past the server's own start-up
            x.pid = pid;
            x.display = n;
            return x;
        }
        ::kill(static_cast<pid_t>(pid), SIGTERM);  // only the server started here
    }
    return x;
}

// SIGTERM lets Xvfb remove its lock file and socket, which a hard kill would leave behind and so
// block the number for later runs. The wait is at most 50 times 50 ms, 2.5 s. Resetting the pid
// makes a second call do nothing.
void stopXvfb(XServer& x) {
    if (x.pid <= 0) return;
    ::kill(static_cast<pid_t>(x.pid), SIGTERM);
    for (int i = 0; i < 50 && ::kill(static_cast<pid_t>(x.pid), 0) == 0; ++i) QThread::msleep(50);
    x.pid = -1;
}

// Points the child at the private display and moves its home, configuration and runtime
// directories into the run's own home, so the settings of the person running the bench are neither
// read nor changed there. The xcb platform is forced and WAYLAND_DISPLAY taken out, so that a
// Wayland session does not draw the program away from the Xvfb.
QProcessEnvironment xEnvironment(const XServer& x, const QString& home, const QString& settings) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    env.insert("QUORVANE_SETTINGS", settings);
    env.insert("QUORVANE_NO_BANNER_PAUSE", "1");
    env.remove("WAYLAND_DISPLAY");
    return env;
}

// A fresh home for one run: nothing stored from an earlier run helps or hinders it.
QString freshHome(QTemporaryDir& root, const QString& name) {
    // The home is fresh only if the name is new, as an existing directory is kept with its
    // contents. The runtime directory is closed to other users because the XDG rules ask for mode
    // 0700 and Qt checks it.
    const QString home = root.path() + "/" + name;
    QDir().mkpath(home + "/runtime");
    ::chmod(QFile::encodeName(home + "/runtime").constData(), 0700);
    return home;
}

#ifdef QD_BENCH_XCB
// Watches the display for top-level windows being mapped.
struct MapWatch {
    xcb_connection_t* c = nullptr;
    xcb_atom_t netWmName = XCB_NONE, utf8 = XCB_NONE;

    bool open(const XServer& x) {
        // xcb_connect hands back a connection object even when it could not connect, so the error
        // check is what decides. Substructure events on the root window report the maps of its
        // direct children; with no window manager on this display, the programs' top-level windows
        // stay such children.
        c = xcb_connect(x.name().toLatin1().constData(), nullptr);
        if (!c || xcb_connection_has_error(c)) return false;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
        netWmName = atom("_NET_WM_NAME");
        utf8 = atom("UTF8_STRING");
        xcb_flush(c);
        return true;
    }
    void close() {
        if (c) xcb_disconnect(c);
        c = nullptr;
    }
    // Asks the server for the number of a name and waits for the reply; the 0 makes the server
    // create the atom if it does not exist yet. The reply is allocated by xcb and freed here. A
    // failed request gives XCB_NONE.
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    }
    // Tries the UTF-8 name first and falls back on the older WM_NAME. The length of 256 counts
    // units of four bytes, so up to 1024 bytes are read, and the value carries no closing zero,
    // hence the explicit length. A window that has gone in the meantime yields no reply and so an
    // empty title.
    std::string title(xcb_window_t w) {
        for (xcb_atom_t property : {netWmName, static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME)}) {
            xcb_get_property_reply_t* r = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
            std::string t;
            if (r)
                t.assign(static_cast<const char*>(xcb_get_property_value(r)),
                         static_cast<size_t>(xcb_get_property_value_length(r)));
            std::free(r);
            if (!t.empty()) return t;
        }
        return {};
    }
    // Drops events of earlier runs.
    void drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
    }
    // Waits for the map of a window with the title; the time it was seen, or nothing.
    bool waitForMap(const std::string& wanted, Clock::time_point deadline, Clock::time_point* at) {
        // The queue is asked before the descriptor is waited on, because xcb may already have read
        // events into its queue while title was waiting for a reply. A poll on the descriptor
        // alone would not wake for those.
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        while (Clock::now() < deadline) {
            xcb_generic_event_t* e = xcb_poll_for_event(c);
            if (!e) {
                // The time left is raised to at least 1 ms: the deadline may pass between the
                // loop's check and this line, and a negative timeout would make poll wait without
                // end.
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                ::poll(&fd, 1, static_cast<int>(std::max<long>(1, left.count())));
                if (xcb_connection_has_error(c)) return false;
                continue;
            }
            // Taken before the title is fetched, since that takes one or two round trips to the
            // server which would otherwise count as start-up time.
            const auto seen = Clock::now();
            // The mask removes the bit that marks events sent by other clients. Override-redirect
            // windows such as menus and tooltips are passed over, and so are windows with another
            // title, for instance a dialog mapped before the main window.
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!m->override_redirect && title(m->window) == wanted) {
                    std::free(e);
                    *at = seen;
                    return true;
                }
            }
            std::free(e);
        }
        return false;
    }
};

// Milliseconds from exec to the map of the window titled "Quorvane Dice", or -1.
double xStartupMs(MapWatch& watch, const QString& program, const QStringList& args,
                  const QProcessEnvironment& env) {
    // Must come before the launch: a map event left from the run before, with the same title,
    // would otherwise end this wait at once with a wrong time.
    watch.drain();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    // With QUORVANE_STARTUP_TRACE=1 in the bench's environment the program's start-up trace
    // shows on the bench's standard error, its times counted from the same moment as the
    // bench's, to the microsecond rather than in the system's 10 ms ticks.
    QProcessEnvironment e = env;
    if (e.value("QUORVANE_STARTUP_TRACE") == QLatin1String("1"))
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        p.setStandardErrorFile(QProcess::nullDevice());
    // Two clocks are read side by side. The system clock's time is handed to the child as the
    // origin for its trace, while the figure itself is taken from the steady clock, which does not
    // jump when the system time is set.
    const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    e.insert("QUORVANE_STARTUP_ORIGIN_NS", QString::number(static_cast<qlonglong>(wall.count())));
    p.setProcessEnvironment(e);
    const auto t0 = Clock::now();
    p.start(program, args);
    if (!p.waitForStarted(5000)) return -1;
    Clock::time_point mapped;
    // The deadline counts from the launch, not from here. After the map the program gets 10 s to
    // end by itself and is then stopped, so that it does not run on into the next measurement.
    const bool ok = watch.waitForMap("Quorvane Dice", t0 + std::chrono::seconds(20), &mapped);
    if (!p.waitForFinished(10000)) stop(p);
    return ok ? std::chrono::duration<double, std::milli>(mapped - t0).count() : -1;
}
#endif

// CPU time and context switches of every thread of a process, from /proc.
struct TaskTotals {
    double cpuNs = 0;
    long switches = 0;
    int threads = 0;
    std::map<std::string, int> names;
};

// Walks the threads that exist at this moment and adds up their figures. The first number in
// schedstat is the time spent on a CPU in nanoseconds, far finer than the ticks cpuTicks reads,
// which matters for a target of 0.05 %. Voluntary and forced switches go into one sum, and threads
// with the same name share one entry. A file that cannot be opened adds nothing.
TaskTotals taskTotals(qint64 pid) {
    TaskTotals t;
    const QDir dir(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(dir.filePath(task + "/schedstat"));
        if (sched.open(QIODevice::ReadOnly))
            t.cpuNs += sched.readAll().split(' ').first().toDouble();
        QFile status(dir.filePath(task + "/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:") ||
                    line.startsWith("nonvoluntary_ctxt_switches:"))
                    t.switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        QFile comm(dir.filePath(task + "/comm"));
        if (comm.open(QIODevice::ReadOnly)) ++t.names[comm.readAll().trimmed().toStdString()];
        ++t.threads;
    }
    return t;
}

// Rates stay at -1 until measureIdle has filled them in. The totals at the end of the span are
// kept whole because printIdle lists the threads from them.
struct XIdle {
    double cpuPercent = -1;
    double wakeupsPerSecond = -1;
    double mainWakeupsPerSecond = -1;
    double mainPreemptedPerSecond = -1;  // of those, switches forced by the machine's load
    TaskTotals after;
    long hwmKb = -1;
};

// Idles a started program for idleMs: CPU share of a core and context switches per second.
XIdle measureIdle(qint64 pid, int idleMs) {
    XIdle f;
    const TaskTotals before = taskTotals(pid);
    // The status file of the process itself describes its main thread, so these two counts give
    // that thread's share, while taskTotals covers all threads. Forced switches are kept apart as
    // well as added in, so that a high figure on a busy machine can be told from a program that
    // wakes too often.
    const long preemptedBefore = statusKb(pid, "nonvoluntary_ctxt_switches:");
    const long mainBefore = statusKb(pid, "voluntary_ctxt_switches:") + preemptedBefore;
    const auto t0 = Clock::now();
    QThread::msleep(static_cast<unsigned long>(idleMs));
    f.after = taskTotals(pid);
    const long preemptedAfter = statusKb(pid, "nonvoluntary_ctxt_switches:");
    const long mainAfter = statusKb(pid, "voluntary_ctxt_switches:") + preemptedAfter;
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // As an example, 15,000,000 ns of CPU time over 30 s are 0.015 s of 30 s, or 0.05 % of one
    // core. The time is measured rather than taken from idleMs, since reading the files and a late
    // wake-up lengthen the span.
    f.cpuPercent = 100.0 * (f.after.cpuNs - before.cpuNs) / 1e9 / seconds;
    f.wakeupsPerSecond = (f.after.switches - before.switches) / seconds;
    f.mainWakeupsPerSecond = (mainAfter - mainBefore) / seconds;
    f.mainPreemptedPerSecond = (preemptedAfter - preemptedBefore) / seconds;
    f.hwmKb = statusKb(pid, "VmHWM:");
    return f;
}

// Lists the names in sorted order, as the map keeps them, with a count where several threads share
// a name: three threads "worker" and one "main" give "main, worker x3".
std::string threadList(const TaskTotals& t) {
    std::string s;
    for (const auto& [name, count] : t.names) {
        if (!s.empty()) s += ", ";
        s += name;
        if (count > 1) s += " x" + std::to_string(count);
    }
    return s;
}

void printIdle(const XIdle& idle) {
    std::printf(
        "  CPU %.4f %% of a core (target: at most 0.05 %%); wake-ups %.1f per second "
        "(main thread %.1f, %.1f of them preempted); %d threads: %s\n",
        idle.cpuPercent, idle.wakeupsPerSecond, idle.mainWakeupsPerSecond,
        idle.mainPreemptedPerSecond, idle.after.threads, threadList(idle.after).c_str());
}

// With startupOnly, only the start-up; others are further builds of the program timed in the same
// interleaved runs (a build before a change, say).
void xBenchmarks(int runs, int idleMs, bool game, bool startupOnly, const QStringList& others) {
    // Holds the server's log and the homes of all runs, and is removed with its contents when this
    // function returns. It has to be a local of this function: main ends with _Exit, which would
    // skip the destructor of an object still alive there.
    QTemporaryDir root(QDir::tempPath() + "/qd-bench-x-XXXXXX");
    if (!root.isValid()) {
        std::printf("under X: skipped (no temporary directory)\n");
        return;
    }
    XServer x = startXvfb(root.path() + "/xvfb.log");
    if (x.pid <= 0) {
        std::printf("under X: skipped (no Xvfb could be started)\n");
        return;
    }
    const QString program = QStringLiteral(QD_PROGRAM_PATH);
    const QString minwin = QStringLiteral(QD_MINWIN_PATH);
    int serial = 0;
    // Each call raises the serial number and so makes a new home with its own settings file. A
    // second process must therefore get its own call rather than a copy of an earlier environment.
    auto env = [&](bool exitAfterPaint) {
        const QString home = freshHome(root, QStringLiteral("home-%1").arg(++serial));
        QProcessEnvironment e = xEnvironment(x, home, home + "/quorvane.ini");
        if (exitAfterPaint) e.insert("QUORVANE_EXIT_AFTER_PAINT", "1");
        return e;
    };

#ifdef QD_BENCH_XCB
    MapWatch watch;
    if (watch.open(x)) {
        // The minimal window, the program, then the other builds; each run starts one place
        // further along that list, so that each takes each place in a run as often (the first of
        // a run follows the last of the one before) and a change in the machine's load reaches
        // all alike.
        QStringList programs{minwin, program};
        programs += others;
        // One list of samples per program, under the same index as in programs: 0 is the minimal
        // window that the ratios are taken against, 1 the program, and 2 onwards the further
        // builds.
        std::vector<std::vector<double>> times(static_cast<size_t>(programs.size()));
        for (int i = 0; i < runs; ++i)
            for (qsizetype k = 0; k < programs.size(); ++k) {
                // With three programs, run 0 times them in the order 0, 1, 2, run 1 in the order
                // 1, 2, 0 and run 2 in the order 2, 0, 1. The places come out exactly even only if
                // the number of runs is a multiple of the number of programs.
                const qsizetype j = (i + k) % programs.size();
                times[static_cast<size_t>(j)].push_back(
                    xStartupMs(watch, programs[j], {}, env(true)));
            }
        watch.close();
        const double mBase = median(times[0]), mOurs = median(times[1]);
        std::printf(
            "start-up under X (Xvfb %s), exec to the first map of the main window, fresh "
            "home each run, median of %d interleaved runs:\n",
            qPrintable(x.name()), runs);
        std::printf(
            "  quorvane %.1f ms, minimal Qt window %.1f ms, ratio %.2f (target: at most "
            "1.15)\n",
            mOurs, mBase, mBase > 0 ? mOurs / mBase : -1.0);
        for (qsizetype j = 2; j < programs.size(); ++j) {
            const double mOther = median(times[static_cast<size_t>(j)]);
            std::printf("  %s %.1f ms, ratio %.2f\n", qPrintable(programs[j]), mOther,
                        mBase > 0 ? mOther / mBase : -1.0);
        }
    } else {
        std::printf("start-up under X: skipped (cannot watch the display)\n");
    }
#else
    std::printf("start-up under X: skipped (built without xcb)\n");
#endif
    if (startupOnly) {
        stopXvfb(x);
        return;
    }

    // The yardstick's peak memory and idling, with its window up.
    QProcess minProcess;
    minProcess.setProcessEnvironment(env(false));
    minProcess.setStandardOutputFile(QProcess::nullDevice());
    minProcess.start(minwin, {"--stay"});
    XIdle minIdle;
    if (minProcess.waitForStarted(5000)) {
        QThread::msleep(1500);
        // The yardstick idles for 5 s at most, even when the program itself is measured for 30 s.
        minIdle = measureIdle(minProcess.processId(), std::min(idleMs, 5000));
    }
    stop(minProcess);

    QProcess idleProcess;
    idleProcess.setProcessEnvironment(env(false));
    idleProcess.setStandardOutputFile(QProcess::nullDevice());
    idleProcess.setStandardErrorFile(QProcess::nullDevice());
    idleProcess.start(program, {});
    if (idleProcess.waitForStarted(5000)) {
        QThread::msleep(3000);  // the banner, the help and the New Game dialog are up
        const XIdle idle = measureIdle(idleProcess.processId(), idleMs);
        std::printf(
            "idle under X, New Game dialog and help open (its name box's caret blinks), "
            "timer 1 running, %.0f s:\n",
            idleMs / 1000.0);
        printIdle(idle);
    }
    stop(idleProcess);

    // The board of a game waiting for its player: only timer 1 should wake the program.
    const QString script = QStringLiteral(QD_XGAME_SCRIPT);
    const bool haveXdotool = !QStandardPaths::findExecutable("xdotool").isEmpty();
    if (haveXdotool && QFile::exists(script)) {
        QProcess waiting;
        waiting.setProcessEnvironment(env(false));
        waiting.setProcessChannelMode(QProcess::MergedChannels);
        waiting.start("bash", {script, program, QStringLiteral(QD_RECT_PATH),
                               freshHome(root, "waiting"), "idle"});
        QByteArray out;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        // Output is gathered until the script reports READY, ends, or 60 s have passed. The text
        // is kept because the pid is read from it afterwards and its tail is printed if the game
        // did not start.
        while (!out.contains("READY") && Clock::now() < deadline &&
               waiting.state() != QProcess::NotRunning) {
            waiting.waitForReadyRead(200);
            out += waiting.readAll();
        }
        // The process started here is bash, so its own pid would measure the shell. The script
        // prints the pid of the program it launched, and field returns -1 if that line did not
        // come.
        const qint64 pid = static_cast<qint64>(field(out, "PROGRAM_PID"));
        if (out.contains("READY") && pid > 0) {
            QThread::msleep(1000);
            const XIdle idle = measureIdle(pid, idleMs);
            std::printf(
                "idle under X, a local game waiting for its player (board focused, no "
                "caret), timer 1 running, %.0f s:\n",
                idleMs / 1000.0);
            printIdle(idle);
        } else {
            std::printf("idle under X in a game: skipped (the game did not start)\n%s\n",
                        out.right(1500).constData());
        }
        waiting.terminate();  // its exit trap ends the program it started
        if (!waiting.waitForFinished(10000)) stop(waiting);
    }
    std::printf("  minimal Qt window: CPU %.4f %%, wake-ups %.1f per second; %d threads: %s\n",
                minIdle.cpuPercent, minIdle.wakeupsPerSecond, minIdle.after.threads,
                threadList(minIdle.after).c_str());

    if (game && QFile::exists(script) && haveXdotool) {
        QProcess g;
        QProcessEnvironment e = env(false);
        e.insert("QD_BENCH_SEED", "11");
        g.setProcessEnvironment(e);
        g.setProcessChannelMode(QProcess::MergedChannels);
        const QString work = freshHome(root, "game");
        g.start("bash", {script, program, QStringLiteral(QD_RECT_PATH), work});
        // The game is played through the windows and may take long, so it gets 700 s before the
        // script is killed. A value for VMHWM_KB in its output is then taken as the sign that the
        // results dialog was reached; without it the tail of the output is printed to show how far
        // the script came.
        if (!g.waitForFinished(700000)) stop(g);
        const QByteArray out = g.readAll();
        const double hwm = field(out, "VMHWM_KB");
        std::printf(
            "peak memory under X through a two-computer game to 10,000 with its dialogs "
            "(%s, %.0f s of play):\n",
            hwm > 0 ? "results dialog reached" : "game NOT finished", field(out, "GAME_SECONDS"));
        std::printf(
            "  quorvane %.1f MB, minimal Qt window %.1f MB, difference %.1f MB (target: at "
            "most +5 MB)\n",
            hwm / 1024.0, minIdle.hwmKb / 1024.0, (hwm - minIdle.hwmKb) / 1024.0);
        // Cuts out the rest of the line behind the eight characters of "THREADS ". With the label
        // at 100 and the line end at 112, 112 - 100 - 8 = 4 characters are taken from 108 on.
        const int threads = out.indexOf("THREADS ");
        if (threads >= 0)
            std::printf("  threads at the results dialog: %s\n",
                        out.mid(threads + 8, out.indexOf('\n', threads) - threads - 8).constData());
        if (hwm <= 0) std::printf("%s\n", out.right(1500).constData());
    } else {
        std::printf("peak memory under X through a game: skipped (%s)\n",
                    !game                    ? "--no-x-game"
                    : !QFile::exists(script) ? "tools/bench/xgame.sh not found"
                                             : "needs xdotool");
        std::printf("  minimal Qt window %.1f MB\n", minIdle.hwmKb / 1024.0);
    }
    stopXvfb(x);
}

const char kUsage[] =
    "Usage: qd-bench [--quick] [--no-x] [--no-x-game]\n"
    "Prints the program's figures beside those of a minimal Qt 6 window and the targets;\n"
    "it asserts nothing. Offscreen: start-up to the painted main window, peak memory during\n"
    "a two-computer game, idle CPU (also of a network game's host), one full board redraw.\n"
    "Under a private Xvfb display (numbers from QD_E2E_DISPLAYS=\"first last\"): start-up to\n"
    "the first map of the main window, idle CPU and wake-ups, peak memory through a game.\n"
    "\n"
    "  --quick      three start-up runs, a short game and idling, nothing under X (CI)\n"
    "  --no-x       leave out everything under X\n"
    "  --no-x-game  under X, leave out the game driven by xgame.sh (needs xdotool)\n"
    "  --x-startup [RUNS]  only the start-up under X, RUNS interleaved runs (10)\n"
    "  --also PROGRAM      time another build of the program in the same start-up runs\n"
    "                      (may be given more than once)\n"
    "  --help       print this and exit\n"
    "\n"
    "Used by qd-bench itself for its child processes:\n"
    "  --computer-game [N]  one two-computer game (redraws timed N times), prints VMHWM_KB\n"
    "  --network-idle [MS]  a network game's host with two silent clients for MS milliseconds\n";

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shows as soon as it is measured
    bool quick = false, underX = true, xGame = true, startupOnly = false;
    int startupRuns = 10;
    QStringList others;
    // The first pass checks the whole command line before anything is started, so a mistyped
    // option ends with exit code 2 and the usage on standard error. The help text goes to standard
    // output with code 0 instead.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--no-x") == 0) {
            underX = false;
        } else if (std::strcmp(argv[i], "--no-x-game") == 0) {
            xGame = false;
        } else if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--x-startup") == 0) {
            startupOnly = true;
            // The number is optional: a next argument that begins with '-' is left for the loop,
            // so "--x-startup --also PROGRAM" keeps 10 runs. A word that is no number becomes 0 in
            // atoi and is turned down by the range check.
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                startupRuns = std::atoi(argv[++i]);
                if (startupRuns < 1 || startupRuns > 1000) {
                    std::fprintf(stderr, "qd-bench: --x-startup takes 1 to 1000 runs\n%s", kUsage);
                    return 2;
                }
            }
        } else if (std::strcmp(argv[i], "--also") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "qd-bench: --also needs a program\n%s", kUsage);
                return 2;
            }
            others += QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--computer-game") == 0 ||
                   std::strcmp(argv[i], "--network-idle") == 0) {
            if (i + 1 < argc && argv[i + 1][0] != '-') ++i;  // taken below, with the child mode
        } else {
            std::fprintf(stderr, "qd-bench: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    // Done before the child modes branch off, since they load the game's resources and build its
    // windows in this same process.
    installProgramResources();
    // The child modes call plat::init themselves, so they leave here before the QCoreApplication
    // below is made. A child mode given without a number uses 500 redraws or 20000 ms.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--computer-game") == 0)
            return computerGameChild(i + 1 < argc ? std::atoi(argv[i + 1]) : 500);
        if (std::strcmp(argv[i], "--network-idle") == 0)
            return networkIdleChild(i + 1 < argc ? std::atoi(argv[i + 1]) : 20000);
    }
    QCoreApplication app(argc, argv);
    // The idle time of 0 has no effect here, because xBenchmarks returns after the start-up part
    // when its fourth argument is true.
    if (startupOnly) {
        xBenchmarks(startupRuns, 0, false, true, others);
        std::fflush(stdout);
        std::_Exit(0);
    }
    const QString program = QStringLiteral(QD_PROGRAM_PATH);
    const QString minwin = QStringLiteral(QD_MINWIN_PATH);
    const int runs = quick ? 3 : 9;

    std::vector<double> ours, base;
    // The two programs take turns, so a change in the machine's load during the runs touches both
    // medians. Both use the path of the same number, but freshSettings deletes the file before
    // each launch.
    for (int i = 0; i < runs; ++i) {
        ours.push_back(startupMs(program, {}, childEnvironment(freshSettings(i), true)));
        base.push_back(startupMs(minwin, {}, childEnvironment(freshSettings(i), true)));
    }
    const double mOurs = median(ours), mBase = median(base);
    std::printf(
        "start-up to painted main window (banner pause left out, offscreen, median of %d):\n",
        runs);
    std::printf("  quorvane %.1f ms, minimal Qt window %.1f ms, ratio %.2f\n", mOurs, mBase,
                mBase > 0 ? mOurs / mBase : -1.0);

    // One child run supplies the peak memory as well as both redraw times, which is why its output
    // is kept until the end of the offscreen figures.
    const QByteArray game = runChild({"--computer-game", quick ? "50" : "1000"});
    const IdleFigures baseIdle = idleRun(
        minwin, {"--stay"}, childEnvironment(freshSettings(100), false), quick ? 500 : 1000);
    const double hwm = field(game, "VMHWM_KB");
    // Both tests are needed, as "unfinished" contains "finished". Output with neither word, from a
    // child that failed early, counts as not finished too.
    std::printf("peak memory during a two-computer game to 10,000 (%s):\n",
                game.contains("finished") && !game.contains("unfinished") ? "game finished"
                                                                          : "game NOT finished");
    std::printf(
        "  quorvane %.1f MB, minimal Qt window %.1f MB, difference %.1f MB (target: at most +15 "
        "MB)\n",
        hwm / 1024.0, baseIdle.hwmKb / 1024.0, (hwm - baseIdle.hwmKb) / 1024.0);

    // The process clock counts in 10 ms ticks: 20 s of idling resolves 0.05 % of a core.
    const int idleMs = quick ? 1000 : 20000;
    const IdleFigures idle =
        idleRun(program, {}, childEnvironment(freshSettings(101), false), idleMs);
    std::printf(
        "idle CPU with timer 1 running (New Game dialog open, %.1f s): %.3f %% of a core (target: "
        "below 0.5 %%)\n",
        idleMs / 1000.0, idle.cpuPercent);
    std::printf("  idle peak memory: quorvane %.1f MB\n", idle.hwmKb / 1024.0);

    const QByteArray net = runChild({"--network-idle", QString::number(quick ? 1000 : idleMs)});
    std::printf(
        "idle CPU of a network game's host (timer at 100 ms, two silent clients, %.0f ticks in "
        "%.1f s): %.3f %% of a core (target: below 0.5 %%)\n",
        field(net, "NETIDLE_TICKS"), (quick ? 1000 : idleMs) / 1000.0,
        field(net, "NETIDLE_CPU_PERCENT"));

    std::printf(
        "full board redraw as the game asks for it (one paint, offscreen, median): %.1f us "
        "(target: below 150 us)\n",
        field(game, "REDRAW_US"));
    std::printf("  DrawBoard called directly, every drawing shown at once: %.1f us\n",
                field(game, "DRAWBOARD_US"));
    // The quick run (the CI smoke test) stays offscreen and short.
    if (underX && !quick) xBenchmarks(10, 30000, xGame, false, others);

    // The settings files lie directly in /tmp and not in a temporary directory, so they are
    // removed by number here: the start-up runs, the two idle runs and the number runChild uses.
    for (int i = 0; i < runs; ++i) QFile::remove(freshSettings(i));
    QFile::remove(freshSettings(100));
    QFile::remove(freshSettings(101));
    QFile::remove(freshSettings(999));
    std::fflush(stdout);
    std::_Exit(0);
}
