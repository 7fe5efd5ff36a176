// Where everything lies on the board, in client pixels: the die slots the engine hit-tests and
// the shell draws into, the score panel, the name plate and the status line.
#pragma once

#include <cstdint>

struct BoardRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct BoardPoint {
    int32_t x;
    int32_t y;
};

constexpr int BOARD_WINDOW_WIDTH = 414;
constexpr int BOARD_WINDOW_HEIGHT = 474;

// Until ComputeBoardLayout runs these hold the layout for a caption and a menu bar of 19 pixels,
// so headless code can click slots without computing anything.
extern BoardRect rollAreaSlots[6];
extern BoardRect holdAreaSlots[6];
extern BoardRect setAsideSlots[6];
extern BoardPoint scorePanelOrigin;
extern BoardPoint scoreLinePos[5];
extern BoardPoint scoreDigitOffset[5];
extern BoardRect namePlateRect;
extern BoardRect statusRect;

// Fills the records for the system's caption and menu heights and gives the main window's centred
// position and its size (414 x 474). Any output pointer may be null.
void ComputeBoardLayout(int captionHeight, int menuHeight, int screenWidth, int screenHeight,
                        int16_t* x, int16_t* y, int16_t* width, int16_t* height);
