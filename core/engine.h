// The turn engine: moving dice between the roll and HOLD areas, throwing, staying, busting, hot
// dice, banking, the status texts and passing the turn. Every effect goes through gameHooks.
#pragma once

#include <cstdint>

// Set by the main window for the length of a right-button click: the click moves a whole area.
extern int32_t selectAllClick;

// Moves dice for a click at window point (x, y); 1 when dice moved.
int selectDieAt(int16_t x, int16_t y);
// How many dice the next throw uses (6 after hot dice).
int diceToThrow();
// Fills rolledDice with n fresh faces (n is clamped to 0..6).
void throwDice(int n);
// The checks and bookkeeping of the throw held in rolledDice; 1 when the throw is taken.
int acceptThrow();
// Applies the throw held in rolledDice: bust or status text, then the big-throw sounds.
// 1 when the throw was taken.
int doRoll();
// The checks and bookkeeping of a stay; 1 when it is taken.
int acceptStay();
// Applies a stay and passes the turn; 1 when the stay was taken.
int doStay();
// Gives the turn to the next seat.
void passTurn();
// Puts the seats in play in a random order.
void shuffleSeats();
// Resets the game and opens it with seat 0 to play (a game that is not networked).
void startPlay();

// Moves every held die, slot by slot, onto the end of the set-aside row.
void setAsideHeldDice();
// Clears the roll and hold areas and lays the throw in rolledDice into the roll area.
void showThrow();

// The Roll and Stay commands of the main window (keys r/R, s/S and the buttons). Nothing happens
// unless playEnabled. On the machine that runs the game the throw or stay is applied here, or
// in a network game sent as NMT_ROLLED / NMT_STAYED and applied when the mail comes back; on a
// client the request goes to the host as NMT_ROLL / NMT_STAY.
// Both return 0 only when a mail could not be sent (the caller shows the error: on a client
// "Can not send mail [ROLL]. (client)" or "... [STAY]. (client)"), otherwise 1.
int rollCommand();
int stayCommand();
