// The network hook table's defaults and its installation.
#include "net/hooks.h"

namespace {
void noSeat(int) {}
void noAction() {}
void noLine(const char*) {}

constexpr NetHooks defaultNetHooks() {
    NetHooks h{};
    h.seatJoined = noSeat;
    h.showNextPlayer = noAction;
    h.addChatLine = noLine;
    h.beginClientGame = noAction;
    h.showScoreBoard = noAction;
    return h;
}
}  // namespace

constinit NetHooks netHooks = defaultNetHooks();

void installNetHooks(const NetHooks& hooks) {
    NetHooks h = defaultNetHooks();
    if (hooks.seatJoined) h.seatJoined = hooks.seatJoined;
    if (hooks.showNextPlayer) h.showNextPlayer = hooks.showNextPlayer;
    if (hooks.addChatLine) h.addChatLine = hooks.addChatLine;
    if (hooks.beginClientGame) h.beginClientGame = hooks.beginClientGame;
    if (hooks.showScoreBoard) h.showScoreBoard = hooks.showScoreBoard;
    netHooks = h;
}

void resetNetHooks() {
    netHooks = defaultNetHooks();
}
