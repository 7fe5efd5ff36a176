// Drawing the board: score panel, name plate, the three rows of dice and the status line.
#pragma once

#include "platform/platform.h"

constexpr int DICE_STYLE_COUNT = 9;
extern const char* const diceStyleLabels[DICE_STYLE_COUNT];  // "White" ... "Green LED"

extern plat::BitmapHandle
    dieBitmaps[10];  // 1..6 faces of the current style, 7 ROLL, 8 HOLD, 9 HELD
extern plat::BitmapHandle smallDieBitmaps[DICE_STYLE_COUNT];

// A stored style outside 0..8 counts as style 0 wherever it picks pictures.
int clampDiceStyle(int style);
plat::BitmapHandle smallDieFor(int style);

// Loads every board picture; 0 when a required one is missing.
int LoadBoardBitmaps();
void FreeBoardBitmaps();
void LoadDieFaces(int style);

// Board pictures besides the dice (score digits 0..9 and the empty field at 10).
extern plat::BitmapHandle scoreDigitBitmaps[11];

// Test seam: every picture the board copies to the window goes through here.
extern void (*drawBitmapFn)(plat::WindowHandle window, int x, int y, plat::BitmapHandle bitmap);

void BlitBitmap(int x, int y, plat::BitmapHandle bitmap);
void DrawScoreNumber(int line, int value);
void DrawScoreNumbers();
void DrawScorePanel();
void DrawStatusLine();
void DrawNamePlate();
void DrawRollArea();
void DrawHoldArea();
void DrawSetAsideArea();
void DrawDiceAreas();
void DrawBoard();
