// The New Game dialog and the Sounds and Dice dialogs of the Game menu.
#pragma once

#include <cstdint>

#include "core/game.h"
#include "platform/platform.h"

extern int32_t firstNewGame;
extern int32_t savedTargetScore;
extern int32_t savedTwosRule;
extern PlayerEntry lastStartedPlayers[MAX_SEATS];
extern plat::WindowHandle newGameDialog;
extern int32_t lastPickedStyle;

intptr_t NewGameDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);
void CollectSeats(plat::WindowHandle dlg);
// Runs the "NewGame" dialog modally over the main window; returns the dialog's result.
intptr_t RunNewGameDialog();

// What the network roles do to the open New Game dialog (nothing when none is open).
// Host: the first row whose None radio is checked, or -1.
int FirstOpenSeat();
// Host, a joiner is handled: radio 161 goes off; the Player One box's text into name.
void JoinerArriving(char* name, int size);
// Host: the row shows the joiner seated at it (players[seat]): name, Remote, radios disabled.
void ShowJoinerInDialog(int seat);
// Host: a seated joiner left before Start; the row is None again. 1 when a dialog was open.
int FreeJoinerSeat(int seat);
// Client waiting: the target radios and the Two's Rule box show the host's settings.
void MirrorHostSettings();
// Client whose join the host refused: the waiting dialog ends and a fresh one runs modally.
void NewGameAfterRefusal();
// Client waiting: the host went away; the dialog is open for another try.
void WaitingHostLeft();

intptr_t SoundsDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);
intptr_t DiceStyleDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);
void RunSoundsDialog();
void RunDiceStyleDialog();
