// The caret of an edit box in the Qt backend: it blinks by showing pictures of the box kept
// while nothing about it changes, and what a blink shows is always the box as it is now.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"

using namespace plat;

namespace {

Color answeredBackground = 0;  // 0: the dialog leaves the box its own colours
// When the dialog's timer ticked and when box 61 asked for its colours (as it does at each
// blink), while recording.
using Clock = std::chrono::steady_clock;
bool recording = false;
std::vector<Clock::time_point> timerTicks, colourRequests;

intptr_t CaretDlgProc(WindowHandle, unsigned msg, intptr_t wParam, intptr_t) {
    if (recording && msg == MSG_TIMER) timerTicks.push_back(Clock::now());
    if (recording && msg == MSG_CTLCOLOR &&
        reinterpret_cast<ColorRequest*>(wParam)->controlId == 61)
        colourRequests.push_back(Clock::now());
    if (msg == MSG_CTLCOLOR && answeredBackground != 0) {
        auto* req = reinterpret_cast<ColorRequest*>(wParam);
        if (req->controlId == 61) {
            req->handled = 1;
            req->text = rgb(0, 0, 0);
            req->background = answeredBackground;
        }
        return 1;
    }
    return 0;
}

const ControlTemplate kCaretControls[] = {
    {61, ControlKind::Edit, "Anna", 4, 4, 80, 12, BORDER | TABSTOP | AUTO_HSCROLL},
    {62, ControlKind::Edit, "Bo", 4, 20, 80, 12, BORDER | TABSTOP | AUTO_HSCROLL},
};
const DialogTemplate kCaretDlg = {"Caret", "",         "MS Sans Serif", 8, 0, 0, 100,
                                  40,      DS_VISIBLE, kCaretControls,  2};

class CaretTest : public ::testing::Test {
protected:
    void SetUp() override {
        answeredBackground = 0;
        dlg = createDialog(kCaretDlg, nullptr, CaretDlgProc);
        ASSERT_NE(dlg, nullptr);
        testActivateAsWindowManager(dlg);
        edit = dialogItem(dlg, 61);
        setFocus(edit);
        processPendingMessages(20);
    }
    void TearDown() override {
        answeredBackground = 0;
        destroyWindow(dlg);
        processPendingMessages();
    }
    WindowHandle dlg = nullptr;
    WindowHandle edit = nullptr;
};

size_t differing(const CaretBlink& a, const CaretBlink& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.fresh.size() && i < b.fresh.size(); ++i) n += a.fresh[i] != b.fresh[i];
    return n;
}

}  // namespace

// The caret shows and hides in turn, a blink with nothing changed shows a picture kept from the
// blink before (the box is not drawn again), and both states are exactly what the box paints
// when drawn afresh in that state.
TEST_F(CaretTest, BlinksBetweenTwoPicturesOfTheBoxAsItPaints) {
    ASSERT_TRUE(testCaretBlinking(edit));
    const CaretBlink first = testBlinkCaret(edit);
    ASSERT_FALSE(first.painted.empty());
    EXPECT_FALSE(first.shown) << "the caret showed on focus; the first blink hides it";
    EXPECT_TRUE(first.fromPictures);
    EXPECT_EQ(first.painted, first.fresh);
    const CaretBlink second = testBlinkCaret(edit);
    EXPECT_TRUE(second.shown);
    EXPECT_TRUE(second.fromPictures);
    EXPECT_FALSE(second.tookPictures) << "nothing changed: the pictures of the first blink";
    EXPECT_EQ(second.painted, second.fresh);
    const CaretBlink third = testBlinkCaret(edit);
    EXPECT_FALSE(third.shown);
    EXPECT_FALSE(third.tookPictures);
    EXPECT_EQ(third.painted, third.fresh);
    // The blink is visible: a caret's column of pixels, no more.
    const size_t changed = differing(first, second);
    EXPECT_GT(changed, 5u);
    EXPECT_LT(changed, first.fresh.size() / 2);
}

// Whatever changes between two blinks, the next blink shows the box as it is now: the pictures
// are taken again, even for a change nothing tells the box of (the dialog answering other
// colours).
TEST_F(CaretTest, ABlinkAfterAChangeShowsTheBoxAsItIsNow) {
    struct Case {
        const char* change;
        std::function<void(WindowHandle dlg, WindowHandle edit)> apply;
    } cases[] = {
        {"text set by the program",
         [](WindowHandle d, WindowHandle) { setItemText(d, 61, "Wim"); }},
        {"a key typed", [](WindowHandle, WindowHandle e) { testSendKey(e, 'x'); }},
        {"the dialog's colours",
         [](WindowHandle, WindowHandle) { answeredBackground = rgb(255, 255, 0); }},
        {"text longer than the box",
         [](WindowHandle d, WindowHandle) { setItemText(d, 61, std::string(60, 'W').c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        answeredBackground = 0;
        setItemText(dlg, 61, "Anna");
        processPendingMessages(10);
        testBlinkCaret(edit);
        testBlinkCaret(edit);  // pictures taken, and shown
        c.apply(dlg, edit);
        for (int processed = 0; processed < 2; ++processed) {
            // The change reaching the blink before the loop painted it, and after.
            if (processed) processPendingMessages(10);
            const CaretBlink b = testBlinkCaret(edit);
            ASSERT_FALSE(b.painted.empty());
            EXPECT_EQ(b.painted, b.fresh) << (processed ? "after a paint" : "before any paint");
        }
    }
}

// The caret blinks only in the focused box that takes typing, and shows whenever it stops; a
// box that stops blinking lets its pictures go.
TEST_F(CaretTest, BlinksOnlyInTheFocusedBoxThatTakesTyping) {
    WindowHandle other = dialogItem(dlg, 62);
    WindowHandle second = nullptr;
    EXPECT_TRUE(testCaretBlinking(edit));
    EXPECT_FALSE(testCaretBlinking(other));
    struct Case {
        const char* change;
        std::function<void()> apply, undo;
    } cases[] = {
        {"read-only", [&] { setItemReadOnly(dlg, 61, true); },
         [&] { setItemReadOnly(dlg, 61, false); }},
        {"disabled", [&] { enableWindow(edit, false); },
         [&] {
             enableWindow(edit, true);
             setFocus(edit);
         }},
        {"focus elsewhere", [&] { setFocus(other); }, [&] { setFocus(edit); }},
        // Another window active: the box keeps the dialog's focus, but no caret of an inactive
        // window blinks.
        {"another window active",
         [&] {
             second = createDialog(kCaretDlg, nullptr, CaretDlgProc);
             ASSERT_NE(second, nullptr);
             testActivateAsWindowManager(second);
         },
         [&] {
             destroyWindow(second);
             second = nullptr;
             testActivateAsWindowManager(dlg);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const CaretBlink hidden = testBlinkCaret(edit);
        ASSERT_FALSE(hidden.shown);
        EXPECT_GT(testCaretPictureBytes(edit), 0u);
        c.apply();
        processPendingMessages(10);
        EXPECT_FALSE(testCaretBlinking(edit));
        EXPECT_EQ(testCaretPictureBytes(edit), 0u) << "a box that does not blink keeps none";
        c.undo();
        processPendingMessages(10);
        EXPECT_TRUE(testCaretBlinking(edit));
        EXPECT_FALSE(testBlinkCaret(edit).shown) << "the caret showed again when it stopped";
        testBlinkCaret(edit);
    }
}

// Left to the loop, the caret blinks by itself.
TEST_F(CaretTest, BlinksInTheLoop) {
    const bool before = testCaretShown(edit);
    bool changed = false;
    for (int i = 0; i < 300 && !changed; ++i) {
        processPendingMessages(10);
        changed = testCaretShown(edit) != before;
    }
    EXPECT_TRUE(changed);
}

// The blinks come in the wake-ups of the window timers: with the game's 125 ms heartbeat
// running, the caret wakes the program no more often than the heartbeat does.
TEST_F(CaretTest, BlinksInTheWakeUpsOfTheWindowTimers) {
    ASSERT_TRUE(setTimer(dlg, 1, 125));
    // The caret starts blinking afresh, off the heartbeat's grid unless put on it.
    processPendingMessages(40);
    setItemText(dlg, 61, "Wim");
    processPendingMessages(20);  // its repaint asks for colours too
    timerTicks.clear();
    colourRequests.clear();
    recording = true;
    const bool before = testCaretShown(edit);
    int changes = 0;
    bool last = before;
    for (int i = 0; i < 200 && changes < 3; ++i) {
        processPendingMessages(10);
        if (testCaretShown(edit) != last) {
            last = !last;
            ++changes;
        }
    }
    recording = false;
    killTimer(dlg, 1);
    ASSERT_GE(changes, 3);
    ASSERT_FALSE(timerTicks.empty());
    for (const Clock::time_point asked : colourRequests) {
        double nearest = 1e9;
        for (const Clock::time_point tick : timerTicks)
            nearest = std::min(
                nearest, std::abs(std::chrono::duration<double, std::milli>(asked - tick).count()));
        EXPECT_LT(nearest, 3.0) << "a blink woke the program on its own";
    }
}

namespace {

// Box 61 with a label laid over the start of its text, above it.
const ControlTemplate kCoveredControls[] = {
    {61, ControlKind::Edit, "", 4, 4, 80, 12, BORDER | TABSTOP | AUTO_HSCROLL},
    {63, ControlKind::Static, "over", 4, 4, 30, 12, 0},
};
const DialogTemplate kCoveredDlg = {"Caret", "",         "MS Sans Serif",  8, 0, 0, 100,
                                    40,      DS_VISIBLE, kCoveredControls, 2};

}  // namespace

// A blink changes the window's own pixels: what the window holds where the caret blinks is the
// whole window as it paints now, caret shown or hidden. Where nothing lies over the box the blink
// writes the caret's pixels straight into the window; where a control above covers the caret, the
// toolkit paints it and the control stays on top.
TEST_F(CaretTest, ABlinkLeavesTheWindowAsItPaints) {
    struct Case {
        const char* layout;
        const DialogTemplate* dialog;
        bool direct;
    } cases[] = {
        {"nothing over the box", &kCaretDlg, true},
        {"a label over the caret", &kCoveredDlg, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        WindowHandle d = createDialog(*c.dialog, nullptr, CaretDlgProc);
        ASSERT_NE(d, nullptr);
        testActivateAsWindowManager(d);
        WindowHandle e = dialogItem(d, 61);
        setFocus(e);
        processPendingMessages(20);
        CaretBlink before;
        for (int i = 0; i < 4; ++i) {
            const CaretBlink b = testBlinkCaret(e);
            ASSERT_FALSE(b.stored.empty());
            if (i % 2 == 1) {
                // The blink's area holds the caret wherever it has moved: shown in one blink of
                // a pair, hidden in the other.
                size_t changed = 0;
                for (size_t k = 0; k < b.stored.size() && k < before.stored.size(); ++k)
                    changed += b.stored[k] != before.stored[k];
                if (c.direct) {
                    EXPECT_GT(changed, 5u) << "blink " << i;
                }
            }
            before = b;
            EXPECT_EQ(b.direct, c.direct) << "blink " << i;
            EXPECT_EQ(b.stored, b.window) << "blink " << i << (b.shown ? ", shown" : ", hidden");
            if (c.direct) {
                EXPECT_EQ(b.stored, b.fresh) << "blink " << i;
            }
            if (i == 1) testSendKey(e, 'W');  // the caret moves; the pictures taken again
        }
        destroyWindow(d);
        processPendingMessages();
    }
}

namespace {

// Box 61 with its caret after a short text; label 63 over that text and the caret, hidden, and
// label 64 below the box.
const ControlTemplate kAroundControls[] = {
    {61, ControlKind::Edit, "Anna", 4, 4, 80, 12, BORDER | TABSTOP | AUTO_HSCROLL},
    {63, ControlKind::Static, "over", 4, 4, 60, 12, HIDDEN},
    {64, ControlKind::Static, "below", 4, 24, 30, 12, 0},
};
const DialogTemplate kAroundDlg = {"Caret", "",         "MS Sans Serif", 8, 0, 0, 100,
                                   40,      DS_VISIBLE, kAroundControls, 3};

}  // namespace

// A blink works out again where the caret lies in the window and what covers it after any widget
// has changed place, shown or hidden, even one that tells the box nothing: covered, the caret is
// repainted by the toolkit with the cover on top; uncovered again, it goes straight to the window.
TEST_F(CaretTest, ABlinkFollowsTheWidgetsAroundTheBox) {
    struct Case {
        const char* change;
        bool coveredBefore;
        std::function<void(WindowHandle d)> apply;
        bool coveredAfter;
    } cases[] = {
        {"a label shown over the caret", false,
         [](WindowHandle d) { showWindow(dialogItem(d, 63), SHOW_NORMAL); }, true},
        {"a label moved over the caret", false,
         [](WindowHandle d) { moveWindow(dialogItem(d, 64), 0, 0, 400, 200, true); }, true},
        {"the label over the caret hidden", true,
         [](WindowHandle d) { showWindow(dialogItem(d, 63), SHOW_HIDE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        WindowHandle d = createDialog(kAroundDlg, nullptr, CaretDlgProc);
        ASSERT_NE(d, nullptr);
        if (c.coveredBefore) showWindow(dialogItem(d, 63), SHOW_NORMAL);
        testActivateAsWindowManager(d);
        WindowHandle e = dialogItem(d, 61);
        setFocus(e);
        processPendingMessages(20);
        for (int i = 0; i < 2; ++i) {
            const CaretBlink b = testBlinkCaret(e);
            ASSERT_FALSE(b.stored.empty());
            EXPECT_EQ(b.direct, !c.coveredBefore) << "blink " << i << " before the change";
            EXPECT_EQ(b.stored, b.window) << "blink " << i << " before the change";
        }
        c.apply(d);
        for (int processed = 0; processed < 2; ++processed) {
            // The change reaching the blink before the loop painted it, and after.
            if (processed) processPendingMessages(10);
            for (int i = 0; i < 2; ++i) {
                const CaretBlink b = testBlinkCaret(e);
                EXPECT_EQ(b.direct, !c.coveredAfter)
                    << "processed " << processed << ", blink " << i;
                EXPECT_EQ(b.stored, b.window) << "processed " << processed << ", blink " << i;
            }
        }
        destroyWindow(d);
        processPendingMessages();
    }
}

// A change the toolkit makes to the box without any event for it (it only asks for the box to be
// painted again) shows at the next blink once painted: the pictures are taken again, and the
// blink's pixels are the box's as it paints now. The same for a palette someone else set: the
// box paints with the colours its dialog answers.
TEST_F(CaretTest, APaintOfTheBoxMakesTheNextBlinkTakeItsPicturesAgain) {
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* change;
        const char* text;
        std::function<void()> apply, undo;
    } cases[] = {
        {"aligned right", "Anna", [box] { box->setAlignment(Qt::AlignRight); },
         [box] { box->setAlignment(Qt::AlignLeft); }},
        {"without its frame", "Anna", [box] { box->setFrame(false); },
         [box] { box->setFrame(true); }},
        {"a placeholder shown", "", [box] { box->setPlaceholderText("Name"); },
         [box] { box->setPlaceholderText(QString()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        setItemText(dlg, 61, c.text);
        processPendingMessages(10);
        testBlinkCaret(edit);
        const CaretBlink before = testBlinkCaret(edit);
        EXPECT_FALSE(before.tookPictures);
        c.apply();
        processPendingMessages(10);
        for (int i = 0; i < 2; ++i) {
            const CaretBlink b = testBlinkCaret(edit);
            EXPECT_EQ(b.tookPictures, i == 0) << "blink " << i;
            // Where the caret lies by the box's frame, the toolkit paints it.
            EXPECT_EQ(b.direct ? b.stored : b.painted, b.fresh) << "blink " << i;
            EXPECT_EQ(b.stored, b.window) << "blink " << i;
            EXPECT_NE(b.fresh, before.fresh) << "blink " << i << ": the change shows";
        }
        c.undo();
    }

    const Color yellow = rgb(255, 255, 0), red = rgb(255, 0, 0);
    answeredBackground = yellow;
    setItemText(dlg, 61, "Anna");
    processPendingMessages(10);
    testBlinkCaret(edit);
    QPalette other = box->palette();
    other.setColor(QPalette::Base, Qt::red);
    box->setPalette(other);
    processPendingMessages(10);
    const CaretBlink b = testBlinkCaret(edit);
    EXPECT_EQ(std::count(b.fresh.begin(), b.fresh.end(), red), 0);
    EXPECT_GT(std::count(b.fresh.begin(), b.fresh.end(), yellow), 0);
    EXPECT_EQ(b.stored, b.fresh);
    // The dialog answers another background: the box takes it.
    const Color cyan = rgb(0, 255, 255);
    answeredBackground = cyan;
    testBlinkCaret(edit);
    processPendingMessages(10);
    const CaretBlink after = testBlinkCaret(edit);
    EXPECT_EQ(std::count(after.fresh.begin(), after.fresh.end(), yellow), 0);
    EXPECT_GT(std::count(after.fresh.begin(), after.fresh.end(), cyan), 0);
    EXPECT_EQ(after.stored, after.fresh);
}
