// Drawing at a device pixel ratio of 2 (this executable runs with QT_SCALE_FACTOR=2): pictures
// come from their double-size drawings where the table has one, at the same size and position
// in window pixels, and every coordinate stays in window pixels.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing.h"

using namespace plat;

namespace {

intptr_t QuietProc(WindowHandle, unsigned, intptr_t, intptr_t) {
    return 0;
}

class RatioTwoTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowSpec window{"Quorvan", "Quorvane Dice", 20,      30,        414,
                              474,       rgb(0, 128, 0),  nullptr, "Quorvan", QuietProc};
        main = createMainWindow(window);
        ASSERT_NE(main, nullptr);
        showWindow(main, SHOW_NORMAL);
        processPendingMessages(20);
    }
    void TearDown() override {
        destroyWindow(main);
        processPendingMessages();
    }
    WindowHandle main = nullptr;
};

}  // namespace

TEST_F(RatioTwoTest, TheBoardKeepsItsSizeInWindowPixels) {
    const Rect client = testGeometry(main);
    EXPECT_EQ(client.right - client.left, 414);
    EXPECT_EQ(testPixel(main, 413, 435), rgb(0, 128, 0));
    EXPECT_EQ(testPixel(main, 414, 0), 0u);  // outside

    fillRect(main, Rect{10, 10, 20, 20}, rgb(255, 255, 0));
    EXPECT_EQ(testPixel(main, 10, 10), rgb(255, 255, 0));
    EXPECT_EQ(testPixel(main, 19, 19), rgb(255, 255, 0));
    EXPECT_EQ(testPixel(main, 20, 20), rgb(0, 128, 0));
    EXPECT_EQ(testPixel(main, 9, 9), rgb(0, 128, 0));
}

TEST_F(RatioTwoTest, PicturesComeFromTheirDoubleSizeDrawings) {
    BitmapHandle pic = loadBitmap("TestPic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(bitmapWidth(pic), 5);
    EXPECT_EQ(bitmapHeight(pic), 4);
    drawBitmap(main, 100, 50, pic);
    // The upper left pixel of each block of the double-size drawing, where the picture of one
    // size is red and blue.
    EXPECT_EQ(testPixel(main, 100, 50), rgb(0, 255, 0));
    EXPECT_EQ(testPixel(main, 101, 51), rgb(255, 255, 0));
    EXPECT_EQ(testPixel(main, 104, 53), rgb(0, 255, 0));
    EXPECT_EQ(testPixel(main, 105, 50), rgb(0, 128, 0));
    EXPECT_EQ(testPixel(main, 100, 54), rgb(0, 128, 0));
    freeBitmap(pic);

    // A picture without a double-size drawing is shown from the one it has.
    BitmapHandle one = loadBitmap("OneSizePic");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(bitmapWidth(one), 3);
    EXPECT_EQ(bitmapHeight(one), 2);
    drawBitmap(main, 200, 60, one);
    EXPECT_EQ(testPixel(main, 200, 60), rgb(255, 0, 255));
    EXPECT_EQ(testPixel(main, 202, 61), rgb(255, 0, 255));
    EXPECT_EQ(testPixel(main, 203, 61), rgb(0, 128, 0));
    freeBitmap(one);

    drawIcon(main, 300, 10, "Quorvan");
    EXPECT_EQ(testPixel(main, 300, 10), rgb(0, 0, 255));
    EXPECT_EQ(testPixel(main, 331, 41), rgb(0, 0, 255));
    EXPECT_EQ(testPixel(main, 332, 42), rgb(0, 128, 0));
}
