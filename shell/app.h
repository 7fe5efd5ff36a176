// Window handles, visibility flags and small utilities shared across the program's windows.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr unsigned WM_GAMEOVER = 2024;   // to the main window: every seat has finished
constexpr unsigned WM_BEGINGAME = 2135;  // to the New Game dialog: begin the game

extern plat::WindowHandle mainWindow;
extern plat::WindowHandle rollButton;
extern plat::WindowHandle stayButton;
extern plat::WindowHandle scoreBoardWindow;
extern plat::WindowHandle awardsWindow;
extern plat::WindowHandle chatWindow;
extern int32_t scoreBoardVisible;  // 1 initially
extern int32_t awardsVisible;      // 0 initially
extern int32_t firstTime;

struct CenteredRect {
    int32_t x, y, width, height;
};

// Formats (%d, %s) into a 256-byte buffer and shows it with an OK button, owned by the focus
// window.
void ShowError(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
CenteredRect GetCenteredRect(plat::WindowHandle window);
