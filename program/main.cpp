// Quorvane Dice: the program's entry point. Start-up in its fixed order, then the message loop
// until the main window is destroyed.
#include <cstdio>

#include "core/awards.h"
#include "core/text.h"
#include "net/netsocket.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/awardstore.h"
#include "settings/settings.h"
#include "setup/dialogs.h"
#include "shell/app.h"
#include "shell/board.h"
#include "shell/dialogs.h"

// Runs on the benchmark exit and after the message loop. Clearing the pointer makes a repeated
// call harmless, as deleting null does nothing.
static void deleteSocket() {
    delete netSocket;
    netSocket = nullptr;
}

// Returns 0 when the class, the window or the resources fail, otherwise the message loop's code.
// The hooks go in first because the game core draws and plays sounds through them.
static int WinMain() {
    InstallShellHooks();
    if (!RegisterMainClass()) return 0;
    if (!CreateMainWindow()) return 0;
    StartupTrace("buttons and timer");
    if (!LoadGameResources()) return 0;
    StartupTrace("random seed");

    ShowTitleBanner(envFlag("QUORVANE_NO_BANNER_PAUSE") ? 0 : 3000);
    ShowMainWindow();
    if (envFlag("QUORVANE_EXIT_AFTER_PAINT")) {
        // Benchmarks time the start-up up to here.
        plat::processPendingMessages(0);
        StartupTrace("pending messages");
        std::printf("QUORVANE_PAINTED\n");
        // A piped stdout is buffered, so the flush hands the line to the reader before the window
        // is torn down.
        std::fflush(stdout);
        plat::destroyWindow(mainWindow);
        deleteSocket();
        return 0;
    }
    FindAddressAfterPaint();

    chatWindow = CreateChatWindow();
    if (!chatWindow) ShowError("Error", "Fail to create chat dialog");
    StartupTrace("chat window");

    loadAwards();
    char build[16];
    // With no build stored the default "0" applies, and the check of each award is written from
    // the holders just loaded. Storing 1027 afterwards makes the next start skip this.
    ReadSetting(MainKey, Build, build, sizeof build, "0");
    if (settingDecimal(build) == 0)
        for (int i = 0; i < AWARD_COUNT; ++i) writeAwardCheck(i, awards[i].holder);
    WriteSetting(MainKey, Build, "1027");
    // A failed write above is told here; timerTick asks again for later ones.
    TellStoreProblem();
    StartupTrace("awards loaded");

    awardsWindow = CreateAwardsWindow();
    if (!awardsWindow) ShowError("Error", "Fail to create awards dialog");

    scoreBoardWindow = CreateScoreBoardWindow();
    UpdateScoreBoard();
    StartupTrace("awards and score board windows");

    if (firstTime == 1) {
        // Cleared before the help opens, so the next start does not take this for a first run.
        WriteSetting(MainKey, FirstTime, "0");
        plat::showHelp(mainWindow, CMD_HELP_NEW_PLAYER);
    }

    // A result of -1 is only reported: the loop still starts, and CMD_NEW can open the dialog
    // again.
    const intptr_t result = RunNewGameDialog();
    if (result == -1) {
        char text[64];
        formatText(text, sizeof text, "Failed to create New Game dialog (%d)",
                   static_cast<int>(result));
        plat::messageBox(plat::focusWindow(), text, "NewGame Dialog", plat::MsgBox::Ok);
    }

    // MainWndProc clears mainWindow on destruction, which can happen while the dialog is open,
    // hence the checks.
    if (mainWindow && !plat::installAccelerators(mainWindow, findAccelerators(GAME_ACCELERATORS)))
        plat::beep();
    if (mainWindow) plat::setFocus(mainWindow);
    const int code = plat::runMessageLoop();
    deleteSocket();
    return code;
}

int main(int argc, char** argv) {
    StartupTrace("main");
    installProgramResources();
    // The name desktop/ installs the menu entry, the icon and the AppStream entry under.
    plat::setDesktopEntry("org.quorvane.QuorvaneDice");
    StartupTrace("desktop entry");
    plat::connectSessionBusEarly();
    if (!plat::init(argc, argv)) {
        std::fprintf(stderr, "Quorvane Dice: cannot open a display (is DISPLAY set?)\n");
        return 1;
    }
    StartupTrace("platform");
    const int code = WinMain();
    // Reached after each return of WinMain, its early failures included.
    plat::finishStartupWork();
    return code;
}
