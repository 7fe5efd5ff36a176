// The board's layout records and their computation from the system's caption and menu heights.
#include "core/layout.h"

namespace {
// Works out the board's rectangles and points from the caption and menu heights. The same small
// formulas feed both the compile-time defaults and ComputeBoardLayout, so the two agree for equal
// heights. Taller bars move the hold row, the set-aside row and the status line up, while the roll
// row, name plate and score panel stay put. ComputeBoardLayout overwrites the shared records in
// place and hands the window's position and size back through its pointers.
constexpr int32_t slotLefts[6] = {4, 72, 140, 208, 276, 343};  // the last step is 67, not 68
constexpr int32_t slotSize = 64;
constexpr int32_t defaultCaption = 19;
constexpr int32_t defaultMenu = 19;

struct SlotRow {
    BoardRect slots[6];
};

// Right and bottom are left and top plus 64, so the first roll slot is {4, 188, 68, 252}. The next
// starts at 72, leaving a gap of 4 pixels; the last gap is 3.
constexpr SlotRow slotRow(int32_t top) {
    SlotRow row{};
    for (int i = 0; i < 6; ++i) {
        row.slots[i] = {slotLefts[i], top, slotLefts[i] + slotSize, top + slotSize};
    }
    return row;
}

constexpr int32_t rollTop() {
    return 188;
}
// Only the caption moves this row: a height of 19 puts it at 263.
constexpr int32_t holdTop(int32_t ch) {
    return 282 - ch;
}
// Both bars count here: 374 - 19 - 19 = 336 for the defaults.
constexpr int32_t setAsideTop(int32_t ch, int32_t mh) {
    return 374 - ch - mh;
}
// 406 is the top for a caption of 20 and a menu of 18. The defaults of 19 and 19 give 406 too, as
// the two differences cancel out.
constexpr int32_t statusTop(int32_t ch, int32_t mh) {
    return 406 - (ch - 20) - (mh - 18);
}

constexpr SlotRow defaultRoll = slotRow(rollTop());
constexpr SlotRow defaultHold = slotRow(holdTop(defaultCaption));
constexpr SlotRow defaultSetAside = slotRow(setAsideTop(defaultCaption, defaultMenu));

void copyRow(BoardRect (&dst)[6], const SlotRow& row) {
    for (int i = 0; i < 6; ++i) dst[i] = row.slots[i];
}

// Narrowing without the limits would wrap a large value into a wrong position, even a negative
// one.
int16_t clamp16(int32_t v) {
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return static_cast<int16_t>(v);
}
}  // namespace

// Arrays cannot be copied in an initialiser, so the slots are listed one by one.
BoardRect rollAreaSlots[6] = {defaultRoll.slots[0], defaultRoll.slots[1], defaultRoll.slots[2],
                              defaultRoll.slots[3], defaultRoll.slots[4], defaultRoll.slots[5]};
BoardRect holdAreaSlots[6] = {defaultHold.slots[0], defaultHold.slots[1], defaultHold.slots[2],
                              defaultHold.slots[3], defaultHold.slots[4], defaultHold.slots[5]};
BoardRect setAsideSlots[6] = {defaultSetAside.slots[0], defaultSetAside.slots[1],
                              defaultSetAside.slots[2], defaultSetAside.slots[3],
                              defaultSetAside.slots[4], defaultSetAside.slots[5]};
// These literals must match what ComputeBoardLayout assigns to the same records, or the board
// shifts once it runs.
BoardPoint scorePanelOrigin = {5, 5};
BoardPoint scoreLinePos[5] = {{315, 9}, {315, 37}, {315, 65}, {315, 93}, {315, 121}};
BoardPoint scoreDigitOffset[5] = {{0, 0}, {17, 0}, {34, 0}, {51, 0}, {68, 0}};
BoardRect namePlateRect = {144, 160, 266, 176};
BoardRect statusRect = {10, statusTop(defaultCaption, defaultMenu), 406,
                        statusTop(defaultCaption, defaultMenu) + 24};

void ComputeBoardLayout(int captionHeight, int menuHeight, int screenWidth, int screenHeight,
                        int16_t* x, int16_t* y, int16_t* width, int16_t* height) {
    // A system metric far outside reason would push the board off the window; keep it sane.
    int32_t ch = captionHeight < 0 ? 0 : (captionHeight > 200 ? 200 : captionHeight);
    int32_t mh = menuHeight < 0 ? 0 : (menuHeight > 200 ? 200 : menuHeight);

    // Each output is tested on its own, so a null pointer skips that value and nothing else.
    if (width) *width = BOARD_WINDOW_WIDTH;
    if (height) *height = BOARD_WINDOW_HEIGHT;
    // The subtraction runs in 64 bits so that an extreme screen width cannot overflow. A width of
    // 1024 gives (1024 - 414) / 2 = 305; a screen narrower than the window gives a negative x.
    if (x) *x = clamp16(static_cast<int32_t>((int64_t{screenWidth} - BOARD_WINDOW_WIDTH) / 2));
    if (y) *y = clamp16(static_cast<int32_t>((int64_t{screenHeight} - BOARD_WINDOW_HEIGHT) / 2));

    // The top is set first because the bottom is derived from it.
    statusRect.top = statusTop(ch, mh);
    statusRect.bottom = statusRect.top + 24;
    statusRect.left = 10;
    statusRect.right = statusRect.left + 396;

    namePlateRect.top = 160;
    namePlateRect.bottom = namePlateRect.top + 16;
    namePlateRect.left = 144;
    namePlateRect.right = namePlateRect.left + 122;

    copyRow(rollAreaSlots, slotRow(rollTop()));
    copyRow(holdAreaSlots, slotRow(holdTop(ch)));
    copyRow(setAsideSlots, slotRow(setAsideTop(ch, mh)));

    scorePanelOrigin = {5, 5};
    for (int i = 0; i < 5; ++i) {
        scoreLinePos[i] = {scorePanelOrigin.x + 310, scorePanelOrigin.y + 4 + 28 * i};
        scoreDigitOffset[i] = {17 * i, 0};
    }
}
