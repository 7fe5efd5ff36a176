// The main window's procedure: painting, destruction, the menu and key commands, the Roll and
// Stay buttons, mouse clicks on the dice, the timer tick that drives the game, and game over.
#include <cstdint>
#include <string>

#include "core/awards.h"
#include "core/computer.h"
#include "core/engine.h"
#include "core/expert.h"
#include "core/game.h"
#include "core/layout.h"
#include "net/mail.h"
#include "net/roles.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "setup/dialogs.h"
#include "shell/app.h"
#include "shell/banner/banner.h"
#include "shell/board.h"
#include "shell/dialogs.h"
#include "shell/sound.h"

int32_t timerBusy = 0;
int (*pollMailFn)() = PollMail;
void (*computerTickFn)() = computerTick;

namespace {

template <typename R>
int clickSlot(const R& slot) {
    return selectDieAt(static_cast<int16_t>(slot.left + 10), static_cast<int16_t>(slot.top + 10));
}

// Leaving a network game: the other machines are told before the window goes.
void exitNotice() {
    if (!sendExitNotice()) ShowError("SENDMAIL ERROR", "Can not send mail [EXIT].");
}

void rollOrStay(bool roll) {
    const int result = roll ? rollCommand() : stayCommand();
    // The engine answers 0 only for a mail it could not send; a client tells the user.
    if (result == 0 && isClient == 1)
        ShowError("SENDMAIL ERROR", roll ? "Can not send mail [ROLL]. (client)"
                                         : "Can not send mail [STAY]. (client)");
}

void toggleScoreBoard() {
    if (!scoreBoardWindow) return;
    UpdateScoreBoard();
    if (scoreBoardVisible == 1) {
        plat::showWindow(scoreBoardWindow, plat::SHOW_HIDE);
        scoreBoardVisible = 0;
    } else {
        plat::showWindow(scoreBoardWindow, plat::SHOW_NORMAL);
        scoreBoardVisible = 1;
        plat::setFocus(mainWindow);
    }
}

void toggleAwards() {
    if (!awardsWindow) return;
    ShowAwardsWindow(awardsVisible == 0 ? 1 : 0);
}

}  // namespace

void ApplyExpertSetting() {
    ReadExpertSetting();
    plat::checkMenuItem(mainWindow, CMD_EXPERT, expertComputerPlayers == 1);
}

// The choice is stored at once; the games started from now on play with it.
void ToggleExpertComputers(plat::WindowHandle window) {
    expertComputerPlayers = expertComputerPlayers == 1 ? 0 : 1;
    WriteExpertSetting(expertComputerPlayers);
    plat::checkMenuItem(window, CMD_EXPERT, expertComputerPlayers == 1);
}

namespace {

// 1 when the command is one of the main window's; 0 sends it to default processing.
int handleCommand(plat::WindowHandle window, int id) {
    switch (id) {
        case CMD_NEW:
            if (gameInProgress == 1 &&
                plat::messageBox(window, "Quit the current game and start a new one?",
                                 "Are you sure?", plat::MsgBox::YesNo) != plat::ID_YES)
                return 1;
            RunNewGameDialog();
            return 1;
        case CMD_SOUNDS:
            RunSoundsDialog();
            return 1;
        case CMD_DICE:
            RunDiceStyleDialog();
            return 1;
        case CMD_EXPERT:
            ToggleExpertComputers(window);
            return 1;
        case CMD_EXIT:
            exitNotice();
            plat::destroyWindow(window);
            return 1;
        case CMD_SCORE:
            toggleScoreBoard();
            return 1;
        case CMD_AWARDS:
            toggleAwards();
            return 1;
        case CMD_RESET_AWARDS:
            if (plat::messageBox(window, "Do you want to reset all the award holders and values?",
                                 "Are you sure?", plat::MsgBox::YesNo) == plat::ID_YES)
                resetAwards();
            return 1;
        case CMD_HELP_CONTENTS:
            plat::showHelp(mainWindow, HELP_CONTENTS);
            return 1;
        case CMD_HELP_NEW_PLAYER:
        case CMD_HELP_HOW_TO_PLAY:
        case CMD_HELP_SCORING:
        case CMD_HELP_THANKS:
            plat::showHelp(mainWindow, id);
            return 1;
        case CMD_ABOUT:
            ShowAboutBox(1);
            return 1;
        case CMD_ROLL:
            rollOrStay(true);
            return 1;
        case CMD_STAY:
            rollOrStay(false);
            return 1;
        case CMD_HOLD_ALL_BACK:
            if (currentSeatIsHere())
                for (int i = 0; i < 6; ++i) clickSlot(holdAreaSlots[i]);
            return 1;
        case CMD_HOLD_ALL:
            if (currentSeatIsHere())
                for (int i = 0; i < 6; ++i) clickSlot(rollAreaSlots[i]);
            return 1;
        default:
            break;
    }
    if (id >= CMD_SLOT_FIRST && id <= CMD_SLOT_LAST) {
        // The keys act for whoever plays at this machine, a Computer seat included.
        if (currentSeatIsHere()) {
            const int i = id - CMD_SLOT_FIRST;
            if (!clickSlot(rollAreaSlots[i])) clickSlot(holdAreaSlots[i]);
        }
        return 1;
    }
    return 0;
}

void mouseDown(intptr_t lParam, bool selectAll) {
    if (!currentSeatIsHere() || currentPlayer()->kind == Computer) return;
    if (selectAll) selectAllClick = 1;
    selectDieAt(plat::pointX(lParam), plat::pointY(lParam));
    if (selectAll) selectAllClick = 0;
}

void timerTick() {
    // A modal dialog opened inside a tick runs its own loop; its nested ticks must not poll or
    // move.
    if (timerBusy == 1) return;
    timerBusy = 1;
    TellStoreProblem();
    if (pollMailFn() == 1) {
        if (runsGame == 1 && playEnabled == 1) computerTickFn();
    } else if (playEnabled == 0 || (networkGame == 1 && pendingAcks > 0)) {
        // waiting for the other machines
    } else {
        pendingAcks = 0;
        if (runsGame == 1) computerTickFn();
    }
    timerBusy = 0;
}

}  // namespace

void TellStoreProblem() {
    std::string message;
    if (plat::storeProblem(message))
        plat::messageBox(mainWindow, message.c_str(), "Warning!",
                         plat::MsgBox::Ok | plat::MsgBox::IconWarning);
}

intptr_t MainWndProc(plat::WindowHandle window, unsigned msg, intptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case plat::MSG_PAINT:
            DrawBoard();
            return 0;
        case plat::MSG_DESTROY:
            if (mainWindow && window != mainWindow) return 0;  // a child going, not the board
            FreeBoardBitmaps();
            FreeGameSounds();
            plat::killTimer(window, GAME_TIMER);
            plat::postQuit(0);
            if (window == mainWindow) {
                mainWindow = nullptr;
                rollButton = nullptr;
                stayButton = nullptr;
            }
            return 0;
        case plat::MSG_CLOSE:
            plat::destroyWindow(window);
            return 0;
        case plat::MSG_SYSCOMMAND:
            if (wParam == plat::SYSCMD_CLOSE) plat::destroyWindow(window);
            return 0;
        case plat::MSG_COMMAND:
            handleCommand(window, plat::commandId(wParam));
            return 0;
        case plat::MSG_LBUTTONDOWN:
            mouseDown(lParam, false);
            return 0;
        case plat::MSG_RBUTTONDOWN:
            mouseDown(lParam, true);
            return 0;
        case plat::MSG_TIMER:
            timerTick();
            return 0;
        case WM_GAMEOVER:
            HandleGameOver();
            return 0;
        default:
            return 0;
    }
}
