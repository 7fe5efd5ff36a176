// The program's start-up steps before the message loop: the socket and machine identity, the
// main window with its buttons and timer, and every picture, sound and start-up setting.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/game.h"
#include "core/layout.h"
#include "core/random.h"
#include "net/identity.h"
#include "net/mail.h"
#include "net/netsocket.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "shell/app.h"
#include "shell/banner/banner.h"
#include "shell/board.h"
#include "shell/sound.h"

int envFlag(const char* name) {
    const char* v = std::getenv(name);
    return (v && std::strcmp(v, "1") == 0) ? 1 : 0;
}

double StartupAgeMs(const char* origin, double nowMs, double processAgeMs) {
    if (!origin || !*origin || std::strlen(origin) > 19) return processAgeMs;
    unsigned long long ns = 0;
    for (const char* c = origin; *c; ++c) {
        if (*c < '0' || *c > '9') return processAgeMs;
        ns = ns * 10 + static_cast<unsigned>(*c - '0');
    }
    const double age = nowMs - static_cast<double>(ns) / 1e6;
    return age >= 0 && age < 3600.0 * 1000.0 ? age : processAgeMs;
}

void StartupTrace(const char* step) {
    static const int on = envFlag("QUORVANE_STARTUP_TRACE");
    if (!on) return;
    // The process's age is asked once; the steps after it are timed by the steady clock.
    static const double atFirst =
        StartupAgeMs(std::getenv("QUORVANE_STARTUP_ORIGIN_NS"),
                     std::chrono::duration<double, std::milli>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count(),
                     plat::processAgeMs());
    static const auto first = std::chrono::steady_clock::now();
    static double last = 0;
    const double now =
        atFirst +
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    std::fprintf(stderr, "startup %8.1f ms  +%7.1f  %s\n", now, now - last, step);
    std::fflush(stderr);
    last = now;
}

int RegisterMainClass() {
    // The window class (name, icon, menu, green background) travels with the main window itself.
    netSocket = new (std::nothrow) NetSocket(MAIL_PORT);
    StartupTrace("socket object");
    networkAvailable = GetMyMachineInfo() == 1 ? 1 : 0;
    StartupTrace("machine identity");
    if (!networkAvailable)
        plat::messageBox(plat::focusWindow(), "GetMyMachineInfo Failed", "ERROR", plat::MsgBox::Ok);
    return 1;
}

int CreateMainWindow() {
    int16_t x = 0, y = 0, w = 0, h = 0;
    ComputeBoardLayout(plat::systemMetric(plat::Metric::CaptionHeight),
                       plat::systemMetric(plat::Metric::MenuHeight),
                       plat::systemMetric(plat::Metric::ScreenWidth),
                       plat::systemMetric(plat::Metric::ScreenHeight), &x, &y, &w, &h);
    plat::MainWindowSpec spec{};
    spec.className = "Quorvan";
    spec.caption = "Quorvane Dice";
    spec.x = x - 110;  // leaves room for the score board at the right
    spec.y = y;
    spec.width = w;
    spec.height = h;
    spec.background = plat::rgb(0, 128, 0);
    spec.menu = findMenu("Quorvan");
    spec.iconName = "Quorvan";
    spec.proc = MainWndProc;
    mainWindow = plat::createMainWindow(spec);
    if (!mainWindow) return 0;
    StartupTrace("main window created");
    rollButton = plat::createButton(mainWindow, "Roll", CMD_ROLL, 20, 156, 100, 25, false);
    stayButton = plat::createButton(mainWindow, "Stay", CMD_STAY, 292, 156, 100, 25, false);
    if (!rollButton || !stayButton) return 0;
    if (!plat::setTimer(mainWindow, GAME_TIMER, 125)) {
        plat::messageBox(plat::focusWindow(), "SetTimer for computer players failed", "ERROR!",
                         plat::MsgBox::Ok);
        return 0;
    }
    return 1;
}

int LoadGameResources() {
    if (!LoadBoardBitmaps()) return 0;
    StartupTrace("bitmaps");

    char text[80];
    ReadSetting(MainKey, FirstTime, text, sizeof text, "1");
    const int order = std::strcmp(text, "0");
    firstTime = order < 0 ? -1 : (order > 0 ? 1 : 0);

    LoadGameSounds();
    StartupTrace("sounds");
    ReadSoundSettings();
    ApplyExpertSetting();
    ReadSetting(MainKey, Player, players[0].name, NAME_SIZE, "Player1");
    StartupTrace("settings");

    // Seeded once from the system's entropy: every run gets its own dice. Tests fix the seed.
    const char* seed = std::getenv("QUORVANE_SEED");
    uint32_t fixed = 0;
    if (seed && *seed && parseSeed(seed, &fixed)) {
        seedRandom(fixed);
    } else {
        if (seed && *seed)
            std::fprintf(stderr,
                         "QUORVANE_SEED: \"%.40s\" is not a seed 0 to 4294967295; ignored\n", seed);
        seedRandomFromEntropy();
    }
    return 1;
}

void ShowTitleBanner(int pauseMs) {
    // The pause handles no messages, so the banner must be on screen and painted in full
    // before it begins: under a window manager it is mapped only once the manager has framed
    // it, and a paint made before that shows nothing.
    ShowAboutBox(0);
    if (bannerWindow) plat::showOnScreenNow(bannerWindow, 2000);
    StartupTrace("banner shown");
    if (pauseMs > 0) plat::sleepMs(pauseMs);
    CloseBanner();
    StartupTrace("banner closed");
}

void ShowMainWindow() {
    plat::showWindow(mainWindow, plat::SHOW_DEFAULT);
    // Painted at once, and framed by the window manager before the windows placed beside it
    // are made.
    if (!plat::showOnScreenNow(mainWindow, 2000)) plat::repaintWindow(mainWindow);
    StartupTrace("main window painted");
    plat::showWindow(rollButton, plat::SHOW_DEFAULT);
    plat::showWindow(stayButton, plat::SHOW_DEFAULT);
}

void FindAddressAfterPaint() {
    // Nothing shown before the New Game dialog needs the address; a machine without a name
    // keeps "###.###.###.###" as before.
    if (networkAvailable) FindMyAddress();
    StartupTrace("machine address");
}
