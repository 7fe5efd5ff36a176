// The game's windows besides the board: NextPlayer and results dialogs, the Awards window, the
// score board and the chat window; and the dialogs of the Game menu.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Awards window
plat::WindowHandle CreateAwardsWindow();  // hidden, owned by the main window
void fillAwardsWindow();
// Shows (1) or hides (0) the Awards window and sets awardsVisible; its flash timer runs only
// while it is shown. Nothing happens to a window that has gone but the flag.
void ShowAwardsWindow(int shown);
intptr_t AwardsDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);

// Score board
plat::WindowHandle CreateScoreBoardWindow();  // hidden
void UpdateScoreBoard();
int IsLeaderControl(plat::WindowHandle control);
intptr_t ScoreBoardDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);

// Chat window (hidden until a network game begins)
plat::WindowHandle CreateChatWindow();
intptr_t ChatDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);
// Shows the chat window and appends a line to its list (201 lines at most, the oldest going);
// nothing while there is no chat window.
void AddChatLine(const char* line);
// Send in the chat window hands the typed line (at most 79 characters) to this; the program
// sets it to the network code's sender.
extern void (*chatSendHook)(const char* typed);
