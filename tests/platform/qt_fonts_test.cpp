// Texts that a font's own face shows in full are laid out and drawn without fallback faces: they
// measure and look exactly as they do with fallbacks, and a text that may need another face keeps
// them. The main window's menu bar and the texts the program draws and measures go this way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMenuBar>
#include <QWidget>
#include <string>

#include "platform/platform.h"
#include "platform/testing.h"

using namespace plat;

namespace {

struct Style {
    const char* what;
    const char* fontName;
    int pixels;
    uint32_t flags;
};
// The banner's title and body, a dialog face, and the board's own drawing.
const Style kStyles[] = {
    {"title", "Times New Roman Bold Italic", 39, TEXT_CENTER | TEXT_NOCLIP},
    {"body", nullptr, 0, TEXT_CENTER | TEXT_NOCLIP},
    {"dialog face", "MS Sans Serif", 11, TEXT_OPAQUE},
    {"board", nullptr, 0, TEXT_OPAQUE | TEXT_SINGLELINE | TEXT_VCENTER},
};

// U+1D400 (a mathematical bold A) is in the serif face but in neither sans face: with fallbacks
// it is drawn from another face, without them it would be a missing-glyph box.
const char* const kMathA = "x \xf0\x9d\x90\x80 y";

const char* const kTexts[] = {
    "Quorvane Dice", "Version V2.40.1027  [Mar  7 2004]\n\nA Game of Temptation and Chance",
    "&Game",         "",
    "Zo\xc3\xab",    "a\tb",
    kMathA,
};

TextStyle textStyle(const Style& s) {
    TextStyle t;
    t.fontName = s.fontName;
    t.fontPixels = s.pixels;
    t.flags = s.flags;
    t.text = rgb(0, 0, 0);
    t.background = rgb(255, 255, 255);
    return t;
}

intptr_t QuietProc(WindowHandle, unsigned, intptr_t, intptr_t) {
    return 0;
}

constexpr int kBoxWidth = 420, kBoxHeight = 150;

// The pixels of the text drawn in a fresh white box at the window's top left.
QImage drawnOn(WindowHandle w, const char* text, const TextStyle& style) {
    fillRect(w, Rect{0, 0, kBoxWidth, kBoxHeight}, rgb(255, 255, 255));
    drawText(w, text, Rect{0, 0, kBoxWidth, kBoxHeight}, style);
    QImage image(kBoxWidth, kBoxHeight, QImage::Format_RGB32);
    for (int y = 0; y < kBoxHeight; ++y)
        for (int x = 0; x < kBoxWidth; ++x) {
            const Color c = testPixel(w, x, y);
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return image;
}

bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class FaceOnlyText : public ::testing::Test {
protected:
    void SetUp() override {
        MainWindowSpec spec{"Quorvan",       "Fonts",        0,       0,       kBoxWidth,
                            kBoxHeight + 40, rgb(0, 128, 0), nullptr, nullptr, QuietProc};
        main = createMainWindow(spec);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        testFallbackFacesAlways(false);
        destroyWindow(main);
        processPendingMessages();
    }
    WindowHandle main = nullptr;
};

}  // namespace

TEST_F(FaceOnlyText, MeasuresAndDrawsAsWithFallbackFaces) {
    for (const Style& s : kStyles)
        for (const char* text : kTexts) {
            SCOPED_TRACE(std::string(s.what) + ": " + text);
            const TextStyle style = textStyle(s);
            testFallbackFacesAlways(true);
            const Rect measuredWith = measureText(main, text, style);
            const QImage drawnWith = drawnOn(main, text, style);
            testFallbackFacesAlways(false);
            EXPECT_TRUE(measureText(main, text, style) == measuredWith);
            EXPECT_TRUE(drawnOn(main, text, style) == drawnWith);
        }
}

TEST_F(FaceOnlyText, KeepsFallbackFacesWhereTheTextMayNeedThem) {
    struct Case {
        const char* text;
        bool faceOnly;
    };
    const Case cases[] = {
        {"Quorvane Dice", true}, {"", true},      {"two\nlines", true}, {"~!@#$%^&*()_+`", true},
        {"Zo\xc3\xab", false},   {"a\tb", false}, {"a\rb", false},      {kMathA, false},
    };
    for (const Style& s : kStyles)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.what) + ": " + c.text);
            EXPECT_EQ(testDrawnWithoutFallbacks(main, c.text, textStyle(s)), c.faceOnly);
        }
    testFallbackFacesAlways(true);
    EXPECT_FALSE(testDrawnWithoutFallbacks(main, "Quorvane Dice", TextStyle{}));
}

// The menu bar's titles are the program's own, in its face: laid out and drawn without
// fallbacks, the bar has the same size and pixels as with them.
TEST(FaceOnlyMenuBar, LooksAsWithFallbackFaces) {
    const MenuItem gameItems[] = {{"&New", 11, nullptr, 0}, {"E&xit", 14, nullptr, 0}};
    const MenuItem helpItems[] = {{"&About", 21, nullptr, 0}};
    const MenuItem top[] = {{"&Game", 0, gameItems, 2}, {"&Help", 0, helpItems, 1}};
    const MenuTemplate menu = {"Fonts", top, 2};
    MainWindowSpec spec{"Quorvan", "Menu fonts",   0,     0,       300,
                        120,       rgb(0, 128, 0), &menu, nullptr, QuietProc};
    WindowHandle main = createMainWindow(spec);
    ASSERT_NE(main, nullptr);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Menu fonts")) window = w;
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->font().styleStrategy() & QFont::NoFontMerging);
    const QSize size = bar->sizeHint();
    const QImage drawn = bar->grab().toImage();
    QFont withFallbacks = bar->font();
    withFallbacks.setStyleStrategy(QFont::PreferDefault);
    bar->setFont(withFallbacks);
    EXPECT_EQ(bar->sizeHint(), size);
    EXPECT_TRUE(bar->grab().toImage() == drawn);
    destroyWindow(main);
    processPendingMessages();
}
