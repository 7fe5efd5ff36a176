// The end of a game: choosing the winner, the results table, the margin award, and the records'
// side of the results and NextPlayer dialogs.
#include "core/results.h"

#include "core/awards.h"
#include "core/engine.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/soundevents.h"
#include "core/text.h"

// Call this before resultColumnText() and applyMarginAward(), as both read the winnerSeat it
// leaves behind.
void chooseWinner() {
    winnerSeat = 0;
    const int n = seatsInPlay();
    for (int i = 0; i < n; ++i) {
        // The strict comparison keeps the earlier seat on equal scores: 7000, 9000, 9000 gives
        // seat 1.
        if (players[winnerSeat].score < players[i].score) winnerSeat = i;
    }
    formatText(statusText, STATUS_SIZE, "And the winner is %.19s", players[winnerSeat].name);
    gameHooks.drawStatusLine();
}

void resultColumnText(int seat, char* out, int size) {
    if (out == nullptr || size <= 0) return;
    // Checked before any array is indexed, so a table row without a player simply comes out blank.
    if (seat < 0 || seat >= seatsInPlay()) {
        out[0] = '\0';
        return;
    }
    if (seat == winnerSeat) {
        copyText(out, static_cast<size_t>(size), "Winner");
        return;
    }
    const int shown = finalTotals[seat] > 0 ? finalTotals[seat] : players[seat].score;
    formatText(out, static_cast<size_t>(size), "(%d)", shown);
}

// One pass keeps the two best scores. With 5000, 7200, 6100, m1 ends at 7200 and m2 at 6100, so
// the margin is 1100. A score equal to m1 goes to m2, which makes a tie 0.
int marginOfVictory() {
    int m1 = 0;
    int m2 = 0;
    const int n = seatsInPlay();
    for (int i = 0; i < n; ++i) {
        const int s = players[i].score;
        if (s > m1) {
            m2 = m1;
            m1 = s;
        } else if (s > m2) {
            m2 = s;
        }
    }
    return m1 - m2;
}

int applyMarginAward() {
    const int margin = marginOfVictory();
    // Equalling the record is not enough: the old holder stays and no sound plays.
    if (margin <= awards[AWARD_MARGIN].value) return 0;
    // An out-of-range winnerSeat falls back to seat 0, keeping the index inside players.
    const int w = winnerSeat >= 0 && winnerSeat < MAX_SEATS ? winnerSeat : 0;
    char name[NAME_SIZE];
    copyText(name, sizeof name, players[w].name);
    setAward(AWARD_MARGIN, name, margin);
    gameHooks.playSound(SOUND_AWARD);
    return 1;
}

void resultsDialogOpened() {
    if (networkGame == 0) {
        gameInProgress = 0;
        runsGame = 1;
        isClient = 0;
    }
}

void playAgainLocal() {
    const int n = seatsInPlay();
    for (int i = 0; i < n; ++i) {
        if (players[i].kind == Remote) players[i].kind = None;
    }
    runsGame = 1;
    resetGame();
}

void playAgainFinish(void (*showScoreBoard)()) {
    // Starting from seatCount makes passTurn() open the new game at seat 0, whoever played last.
    currentSeat = seatCount;
    passTurn();
    copyText(statusText, STATUS_SIZE, " ");
    gameHooks.updateScoreBoard();
    if (showScoreBoard) showScoreBoard();
    gameHooks.drawStatusLine();
    gameHooks.drawBoard();
}

void nextPlayerClosed() {
    gameInProgress = 1;
    nextPlayerDialogOpen = 0;
}
