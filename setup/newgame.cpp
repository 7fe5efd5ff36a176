// The New Game dialog: who plays in each of the six seats, their die styles, the target score and
// the Two's Rule; Start saves the choices and begins a game on this machine, hosting the players
// who joined it. In its second mode Join connects to another machine's game and the dialog waits
// there until that host begins.
#include <cstdint>
#include <cstring>

#include "core/computer.h"
#include "core/engine.h"
#include "core/game.h"
#include "core/text.h"
#include "net/identity.h"
#include "net/mail.h"
#include "net/netsocket.h"
#include "net/roles.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "setup/dialogs.h"
#include "shell/app.h"
#include "shell/board.h"
#include "shell/dialogs.h"

int32_t firstNewGame = 1;
int32_t savedTargetScore = 0;
int32_t savedTwosRule = 0;
PlayerEntry lastStartedPlayers[MAX_SEATS];
plat::WindowHandle newGameDialog = nullptr;

namespace {

using namespace NewGameIds;
static_assert(SEAT_ROWS == MAX_SEATS, "a row of the dialog for every seat");

const SettingValue dieColorValues[MAX_SEATS] = {DieColor1, DieColor2, DieColor3,
                                                DieColor4, DieColor5, DieColor6};

// The radio of a row that stands for a kind; an unknown kind shows as None.
int kindRadio(int row, int32_t kind) {
    switch (kind) {
        case Local:
            return ID_LOCAL0 + row;
        case Computer:
            return ID_COMPUTER0 + row;
        case Remote:
            return ID_REMOTE0 + row;
        default:
            return ID_NONE0 + row;
    }
}

// The dialog while it is open (newGameDialog stays set after it closes).
plat::WindowHandle openNewGame = nullptr;

plat::WindowHandle openDialogHandle() {
    return openNewGame && plat::isWindow(openNewGame) ? openNewGame : nullptr;
}

void endNewGame(plat::WindowHandle dlg, intptr_t result) {
    if (openNewGame == dlg) openNewGame = nullptr;
    plat::endDialog(dlg, result);
}

void showDefaultName(plat::WindowHandle dlg, int row) {
    char name[NAME_SIZE];
    formatText(name, sizeof name, "Player%d", row + 1);
    plat::setItemText(dlg, ID_NAME0 + row, name);
}

void focusNameBox(plat::WindowHandle dlg, int row, bool selectAll) {
    plat::setFocus(plat::dialogItem(dlg, ID_NAME0 + row));
    if (selectAll) plat::selectItemText(dlg, ID_NAME0 + row);
}

void emptyArea(DiceArea& area) {
    area = DiceArea{};
}

void openDialog(plat::WindowHandle dlg) {
    if (firstNewGame == 0) {
        emptyArea(turnState.rollArea);
        emptyArea(turnState.holdArea);
        emptyArea(turnState.setAside);
        DrawDiceAreas();
    }
    savedTargetScore = gameOptions.targetScore;
    savedTwosRule = gameOptions.twosRule;
    offerSpecialName = 1;

    copyText(statusText, sizeof statusText, "Select Players for a new game of Quorvane.");
    DrawStatusLine();
    UpdateScoreBoard();
    if (scoreBoardVisible == 1 && firstNewGame == 1) {
        if (scoreBoardWindow) plat::showWindow(scoreBoardWindow, plat::SHOW_HIDE);
        scoreBoardVisible = 0;
    }

    char text[25];
    ReadSetting(MainKey, Game, text, sizeof text, "10000");
    gameOptions.targetScore = settingDecimal(text);
    if (gameOptions.targetScore == 5000) plat::checkButton(dlg, ID_5000, true);
    if (gameOptions.targetScore == 10000) plat::checkButton(dlg, ID_10000, true);
    if (gameOptions.targetScore == 20000) plat::checkButton(dlg, ID_20000, true);

    ReadSetting(MainKey, UseTwos, text, sizeof text, "0");
    gameOptions.twosRule = settingIsOn(text);
    plat::checkButton(dlg, ID_TWOS, gameOptions.twosRule != 0);

    plat::setItemText(dlg, ID_ADDRESS, localAddressText);

    for (int r = 0; r < MAX_SEATS; ++r) {
        char style[10];
        ReadSetting(MainKey, dieColorValues[r], style, sizeof style, "0");
        int value = players[r].diceStyle;
        if (settingScanInt(style, &value)) players[r].diceStyle = value;
        // A stored style the game does not have would pick a picture that does not exist.
        players[r].diceStyle = clampDiceStyle(players[r].diceStyle);
    }
    for (int r = 0; r < MAX_SEATS; ++r)
        plat::setItemBitmap(dlg, ID_DIE0 + r, smallDieFor(players[r].diceStyle));
    if (!smallDieBitmaps[0]) plat::beep();

    // Connections of the last game's joiners, and joiners still waiting for a seat, are
    // finished: everybody joins again for every game.
    closeWaitingConnections();
    for (PlayerEntry& p : players) {
        if (p.connection != -1 && p.connection != hostConnection) closeMailConnection(p.connection);
    }
    for (PlayerEntry& p : lastStartedPlayers) p.connection = -1;

    if (firstNewGame == 0) std::memcpy(players, lastStartedPlayers, sizeof players);
    for (PlayerEntry& p : players) {
        p.connection = -1;
        if (p.kind != Local) p.machineName[0] = '\0';
    }

    newGameDialog = dlg;
    openNewGame = dlg;
    plat::checkButton(dlg, ID_PLAY_HERE, true);
    if (networkAvailable == 0) plat::enableItem(dlg, ID_CONNECT, false);
    plat::enableItem(dlg, ID_HOST_NAME, false);

    // A name box takes as much as a name field keeps, so no letter typed is dropped later.
    for (int r = 0; r < MAX_SEATS; ++r) plat::setItemTextLimit(dlg, ID_NAME0 + r, NAME_SIZE - 1);

    // Joiners must join again for every game.
    for (int r = 0; r < MAX_SEATS; ++r) {
        if (players[r].kind == Remote) players[r].kind = None;
        plat::enableItem(dlg, ID_REMOTE0 + r, false);
    }
    for (int r = 0; r < MAX_SEATS; ++r) {
        const int radio = kindRadio(r, players[r].kind);
        plat::checkButton(dlg, radio, true);
        if (radio == ID_NONE0 + r) {
            showDefaultName(dlg, r);
        } else {
            // A row that came in mail need not be terminated within its 20 bytes.
            char name[NAME_SIZE];
            copyText(name, sizeof name, players[r].name);
            plat::setItemText(dlg, ID_NAME0 + r, name);
        }
    }

    if (netSocket) netSocket->startListening();

    const CenteredRect place = GetCenteredRect(dlg);
    plat::moveWindow(dlg, place.x, place.y, place.width, place.height, false);
    focusNameBox(dlg, 0, false);

    if (scoreBoardWindow) {
        for (int i = 0; i < MAX_SEATS; ++i) {
            plat::setItemText(scoreBoardWindow, GameScoreIds::ID_NAME0 + i, "");
            plat::setItemText(scoreBoardWindow, GameScoreIds::ID_SCORE0 + i, "");
        }
    }
}

void chooseComputer(plat::WindowHandle dlg, int row) {
    // The new name must differ from every name showing, typed ones included.
    for (int i = 0; i < MAX_SEATS; ++i) {
        char name[NAME_SIZE];
        plat::itemText(dlg, ID_NAME0 + i, name, sizeof name);
        copyText(players[i].name, sizeof players[i].name, name);
    }
    copyText(players[row].name, sizeof players[row].name, "-computer-");
    pickComputerName(players[row].name);
    plat::setItemText(dlg, ID_NAME0 + row, players[row].name);
    focusNameBox(dlg, row, true);
}

void cycleDieStyle(plat::WindowHandle dlg, int row) {
    int next = players[row].diceStyle + 1;
    if (next < 0 || next >= DICE_STYLE_COUNT) next = 0;
    players[row].diceStyle = next;
    plat::setItemBitmap(dlg, ID_DIE0 + row, smallDieFor(next));
}

// First mode: this machine plays its own seats and hosts whoever joins.
void playHereMode(plat::WindowHandle dlg) {
    if (plat::isButtonChecked(dlg, ID_REMOTE0)) {
        plat::checkButton(dlg, ID_LOCAL0, true);
        plat::checkButton(dlg, ID_REMOTE0, false);
    }
    plat::enableItem(dlg, ID_HOST_NAME, false);
    for (int r = 0; r < MAX_SEATS; ++r) {
        plat::enableItem(dlg, ID_NAME0 + r, true);
        plat::enableItem(dlg, ID_NONE0 + r, true);
        plat::enableItem(dlg, ID_COMPUTER0 + r, true);
        plat::enableItem(dlg, ID_LOCAL0 + r, true);
        plat::enableItem(dlg, ID_DIE0 + r, true);
        plat::enableItem(dlg, ID_REMOTE0 + r, false);
        plat::showItem(dlg, ID_DIE0 + r, true);
    }
    for (int id : {ID_TWOS, ID_20000, ID_10000, ID_5000}) plat::enableItem(dlg, id, true);
    plat::setItemText(dlg, ID_HOST_NAME, "");
    focusNameBox(dlg, 0, false);
    plat::setItemText(dlg, ID_START, "&Start");
}

// Second mode: row 0 is this machine's player, who joins the game of the host typed in box 163.
void connectMode(plat::WindowHandle dlg) {
    plat::enableItem(dlg, ID_HOST_NAME, true);
    for (int r = 0; r < MAX_SEATS; ++r) {
        const int checked = r == 0 ? ID_REMOTE0 : ID_NONE0 + r;
        for (int id : {ID_NONE0 + r, ID_COMPUTER0 + r, ID_LOCAL0 + r, ID_REMOTE0 + r})
            plat::checkButton(dlg, id, id == checked);
    }
    for (int r = 1; r < MAX_SEATS; ++r) {
        for (int id : {ID_NAME0 + r, ID_COMPUTER0 + r, ID_LOCAL0 + r, ID_REMOTE0 + r, ID_DIE0 + r})
            plat::enableItem(dlg, id, false);
        plat::showItem(dlg, ID_DIE0 + r, false);
    }
    plat::enableItem(dlg, ID_NONE0, false);
    plat::enableItem(dlg, ID_COMPUTER0, false);
    plat::enableItem(dlg, ID_LOCAL0, false);
    plat::enableItem(dlg, ID_REMOTE0, true);
    plat::setItemText(dlg, ID_START, "&Join");
    for (int id : {ID_TWOS, ID_20000, ID_10000, ID_5000}) plat::enableItem(dlg, id, false);
    char server[64];
    ReadSetting(MainKey, Server, server, sizeof server, "");
    plat::setItemText(dlg, ID_HOST_NAME, server);
    plat::setFocus(plat::dialogItem(dlg, ID_HOST_NAME));
}

bool hostMode(plat::WindowHandle dlg) {
    return plat::isButtonChecked(dlg, ID_PLAY_HERE);
}

// The listener is open only while joiners may come: it closes on every way out of the dialog.
void stopListening() {
    if (netSocket) netSocket->close();
}

void cancelDialog(plat::WindowHandle dlg) {
    stopListening();
    endNewGame(dlg, plat::ID_CANCEL);
    plat::destroyWindow(mainWindow);
    gameOptions.targetScore = savedTargetScore;
    gameOptions.twosRule = savedTwosRule;
}

// The player table and seat counts as they stand before the seats are collected. Collecting packs
// the table and moves each player's style, connection and machine up with the player, so while
// the dialog stays open after a refused Start the table must be put back: the die pictures and
// the next collection read row r of the table as dialog row r.
struct SeatTableCopy {
    PlayerEntry rows[MAX_SEATS];
    int32_t seats, computers, onlyComputers;

    void take() {
        std::memcpy(rows, players, sizeof rows);
        seats = seatCount;
        computers = computerCount;
        onlyComputers = computersOnly;
    }
    void putBack() const {
        std::memcpy(players, rows, sizeof rows);
        seatCount = seats;
        computerCount = computers;
        computersOnly = onlyComputers;
    }
};

// A setting pushed to every joiner the dialog shows (whichever control changed it): the rows are
// collected for the push, so the seat count covers them all, then the table is put back, because
// joiners are seated by dialog row and their rows must stay where the dialog shows them.
void pushCollected(plat::WindowHandle dlg, int32_t type) {
    SeatTableCopy before;
    before.take();
    CollectSeats(dlg);
    pushSetting(type);
    before.putBack();
}

// Step 9 of Start in the second mode: connect to the host and announce this machine's player.
// On success this machine is a client waiting for the host's start.
void join(plat::WindowHandle dlg) {
    char text[CHAT_NAME_SIZE];
    plat::itemText(dlg, ID_NAME0, text, sizeof text);
    copyText(chatName, sizeof chatName, text);
    char host[NAME_SIZE];
    plat::itemText(dlg, ID_HOST_NAME, host, sizeof host);
    copyText(hostAddressText, sizeof hostAddressText, host);
    if (std::strcmp(hostAddressText, localAddressText) == 0) {
        ShowError("JOIN ERROR", "You need to select a computer other than your own!");
        return;
    }
    WriteSetting(MainKey, Server, hostAddressText);
    int32_t connection = -1;
    if (!netSocket || !netSocket->connectTo(hostAddressText, connection)) {
        ShowError("SENDMAIL ERROR", "Can not connect to host.");
        hostConnection = -1;
        isClient = 0;
        networkGame = 0;
        return;
    }
    hostConnection = connection;
    isClient = 1;
    beginMail(outMail, hostAddressText, NMT_JOIN);
    std::memcpy(outMail.data, &players[0], sizeof players[0]);
    if (!SendMailTo(hostConnection, outMail)) {
        ShowError("SENDMAIL ERROR", "Can not send mail. [NewGameDlgProc IDOK]");
        closeMailConnection(hostConnection);
        hostConnection = -1;
        isClient = 0;
        networkGame = 0;
        return;
    }
    networkGame = 1;
}

// The waiting room: the host's settings show, nothing here can be changed but the seat's die.
void enableJoinControls(plat::WindowHandle dlg, bool enabled) {
    for (int id : {ID_START, ID_NAME0, ID_CONNECT, ID_HOST_NAME, ID_PLAY_HERE, ID_ADDRESS})
        plat::enableItem(dlg, id, enabled);
}

intptr_t startGame(plat::WindowHandle dlg) {
    SeatTableCopy before;
    before.take();
    CollectSeats(dlg);
    isClient = 0;
    runsGame = 0;
    if (computersOnly == 1 &&
        plat::messageBox(mainWindow, "Play with all computer players?", "Are you sure?",
                         plat::MsgBox::YesNo) != plat::ID_YES) {
        before.putBack();
        return 0;
    }
    if (seatCount == 0) {
        ShowError("Warning!", "You have selected ZERO players!");
        before.putBack();
        return 0;
    }
    if (firstNewGame == 1) {
        WriteSetting(MainKey, Player, players[0].name);
        firstNewGame = 0;
    }
    std::memcpy(lastStartedPlayers, players, sizeof lastStartedPlayers);

    const bool playHere = !plat::isButtonChecked(dlg, ID_CONNECT);
    if (playHere) {
        gameOptions.twosRule = plat::isButtonChecked(dlg, ID_TWOS) ? 1 : 0;
        WriteSetting(MainKey, UseTwos, gameOptions.twosRule ? "1" : "0");
        switch (gameOptions.targetScore) {
            case 20000:
                WriteSetting(MainKey, Game, "20000");
                break;
            case 10000:
                WriteSetting(MainKey, Game, "10000");
                break;
            case 5000:
                WriteSetting(MainKey, Game, "5000");
                break;
            default:
                break;  // an unusual stored target is kept as it is
        }
    }
    for (int r = 0; r < MAX_SEATS; ++r) {
        char style[12];
        formatText(style, sizeof style, "%d", static_cast<int>(players[r].diceStyle));
        WriteSetting(MainKey, dieColorValues[r], style);
    }
    stopListening();

    if (!playHere) {
        join(dlg);
    } else {
        runsGame = 1;
        for (int r = 0; r < MAX_SEATS; ++r) {
            if (plat::isButtonChecked(dlg, ID_REMOTE0 + r)) networkGame = 1;
        }
        // A local game never polls, so a joiner still waiting for a seat would wait for good.
        if (networkGame == 0) closeWaitingConnections();
        shuffleSeats();
        DrawNamePlate();
    }

    gameInProgress = 0;
    if (networkGame == 1) {
        plat::killTimer(mainWindow, GAME_TIMER);
        if (!plat::setTimer(mainWindow, GAME_TIMER, 100)) {
            plat::messageBox(plat::focusWindow(), "SetTimer for host failed", "ERROR!",
                             plat::MsgBox::Ok);
            return 0;
        }
    }
    if (computersOnly == 1) gameInProgress = 1;
    if (playHere) {
        plat::sendMessage(dlg, WM_BEGINGAME);
    } else if (networkGame == 1) {
        enableJoinControls(dlg, false);
    }
    return 1;
}

void beginGame(plat::WindowHandle dlg) {
    endNewGame(dlg, plat::ID_OK);
    if (networkGame == 1 && chatWindow) plat::showWindow(chatWindow, plat::SHOW_NORMAL);

    UpdateScoreBoard();
    if (scoreBoardVisible == 0) {
        if (scoreBoardWindow) plat::showWindow(scoreBoardWindow, plat::SHOW_NORMAL);
        scoreBoardVisible = 1;
    }
    if (awardsVisible == 1 || networkGame == 0) ShowAwardsWindow(1);

    if (runsGame == 1 && networkGame == 1) sendStartSequence();
    if (networkGame == 0) {
        // The new game starts every line of the score panel at 0. The whole board is drawn
        // only once the welcome below has been closed, and until then the panel would still
        // show the numbers the last game left on it.
        for (int line = 0; line < 5; ++line) DrawScoreNumber(line, 0);
        // Resets the game, gives the turn to seat 0 and shows the welcome; then opens play with
        // an empty computer queue (one roll when seat 0 is a computer), the first player's
        // status and the whole board.
        startPlay();
    } else {
        clearComputerQueue();
        if (runsGame == 1) {
            formatText(statusText, sizeof statusText, "%.19s you are up.",
                       players[currentSeat].name);
            DrawStatusLine();
            DrawBoard();
            if (players[0].kind == Computer) queueComputerRoll();
        }
    }
    if (computersOnly == 1) gameInProgress = 1;
    if (networkGame == 1 && runsGame == 0) resetGame();
}

void closeDialog(plat::WindowHandle dlg, intptr_t& handled) {
    CollectSeats(dlg);
    if (seatCount == 0) {
        ShowError("ERROR", "You have selected ZERO players!");
        handled = 0;  // the close goes on as Cancel
        return;
    }
    stopListening();
    endNewGame(dlg, plat::ID_CANCEL);
    resetGame();
    handled = 1;
}

}  // namespace

void CollectSeats(plat::WindowHandle dlg) {
    for (PlayerEntry& p : players) p.kind = None;
    seatCount = 0;
    computerCount = 0;
    for (int r = 0; r < MAX_SEATS; ++r) {
        if (plat::isButtonChecked(dlg, ID_NONE0 + r)) continue;
        const int n = seatCount;
        PlayerEntry& seat = players[n];
        // The player's die style, connection and machine go with the player to the packed row;
        // rows are packed upward, so row r has not been overwritten yet.
        if (n != r) {
            seat.diceStyle = players[r].diceStyle;
            seat.connection = players[r].connection;
            copyText(seat.machineName, sizeof seat.machineName, players[r].machineName);
        }
        char name[NAME_SIZE];
        plat::itemText(dlg, ID_NAME0 + r, name, sizeof name);
        copyText(seat.name, sizeof seat.name, name);
        if (plat::isButtonChecked(dlg, ID_LOCAL0 + r)) {
            seat.kind = Local;
            copyText(seat.machineName, sizeof seat.machineName, localMachineName);
        } else if (plat::isButtonChecked(dlg, ID_COMPUTER0 + r)) {
            seat.kind = Computer;
            ++computerCount;
        } else {
            seat.kind = Remote;
        }
        ++seatCount;
    }
    computersOnly = 1;
    for (int i = 0; i < seatCount; ++i) {
        if (players[i].kind != Computer) computersOnly = 0;
    }
}

intptr_t NewGameDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            openDialog(dlg);
            return 1;
        case WM_BEGINGAME:
            beginGame(dlg);
            return 1;
        case plat::MSG_SYSCOMMAND: {
            if ((wParam & 0xFFF0) != plat::SYSCMD_CLOSE) return 0;
            intptr_t handled = 0;
            closeDialog(dlg, handled);
            return handled;
        }
        case plat::MSG_COMMAND:
            break;
        default:
            return 0;
    }

    // Only clicks act: the whole wParam must be a control id, so edit-box notifications pass by.
    const intptr_t id = wParam;
    for (int r = 0; r < MAX_SEATS; ++r) {
        if (id == ID_NONE0 + r) {
            showDefaultName(dlg, r);
            focusNameBox(dlg, r, false);
            return 0;
        }
        if (id == ID_COMPUTER0 + r) {
            chooseComputer(dlg, r);
            return 0;
        }
        if (id == ID_LOCAL0 + r) {
            focusNameBox(dlg, r, true);
            return 0;
        }
        if (id == ID_DIE0 + r) {
            cycleDieStyle(dlg, r);
            return 0;
        }
    }
    switch (id) {
        case ID_TWOS:
            gameOptions.twosRule = plat::isButtonChecked(dlg, ID_TWOS) ? 1 : 0;
            if (hostMode(dlg)) pushCollected(dlg, NMT_TWOS);
            return 0;
        case ID_20000:
            gameOptions.targetScore = 20000;
            if (hostMode(dlg)) pushCollected(dlg, NMT_SCORE);
            return 0;
        case ID_10000:
        case ID_5000:
            gameOptions.targetScore = id == ID_10000 ? 10000 : 5000;
            if (hostMode(dlg)) pushCollected(dlg, NMT_SCORE);
            return 0;
        case ID_PLAY_HERE:
            playHereMode(dlg);
            return 0;
        case ID_CONNECT:
            connectMode(dlg);
            return 0;
        case ID_START:
            return startGame(dlg);
        case ID_CANCEL_BUTTON:
            cancelDialog(dlg);
            return 0;
        default:
            return 0;
    }
}

intptr_t RunNewGameDialog() {
    const plat::DialogTemplate* t = findDialogTemplate(TEMPLATE);
    if (!t) return -1;
    const intptr_t result = plat::dialogBox(*t, mainWindow, NewGameDlgProc);
    // However it ended, nobody joins a dialog that has gone.
    openNewGame = nullptr;
    if (netSocket) netSocket->close();
    return result;
}

int FirstOpenSeat() {
    const plat::WindowHandle dlg = openDialogHandle();
    if (!dlg) return -1;
    for (int r = 0; r < MAX_SEATS; ++r) {
        if (plat::isButtonChecked(dlg, ID_NONE0 + r)) return r;
    }
    return -1;
}

void JoinerArriving(char* name, int size) {
    const plat::WindowHandle dlg = openDialogHandle();
    if (!dlg || !name || size <= 0) return;
    plat::enableItem(dlg, ID_CONNECT, false);
    char text[CHAT_NAME_SIZE];
    plat::itemText(dlg, ID_NAME0, text, sizeof text);
    copyText(name, static_cast<size_t>(size), text);
}

void ShowJoinerInDialog(int seat) {
    const plat::WindowHandle dlg = openDialogHandle();
    if (!dlg || seat < 0 || seat >= MAX_SEATS) return;
    char name[NAME_SIZE];
    copyText(name, sizeof name, players[seat].name);
    plat::setItemText(dlg, ID_NAME0 + seat, name);
    for (int id : {ID_NONE0 + seat, ID_COMPUTER0 + seat, ID_LOCAL0 + seat, ID_REMOTE0 + seat}) {
        plat::checkButton(dlg, id, id == ID_REMOTE0 + seat);
        plat::enableItem(dlg, id, false);
    }
    plat::setItemBitmap(dlg, ID_DIE0 + seat, smallDieFor(clampDiceStyle(players[seat].diceStyle)));
}

int FreeJoinerSeat(int seat) {
    const plat::WindowHandle dlg = openDialogHandle();
    if (!dlg || seat < 0 || seat >= MAX_SEATS) return 0;
    PlayerEntry& p = players[seat];
    p.kind = None;
    p.connection = -1;
    p.machineName[0] = '\0';
    for (int id : {ID_NONE0 + seat, ID_COMPUTER0 + seat, ID_LOCAL0 + seat})
        plat::enableItem(dlg, id, true);
    plat::checkButton(dlg, ID_REMOTE0 + seat, false);
    plat::checkButton(dlg, ID_NONE0 + seat, true);
    showDefaultName(dlg, seat);
    return 1;
}

void MirrorHostSettings() {
    const plat::WindowHandle dlg = openDialogHandle();
    if (!dlg || hostMode(dlg)) return;
    const int32_t target = gameOptions.targetScore;
    const int radio = target == 20000   ? ID_20000
                      : target == 10000 ? ID_10000
                      : target == 5000  ? ID_5000
                                        : 0;
    if (radio != 0) {
        for (int id : {ID_20000, ID_10000, ID_5000}) plat::checkButton(dlg, id, id == radio);
    }
    plat::checkButton(dlg, ID_TWOS, gameOptions.twosRule != 0);
}

void NewGameAfterRefusal() {
    if (const plat::WindowHandle dlg = openDialogHandle()) endNewGame(dlg, plat::ID_CANCEL);
    // The refused seat is played here from now on.
    for (PlayerEntry& p : lastStartedPlayers) {
        if (p.kind == Remote) p.kind = Local;
    }
    const intptr_t result = RunNewGameDialog();
    if (result == -1)
        ShowError("NewGame Dialog", "Failed to create New Game dialog (%d)",
                  static_cast<int>(result));
}

void WaitingHostLeft() {
    const plat::WindowHandle dlg = openDialogHandle();
    if (!dlg) return;
    ShowError("Host Game", "The host has left the game.");
    enableJoinControls(dlg, true);
    copyText(statusText, sizeof statusText, "Select Players for a new game of Quorvane.");
    DrawStatusLine();
}
