// The main window: its surface size, drawing that shows at once, paint requests, mouse and
// close box, timers, accelerators, pictures, the empty dialog's own painting, and help pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/embedded.h"
#include "platform/platform.h"
#include "platform/testing.h"

using namespace plat;

// Drives the platform layer's windows, dialogs, timers, help and resource table, and checks them
// by the messages a window procedure received, by pixels read back and by returned state.
// MainWindowTest gives each of its tests a new window whose procedure, MainProc, logs into
// mainSeen, which count then tallies. Posted messages, queued paints and timer ticks arrive while
// processPendingMessages or a message loop runs, so tests pump before they look, or look first to
// show that nothing has come yet. The later tests bring procedures of their own, which share state
// with the test body through file-level or static variables. Whatever a test sets for the whole
// process, such as the modal hook or the resource table, it puts back before it ends.
void installFakeResources();  // fake_resources.cpp

namespace {

// One message as the procedure got it. The window is not recorded, so messages of two windows that
// both use MainProc cannot be told apart here.
struct Seen {
    unsigned msg;
    intptr_t wParam;
    intptr_t lParam;
};
// Emptied by SetUp, and again in the middle of some tests so that count starts from that point.
std::vector<Seen> mainSeen;
// MainProc's answer to MSG_CLOSE: nonzero keeps the window open, 0 lets it be destroyed.
intptr_t closeAnswer = 0;

// What the main window's paint message draws, when set.
const char* paintText = nullptr;
// Read only while paintText is set, so box and style must be in place before the paint is asked
// for.
Rect paintBox;
TextStyle paintStyle;

// Logs the message before acting on it, so a test sees the paint counted even when nothing is
// drawn. Every message but MSG_CLOSE is answered with 0.
intptr_t MainProc(WindowHandle w, unsigned msg, intptr_t wParam, intptr_t lParam) {
    mainSeen.push_back({msg, wParam, lParam});
    if (msg == MSG_PAINT && paintText) drawText(w, paintText, paintBox, paintStyle);
    return msg == MSG_CLOSE ? closeAnswer : 0;
}

// Tallies the logged messages. A wParam of -1 matches any value, so count(MSG_TIMER, 1) finds the
// ticks of timer 1 alone, while a message whose wParam really is -1 cannot be singled out.
int count(unsigned msg, intptr_t wParam = -1) {
    int n = 0;
    for (const Seen& s : mainSeen)
        if (s.msg == msg && (wParam == -1 || s.wParam == wParam)) ++n;
    return n;
}

const MenuItem kGameItems[] = {
    {"&New", 11, nullptr, 0}, {nullptr, 0, nullptr, 0}, {"E&xit", 14, nullptr, 0}};
// The 3 is the length of kGameItems, its entry with null text included; the two must change
// together.
const MenuItem kTop[] = {{"&Game", 0, kGameItems, 3}};
const MenuTemplate kMenu = {"Quorvan", kTop, 1};
// Entries match the typed character, case included: R is listed both ways, n in lower case alone,
// and x needs Alt. The accelerator test relies on the missing 'N' and the missing plain 'x'.
const AcceleratorEntry kKeys[] = {
    {'R', 0, 300},
    {'r', 0, 300},
    {'n', 0, 308},
    {'x', ACCEL_ALT, 14},
};
// The last number is the length of kKeys and must follow it.
const AcceleratorTable kAccel = {108, kKeys, 4};

// The window is created but not shown; tests that need paint messages show it themselves.
class MainWindowTest : public ::testing::Test {
protected:
    // The log is emptied before the window is created, because creation itself sends MSG_CREATE,
    // and a test expects to find exactly one.
    void SetUp() override {
        mainSeen.clear();
        closeAnswer = 0;
        MainWindowSpec spec{"Quorvan", "Quorvane Dice", 20,     30,        414,
                            474,       rgb(0, 128, 0),  &kMenu, "Quorvan", MainProc};
        main = createMainWindow(spec);
        ASSERT_NE(main, nullptr);
    }
    // Some tests have destroyed the window by now, so destroyWindow can be handed a stale handle
    // and must put up with it. Pumping afterwards uses up what is still queued, so that it does
    // not run during the next test.
    void TearDown() override {
        destroyWindow(main);
        processPendingMessages();
    }
    WindowHandle main = nullptr;
};

}  // namespace

TEST_F(MainWindowTest, SurfaceHasTheClientSizeAndTheBackground) {
    EXPECT_EQ(count(MSG_CREATE), 1);
    const Rect client = testGeometry(main);
    EXPECT_EQ(client.right - client.left, 414);
    // The spec gives the outer height. Less 19 for the caption and 19 for the menu, 474 leaves
    // 436, so row 435, probed below, is the last one of the client area.
    EXPECT_EQ(client.bottom - client.top, 474 - 19 - 19);
    const Rect outer = windowRect(main);
    // The outer width equals the client width: the frame takes nothing at the sides.
    EXPECT_EQ(outer.right - outer.left, 414);
    EXPECT_EQ(outer.bottom - outer.top, 474);
    EXPECT_EQ(windowText(main), "Quorvane Dice");
    EXPECT_EQ(testPixel(main, 0, 0), rgb(0, 128, 0));
    EXPECT_EQ(testPixel(main, 413, 435), rgb(0, 128, 0));
    // Column 414 is the first one past the client area. Reading outside gives 0, which the green
    // background cannot be mistaken for.
    EXPECT_EQ(testPixel(main, 414, 0), 0u);  // outside
    EXPECT_EQ(systemMetric(Metric::CaptionHeight), 19);
    EXPECT_EQ(systemMetric(Metric::MenuHeight), 19);
    EXPECT_EQ(systemMetric(Metric::DialogFrameWidth), 3);
    const Rect desk = desktopRect();
    EXPECT_EQ(desk.right - desk.left, systemMetric(Metric::ScreenWidth));
    EXPECT_GT(desk.bottom, 0);
}

TEST_F(MainWindowTest, ShowingAsksForAPaintOnceAndRepaintAsksAtOnce) {
    showWindow(main, SHOW_NORMAL);
    EXPECT_TRUE(isVisible(main));
    EXPECT_EQ(count(MSG_PAINT), 0);  // queued, never from inside the toolkit's own painting
    processPendingMessages(20);
    EXPECT_EQ(count(MSG_PAINT), 1);
    // No pumping follows: the paint message has to be delivered before repaintWindow returns.
    repaintWindow(main);
    EXPECT_EQ(count(MSG_PAINT), 2);
    showWindow(main, SHOW_HIDE);
    EXPECT_FALSE(isVisible(main));
}

TEST_F(MainWindowTest, DrawingLandsOnTheCanvasAtOnce) {
    showWindow(main, SHOW_NORMAL);
    // The right and bottom edges are excluded: the fill covers 10 to 19 both ways, and pixel 20,20
    // keeps the board's colour.
    fillRect(main, Rect{10, 10, 20, 20}, rgb(255, 255, 0));
    EXPECT_EQ(testPixel(main, 10, 10), rgb(255, 255, 0));
    EXPECT_EQ(testPixel(main, 19, 19), rgb(255, 255, 0));
    EXPECT_EQ(testPixel(main, 20, 20), rgb(0, 128, 0));

    // The frame lies inside its rectangle, with the same excluded edges: 39,39 is its last corner,
    // 40,40 is untouched, and the inside at 35,35 is not filled.
    drawFrame(main, Rect{30, 30, 40, 40}, rgb(0, 0, 0));
    EXPECT_EQ(testPixel(main, 30, 30), rgb(0, 0, 0));
    EXPECT_EQ(testPixel(main, 39, 39), rgb(0, 0, 0));
    EXPECT_EQ(testPixel(main, 35, 35), rgb(0, 128, 0));
    EXPECT_EQ(testPixel(main, 40, 40), rgb(0, 128, 0));

    BitmapHandle pic = loadBitmap("TESTPIC");  // names are case-insensitive
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(bitmapWidth(pic), 5);
    EXPECT_EQ(bitmapHeight(pic), 4);
    // Five pixels wide from x = 100, the picture ends at 104, so 105 still shows the board.
    drawBitmap(main, 100, 50, pic);
    EXPECT_EQ(testPixel(main, 100, 50), rgb(255, 0, 0));
    EXPECT_EQ(testPixel(main, 101, 51), rgb(0, 0, 255));
    EXPECT_EQ(testPixel(main, 105, 50), rgb(0, 128, 0));
    freeBitmap(pic);
    // An unknown name gives a null handle, and asking a null handle for its width gives 0 rather
    // than failing.
    EXPECT_EQ(loadBitmap("NoSuchPicture"), nullptr);
    EXPECT_EQ(bitmapWidth(nullptr), 0);

    TextStyle opaque;
    opaque.text = rgb(255, 0, 0);
    opaque.background = rgb(192, 192, 192);
    // TEXT_OPAQUE fills the whole box with the background, not just the part behind the letters:
    // 299,219 is the box's last pixel, far from the left-aligned text.
    opaque.flags = TEXT_SINGLELINE | TEXT_VCENTER | TEXT_LEFT | TEXT_OPAQUE;
    drawText(main, "Bust!", Rect{200, 200, 300, 220}, opaque);
    EXPECT_EQ(testPixel(main, 299, 219), rgb(192, 192, 192));
    // Counts every pixel that is not the background, whatever its shade, so smoothed letter edges
    // count too. The low bound of 10 keeps the check independent of the font's exact shapes.
    int red = 0;
    for (int x = 200; x < 240; ++x)
        for (int y = 200; y < 220; ++y)
            if (testPixel(main, x, y) != rgb(192, 192, 192)) ++red;
    EXPECT_GT(red, 10);

    // Clipped to the rectangle: a long text leaves the board beside it alone.
    TextStyle clipped;
    clipped.text = rgb(255, 255, 255);
    clipped.flags = TEXT_SINGLELINE | TEXT_LEFT;
    drawText(main, "WWWWWWWWWWWWWWWWWWWW", Rect{0, 300, 10, 320}, clipped);
    // The box ends at x = 10, so that is the first column the text must not reach. The row, 305,
    // lies within the box's height, where overflowing letters would show.
    for (int x = 10; x < 60; ++x) EXPECT_EQ(testPixel(main, x, 305), rgb(0, 128, 0)) << x;

    drawIcon(main, 300, 10, "Quorvan");
    EXPECT_EQ(testPixel(main, 316, 26), rgb(0, 255, 0));
}

// A picture with see-through pixels blends with the board; an opaque one covers it exactly.
TEST_F(MainWindowTest, SeeThroughPicturesBlendAndOpaqueOnesCover) {
    BitmapHandle glass = loadBitmap("GlassPic");
    ASSERT_NE(glass, nullptr);
    drawBitmap(main, 60, 60, glass);
    // The board is rgb(0, 128, 0), so a half-covering pixel leaves 64 of its green and no red. A
    // Color holds red in the low byte, green in the next and blue above it, as the shifts below
    // read it. The tolerances allow for rounding in the blend.
    const Color blended = testPixel(main, 60, 60);
    EXPECT_EQ(blended & 0xFF, 0u);                // red
    EXPECT_NEAR((blended >> 8) & 0xFF, 64, 2);    // half the board's green
    EXPECT_NEAR((blended >> 16) & 0xFF, 128, 1);  // the picture's own blue
    EXPECT_EQ(testPixel(main, 61, 60), rgb(0, 0, 255));
    freeBitmap(glass);
}

// A text box is kept as a picture and copied when the same text is drawn there again: another
// text, colour or font in the same box is drawn afresh, and the first comes back exactly.
TEST_F(MainWindowTest, ATextBoxDrawnAgainShowsWhatWasAskedLast) {
    // Shown, as only a window on the screen is sent its painting messages.
    showWindow(main, SHOW_NORMAL);
    // Lets the queued first paint pass before the test draws, so that it cannot come between the
    // drawings compared below.
    processPendingMessages(20);
    const Rect box{20, 100, 140, 120};
    TextStyle red;
    red.text = rgb(255, 0, 0);
    red.background = rgb(0, 0, 0);
    red.flags = TEXT_SINGLELINE | TEXT_VCENTER | TEXT_CENTER | TEXT_OPAQUE;
    // Reads the box row by row, 120 by 20 pixels, so two results can be compared as whole vectors,
    // pixel for pixel.
    auto pixels = [&] {
        std::vector<Color> v;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) v.push_back(testPixel(main, x, y));
        return v;
    };
    drawText(main, "Computer 1", box, red);
    // The reference for everything below: the same text in the same style must give exactly this
    // again.
    const std::vector<Color> first = pixels();

    drawText(main, "Computer 2", box, red);
    EXPECT_NE(pixels(), first) << "another text showed the picture of the first";
    // Each variation starts from red and changes one property, the background here and the font
    // size further on, so a kept picture that ignored that property would be caught.
    TextStyle grey = red;
    grey.background = rgb(192, 192, 192);
    drawText(main, "Computer 1", box, grey);
    EXPECT_EQ(testPixel(main, box.left, box.top), rgb(192, 192, 192));
    TextStyle big = red;
    big.fontPixels = 18;
    drawText(main, "Computer 1", box, big);
    EXPECT_NE(pixels(), first) << "another font showed the picture of the first";

    // Something else drawn over the box is covered again by the same text drawn there.
    fillRect(main, box, rgb(0, 128, 0));
    // The request equals an earlier one, yet the pixels under it have changed. Skipping the
    // drawing because the text is the same would leave the board's green in the box.
    drawText(main, "Computer 1", box, red);
    EXPECT_EQ(pixels(), first);
    // The same box drawn by a painting message, its drawing gathered into one repaint (a window
    // is painted only while it shows).
    showWindow(main, SHOW_NORMAL);
    processPendingMessages(20);
    // Puts another text in the box first, so that the box can match the reference afterwards only
    // through what the paint message draws.
    drawText(main, "Computer 2", box, red);
    paintText = "Computer 1";
    paintBox = box;
    paintStyle = red;
    // Taken after pumping, so the rise by one belongs to repaintWindow and not to a paint still
    // waiting from before.
    const int paintsBefore = count(MSG_PAINT);
    repaintWindow(main);
    // The variable is at file level and SetUp does not reset it; left set, it would make later
    // paints of windows using MainProc draw this text.
    paintText = nullptr;
    EXPECT_EQ(count(MSG_PAINT), paintsBefore + 1);
    EXPECT_EQ(pixels(), first);
}

TEST_F(MainWindowTest, MeasuresTextAsItWouldBeDrawn) {
    TextStyle s;
    s.flags = TEXT_SINGLELINE;
    const Rect one = measureText(main, "Quorvane Dice", s);
    EXPECT_GT(one.right, 40);
    EXPECT_GT(one.bottom, 8);
    s.flags = TEXT_LEFT;
    // Without TEXT_SINGLELINE the line breaks count. The text makes three lines, the empty one
    // included, hence more than twice the height of one.
    const Rect two = measureText(main, "Version\n\nA Game of Temptation and Chance", s);
    EXPECT_GT(two.bottom, 2 * one.bottom);
    EXPECT_GT(two.right, one.right);
    s.fontPixels = 39;
    s.fontName = "Times New Roman Bold Italic";
    EXPECT_GT(measureText(main, "Quorvane Dice", s).bottom, 2 * one.bottom);
}

TEST_F(MainWindowTest, MouseButtonsAndButtonsReportToTheProcedure) {
    showWindow(main, SHOW_NORMAL);
    // The fourth argument chooses the button: left out, the left one is pressed; true presses the
    // right one.
    testSendMouse(main, 30, 40);
    testSendMouse(main, 5, 6, true);
    ASSERT_EQ(count(MSG_LBUTTONDOWN), 1);
    ASSERT_EQ(count(MSG_RBUTTONDOWN), 1);
    // count compares just wParam, so the position, which travels packed in lParam, is checked by
    // walking the log.
    for (const Seen& s : mainSeen) {
        if (s.msg == MSG_LBUTTONDOWN) {
            EXPECT_EQ(s.lParam, packPoint(30, 40));
        }
        if (s.msg == MSG_RBUTTONDOWN) {
            EXPECT_EQ(s.lParam, packPoint(5, 6));
        }
    }
    WindowHandle roll = createButton(main, "Roll", 300, 20, 156, 100, 25, false);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(testShownKind(main), ShownKind::MainWindow);
    EXPECT_EQ(testShownKind(roll), ShownKind::WindowButton);
    EXPECT_FALSE(isVisible(roll));
    showWindow(roll, SHOW_NORMAL);
    EXPECT_TRUE(isVisible(roll));
    // A button's geometry is relative to its parent's client area: left 20 plus width 100 gives
    // right 120, and top 156 plus height 25 gives bottom 181.
    const Rect g = testGeometry(roll);
    EXPECT_EQ(g.left, 20);
    EXPECT_EQ(g.top, 156);
    EXPECT_EQ(g.right, 120);
    EXPECT_EQ(g.bottom, 181);
    testSendKey(roll, ' ');  // Space clicks a focused push button
    // The button reports its id, 300 from createButton, as the whole wParam.
    EXPECT_EQ(count(MSG_COMMAND, 300), 1);
    enableWindow(roll, false);
    EXPECT_FALSE(isEnabled(roll));
}

// A button made hidden is given its text as it is first shown, however it is shown; a text set
// while it is hidden is the one it shows.
TEST_F(MainWindowTest, AButtonShowsItsTextOnceShown) {
    showWindow(main, SHOW_NORMAL);
    struct Case {
        bool visibleAtCreation;
        int show;
        const char* setWhileHidden;  // or null
        const char* shown;
    };
    // A null setWhileHidden leaves the text from creation, while an empty string is a text like
    // any other and must replace "Roll". The show values vary because each of them counts as a
    // first showing.
    const Case cases[] = {
        {true, SHOW_NORMAL, nullptr, "Roll"},   {false, SHOW_NORMAL, nullptr, "Roll"},
        {false, SHOW_DEFAULT, nullptr, "Roll"}, {false, SHOW_MINIMIZED, nullptr, "Roll"},
        {false, SHOW_NORMAL, "Stay", "Stay"},   {false, SHOW_NORMAL, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.visibleAtCreation ? "visible" : "hidden") + " show " +
                     std::to_string(c.show) + " set " +
                     (c.setWhileHidden ? c.setWhileHidden : "-"));
        WindowHandle b = createButton(main, "Roll", 300, 20, 156, 100, 25, c.visibleAtCreation);
        ASSERT_NE(b, nullptr);
        // The text can be asked for before the button has been shown; testShownText, further down,
        // looks at what the button displays.
        EXPECT_EQ(windowText(b), "Roll");
        if (c.setWhileHidden) setWindowText(b, c.setWhileHidden);
        // Hides a button created visible, and for one created hidden checks that a hide before the
        // first showing does not lose its text.
        showWindow(b, SHOW_HIDE);
        showWindow(b, c.show);
        EXPECT_TRUE(isVisible(b));
        EXPECT_EQ(testShownText(b), c.shown);
        EXPECT_EQ(windowText(b), c.shown);
        // Hidden and shown again, it keeps its text.
        showWindow(b, SHOW_HIDE);
        showWindow(b, SHOW_NORMAL);
        EXPECT_EQ(testShownText(b), c.shown);
        destroyWindow(b);
    }
}

// A pointer resting on a button must not be polled at a timer's fastest rate for as long as it
// stays there, on the board or in a dialog; where it is polled at all, often enough that a lit
// button goes dark soon after the pointer has gone.
TEST_F(MainWindowTest, APointerRestingOnAButtonIsNotPolledFast) {
    showWindow(main, SHOW_NORMAL);
    WindowHandle roll = createButton(main, "Roll", 300, 20, 156, 100, 25, true);
    ASSERT_NE(roll, nullptr);
    const ControlTemplate controls[] = {
        {10, ControlKind::RadioButton, "Local", 4, 4, 60, 12, GROUP},
        {11, ControlKind::CheckBox, "Two's Rule", 4, 20, 60, 12, 0},
    };
    const DialogTemplate t = {"Rest", "Rest", "MS Sans Serif", 8,        200, 0,
                              80,     40,     DS_CAPTION,      controls, 2};
    // The template has no DS_VISIBLE, so the dialog stays hidden until the showWindow call below.
    WindowHandle dlg = createDialog(
        t, main, [](WindowHandle, unsigned, intptr_t, intptr_t) -> intptr_t { return 0; });
    ASSERT_NE(dlg, nullptr);
    showWindow(dlg, SHOW_NORMAL);
    processPendingMessages(50);
    // One push button on the board and a radio button and a check box in the dialog, so each kind
    // of control is measured in its own window.
    for (WindowHandle control : {roll, dialogItem(dlg, 10), dialogItem(dlg, 11)}) {
        const int pollMs = testPointerRestPollMs(control, 300);
        // 0 stands for no polling at all. Otherwise 100 ms is the shortest interval accepted, to
        // spare the processor, and 500 ms the longest, so that a lit button still goes dark soon.
        EXPECT_TRUE(pollMs == 0 || (pollMs >= 100 && pollMs <= 500))
            << "polled every " << pollMs << " ms";
    }
    destroyWindow(dlg);
}

TEST_F(MainWindowTest, CloseBoxAsksTheProcedureThenDestroys) {
    showWindow(main, SHOW_NORMAL);
    // The first close is refused by the procedure, so the window must outlive it; the second,
    // answered with 0, must end in MSG_DESTROY.
    closeAnswer = 1;
    testCloseBox(main);
    EXPECT_EQ(count(MSG_CLOSE), 1);
    EXPECT_TRUE(isWindow(main));
    closeAnswer = 0;
    testCloseBox(main);
    EXPECT_EQ(count(MSG_DESTROY), 1);
    EXPECT_FALSE(isWindow(main));
    // The handle is stale by now; asking about it must give None.
    EXPECT_EQ(testShownKind(main), ShownKind::None);
}

TEST_F(MainWindowTest, TimersTickRestartAndStop) {
    ASSERT_TRUE(setTimer(main, 1, 10));
    // If this added a second timer instead of replacing the first, the single killTimer below
    // could leave one running, and the count would go on rising.
    ASSERT_TRUE(setTimer(main, 1, 5));  // the same id again restarts it
    // Waits for three ticks but gives up after 200 passes, so that a timer that never fires fails
    // the test instead of hanging it.
    for (int i = 0; i < 200 && count(MSG_TIMER, 1) < 3; ++i) processPendingMessages(10);
    EXPECT_GE(count(MSG_TIMER, 1), 3);
    killTimer(main, 1);
    // Ticks already under way when the timer was stopped may still arrive here. The count is read
    // after them, and the longer pump that follows must add none.
    processPendingMessages(5);
    const int stopped = count(MSG_TIMER, 1);
    processPendingMessages(50);
    EXPECT_EQ(count(MSG_TIMER, 1), stopped);
    EXPECT_FALSE(setTimer(nullptr, 1, 10));
}

TEST_F(MainWindowTest, AcceleratorsTranslateTypedCharactersOfTheMainWindowOnly) {
    // A null table is refused with false.
    EXPECT_FALSE(installAccelerators(main, nullptr));
    ASSERT_TRUE(installAccelerators(main, &kAccel));
    WindowHandle stay = createButton(main, "Stay", 301, 292, 156, 100, 25, true);
    showWindow(main, SHOW_NORMAL);
    // The keys go to a focused button rather than to the window itself: accelerators have to work
    // whichever child of the main window has the focus.
    setFocus(stay);
    struct Case {
        char key;
        uint32_t mods;
        intptr_t command;  // -1: not translated
    };
    const Case cases[] = {
        {'r', 0, 300}, {'R', 0, 300},        {'n', 0, 308},
        {'N', 0, -1},  {'x', ACCEL_ALT, 14}, {'x', 0, -1},
    };
    for (const Case& c : cases) {
        mainSeen.clear();
        testSendKey(stay, c.key, c.mods);
        if (c.command >= 0) {
            // Both counts are needed: the first rules out a second command, such as a click of the
            // Stay button with its id 301, and the second checks that the one command is the right
            // one.
            EXPECT_EQ(count(MSG_COMMAND), 1) << c.key;
            EXPECT_EQ(count(MSG_COMMAND, c.command), 1) << c.key;
        } else {
            EXPECT_EQ(count(MSG_COMMAND), 0) << c.key;
        }
    }
    // Another top-level window keeps its keys.
    const ControlTemplate edit[] = {{5, ControlKind::Edit, "", 2, 2, 60, 12, BORDER | TABSTOP}};
    const DialogTemplate chat = {"GameChat", "Chat", "MS Sans Serif", 8,    0, 0,
                                 80,         30,     DS_VISIBLE,      edit, 1};
    WindowHandle dlg = createDialog(
        chat, main, [](WindowHandle, unsigned, intptr_t, intptr_t) -> intptr_t { return 0; });
    ASSERT_NE(dlg, nullptr);
    mainSeen.clear();
    // The same 'r' that gave command 300 above must now end up as text in the edit field, although
    // the dialog is owned by the window holding the table.
    testSendKey(dialogItem(dlg, 5), 'r');
    EXPECT_EQ(count(MSG_COMMAND), 0);
    char typed[8];
    itemText(dlg, 5, typed, sizeof typed);
    EXPECT_STREQ(typed, "r");
    destroyWindow(dlg);
}

TEST_F(MainWindowTest, OwnedDialogsArePlacedFromTheClientOriginAndGoFirst) {
    const DialogTemplate t = {"Owned", "Owned", "MS Sans Serif", 8,       10, 20,
                              80,      30,      DS_CAPTION,      nullptr, 0};
    std::vector<unsigned> dialogSeen;
    // The lambda captures nothing, so it reaches the local vector through this static pointer. It
    // is set before createDialog, which already sends messages, and cleared at the end so that it
    // does not outlast the vector.
    static std::vector<unsigned>* log = nullptr;
    log = &dialogSeen;
    WindowHandle dlg =
        createDialog(t, main, [](WindowHandle, unsigned msg, intptr_t, intptr_t) -> intptr_t {
            log->push_back(msg);
            return 0;
        });
    ASSERT_NE(dlg, nullptr);
    const DialogBaseUnits u = dialogBaseUnits("MS Sans Serif", 8);
    // The template's position and size are in dialog units, which depend on the font, so the
    // expected pixels are worked out from the same font's base units.
    const Rect px = dialogUnitsToPixels(u, 10, 20, 80, 30);
    const Rect client = testGeometry(main);
    const Rect g = testGeometry(dlg);
    // The template's offset counts from the owner's client area, below its caption and menu, not
    // from the corner of its outer frame.
    EXPECT_EQ(g.left, client.left + px.left);
    EXPECT_EQ(g.top, client.top + px.top);
    EXPECT_EQ(g.right - g.left, px.right - px.left);
    EXPECT_EQ(g.bottom - g.top, px.bottom - px.top);
    // testGeometry leaves the caption out and windowRect includes it, hence the 19 more for a
    // DS_CAPTION dialog.
    EXPECT_EQ(windowRect(dlg).bottom - windowRect(dlg).top,
              px.bottom - px.top + 19);  // with caption
    // Emptied so that the MSG_DESTROY counted below is the one from destroying the owner.
    mainSeen.clear();
    destroyWindow(main);
    EXPECT_FALSE(isWindow(dlg));
    ASSERT_FALSE(dialogSeen.empty());
    EXPECT_EQ(dialogSeen.back(), MSG_DESTROY);
    EXPECT_EQ(count(MSG_DESTROY), 1);
    log = nullptr;
}

TEST_F(MainWindowTest, PostedMessagesArriveLaterAndStaleOnesAreDropped) {
    // Posting only queues: the count stays 0 until the pump. sendMessage, below, calls the
    // procedure at once and hands back its answer, which is 0 from MainProc.
    postMessage(main, MSG_USER + 1, 7, 8);
    EXPECT_EQ(count(MSG_USER + 1), 0);
    processPendingMessages();
    EXPECT_EQ(count(MSG_USER + 1, 7), 1);
    EXPECT_EQ(sendMessage(main, MSG_USER + 2, 1, 2), 0);
    EXPECT_EQ(count(MSG_USER + 2), 1);
}

TEST_F(MainWindowTest, QuitBeforeTheLoopRunsEndsItAtOnce) {
    // The quit and its code must be remembered although no loop is running yet; a loop that missed
    // it would wait here without end.
    postQuit(3);
    EXPECT_EQ(runMessageLoop(), 3);
    // After a loop has ended, posting and pumping must still work, as TearDown and the tests that
    // follow depend on it.
    postMessage(main, MSG_USER);
    processPendingMessages();
}

// ---------------------------------------------------------------------------------------------
// The banner's kind of window: an empty dialog that sizes and paints itself.

namespace {
int bannerPaints = 0;
// Sizes the dialog and adds its button while it is being initialised, paints the whole client area
// on MSG_PAINT, and ends the dialog with result 1 when the button with id 1 is pressed. Each paint
// raises bannerPaints, by which the tests tell one paint from two.
intptr_t BannerProc(WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_INITDIALOG) {
        moveWindow(dlg, 40, 40, 120, 80, false);
        createButton(dlg, "Continue", 1, 10, 50, 100, 24, true);
        return 1;
    }
    if (msg == MSG_PAINT) {
        ++bannerPaints;
        fillRect(dlg, Rect{0, 0, 120, 80}, rgb(192, 192, 192));
        drawFrame(dlg, Rect{4, 4, 116, 76}, rgb(128, 128, 128));
        TextStyle shadow;
        shadow.text = rgb(0, 0, 0);
        shadow.flags = TEXT_SINGLELINE | TEXT_CENTER | TEXT_NOCLIP;
        drawText(dlg, "Quorvane Dice", Rect{6, 6, 114, 30}, shadow);
        // Drawn last: the icon overlaps the text's box, and the test expects the icon's colour at
        // 20,20.
        drawIcon(dlg, 8, 8, "Quorvan");
        return 1;
    }
    if (msg == MSG_COMMAND && commandId(wParam) == 1) endDialog(dlg, 1);
    return 0;
}
}  // namespace

TEST(EmptyDialog, SizesItselfAndPaintsItsOwnCanvas) {
    bannerPaints = 0;
    WindowHandle banner = createEmptyDialog(nullptr, BannerProc);
    ASSERT_NE(banner, nullptr);
    // Read with no pumping in between, so MSG_INITDIALOG, and the moveWindow in it, must have run
    // before createEmptyDialog returned.
    const Rect r = windowRect(banner);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, 80);  // no caption
    // There is no showWindow call here: the paint has to come from creating the dialog. The limit
    // of 100 passes turns a missing paint into a failure instead of a hang.
    for (int i = 0; i < 100 && bannerPaints == 0; ++i) processPendingMessages(10);
    EXPECT_EQ(bannerPaints, 1);
    // Row 40 lies between the text, which ends at 30, and the button, which starts at 50, and
    // column 100 is right of the icon, so plain background shows there. The next probe, at x = 4,
    // is on the frame's left edge.
    EXPECT_EQ(testPixel(banner, 100, 40), rgb(192, 192, 192));
    EXPECT_EQ(testPixel(banner, 4, 40), rgb(128, 128, 128));
    EXPECT_EQ(testPixel(banner, 20, 20), rgb(0, 255, 0));
    destroyWindow(banner);
    EXPECT_FALSE(isWindow(banner));

    // Modal: the hook sees the banner with an empty name and ends it with its button.
    std::string name = "unset";
    // dialogBoxEmpty does not return until the dialog ends, so the hook has to end it: the click
    // sends command 1, BannerProc calls endDialog with 1, and that becomes the return value. The
    // starting value "unset" tells a hook that never ran from one given an empty name.
    setModalHook([&](WindowHandle dlg, const char* n) {
        name = n;
        clickItem(dlg, 1);
    });
    EXPECT_EQ(dialogBoxEmpty(nullptr, BannerProc), 1);
    // The hook holds a reference to the local name, so it must be gone before the test returns.
    setModalHook(nullptr);
    EXPECT_EQ(name, "");
}

// ---------------------------------------------------------------------------------------------
// Help

TEST(Help, ShowsPagesByContextAndFollowsLinks) {
    struct Case {
        int context;
        const char* page;
    };
    // Contexts 22 and 31 have pages of their own; 0 and 28 lead to the contents page, which is
    // therefore the one still open when the text is searched after the loop.
    for (const Case c : {Case{22, "topic22.html"}, Case{31, "topic31.html"},
                         Case{0, "contents.html"}, Case{28, "contents.html"}}) {
        showHelp(nullptr, c.context);
        EXPECT_EQ(testHelpPage(), c.page) << c.context;
    }
    EXPECT_NE(testHelpText().find("Contents"), std::string::npos);
    testFollowHelpLink("topic22.html");
    EXPECT_EQ(testHelpPage(), "topic22.html");
    EXPECT_NE(testHelpText().find("Three ones score a thousand."), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The resource table the program hands over at start-up

TEST(EmbeddedResources, AreFoundOnlyInTheTableHandedOver) {
    size_t count = 0;
    const EmbeddedResource* all = embeddedResources(&count);
    // This count, and the positions 0 and 3 used below, rest on the order of the table that
    // installFakeResources hands over; a change there has to be followed here.
    ASSERT_EQ(count, 9u);
    // Compares addresses: the lookup returns the entry inside the table itself, not a copy.
    EXPECT_EQ(findEmbeddedResource("bitmap", "TESTPIC"), &all[0]);  // type and name, any case
    size_t size = 0;
    EXPECT_EQ(resourceData("HELP", "topic22.html", &size), all[3].data);
    EXPECT_EQ(size, all[3].size);

    // A later table replaces the first; a null one leaves nothing to find, whatever its count.
    const unsigned char bytes[] = {1, 2, 3};
    // Lookups point into this local array once it is handed over, so another table must be set
    // before the function returns.
    const EmbeddedResource other[] = {{"SOUND", "Beep", bytes, sizeof bytes}};
    setEmbeddedResources(other, 1);
    EXPECT_EQ(findEmbeddedResource("BITMAP", "TestPic"), nullptr);
    EXPECT_EQ(findEmbeddedResource("SOUND", "beep"), &other[0]);
    setEmbeddedResources(nullptr, 5);
    EXPECT_EQ(embeddedResources(&count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(findEmbeddedResource("SOUND", "Beep"), nullptr);
    EXPECT_EQ(resourceData("HELP", "topic22.html", &size), nullptr);
    // A failed lookup also resets the size, which still held the help page's length from the call
    // above.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(loadBitmap("TestPic"), nullptr);

    // The table serves the whole process, and other tests load pictures and help pages from it, so
    // it has to be put back. Loading a picture shows that it is.
    installFakeResources();
    BitmapHandle picture = loadBitmap("TestPic");
    EXPECT_NE(picture, nullptr);
    freeBitmap(picture);
}

// ---------------------------------------------------------------------------------------------
// Paints, destruction and quitting in the awkward orders the game can bring about.

TEST_F(MainWindowTest, ARepaintAfterShowingStandsForTheQueuedPaint) {
    showWindow(main, SHOW_NORMAL);
    // showWindow has queued a paint. The repaint paints at once and takes the queued one's place,
    // so the count stays at 1 after pumping instead of reaching 2.
    repaintWindow(main);
    EXPECT_EQ(count(MSG_PAINT), 1);
    processPendingMessages(20);
    EXPECT_EQ(count(MSG_PAINT), 1);
    // Hidden and shown again: a new paint is queued as before.
    showWindow(main, SHOW_HIDE);
    showWindow(main, SHOW_NORMAL);
    // The new paint comes from the queue, so it is waited for, for at most 50 passes.
    for (int i = 0; i < 50 && count(MSG_PAINT) < 2; ++i) processPendingMessages(10);
    EXPECT_EQ(count(MSG_PAINT), 2);
}

// The same rule for a dialog that paints itself: showing it and repainting it straight away must
// not make its procedure paint twice.
TEST(EmptyDialog, ShownAndRepaintedIsDrawnOnce) {
    bannerPaints = 0;
    WindowHandle banner = createEmptyDialog(nullptr, BannerProc);
    ASSERT_NE(banner, nullptr);
    showWindow(banner, SHOW_NORMAL);
    repaintWindow(banner);
    processPendingMessages(20);
    EXPECT_EQ(bannerPaints, 1);
    EXPECT_EQ(testPixel(banner, 100, 40), rgb(192, 192, 192));
    destroyWindow(banner);
}

// Brought onto the screen before the thread blocks, a window is painted once: its picture goes
// onto it with the paint that answers its exposure, not once more after it.
TEST_F(MainWindowTest, ShownOnScreenNowIsPutOnTheScreenOnce) {
    bannerPaints = 0;
    WindowHandle banner = createEmptyDialog(nullptr, BannerProc);
    ASSERT_NE(banner, nullptr);
    for (WindowHandle h : {banner, main}) {
        SCOPED_TRACE(h == main ? "main window" : "banner");
        showWindow(h, SHOW_NORMAL);
        // Taken after showWindow, so the difference covers what showOnScreenNow does, and then the
        // pumping as well, which must add nothing.
        const int before = testScreenPaints(h);
        ASSERT_TRUE(showOnScreenNow(h, 2000));
        EXPECT_EQ(testScreenPaints(h) - before, 1);
        processPendingMessages(20);
        EXPECT_EQ(testScreenPaints(h) - before, 1);
    }
    // The counts above concern putting the picture on the screen; these check that each window's
    // procedure was also asked to paint just once.
    EXPECT_EQ(bannerPaints, 1);
    EXPECT_EQ(count(MSG_PAINT), 1);
    EXPECT_EQ(testPixel(banner, 100, 40), rgb(192, 192, 192));
    destroyWindow(banner);
}

namespace {
int selfDestroys = 0;
// Calls destroyWindow from within the message that announces the destruction. The inner call must
// do nothing: sending MSG_DESTROY again would recurse without end.
intptr_t SelfDestroyingProc(WindowHandle w, unsigned msg, intptr_t, intptr_t) {
    if (msg == MSG_DESTROY) {
        ++selfDestroys;
        destroyWindow(w);  // told of its end, it asks for it once more
    }
    return 0;
}

WindowHandle boxOwner = nullptr;
// Gates the destruction: a tick that comes before the box is opened, or after it has closed, does
// nothing.
bool boxShown = false;
// Runs inside the message box's own loop, so the owner disappears while messageBox is still on the
// stack.
intptr_t DestroyInTickProc(WindowHandle w, unsigned msg, intptr_t, intptr_t) {
    if (msg == MSG_TIMER && boxShown && w == boxOwner) destroyWindow(w);
    return 0;
}
}  // namespace

TEST(Destruction, AWindowDestroyedAgainFromItsOwnDestroyMessageGoesOnce) {
    selfDestroys = 0;
    MainWindowSpec spec{"Quorvan", "Self", 0, 0, 100, 100, 0, nullptr, nullptr, SelfDestroyingProc};
    WindowHandle w = createMainWindow(spec);
    ASSERT_NE(w, nullptr);
    const DialogTemplate t = {"Owned", "Owned", "MS Sans Serif", 8, 0, 0, 40, 20, 0, nullptr, 0};
    // The dialog shares the window's procedure and counter, so destroying the owner alone must
    // bring the count to 2.
    WindowHandle dlg = createDialog(t, w, SelfDestroyingProc);
    ASSERT_NE(dlg, nullptr);
    destroyWindow(w);
    EXPECT_EQ(selfDestroys, 2);  // the owned dialog and the window, each once
    EXPECT_FALSE(isWindow(w));
    EXPECT_FALSE(isWindow(dlg));
    processPendingMessages();
}

// A destroyed window's record stays for stale handles, but lets its picture go: a dialog drawn
// on each turn would otherwise keep one picture per turn for the rest of the run.
TEST(Destruction, ADestroyedWindowKeepsNoPicture) {
    const DialogTemplate t = {"Drawn", "Drawn", "MS Sans Serif", 8, 0, 0, 80, 40, 0, nullptr, 0};
    WindowHandle dlg = createDialog(
        t, nullptr, [](WindowHandle, unsigned, intptr_t, intptr_t) { return intptr_t{0}; });
    ASSERT_NE(dlg, nullptr);
    fillRect(dlg, Rect{0, 0, 20, 20}, rgb(1, 2, 3));
    // Shows that the dialog really holds a picture before it is destroyed; otherwise the zero at
    // the end would prove nothing.
    ASSERT_EQ(testPixel(dlg, 5, 5), rgb(1, 2, 3));
    MainWindowSpec spec{
        "Quorvan", "Drawn",
        0,         0,
        100,       100,
        0,         nullptr,
        nullptr,   [](WindowHandle, unsigned, intptr_t, intptr_t) { return intptr_t{0}; }};
    WindowHandle w = createMainWindow(spec);
    ASSERT_NE(w, nullptr);
    fillRect(w, Rect{0, 0, 20, 20}, rgb(1, 2, 3));
    destroyWindow(dlg);
    destroyWindow(w);
    processPendingMessages();
    EXPECT_EQ(testDestroyedCanvasBytes(), 0u);
}

TEST(Destruction, TimersOfADestroyedDialogStop) {
    static int ticks = 0;
    // A static keeps its value when the test is run again in the same process, so it is reset
    // here.
    ticks = 0;
    const DialogTemplate t = {"Awards", "Awards", "MS Sans Serif", 8, 0, 0, 40, 20, 0, nullptr, 0};
    WindowHandle dlg =
        createDialog(t, nullptr, [](WindowHandle, unsigned msg, intptr_t, intptr_t) -> intptr_t {
            if (msg == MSG_TIMER) ++ticks;
            return 0;
        });
    ASSERT_TRUE(setTimer(dlg, 12123, 5));
    // Waits for a first tick, since a timer that never ran would also pass the check after the
    // destruction.
    for (int i = 0; i < 100 && ticks == 0; ++i) processPendingMessages(10);
    ASSERT_GT(ticks, 0);
    destroyWindow(dlg);
    // Read without pumping after destroyWindow, so even a tick already queued by then must not
    // reach the procedure any more.
    const int atDestroy = ticks;
    processPendingMessages(50);
    EXPECT_EQ(ticks, atDestroy);
}

TEST(Destruction, AMessageBoxEndsWhenATickDestroysItsOwner) {
    MainWindowSpec spec{"Quorvan", "Owner", 0, 0, 100, 100, 0, nullptr, nullptr, DestroyInTickProc};
    boxOwner = createMainWindow(spec);
    ASSERT_NE(boxOwner, nullptr);
    showWindow(boxOwner, SHOW_NORMAL);
    ASSERT_TRUE(setTimer(boxOwner, 1, 20));
    // Set just before the box opens; the timer is already running, but no tick can destroy the
    // owner until this is true.
    boxShown = true;
    // No hook: the real box runs its own loop, in which the owner's tick destroys the owner.
    const int answer =
        messageBox(boxOwner, "Quit the current game?", "Are you sure?", MsgBox::YesNo);
    boxShown = false;
    // Nobody has pressed a button: a YesNo box that loses its owner answers No.
    EXPECT_EQ(answer, ID_NO);
    EXPECT_FALSE(isWindow(boxOwner));
    processPendingMessages(20);
}

TEST(Activation, AClosedMessageBoxGivesTheActivationBackToTheWindowThatHadIt) {
    MainWindowSpec boardSpec{"Quorvan", "Board", 0, 0, 100, 100, 0, nullptr, nullptr, MainProc};
    WindowHandle board = createMainWindow(boardSpec);
    ASSERT_NE(board, nullptr);
    showWindow(board, SHOW_NORMAL);
    MainWindowSpec ownerSpec{"Quorvan", "Owner", 0,       0,       100,
                             100,       0,       nullptr, nullptr, DestroyInTickProc};
    boxOwner = createMainWindow(ownerSpec);
    ASSERT_NE(boxOwner, nullptr);
    showWindow(boxOwner, SHOW_NORMAL);
    // The focus goes to the board, which is not the box's owner. When the box closes, its owner is
    // already gone, and the activation must return to the board.
    setFocus(board);
    processPendingMessages(50);
    ASSERT_EQ(focusWindow(), board);
    ASSERT_TRUE(setTimer(boxOwner, 1, 20));
    boxShown = true;
    messageBox(boxOwner, "Quit the current game?", "Are you sure?", MsgBox::YesNo);
    boxShown = false;
    processPendingMessages(50);
    EXPECT_EQ(focusWindow(), board);
    destroyWindow(board);
    processPendingMessages(20);
}

namespace {
// A board with a chat window of its own, and a message box over the board whose tick looks at
// what takes input while the box is up, then ends the box by destroying the board.
WindowHandle heldBoard = nullptr;
WindowHandle heldChat = nullptr;
// What the tick found while the box was up. Both input flags start at the opposite of what the
// test expects, so a look that never happened cannot pass.
struct HeldSeen {
    bool looked = false;
    bool boardTakesInput = true;
    bool chatTakesInput = false;
    std::vector<intptr_t> boardCommands;
    std::string chatText;
};
HeldSeen held;
const AcceleratorEntry kHeldKeys[] = {{'r', 0, 300}};
const AcceleratorTable kHeldTable = {108, kHeldKeys, 1};
// The id 1101 is how HeldBoardProc finds the field through dialogItem.
const ControlTemplate kChatEdit[] = {{1101, ControlKind::Edit, "", 2, 2, 80, 12, BORDER | TABSTOP}};
const DialogTemplate kChatT = {"Chat", "Chat", "MS Sans Serif", 8,         0, 0,
                               90,     20,     DS_VISIBLE,      kChatEdit, 1};

// Logs commands, and on the first tick with the box up tries out both windows. It runs inside the
// box's loop, so it sees the state the box imposes.
intptr_t HeldBoardProc(WindowHandle w, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_COMMAND) held.boardCommands.push_back(wParam);
    if (msg == MSG_TIMER && w == heldBoard && boxShown && !held.looked) {
        // Set before the keys are sent, so that a further tick cannot start the same look again.
        held.looked = true;
        held.boardTakesInput = testTakesInput(heldBoard);
        held.chatTakesInput = testTakesInput(heldChat);
        // The board's table would turn this key into command 300; while the box is up, nothing may
        // be logged.
        testSendKey(heldBoard, 'r');
        setFocus(dialogItem(heldChat, 1101));
        testSendKey(dialogItem(heldChat, 1101), 'h');
        testSendKey(dialogItem(heldChat, 1101), 'i');
        // Kept before the board is destroyed, because the chat window is owned by it and goes with
        // it.
        held.chatText = windowText(dialogItem(heldChat, 1101));
        destroyWindow(w);
    }
    return 0;
}
}  // namespace

TEST(Modality, AMessageBoxHoldsUpItsOwnerAloneAndTheChatTakesTyping) {
    // Starts from the defaults again, as the record is shared at file level.
    held = HeldSeen{};
    MainWindowSpec spec{"Quorvan", "Board", 0, 0, 100, 100, 0, nullptr, nullptr, HeldBoardProc};
    heldBoard = createMainWindow(spec);
    ASSERT_NE(heldBoard, nullptr);
    ASSERT_TRUE(installAccelerators(heldBoard, &kHeldTable));
    showWindow(heldBoard, SHOW_NORMAL);
    heldChat = createDialog(kChatT, heldBoard,
                            [](WindowHandle, unsigned msg, intptr_t, intptr_t) -> intptr_t {
                                return msg == MSG_INITDIALOG ? 1 : 0;
                            });
    ASSERT_NE(heldChat, nullptr);
    processPendingMessages(20);
    EXPECT_TRUE(testTakesInput(heldBoard));
    EXPECT_TRUE(testTakesInput(heldChat));
    // The keys reach the board before the box, so the check below is no accident.
    testSendKey(heldBoard, 'r');
    ASSERT_EQ(held.boardCommands, std::vector<intptr_t>{300});
    // Emptied after the trial key, so any command found later must have come through while the box
    // was up.
    held.boardCommands.clear();
    ASSERT_TRUE(setTimer(heldBoard, 1, 20));
    boxShown = true;
    const int answer =
        messageBox(heldBoard, "Quit the current game?", "Are you sure?", MsgBox::YesNo);
    boxShown = false;
    EXPECT_EQ(answer, ID_NO);
    ASSERT_TRUE(held.looked);
    EXPECT_FALSE(held.boardTakesInput);
    EXPECT_TRUE(held.chatTakesInput);
    EXPECT_TRUE(held.boardCommands.empty());
    EXPECT_EQ(held.chatText, "hi");
    EXPECT_FALSE(isWindow(heldBoard));
    EXPECT_FALSE(isWindow(heldChat));
    processPendingMessages(20);
}

TEST(Quit, AQuitAskedForInsideAModalDialogEndsTheLoopOnceTheDialogHasGone) {
    // Static, so that the window procedure below, a lambda without captures, can store the
    // dialog's result where the test reads it.
    static WindowHandle owner = nullptr;
    static intptr_t dialogResult = 0;
    dialogResult = 0;
    MainWindowSpec spec{
        "Quorvan",
        "Loop",
        0,
        0,
        100,
        100,
        0,
        nullptr,
        nullptr,
        [](WindowHandle w, unsigned msg, intptr_t, intptr_t) -> intptr_t {
            if (msg == MSG_USER) {
                const DialogTemplate t = {
                    "GameResults", "Results", "MS Sans Serif", 8, 0, 0, 40, 20, DS_CAPTION,
                    nullptr,       0};
                // Blocks inside the handling of MSG_USER until the dialog ends, so the outer loop
                // cannot return before that.
                dialogResult = dialogBox(
                    t, w, [](WindowHandle, unsigned, intptr_t, intptr_t) -> intptr_t { return 0; });
            }
            return 0;
        }};
    owner = createMainWindow(spec);
    ASSERT_NE(owner, nullptr);
    bool stillOpenAfterQuit = false;
    setModalHook([&](WindowHandle dlg, const char*) {
        postQuit(4);
        // The quit is pending while this pumps, and the dialog must stay open through it; it is
        // endDialog, with 7, that closes it.
        processPendingMessages(20);
        stillOpenAfterQuit = isWindow(dlg) && isVisible(dlg);
        endDialog(dlg, 7);
    });
    // Posted rather than sent, so the dialog opens from within runMessageLoop and the quit has an
    // outer loop to end.
    postMessage(owner, MSG_USER);
    EXPECT_EQ(runMessageLoop(), 4);
    setModalHook(nullptr);
    EXPECT_TRUE(stillOpenAfterQuit);
    EXPECT_EQ(dialogResult, 7);
    destroyWindow(owner);
    processPendingMessages();
}

// The windows carry the name of the desktop entry handed over, however late.
TEST(DesktopEntry, NamesTheProgramsWindows) {
    setDesktopEntry("org.example.DiceTest");
    EXPECT_EQ(testDesktopEntry(), "org.example.DiceTest");
    // A null name clears the entry, which also leaves nothing set for tests that run later.
    setDesktopEntry(nullptr);
    EXPECT_EQ(testDesktopEntry(), "");
}
