// The NextPlayer dialog shown between turns, and the end of a game: the winner, the results
// dialog with its margin award, and what "Play Again" and "Done For Now" lead to.
#include "core/results.h"

#include <cstdint>

#include "core/engine.h"
#include "core/game.h"
#include "core/soundevents.h"
#include "core/text.h"
#include "net/roles.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "setup/dialogs.h"
#include "shell/app.h"
#include "shell/board.h"
#include "shell/dialogs.h"
#include "shell/sound.h"

namespace {

using namespace GameResultsIds;
static_assert(SEAT_ROWS == MAX_SEATS, "a row of the results for every seat");

void closeNextPlayer(plat::WindowHandle dlg) {
    if (networkGame == 1) {
        // Play resumes once every human seat's machine has said it is ready.
        resetTurn();
        DrawDiceAreas();
        sendReady();
        playEnabled = 0;
        copyText(statusText, STATUS_SIZE, "Waiting for other players.");
        DrawStatusLine();
    }
    nextPlayerClosed();
    plat::endDialog(dlg, plat::ID_OK);
}

void showScoreBoardIfHidden() {
    if (scoreBoardWindow && !plat::isVisible(scoreBoardWindow)) {
        plat::showWindow(scoreBoardWindow, plat::SHOW_NORMAL);
        scoreBoardVisible = 1;
    }
}

// The results dialog has closed with "Play Again": set up the next game on this machine, then
// hand the turn to seat 0 of whatever the New Game dialog started.
void playAgain() {
    if (networkGame == 0) {
        playAgainLocal();
        const intptr_t result = RunNewGameDialog();
        if (result == -1)
            ShowError("NewGame Dialog", "Failed to create New Game dialog (%d)",
                      static_cast<int>(result));
    } else {
        resetGame();
        sendChatText("I want to play again!");
    }
    // The turn to seat 0, a blank status, the score board refreshed and shown, then the status
    // line and the board redrawn.
    playAgainFinish(showScoreBoardIfHidden);
}

}  // namespace

void showNextPlayerDialog() {
    const plat::DialogTemplate* t = findDialogTemplate(NextPlayerIds::TEMPLATE);
    // Without the dialog the game must still go on as if it had been closed at once.
    if (!t || plat::dialogBox(*t, mainWindow, NextPlayerDlgProc) == -1) nextPlayerClosed();
    // The board takes the keys back on its Roll button, as the turn gave them to it, whatever
    // other window the window manager would activate once the dialog has gone.
    if (rollButton && plat::isEnabled(rollButton)) plat::setFocus(rollButton);
}

intptr_t NextPlayerDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            nextPlayerDialogOpen = 1;
            plat::setWindowText(dlg, nextPlayerCaption);
            plat::setItemText(dlg, NextPlayerIds::ID_LINE1, nextPlayerLine1);
            plat::setItemText(dlg, NextPlayerIds::ID_LINE2, nextPlayerLine2);
            return 1;
        case plat::MSG_COMMAND:
            if (wParam == NextPlayerIds::ID_OK_BUTTON) {
                closeNextPlayer(dlg);
                return 1;
            }
            return 0;
        case plat::MSG_SYSCOMMAND:
            if ((wParam & 0xFFF0) == plat::SYSCMD_CLOSE) {
                closeNextPlayer(dlg);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void HandleGameOver() {
    chooseWinner();
    const plat::DialogTemplate* t = findDialogTemplate(TEMPLATE);
    intptr_t result = t ? plat::dialogBox(*t, mainWindow, GameResultsDlgProc) : -1;
    if (result == ID_PLAY_AGAIN) playAgain();
    // Every way out of the results except a new game ends the program.
    if (gameFinished == 1) plat::destroyWindow(mainWindow);
}

intptr_t GameResultsDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG: {
            resultsDialogOpened();
            plat::enableItem(dlg, ID_AWARDS_BUTTON, true);
            const int seats = seatsInPlay();
            for (int i = 0; i < seats; ++i) {
                char column[STATUS_SIZE];
                char name[NAME_SIZE];
                copyText(name, sizeof name, players[i].name);  // a name from mail may lack its end
                plat::setItemText(dlg, ID_NAME0 + i, name);
                plat::setItemInt(dlg, ID_SCORE0 + i, players[i].score);
                resultColumnText(i, column, sizeof column);
                plat::setItemText(dlg, ID_COLUMN0 + i, column);
            }
            plat::setWindowText(dlg, statusText);
            applyMarginAward();
            return 1;
        }
        case plat::MSG_COMMAND:
            switch (wParam) {
                case ID_AWARDS_BUTTON:
                    // A closed Awards window is gone for the run: nothing to show.
                    if (awardsWindow) ShowAwardsWindow(1);
                    return 1;
                case ID_DONE:
                    ShowAwardsWindow(0);
                    PlayGameSound(SOUND_FAREWELL);
                    plat::endDialog(dlg, ID_DONE);
                    plat::postQuit(0);
                    return 1;
                case ID_PLAY_AGAIN:
                    // The next game is set up once this dialog has gone (HandleGameOver).
                    plat::endDialog(dlg, ID_PLAY_AGAIN);
                    return 1;
                default:
                    return 0;
            }
        case plat::MSG_SYSCOMMAND:
            if ((wParam & 0xFFF0) == plat::SYSCMD_CLOSE) {
                if (awardsWindow) plat::showWindow(awardsWindow, plat::SHOW_HIDE);
                plat::endDialog(dlg, 0);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}
