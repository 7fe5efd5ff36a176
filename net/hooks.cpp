// The network hook table's defaults and its installation.
#include "net/hooks.h"

namespace {
void noSeat(int) {}
// UpdateNewGame takes a negative seat as no free row and returns before it touches the player
// table.
int noOpenSeat() {
    return -1;
}
// Leaves name as it was, so the caller's buffer keeps its earlier text.
void noName(char*, int) {}
// With 0, onClientExit goes on past the open-dialog case to its other checks.
int notTaken(int) {
    return 0;
}
void noError(const char*, const char*) {}
void noAction() {}
void noLine(const char*) {}

constexpr NetHooks defaultNetHooks() {
    NetHooks h{};
    h.firstOpenSeat = noOpenSeat;
    h.joinerArriving = noName;
    h.seatJoined = noSeat;
    h.joinerLeft = notTaken;
    h.mirrorSettings = noAction;
    h.showError = noError;
    h.joinRefused = noAction;
    h.hostLeftWaiting = noAction;
    h.showNextPlayer = noAction;
    h.addChatLine = noLine;
    h.beginClientGame = noAction;
    h.showScoreBoard = noAction;
    return h;
}
}  // namespace

// Filled at compile time, so code that runs during another file's static initialisation already
// finds callable entries.
constinit NetHooks netHooks = defaultNetHooks();

// Starts from the defaults, not from the installed table: a null entry in hooks becomes the no-op
// again, even where an earlier call had installed a function.
void installNetHooks(const NetHooks& hooks) {
    NetHooks h = defaultNetHooks();
    if (hooks.firstOpenSeat) h.firstOpenSeat = hooks.firstOpenSeat;
    if (hooks.joinerArriving) h.joinerArriving = hooks.joinerArriving;
    if (hooks.seatJoined) h.seatJoined = hooks.seatJoined;
    if (hooks.joinerLeft) h.joinerLeft = hooks.joinerLeft;
    if (hooks.mirrorSettings) h.mirrorSettings = hooks.mirrorSettings;
    if (hooks.showError) h.showError = hooks.showError;
    if (hooks.joinRefused) h.joinRefused = hooks.joinRefused;
    if (hooks.hostLeftWaiting) h.hostLeftWaiting = hooks.hostLeftWaiting;
    if (hooks.showNextPlayer) h.showNextPlayer = hooks.showNextPlayer;
    if (hooks.addChatLine) h.addChatLine = hooks.addChatLine;
    if (hooks.beginClientGame) h.beginClientGame = hooks.beginClientGame;
    if (hooks.showScoreBoard) h.showScoreBoard = hooks.showScoreBoard;
    netHooks = h;
}

void resetNetHooks() {
    netHooks = defaultNetHooks();
}
