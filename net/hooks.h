// The narrow table through which the network code asks the window above it for effects: a
// joining player took a seat, the NextPlayer dialog, a chat line, a client's game beginning,
// the score board. The program fills it at start-up; every entry defaults to a no-op, so the
// network code runs without a window in tests.
#pragma once

struct NetHooks {
    // A joining player now sits at seat (0-based): the score board and the board show it
    void (*seatJoined)(int seat);
    // Modal NextPlayer dialog for the seat whose turn it is; returns when it has closed
    void (*showNextPlayer)();
    // A line of chat from another machine, shown in the chat window
    void (*addChatLine)(const char* line);
    // A client waiting in its New Game dialog: close it and begin the game, synchronously
    void (*beginClientGame)();
    // Refresh and show the score board, when it exists
    void (*showScoreBoard)();
};

// The installed table; entries never null (installNetHooks fills gaps with no-ops).
extern NetHooks netHooks;
void installNetHooks(const NetHooks& hooks);
void resetNetHooks();  // back to all no-ops
