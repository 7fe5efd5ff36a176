// The board's drawing: which pictures land where for the score digits, the placeholders of empty
// slots, the order of a full redraw, and the die style table.
#include "shell/board.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game.h"
#include "core/layout.h"
#include "program/shell.h"
#include "shell/app.h"

namespace {

struct Drawn {
    int x, y;
    plat::BitmapHandle bitmap;
};
std::vector<Drawn> drawn;
void recordDraw(plat::WindowHandle, int x, int y, plat::BitmapHandle b) {
    drawn.push_back({x, y, b});
}

plat::BitmapHandle fake(uintptr_t n) {
    return reinterpret_cast<plat::BitmapHandle>(0x1000 + n * 16);
}

// The score digits as stand-in handles: nothing but the recorder ever sees them.
class ScoreDigitTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 11; ++i) {
            saved[i] = scoreDigitBitmaps[i];
            scoreDigitBitmaps[i] = fake(i);
        }
        savedWindow = mainWindow;
        mainWindow = reinterpret_cast<plat::WindowHandle>(0x10);
        drawBitmapFn = recordDraw;
        drawn.clear();
    }
    void TearDown() override {
        for (int i = 0; i < 11; ++i) scoreDigitBitmaps[i] = saved[i];
        mainWindow = savedWindow;
        drawBitmapFn = plat::drawBitmap;
    }
    plat::BitmapHandle saved[11] = {};
    plat::WindowHandle savedWindow = nullptr;
};

struct DigitCase {
    int line;
    int value;
    const char* shown;  // five places, '.' for an untouched place
};

const DigitCase digitCases[] = {
    {0, 0, "....0"},
    {1, 50, "...50"},
    {2, 500, "..500"},
    {3, 1050, ".1050"},
    {4, 10000, "10000"},
    {0, 20000, "20000"},
    {1, 9950, ".9950"},
    {2, 100, "..100"},
    // Beyond five places the field shows the largest value it can hold.
    {3, 123456, "99990"},
    {4, -50, "....0"},
};

}  // namespace

TEST_F(ScoreDigitTest, DigitRules) {
    for (const DigitCase& c : digitCases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " value " << c.value);
        drawn.clear();
        DrawScoreNumber(c.line, c.value);
        ASSERT_FALSE(drawn.empty());
        const int x = scoreLinePos[c.line].x, y = scoreLinePos[c.line].y;
        // The empty field first, so a shrinking number leaves nothing behind.
        EXPECT_EQ(drawn[0].bitmap, scoreDigitBitmaps[10]);
        EXPECT_EQ(drawn[0].x, x);
        EXPECT_EQ(drawn[0].y, y);
        char shown[6] = ".....";
        for (size_t i = 1; i < drawn.size(); ++i) {
            const int k = (drawn[i].x - x) / 17;
            ASSERT_EQ(drawn[i].x, x + 17 * k);
            ASSERT_EQ(drawn[i].y, y);
            ASSERT_GE(k, 0);
            ASSERT_LE(k, 4);
            int digit = -1;
            for (int d = 0; d < 10; ++d)
                if (drawn[i].bitmap == scoreDigitBitmaps[d]) digit = d;
            ASSERT_GE(digit, 0);
            shown[k] = static_cast<char>('0' + digit);
        }
        EXPECT_STREQ(shown, c.shown);
    }
}

TEST_F(ScoreDigitTest, LineOutsideThePanelDrawsNothing) {
    DrawScoreNumber(-1, 500);
    DrawScoreNumber(5, 500);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(ScoreDigitTest, NoWindowDrawsNothing) {
    mainWindow = nullptr;
    DrawScoreNumber(0, 500);
    EXPECT_TRUE(drawn.empty());
}

TEST(DiceStyles, LabelsAndClamp) {
    const char* labels[DICE_STYLE_COUNT] = {"White", "Red",  "Blue",    "Green",    "Purple",
                                            "Black", "Grey", "Red LED", "Green LED"};
    for (int s = 0; s < DICE_STYLE_COUNT; ++s) EXPECT_STREQ(diceStyleLabels[s], labels[s]);
    EXPECT_EQ(clampDiceStyle(8), 8);
    EXPECT_EQ(clampDiceStyle(9), 0);
    EXPECT_EQ(clampDiceStyle(-1), 0);
    EXPECT_EQ(clampDiceStyle(INT32_MAX), 0);
}

// The real pictures on a real window, with the copies recorded on their way to the window.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGameRecords();
        plat::MainWindowSpec spec{
            "QuorvanBoard", "Quorvane Dice", 0, 0, 414, 474, plat::rgb(0, 128, 0), nullptr,
            nullptr,        &BoardTest::proc};
        mainWindow = plat::createMainWindow(spec);
        ASSERT_NE(mainWindow, nullptr);
        ASSERT_EQ(LoadBoardBitmaps(), 1);
        drawn.clear();
        drawBitmapFn = recordDraw;
    }
    void TearDown() override {
        drawBitmapFn = plat::drawBitmap;
        FreeBoardBitmaps();
        plat::destroyWindow(mainWindow);
        mainWindow = nullptr;
    }
    static intptr_t proc(plat::WindowHandle, unsigned, intptr_t, intptr_t) { return 0; }
};

TEST_F(BoardTest, FullRedrawOrderAndPlaceholders) {
    const int rolled[6] = {1, 0, 6, 9, -3, 5};  // 9 and -3: a bad record shows placeholders
    for (int i = 0; i < 6; ++i) turnState.rollArea.dice[i] = rolled[i];
    turnState.holdArea.dice[4] = 2;
    currentSeat = 0;
    DrawBoard();
    // panel, 5 labels, 5 x (field + at least one digit) ... then status box, name plate, 18 dice
    ASSERT_GE(drawn.size(), 1u + 5 + 10 + 2 + 18);
    EXPECT_EQ(drawn[0].x, 5);
    EXPECT_EQ(drawn[0].y, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(drawn[1 + i].x, 10);
        EXPECT_EQ(drawn[1 + i].y, 9 + 28 * i);
    }
    const size_t dice = drawn.size() - 18;
    EXPECT_EQ(drawn[dice - 2].x, 0);
    EXPECT_EQ(drawn[dice - 2].y, statusRect.top - 4);
    EXPECT_EQ(drawn[dice - 1].x, 140);
    EXPECT_EQ(drawn[dice - 1].y, 156);
    for (int i = 0; i < 6; ++i) {
        const Drawn& r = drawn[dice + i];
        EXPECT_EQ(r.x, rollAreaSlots[i].left);
        EXPECT_EQ(r.y, rollAreaSlots[i].top);
        const int v = rolled[i];
        EXPECT_EQ(r.bitmap, (v >= 1 && v <= 6) ? dieBitmaps[v] : dieBitmaps[7])
            << "roll slot " << i;
        const Drawn& h = drawn[dice + 6 + i];
        EXPECT_EQ(h.y, holdAreaSlots[i].top);
        EXPECT_EQ(h.bitmap, i == 4 ? dieBitmaps[2] : dieBitmaps[8]) << "hold slot " << i;
        const Drawn& s = drawn[dice + 12 + i];
        EXPECT_EQ(s.y, setAsideSlots[i].top);
        EXPECT_EQ(s.bitmap, dieBitmaps[9]) << "set-aside slot " << i;
    }
}

TEST_F(BoardTest, UnknownStyleGetsTheWhiteMiniatureAndFaces) {
    EXPECT_NE(smallDieFor(0), nullptr);
    EXPECT_EQ(smallDieFor(42), smallDieFor(0));
    EXPECT_EQ(smallDieFor(-7), smallDieFor(0));
    LoadDieFaces(42);
    for (int face = 1; face <= 6; ++face) EXPECT_NE(dieBitmaps[face], nullptr);
    EXPECT_EQ(plat::bitmapWidth(dieBitmaps[1]), 64);
}

TEST_F(BoardTest, LongTextsAreDrawnWithoutTrouble) {
    // Fields filled to the last byte, as a record from another machine may arrive.
    for (char& c : statusText) c = 'W';
    for (char& c : players[0].name) c = 'M';
    currentSeat = 0;
    drawBitmapFn = plat::drawBitmap;
    DrawStatusLine();
    DrawNamePlate();
    currentSeat = 77;
    DrawNamePlate();
    SUCCEED();
}
