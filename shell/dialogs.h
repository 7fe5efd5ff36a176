// The game's windows besides the board: NextPlayer and results dialogs, the Awards window, the
// score board and the chat window; and the dialogs of the Game menu.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Awards window
plat::WindowHandle CreateAwardsWindow();  // hidden, owned by the main window
void fillAwardsWindow();
intptr_t AwardsDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);

// Score board
plat::WindowHandle CreateScoreBoardWindow();  // hidden
void UpdateScoreBoard();
int IsLeaderControl(plat::WindowHandle control);
intptr_t ScoreBoardDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);

// Chat window (hidden until a network game begins)
plat::WindowHandle CreateChatWindow();
intptr_t ChatDlgProc(plat::WindowHandle, unsigned, intptr_t, intptr_t);
// Appends a line to the chat window's list; nothing while there is no chat window.
void AddChatLine(const char* line);
