// Window-level routines of the program's shell: start-up steps, the main window procedure, the
// hook table the game core draws and plays through, and the seams the shell tests replace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Start-up steps, in the order the program runs them (main.cpp).
int RegisterMainClass();
int CreateMainWindow();
int LoadGameResources();
// The title banner, painted once and left on screen for pauseMs (no messages handled meanwhile),
// then closed.
void ShowTitleBanner(int pauseMs);
// Shows the main window, paints it at once, then shows the Roll and Stay buttons.
void ShowMainWindow();
// The machine's address for the New Game dialog, found once the main window has painted.
void FindAddressAfterPaint();
// Fills the core's hook table with the shell's drawing, sound, dialog and awards routines, and
// the network code's hook table with the window's answers to it.
void InstallShellHooks();
// The Game menu's "&Expert Computer Players" check item: ApplyExpertSetting reads the stored
// choice and checks the item to match; ToggleExpertComputers (its command) flips the choice,
// stores it and checks the item. The choice applies to the Computer seats of games started after.
void ApplyExpertSetting();
void ToggleExpertComputers(plat::WindowHandle window);
// Roll and Stay buttons: both enabled with the focus on Roll, or both disabled.
void SetPlayButtons(int enabled);

// NextPlayer dialog (modal, from the four status texts) and the end of a game.
void showNextPlayerDialog();
void HandleGameOver();  // WM_GAMEOVER: winner, results dialog, end of the program unless Play Again
intptr_t NextPlayerDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);
intptr_t GameResultsDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);

// Tells the player, once per run, that the settings file was damaged and kept aside or could not
// be written; called after the start-up writes and on every tick, so a later failure is told too.
void TellStoreProblem();

intptr_t MainWndProc(plat::WindowHandle window, unsigned msg, intptr_t wParam, intptr_t lParam);
extern int32_t timerBusy;

// Test seams: the routines the main window reaches the outside through, replaceable by tests
// (the board's and the sounds' own are in shell/board.h and shell/sound.h).
extern int (*pollMailFn)();
extern void (*computerTickFn)();

// Environment switches read once at start-up (tests and benchmarks only).
int envFlag(const char* name);  // 1 when the variable is set to "1"
// With QUORVANE_STARTUP_TRACE=1, prints to standard error the milliseconds since the process
// started and since the previous step, once a start-up step is done; otherwise does nothing.
// The process's start is QUORVANE_STARTUP_ORIGIN_NS when that is set (see StartupAgeMs).
void StartupTrace(const char* step);
// The milliseconds since the process started, for the start-up trace. The system keeps a
// process's start time in 10 ms ticks only, so whoever starts the program may give its wall
// clock time at the start in nanoseconds since 1970 (origin, as `date +%s%N` prints it); when
// that is a plain decimal number at most nowMs and less than an hour before it, the age counts
// from it, otherwise it is processAgeMs.
double StartupAgeMs(const char* origin, double nowMs, double processAgeMs);
