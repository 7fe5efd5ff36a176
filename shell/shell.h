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
// Fills the core's hook table with the shell's drawing, sound, dialog and awards routines.
void InstallShellHooks();
// Roll and Stay buttons: both enabled with the focus on Roll, or both disabled.
void SetPlayButtons(int enabled);

// Tells the player, once per run, that the settings file was damaged and kept aside or could not
// be written; called after the start-up writes and on every tick, so a later failure is told too.
void TellStoreProblem();

intptr_t MainWndProc(plat::WindowHandle window, unsigned msg, intptr_t wParam, intptr_t lParam);
extern int32_t timerBusy;

// Sounds found at start-up; released when the main window goes.
void FreeGameSounds();

// Board pictures besides the dice (score digits 0..9 and the empty field at 10).
extern plat::BitmapHandle scoreDigitBitmaps[11];

// Test seams: the routines the shell reaches the outside through, replaceable by tests.
extern void (*playWaveFn)(const unsigned char* data, size_t size);
extern void (*drawBitmapFn)(plat::WindowHandle window, int x, int y, plat::BitmapHandle bitmap);
extern int (*pollMailFn)();
extern void (*computerTickFn)();

// Environment switches read once at start-up (tests and benchmarks only).
int envFlag(const char* name);  // 1 when the variable is set to "1"
