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

intptr_t SoundsDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);
intptr_t DiceStyleDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);
void RunSoundsDialog();
void RunDiceStyleDialog();
