// Drawing the board on the main window: score panel, name plate, the three rows of dice and the
// status line, each copied straight from its pictures, plus the die style table.
#include "shell/board.h"

#include "core/game.h"
#include "core/layout.h"
#include "core/text.h"
#include "shell/app.h"

const char* const diceStyleLabels[DICE_STYLE_COUNT] = {
    "White", "Red", "Blue", "Green", "Purple", "Black", "Grey", "Red LED", "Green LED"};

// The stem of each style's face names ("White" gives "White_Die_1" ... "White_Die_6").
static const char* const faceStems[DICE_STYLE_COUNT] = {
    "White", "Red", "Blue", "Green", "Purple", "Black", "Grey", "RedLED", "GreenLED"};
// In the same order as the labels and the face stems: one style number indexes all three tables,
// so a new style needs an entry at the same place in each.
static const char* const smallDieNames[DICE_STYLE_COUNT] = {
    "WHITE_DIE_SM", "RED_DIE_SM",  "BLUE_DIE_SM",   "GREEN_DIE_SM",   "PURPLE_DIE_SM",
    "BLACK_DIE_SM", "GREY_DIE_SM", "REDLED_DIE_SM", "GREENLED_DIE_SM"};
// The order fixes the slots: these go into dieBitmaps 7, 8 and 9, the numbers the three area
// functions pass to drawArea.
static const char* const placeholderNames[3] = {"DieRoll", "DieHold", "DieHeld"};

// Slot 0 stays null so that a die's value is its index.
plat::BitmapHandle dieBitmaps[10] = {};
plat::BitmapHandle smallDieBitmaps[DICE_STYLE_COUNT] = {};
plat::BitmapHandle scoreDigitBitmaps[11] = {};
static plat::BitmapHandle scorePanelBitmap = nullptr;
static plat::BitmapHandle scoreLineBitmaps[5] = {};
static plat::BitmapHandle statusBoxBitmap = nullptr;
static plat::BitmapHandle namePlateBitmap = nullptr;

void (*drawBitmapFn)(plat::WindowHandle, int, int, plat::BitmapHandle) = plat::drawBitmap;

// The field has five digit places; a larger value shows as the largest it can hold.
constexpr int MAX_SHOWN_SCORE = 99999;

// Both -1 and 9 give 0, which keeps the result a valid index into the style tables.
int clampDiceStyle(int style) {
    return (style >= 0 && style < DICE_STYLE_COUNT) ? style : 0;
}

plat::BitmapHandle smallDieFor(int style) {
    return smallDieBitmaps[clampDiceStyle(style)];
}

// Copies field by field, so it takes any rectangle type with these four names, whatever their
// order.
template <typename R>
static plat::Rect toRect(const R& r) {
    plat::Rect out;
    out.left = r.left;
    out.top = r.top;
    out.right = r.right;
    out.bottom = r.bottom;
    return out;
}

static plat::BitmapHandle loadFace(int style, int face) {
    char name[32];
    formatText(name, sizeof name, "%s_Die_%d", faceStems[clampDiceStyle(style)], face);
    return plat::loadBitmap(name);
}

// Stops at the first required picture that fails to load. Those loaded before it stay in their
// slots, and FreeBoardBitmaps can release them because it skips the empty ones. The dice start in
// style 0; LoadDieFaces changes them to another style.
int LoadBoardBitmaps() {
    for (int face = 1; face <= 6; ++face) {
        dieBitmaps[face] = loadFace(0, face);
        if (!dieBitmaps[face]) return 0;
    }
    for (int i = 0; i < 3; ++i) {
        dieBitmaps[7 + i] = plat::loadBitmap(placeholderNames[i]);
        if (!dieBitmaps[7 + i]) return 0;
    }
    // The miniatures only decorate the New Game dialog; a missing one is not fatal.
    for (int s = 0; s < DICE_STYLE_COUNT; ++s)
        smallDieBitmaps[s] = plat::loadBitmap(smallDieNames[s]);

    char name[16];
    for (int d = 0; d < 10; ++d) {
        formatText(name, sizeof name, "Score%d", d);
        scoreDigitBitmaps[d] = plat::loadBitmap(name);
        if (!scoreDigitBitmaps[d]) return 0;
    }
    scoreDigitBitmaps[10] = plat::loadBitmap("ScoreEmpty");
    if (!scoreDigitBitmaps[10]) return 0;
    scorePanelBitmap = plat::loadBitmap("ScoreBoard");
    if (!scorePanelBitmap) return 0;
    for (int i = 0; i < 5; ++i) {
        // The picture names count from 1, the array from 0: "ScoreLine1" goes into slot 0.
        formatText(name, sizeof name, "ScoreLine%d", i + 1);
        scoreLineBitmaps[i] = plat::loadBitmap(name);
        if (!scoreLineBitmaps[i]) return 0;
    }
    statusBoxBitmap = plat::loadBitmap("MsgWin");
    if (!statusBoxBitmap) return 0;
    namePlateBitmap = plat::loadBitmap("MsgName");
    if (!namePlateBitmap) return 0;
    return 1;
}

// Takes the handle by reference and nulls it, so a second release does nothing and BlitBitmap
// skips the emptied slot.
static void release(plat::BitmapHandle& b) {
    if (b) plat::freeBitmap(b);
    b = nullptr;
}

void FreeBoardBitmaps() {
    for (auto& b : dieBitmaps) release(b);
    for (auto& b : smallDieBitmaps) release(b);
    for (auto& b : scoreDigitBitmaps) release(b);
    for (auto& b : scoreLineBitmaps) release(b);
    release(scorePanelBitmap);
    release(statusBoxBitmap);
    release(namePlateBitmap);
}

// The replacement is loaded before the old face is released, so the slot is never left holding a
// freed handle. If the white face fails to load as well, the slot becomes null and that face is
// not drawn.
void LoadDieFaces(int style) {
    for (int face = 1; face <= 6; ++face) {
        plat::BitmapHandle next = loadFace(style, face);
        // A face that cannot be loaded shows as the white one rather than as an empty slot.
        if (!next) next = loadFace(0, face);
        release(dieBitmaps[face]);
        dieBitmaps[face] = next;
    }
}

// The null checks let callers pass a picture that failed to load, or draw before the main window
// exists, with no test of their own.
void BlitBitmap(int x, int y, plat::BitmapHandle bitmap) {
    if (!mainWindow || !bitmap) return;
    drawBitmapFn(mainWindow, x, y, bitmap);
}

// Splits the value into decimal places and leaves out leading zeros. 1250 gives 0, 1, 2, 5: the
// first place stays blank, then 1, 2 and 5 are drawn, and the fixed 0 ends it. A negative value
// shows as a single 0.
void DrawScoreNumber(int line, int value) {
    if (line < 0 || line > 4) return;
    if (value < 0) value = 0;
    if (value > MAX_SHOWN_SCORE) value = MAX_SHOWN_SCORE;
    const int x = scoreLinePos[line].x;
    const int y = scoreLinePos[line].y;
    const int t = value / 10000;
    value %= 10000;
    const int th = value / 1000;
    value %= 1000;
    const int h = value / 100;
    value %= 100;
    const int te = value / 10;

    // The empty field wipes the old number first. Leading places are not drawn, so without it a
    // change from 1250 to 300 would leave the old 1 standing.
    BlitBitmap(x, y, scoreDigitBitmaps[10]);
    const int digits[4] = {t, th, h, te};
    bool drawn = false;
    for (int k = 0; k < 4; ++k) {
        // Once a digit has been drawn, later zeros count: 10050 draws 1, 0, 0, 5 and then the
        // units 0.
        if (digits[k] > 0 || drawn) {
            BlitBitmap(x + scoreDigitOffset[k].x, y + scoreDigitOffset[k].y,
                       scoreDigitBitmaps[digits[k]]);
            drawn = true;
        }
    }
    // Every score is a multiple of 50, so the units place always shows 0.
    BlitBitmap(x + scoreDigitOffset[4].x, y + scoreDigitOffset[4].y, scoreDigitBitmaps[0]);
}

// The line numbers follow the panel from top to bottom as laid out in scoreLinePos. With no
// current player the fourth line shows 0.
void DrawScoreNumbers() {
    DrawScoreNumber(0, turnState.rollPoints);
    DrawScoreNumber(1, turnState.setPoints);
    DrawScoreNumber(2, turnState.bankedPoints);
    const PlayerEntry* p = currentPlayer();
    DrawScoreNumber(3, p != nullptr ? p->score : 0);
    DrawScoreNumber(4, turnState.standingTotal);
}

// Painted from back to front: the panel, the five line pictures 28 pixels apart (4, 32, 60, 88 and
// 116 below its top), then the numbers. Drawn in another order, the panel would cover the rest.
void DrawScorePanel() {
    BlitBitmap(scorePanelOrigin.x, scorePanelOrigin.y, scorePanelBitmap);
    for (int i = 0; i < 5; ++i)
        BlitBitmap(scorePanelOrigin.x + 5, scorePanelOrigin.y + 4 + 28 * i, scoreLineBitmaps[i]);
    DrawScoreNumbers();
}

void DrawStatusLine() {
    if (!mainWindow) return;
    // The box picture goes first and covers the previous text, so a shorter message leaves no
    // remains of a longer one.
    BlitBitmap(0, statusRect.top - 4, statusBoxBitmap);
    // The status text may have come whole from another machine: draw a terminated copy.
    char text[STATUS_SIZE];
    copyText(text, sizeof text, statusText);
    plat::TextStyle style;
    style.text = plat::rgb(0, 0, 0);
    style.background = plat::rgb(192, 192, 192);
    style.flags = plat::TEXT_LEFT | plat::TEXT_VCENTER | plat::TEXT_SINGLELINE | plat::TEXT_OPAQUE;
    plat::drawText(mainWindow, text, toRect(statusRect), style);
}

void DrawNamePlate() {
    if (!mainWindow) return;
    // The plate reaches 4 pixels beyond the text's rectangle at the left and top, and must be
    // drawn before the name it would otherwise cover.
    BlitBitmap(namePlateRect.left - 4, namePlateRect.top - 4, namePlateBitmap);
    char name[NAME_SIZE];
    const PlayerEntry* p = currentPlayer();
    // With no current player the plate is still drawn, but with an empty name.
    copyText(name, sizeof name, p != nullptr ? p->name : "");
    plat::TextStyle style;
    style.text = plat::rgb(255, 0, 0);
    style.background = plat::rgb(0, 0, 0);
    style.flags =
        plat::TEXT_CENTER | plat::TEXT_VCENTER | plat::TEXT_SINGLELINE | plat::TEXT_OPAQUE;
    plat::drawText(mainWindow, name, toRect(namePlateRect), style);
}

// Draws all six places of a row. A value from 1 to 6 picks that face; another value, such as 0,
// picks the row's placeholder, so a place a die has left is painted over.
template <typename Slots>
static void drawArea(const DiceArea& area, const Slots& slots, int placeholder) {
    for (int i = 0; i < 6; ++i) {
        const int v = area.dice[i];
        BlitBitmap(slots[i].left, slots[i].top,
                   (v >= 1 && v <= 6) ? dieBitmaps[v] : dieBitmaps[placeholder]);
    }
}

void DrawRollArea() {
    drawArea(turnState.rollArea, rollAreaSlots, 7);
}
void DrawHoldArea() {
    drawArea(turnState.holdArea, holdAreaSlots, 8);
}
void DrawSetAsideArea() {
    drawArea(turnState.setAside, setAsideSlots, 9);
}

// Redraws the dice alone, for a change that leaves the scores, the name and the status line as
// they are.
void DrawDiceAreas() {
    DrawRollArea();
    DrawHoldArea();
    DrawSetAsideArea();
}

// Each part reads the current game state when it is called and paints its own background, so a
// part can also be redrawn by itself.
void DrawBoard() {
    DrawScorePanel();
    DrawStatusLine();
    DrawNamePlate();
    DrawRollArea();
    DrawHoldArea();
    DrawSetAsideArea();
}
