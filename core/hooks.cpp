// The hook table's headless defaults and its installation.
#include "core/hooks.h"

namespace {
// Keeps the table of effect callbacks filled with do-nothing functions, so the core can call an
// entry without testing it for null. Installing starts from a fresh default table, lays the given
// entries over it and then replaces the live table in one assignment. Two flags beside it, one set
// by installing and one by the caller's request, combine into the cached answer that
// hooksShowTexts reads.
void noAction() {}
void noScoreNumber(int, int) {}
void noStyle(int) {}
void noButtons(int) {}
void noSound(int) {}
void noAwardCheck(int, const char*) {}
int noMail(int, int) {
    return 1;
}  // headless: nothing to send, so nothing failed

// An entry not assigned here would stay null, so a new hook needs a line here as well as one in
// installHooks.
constexpr GameHooks defaultHooks() {
    GameHooks h{};
    h.drawRollArea = noAction;
    h.drawHoldArea = noAction;
    h.drawSetAsideArea = noAction;
    h.drawDiceAreas = noAction;
    h.drawNamePlate = noAction;
    h.drawStatusLine = noAction;
    h.drawScoreNumber = noScoreNumber;
    h.drawScoreNumbers = noAction;
    h.drawBoard = noAction;
    h.loadDieFaces = noStyle;
    h.setPlayButtons = noButtons;
    h.updateScoreBoard = noAction;
    h.playSound = noSound;
    h.showNextPlayer = noAction;
    h.gameOver = noAction;
    h.saveAwards = noAction;
    h.writeAwardCheck = noAwardCheck;
    h.fillAwardsWindow = noAction;
    h.sendBoardMail = noMail;
    return h;
}

// A null entry leaves the slot's no-op in place.
template <typename F>
void take(F& slot, F given) {
    if (given != nullptr) slot = given;
}
}  // namespace

// Constant initialisation makes the table usable even from another file's start-up code.
constinit GameHooks gameHooks = defaultHooks();

namespace {
int textsShown = 0;   // a hook that shows the texts is installed
int textsUnread = 0;  // the run reads no texts

// The answer is 0 only when the run reads no texts and no installed hook shows them.
void updateShowTexts() {
    hookState::showTexts = textsShown || !textsUnread;
}
}  // namespace

int hookState::showTexts = 1;

// The request outlasts installHooks and resetHooks, which change only textsShown.
void leaveUnreadTextsUnformatted(int on) {
    textsUnread = on != 0;
    updateShowTexts();
}

// Replaces rather than merges: a hook from an earlier call that is null in this one goes back to
// its no-op.
void installHooks(const GameHooks& hooks) {
    GameHooks h = defaultHooks();
    take(h.drawRollArea, hooks.drawRollArea);
    take(h.drawHoldArea, hooks.drawHoldArea);
    take(h.drawSetAsideArea, hooks.drawSetAsideArea);
    take(h.drawDiceAreas, hooks.drawDiceAreas);
    take(h.drawNamePlate, hooks.drawNamePlate);
    take(h.drawStatusLine, hooks.drawStatusLine);
    take(h.drawScoreNumber, hooks.drawScoreNumber);
    take(h.drawScoreNumbers, hooks.drawScoreNumbers);
    take(h.drawBoard, hooks.drawBoard);
    take(h.loadDieFaces, hooks.loadDieFaces);
    take(h.setPlayButtons, hooks.setPlayButtons);
    take(h.updateScoreBoard, hooks.updateScoreBoard);
    take(h.playSound, hooks.playSound);
    take(h.showNextPlayer, hooks.showNextPlayer);
    take(h.gameOver, hooks.gameOver);
    take(h.saveAwards, hooks.saveAwards);
    take(h.writeAwardCheck, hooks.writeAwardCheck);
    take(h.fillAwardsWindow, hooks.fillAwardsWindow);
    take(h.sendBoardMail, hooks.sendBoardMail);
    gameHooks = h;
    // Tests the caller's table, not h, whose entries are all non-null by now.
    textsShown = hooks.drawStatusLine != nullptr || hooks.drawBoard != nullptr ||
                 hooks.showNextPlayer != nullptr;
    updateShowTexts();
}

void resetHooks() {
    gameHooks = defaultHooks();
    textsShown = 0;
    updateShowTexts();
}
