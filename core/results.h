// The end of a game without its windows: the winner, the results table's texts, the margin of
// victory award, and what the results and NextPlayer dialogs do to the game's records.
#pragma once

// winnerSeat = the highest score (the lowest seat on a tie); statusText = "And the winner is %s",
// drawn.
void chooseWinner();
// The results table's third column for a seat: "Winner", or "(%d)" with the seat's final total
// when above 0, else its score. Out-of-range seats give "".
void resultColumnText(int seat, char* out, int size);
// Highest score minus the second highest (0 with two seats sharing the top).
int marginOfVictory();
// Award 5 to the winner and sound 9 when the margin beats the record; 1 when the record was set.
int applyMarginAward();
// The records' part of opening the results dialog: a game that is not networked stops here and
// this machine runs the next one.
void resultsDialogOpened();
// "&Play Again" in a game that is not networked comes in two steps, because the New Game dialog
// opens between them: playAgainLocal() (Remote seats become None, runsGame = 1, resetGame), then
// the shell runs the New Game dialog, then playAgainFinish() (the turn to seat 0, statusText " ",
// score board refreshed, status line and board redrawn). Showing the score board window if it is
// hidden is the shell's: showScoreBoard runs right after the refresh, before anything is drawn.
void playAgainLocal();
void playAgainFinish(void (*showScoreBoard)() = nullptr);
// Closing the NextPlayer dialog in a game that is not networked: play resumes.
void nextPlayerClosed();
