// The narrow table through which the network code asks the window above it for effects: the
// open New Game dialog (its first open row, a joiner seated or gone, the host's settings in a
// waiting client's dialog, a refused or abandoned join), error boxes, the NextPlayer dialog, a
// chat line, a client's game beginning, the score board. The program fills it at start-up;
// every entry defaults to a no-op (no open row, nothing taken), so the network code runs without
// a window in tests.
#pragma once

struct NetHooks {
    // The host's open New Game dialog: the first row, 0 to 5, whose None radio is checked; -1
    // when there is none (also when no dialog is open)
    int (*firstOpenSeat)();
    // A joiner is being handled: radio 161 is disabled and the Player One box's text (at most
    // size - 1 characters) is copied into name
    void (*joinerArriving)(char* name, int size);
    // A joining player now sits at seat (0-based): the dialog's row shows it (name, Remote,
    // radios disabled, die picture), and the score board and the board show it
    void (*seatJoined)(int seat);
    // A seated joiner left while the host's dialog is still open: the row is free again. 1 when
    // the dialog was open and took it back, 0 when no dialog is open
    int (*joinerLeft)(int seat);
    // A client waiting in its dialog: the target radios and the Two's Rule box show gameOptions
    void (*mirrorSettings)();
    // A box with one OK button owned by the focus window
    void (*showError)(const char* caption, const char* text);
    // A client's join was refused: its waiting dialog ends and a fresh New Game dialog runs
    // modally over the main window
    void (*joinRefused)();
    // The host went away while this client waited in its dialog: the dialog is open for another
    // try
    void (*hostLeftWaiting)();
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
