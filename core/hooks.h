// The one narrow table through which the game core asks the rest of the program for effects:
// drawing, sounds, dialogs, the end of a game, the score board, the awards store and mail.
// Every entry defaults to a no-op, so the core runs headless in tests and tools.
#pragma once

struct GameHooks {
    // Board drawing (each draws at once)
    void (*drawRollArea)();
    void (*drawHoldArea)();
    void (*drawSetAsideArea)();
    void (*drawDiceAreas)();
    void (*drawNamePlate)();
    void (*drawStatusLine)();
    void (*drawScoreNumber)(int line, int value);
    void (*drawScoreNumbers)();
    void (*drawBoard)();
    // Selects a die style's faces for drawing (the incoming seat's style at every change of turn)
    void (*loadDieFaces)(int style);
    // Roll and Stay buttons: enabled with the keyboard focus on Roll, or both disabled
    void (*setPlayButtons)(int enabled);
    // Score board refresh
    void (*updateScoreBoard)();
    // Sound by event code (SoundEvent, core/soundevents.h); blocks for the sound's length
    void (*playSound)(int code);
    // Modal NextPlayer dialog from the four status texts; returns when it has closed
    void (*showNextPlayer)();
    // Every seat has finished: the main window's game-over handling, synchronously
    void (*gameOver)();
    // Awards: store all seven, store one check entry, refresh the Awards window
    void (*saveAwards)();
    void (*writeAwardCheck)(int index, const char* holder);
    void (*fillAwardsWindow)();
    // Mail of a network game carrying the dice areas. type is an NMT_ code; toOthers = 1 sends to
    // the other machines only (no loopback copy). Returns 1 when sent.
    int (*sendBoardMail)(int type, int toOthers);
};

// The installed table; entries never null (installHooks fills gaps with no-ops).
extern GameHooks gameHooks;
void installHooks(const GameHooks& hooks);
void resetHooks();  // back to all no-ops

// A run that reads none of the status texts (the simulator) may ask the engine to leave the texts
// of each step unformatted. They are formatted all the same while a hook that shows them (the
// status line, the whole board or the NextPlayer dialog) is installed, and by default.
void leaveUnreadTextsUnformatted(int on);
// 1 unless the texts are left unformatted as above.
inline int hooksShowTexts();

namespace hookState {
// What hooksShowTexts answers, kept up to date by the two calls that change it.
extern int showTexts;
}  // namespace hookState
inline int hooksShowTexts() {
    return hookState::showTexts;
}

// Mail types the core sends
enum : int {
    NMT_ROLLED = 3,
    NMT_ROLL = 4,
    NMT_STAYED = 5,
    NMT_STAY = 6,
    NMT_UNHOLD = 7,
    NMT_HOLD = 8
};
