// Connects the game core to the shell: the hook table through which the core draws, plays
// sounds, opens the NextPlayer dialog, ends the game and stores awards.
#include "core/hooks.h"

#include "net/hooks.h"
#include "net/mail.h"
#include "net/roles.h"
#include "program/shell.h"
#include "settings/awardstore.h"
#include "setup/dialogs.h"
#include "shell/app.h"
#include "shell/board.h"
#include "shell/dialogs.h"
#include "shell/sound.h"

void SetPlayButtons(int enabled) {
    if (rollButton) plat::enableWindow(rollButton, enabled != 0);
    if (stayButton) plat::enableWindow(stayButton, enabled != 0);
    if (enabled && rollButton) plat::setFocus(rollButton);
}

static void gameOverMessage() {
    if (mainWindow) plat::sendMessage(mainWindow, WM_GAMEOVER);
}

// A client waiting in its New Game dialog: the dialog closes and the client's game begins.
static void beginClientGame() {
    if (newGameDialog) plat::sendMessage(newGameDialog, WM_BEGINGAME);
}

static void showScoreBoard() {
    if (!scoreBoardWindow) return;
    UpdateScoreBoard();
    plat::showWindow(scoreBoardWindow, plat::SHOW_NORMAL);
    scoreBoardVisible = 1;
}

// A joiner takes its row of the open dialog; its name and score appear on the score board and
// the board's name plate.
static void seatJoinedRedraw(int seat) {
    ShowJoinerInDialog(seat);
    UpdateScoreBoard();
    DrawBoard();
}

// The whole board as the main window's paint draws it: its hundred drawing calls reach the
// screen in one repaint instead of one each.
static void redrawBoard() {
    if (mainWindow)
        plat::repaintWindow(mainWindow);
    else
        DrawBoard();
}

static void showNetError(const char* caption, const char* text) {
    ShowError(caption, "%s", text);
}

void InstallShellHooks() {
    GameHooks h{};
    h.drawRollArea = DrawRollArea;
    h.drawHoldArea = DrawHoldArea;
    h.drawSetAsideArea = DrawSetAsideArea;
    h.drawDiceAreas = DrawDiceAreas;
    h.drawNamePlate = DrawNamePlate;
    h.drawStatusLine = DrawStatusLine;
    h.drawScoreNumber = DrawScoreNumber;
    h.drawScoreNumbers = DrawScoreNumbers;
    h.drawBoard = redrawBoard;
    h.loadDieFaces = LoadDieFaces;
    h.setPlayButtons = SetPlayButtons;
    h.updateScoreBoard = UpdateScoreBoard;
    h.playSound = PlayGameSound;
    h.showNextPlayer = showNextPlayerDialog;
    h.gameOver = gameOverMessage;
    h.saveAwards = saveAwards;
    h.writeAwardCheck = writeAwardCheck;
    h.fillAwardsWindow = fillAwardsWindow;
    h.sendBoardMail = sendBoardMail;
    installHooks(h);

    NetHooks n{};
    n.firstOpenSeat = FirstOpenSeat;
    n.joinerArriving = JoinerArriving;
    n.seatJoined = seatJoinedRedraw;
    n.joinerLeft = FreeJoinerSeat;
    n.mirrorSettings = MirrorHostSettings;
    n.showError = showNetError;
    n.joinRefused = NewGameAfterRefusal;
    n.hostLeftWaiting = WaitingHostLeft;
    n.showNextPlayer = showNextPlayerDialog;
    n.addChatLine = AddChatLine;
    n.beginClientGame = beginClientGame;
    n.showScoreBoard = showScoreBoard;
    installNetHooks(n);
    setRoleMailHandler(HandleRoleMail);
    chatSendHook = sendChatLine;
}
