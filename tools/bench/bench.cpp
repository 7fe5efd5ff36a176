// qd-bench: start-up time to the painted main window, peak memory during a computer game, idle
// CPU with the main window's timer running (also at the 100 ms of a network game, polling its
// clients), and the time of one full board redraw. Prints the figures beside their targets; it
// asserts nothing.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray all = f.readAll();
    const int close = all.lastIndexOf(')');
    const QList<QByteArray> fields = all.mid(close + 2).split(' ');
    // after the command: state is field 3, utime 14, stime 15
    if (fields.size() < 13) return -1;
    return fields[11].toLong() + fields[12].toLong();
}

QProcessEnvironment childEnvironment(const QString& settings, bool exitAfterPaint) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANE_NO_BANNER_PAUSE", "1");
    env.insert("QUORVANE_SETTINGS", settings);
    if (exitAfterPaint) env.insert("QUORVANE_EXIT_AFTER_PAINT", "1");
    return env;
}

QString freshSettings(int n) {
    const QString path =
        QStringLiteral("/tmp/qd-bench-%1-%2.ini").arg(QCoreApplication::applicationPid()).arg(n);
    QFile::remove(path);
    return path;
}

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

void stop(QProcess& p) {
    if (p.state() != QProcess::NotRunning) {
        p.kill();  // only the child this benchmark started
        p.waitForFinished(3000);
    }
}

// Milliseconds from launch to the first painted window, or -1.
double startupMs(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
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

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct IdleFigures {
    double cpuPercent = -1;
    long hwmKb = -1;
};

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
    f.hwmKb = statusKb(p.processId(), "VmHWM:");
    if (before >= 0 && after >= 0)
        f.cpuPercent =
            100.0 * (after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    stop(p);
    return f;
}

// ---- child: a two-computer game in this process, then repeated full redraws

int gameOver = 0;
void endOfGame() {
    gameOver = 1;
}

int computerGameChild(int redraws) {
    if (!plat::init(0, nullptr)) return 1;
    InstallShellHooks();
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
    while (!gameOver && steps < 400000) {
        computerTick();
        if (++steps % 64 == 0) plat::processPendingMessages(0);
    }
    plat::processPendingMessages(0);
    std::printf("GAME_STEPS %ld %s\n", steps, gameOver ? "finished" : "unfinished");
    std::printf("VMHWM_KB %ld\n", statusKb(QCoreApplication::applicationPid(), "VmHWM:"));

    std::vector<double> us;
    for (int i = 0; i < redraws; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        DrawBoard();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::printf("DRAWBOARD_US %.1f\n", median(us));
    std::fflush(stdout);
    std::_Exit(0);  // the figures are out; skip the toolkit's teardown
}

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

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

    NetSocket socket(45000 + static_cast<int>(getpid() % 10000));
    netSocket = &socket;
    networkAvailable = 1;
    if (!socket.startListening()) return 1;
    int peers[2];
    copyText(localMachineName, sizeof localMachineName, "\\\\bench");
    for (int i = 0; i < 2; ++i) {
        peers[i] = plat::sockConnect("127.0.0.1", socket.port, 2000, nullptr, nullptr);
        int32_t c = -1;
        for (int tries = 0; tries < 1000 && !socket.acceptConnection(c); ++tries) plat::sleepMs(1);
        if (peers[i] < 0 || c < 0) return 1;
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
    currentSeat = 0;
    pollMailFn = countedPoll;
    plat::killTimer(mainWindow, GAME_TIMER);
    if (!plat::setTimer(mainWindow, GAME_TIMER, 100)) return 1;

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

}  // namespace

int main(int argc, char** argv) {
    installProgramResources();
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--computer-game") == 0)
            return computerGameChild(i + 1 < argc ? std::atoi(argv[i + 1]) : 500);
        if (std::strcmp(argv[i], "--network-idle") == 0)
            return networkIdleChild(i + 1 < argc ? std::atoi(argv[i + 1]) : 20000);
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    }
    QCoreApplication app(argc, argv);
    const QString program = QStringLiteral(QD_PROGRAM_PATH);
    const QString minwin = QStringLiteral(QD_MINWIN_PATH);
    const int runs = quick ? 3 : 9;

    std::vector<double> ours, base;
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

    const QByteArray game = runChild({"--computer-game", quick ? "50" : "1000"});
    const IdleFigures baseIdle = idleRun(
        minwin, {"--stay"}, childEnvironment(freshSettings(100), false), quick ? 500 : 1000);
    const double hwm = field(game, "VMHWM_KB");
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
        "full board redraw (DrawBoard, offscreen, median): %.1f us (target: below 1000 us)\n",
        field(game, "DRAWBOARD_US"));
    for (int i = 0; i < runs; ++i) QFile::remove(freshSettings(i));
    QFile::remove(freshSettings(100));
    QFile::remove(freshSettings(101));
    QFile::remove(freshSettings(999));
    std::fflush(stdout);
    std::_Exit(0);
}
