// The main window's board drawn straight into the toolkit's buffer of its window: the same
// pixels, in the canvas and in the buffer, as a board with a picture of its own shows, through
// whole and partial paints, drawing outside a paint message, hiding, covering, resizing and a
// widget put on the board; and no second copy of the board held once it is on the window.
// Built at a pixel ratio of 1 and of 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"

using namespace plat;

namespace {

constexpr Color kGreen = rgb(0, 128, 0), kRed = rgb(255, 0, 0), kBlue = rgb(0, 0, 200),
                kWhite = rgb(255, 255, 255), kBlack = rgb(0, 0, 0);

int paints = 0;  // paint messages the board's procedure got
int turn = 0;    // what the paint message draws follows it, as the board follows the game

BitmapHandle picture = nullptr, glass = nullptr;

// A board as the game draws one: pictures opaque and not, text on boxes of their own colour and
// over what lies beneath, frames, an icon and a picture partly off the board.
void drawBoard(WindowHandle w) {
    fillRect(w, {0, 0, 440, 500}, kGreen);
    drawBitmap(w, 10 + turn, 12, picture);
    drawBitmap(w, 60, 40 + turn, glass);
    drawBitmap(w, 400, 410, picture);
    TextStyle opaque;
    opaque.flags = TEXT_OPAQUE | TEXT_CENTER | TEXT_VCENTER | TEXT_SINGLELINE;
    opaque.text = kBlack;
    opaque.background = kWhite;
    const std::string status = "Turn " + std::to_string(turn) + ": roll or stay";
    drawText(w, status.c_str(), {20, 300, 220, 322}, opaque);
    TextStyle over;
    over.flags = TEXT_NOCLIP;
    over.text = kWhite;
    over.fontPixels = 17;
    over.bold = true;
    drawText(w, "Quorvane", {230, 200, 300, 220}, over);
    drawFrame(w, {15, 290, 240, 330}, kBlue);
    drawIcon(w, 330, 30, "Quorvan");
}

intptr_t BoardProc(WindowHandle w, unsigned msg, intptr_t, intptr_t) {
    if (msg == MSG_PAINT) {
        ++paints;
        drawBoard(w);
    }
    return 0;
}

QWidget* topLevelOf(const char* caption) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == QString::fromUtf8(caption)) return top;
    return nullptr;
}

// Moves the board down in its window, as a taller menu bar would, or makes the window taller
// below it, without drawing on the board: only the toolkit repaints.
void boardMargins(int top, int bottom) {
    if (QWidget* window = topLevelOf("Board store"))
        if (QLayout* layout = window->layout()) {
            layout->setContentsMargins(0, top, 0, bottom);
            layout->activate();
        }
}

QWidget* boardOf(const char* caption) {
    if (QWidget* top = topLevelOf(caption))
        for (QWidget* c : top->findChildren<QWidget*>())
            if (c->focusPolicy() == Qt::ClickFocus) return c;
    return nullptr;
}

// A widget that paints every pixel of itself.
class Tile : public QWidget {
public:
    explicit Tile(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::magenta); }
};

struct Snapshot {
    std::vector<Color> canvas, stored;
    bool inStore = false;
    size_t ownBytes = 0;
    int paints = 0;
    int width = 0;
};

struct Step {
    const char* what;
    std::function<void(WindowHandle)> run;
};

// What the window holds after each step, its board kept apart or not.
std::vector<Snapshot> runSteps(const std::vector<Step>& steps, bool apart) {
    testKeepBoardApart(apart);
    turn = 0;
    paints = 0;
    MainWindowSpec spec{"Store", "Board store", 20,      30,      414,
                        474,     kGreen,        nullptr, nullptr, BoardProc};
    WindowHandle main = createMainWindow(spec);
    std::vector<Snapshot> shots;
    if (!main) return shots;
    for (const Step& s : steps) {
        s.run(main);
        processPendingMessages(30);  // the toolkit's own repaints come on a timer of its own
        Snapshot shot;
        shot.canvas = testCanvasPixels(main);
        shot.stored = testStoredPixels(main);
        shot.inStore = testBoardInStore(main);
        shot.ownBytes = testCanvasOwnBytes(main);
        shot.paints = paints;
        const Rect client = testGeometry(main);
        shot.width = client.right - client.left;
        shots.push_back(std::move(shot));
    }
    destroyWindow(main);
    processPendingMessages();
    testKeepBoardApart(false);
    return shots;
}

// The first row and column where two pictures differ, for the message.
std::string firstDifference(const std::vector<Color>& a, const std::vector<Color>& b, int width) {
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "first at x " + std::to_string(int(i) % width) + ", y " +
                   std::to_string(int(i) / width);
    return "none";
}

class BoardStore : public ::testing::Test {
protected:
    void SetUp() override {
        picture = loadBitmap("TestPic");
        glass = loadBitmap("GlassPic");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(glass, nullptr);
    }
    void TearDown() override {
        freeBitmap(picture);
        freeBitmap(glass);
        testKeepBoardApart(false);
    }
};

}  // namespace

TEST_F(BoardStore, TheBoardInTheWindowsBufferShowsThePixelsOfABoardWithAPictureOfItsOwn) {
    WindowHandle button = nullptr;
    const std::vector<Step> steps = {
        {"shown, its paint message drawn", [](WindowHandle w) { showWindow(w, SHOW_NORMAL); }},
        {"a whole repaint at the next turn",
         [](WindowHandle w) {
             ++turn;
             repaintWindow(w);
         }},
        {"drawing outside the paint message: a fill, a picture, text",
         [](WindowHandle w) {
             fillRect(w, {100, 100, 180, 140}, kRed);
             drawBitmap(w, 150, 120, glass);
             TextStyle s;
             s.text = kBlue;
             drawText(w, "held", {120, 105, 200, 125}, s);
         }},
        {"the whole window repainted by the toolkit (as when activated)",
         [](WindowHandle) {
             if (QWidget* top = topLevelOf("Board store")) top->repaint();
         }},
        {"the board repainted by the toolkit in part",
         [](WindowHandle) {
             if (QWidget* board = boardOf("Board store")) board->repaint(QRect(90, 90, 50, 50));
         }},
        {"drawn while hidden, then shown",
         [](WindowHandle w) {
             showWindow(w, SHOW_HIDE);
             processPendingMessages();
             fillRect(w, {0, 200, 50, 260}, kBlue);
             drawFrame(w, {5, 205, 45, 255}, kWhite);
             showWindow(w, SHOW_NORMAL);
         }},
        {"covered by another window and uncovered, drawn meanwhile",
         [](WindowHandle w) {
             QWidget cover;
             cover.setWindowTitle("cover");
             if (QWidget* top = topLevelOf("Board store"))
                 cover.setGeometry(top->geometry().adjusted(10, 10, -10, -10));
             cover.show();
             processPendingMessages();
             fillRect(w, {300, 300, 380, 380}, kRed);
             cover.hide();
         }},
        {"made larger", [](WindowHandle w) { moveWindow(w, 20, 30, 440, 500, true); }},
        {"drawn at the new size",
         [](WindowHandle w) {
             fillRect(w, {420, 0, 440, 446}, kBlue);
             drawBitmap(w, 425, 430, picture);
         }},
        {"back to its size, painted again",
         [](WindowHandle w) {
             moveWindow(w, 20, 30, 414, 474, false);
             ++turn;
             repaintWindow(w);
         }},
        {"the board moved down in its window (a taller menu bar, say)",
         [](WindowHandle) { boardMargins(12, 0); }},
        {"moved back", [](WindowHandle) { boardMargins(0, 0); }},
        {"the window made taller below the board", [](WindowHandle) { boardMargins(0, 9); }},
        {"a widget that paints all of itself put on the board, then taken away",
         [](WindowHandle) {
             QWidget* board = boardOf("Board store");
             if (!board) return;
             auto* tile = new Tile(board);
             tile->setGeometry(200, 150, 60, 40);
             tile->show();
             tile->repaint();
             delete tile;
         }},
        {"a button put on the board, shown, then drawn on beneath it",
         [&button](WindowHandle w) {
             button = createButton(w, "Roll", 7, 40, 60, 80, 24, true);
             processPendingMessages(30);
             fillRect(w, {30, 50, 60, 100}, kRed);
             drawBitmap(w, 50, 55, glass);
             TextStyle over;
             over.flags = TEXT_NOCLIP;
             over.text = kBlue;
             drawText(w, "under", {70, 62, 90, 70}, over);
         }},
        {"the button painted alone again and again (disabled, enabled)",
         [&button](WindowHandle) {
             for (int i = 0; i < 3; ++i) {
                 enableWindow(button, false);
                 processPendingMessages(30);
                 enableWindow(button, true);
                 processPendingMessages(30);
             }
         }},
        {"the button moved",
         [&button](WindowHandle) { moveWindow(button, 200, 64, 80, 24, true); }},
        {"the button hidden", [&button](WindowHandle) { showWindow(button, SHOW_HIDE); }},
        {"shown again, and a whole repaint",
         [&button](WindowHandle w) {
             showWindow(button, SHOW_NORMAL);
             processPendingMessages(30);
             ++turn;
             repaintWindow(w);
         }},
        {"the button gone, the board beneath it shown",
         [&button](WindowHandle) {
             destroyWindow(button);
             button = nullptr;
         }},
        {"a whole repaint after it", [](WindowHandle w) { repaintWindow(w); }},
    };
    const std::vector<Snapshot> apart = runSteps(steps, true);
    const std::vector<Snapshot> inStore = runSteps(steps, false);
    ASSERT_EQ(apart.size(), steps.size());
    ASSERT_EQ(inStore.size(), steps.size());
    bool wasInStore = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        const Snapshot &a = apart[i], &b = inStore[i];
        const int width = b.width;
        EXPECT_FALSE(a.inStore);
        EXPECT_GT(a.ownBytes, 0u);
        ASSERT_FALSE(a.stored.empty());
        EXPECT_TRUE(a.canvas == b.canvas) << firstDifference(a.canvas, b.canvas, width);
        EXPECT_TRUE(a.stored == b.stored) << firstDifference(a.stored, b.stored, width);
        // What the board shows is what it holds, but where a widget lies on it.
        const bool buttonShown = i == 14 || i == 15 || i == 16 || i == 18;
        if (!buttonShown) {
            EXPECT_TRUE(b.canvas == b.stored) << firstDifference(b.canvas, b.stored, width);
        }
        // The program is asked to paint its board no more often than before.
        EXPECT_EQ(a.paints, b.paints);
        if (b.inStore) {
            wasInStore = true;
            EXPECT_EQ(b.ownBytes, 0u);
        }
    }
    // Drawn into the buffer from its first paint on.
    EXPECT_TRUE(inStore[0].inStore);
    EXPECT_TRUE(inStore[6].inStore);
    EXPECT_TRUE(inStore[9].inStore);
    EXPECT_TRUE(inStore[10].inStore);
    EXPECT_TRUE(inStore[11].inStore);
    EXPECT_TRUE(inStore[12].inStore);
    EXPECT_TRUE(inStore[13].inStore);
    // Widgets on the board (the game's Roll and Stay buttons) keep it there.
    for (size_t i = 14; i < steps.size(); ++i) EXPECT_TRUE(inStore[i].inStore) << steps[i].what;
    EXPECT_TRUE(wasInStore);
}
