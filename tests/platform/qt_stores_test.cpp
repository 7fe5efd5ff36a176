// The toolkit's copy of a window's pixels on the program's side (its store) goes while the window
// is hidden or idle, and comes back holding exactly what the window showed whenever the window is
// painted or exposed again; a window painted often, or blinking a caret into its store, keeps it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QColor>
#include <QExposeEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/testing.h"

using namespace plat;

namespace {

constexpr Color kBlue = rgb(0, 0, 200), kRed = rgb(255, 0, 0), kGreen = rgb(0, 128, 0);

intptr_t StoreDlgProc(WindowHandle, unsigned, intptr_t, intptr_t) {
    return 0;
}

const ControlTemplate kControls[] = {
    {71, ControlKind::Static, "Score 120", 4, 4, 60, 10, 0},
    {72, ControlKind::Edit, "Anna", 4, 20, 80, 12, BORDER | TABSTOP | AUTO_HSCROLL},
};
const DialogTemplate kDlg = {"Stores", "Score Board", "MS Sans Serif", 8, 0, 0, 120,
                             60,       DS_VISIBLE,    kControls,       2};

QWidget* topLevelTitled(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == title && top->isVisible()) return top;
    return nullptr;
}

// What the store holds now: a null picture once it went.
QImage stored(QWidget* top) {
    QBackingStore* store = top->backingStore();
    if (!store || store->size() != top->size()) return {};
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return {};
    return static_cast<QImage*>(device)->copy();
}

// The display asking for the whole window's pixels again, as when it is uncovered.
void expose(QWidget* top) {
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr);
    QExposeEvent e{QRegion(QRect(QPoint(), handle->size()))};
    QCoreApplication::sendEvent(handle, &e);
    processPendingMessages();
}

class StoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = createDialog(kDlg, nullptr, StoreDlgProc);
        ASSERT_NE(dlg, nullptr);
        // The box takes the focus, but shows no caret while read-only.
        setItemReadOnly(dlg, 72, true);
        processPendingMessages(20);
        fillRect(dlg, {150, 10, 170, 30}, kBlue);
        processPendingMessages();
        top = topLevelTitled(QStringLiteral("Score Board"));
        ASSERT_NE(top, nullptr);
        shown = stored(top);
        ASSERT_FALSE(shown.isNull());
    }
    void TearDown() override {
        destroyWindow(dlg);
        processPendingMessages();
    }
    // Two checks with nothing painted between them: the store goes.
    void idle() {
        testCheckIdleStores();
        testCheckIdleStores();
    }
    WindowHandle dlg = nullptr;
    QWidget* top = nullptr;
    QImage shown;  // the store as the dialog was first shown
};

}  // namespace

// Each way the window's pixels are wanted again makes the store whole: what it holds is what the
// window showed, with what was newly drawn.
TEST_F(StoresTest, AnIdleWindowsStoreGoesAndComesBackWholeWhenWanted) {
    struct Case {
        const char* what;
        std::function<void()> wanted;
        QRect changed;  // in the store's pixels; empty: nothing changes
    };
    const Case cases[] = {
        {"exposed by the display", [&] { expose(top); }, QRect()},
        {"drawn on",
         [&] {
             fillRect(dlg, {40, 50, 44, 53}, kRed);
             processPendingMessages();
         },
         QRect(39, 49, 6, 5)},
        {"a control's text changed",
         [&] {
             setItemText(dlg, 71, "Score 120");  // the same text: the label repaints the same
             QWidget* label = top->childAt(10, 10);
             ASSERT_NE(label, nullptr);
             label->update();
             processPendingMessages();
         },
         QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        idle();
        EXPECT_TRUE(stored(top).isNull()) << "the idle window kept its store";
        c.wanted();
        const QImage now = stored(top);
        ASSERT_FALSE(now.isNull());
        ASSERT_EQ(now.size(), shown.size());
        int differ = 0, outside = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != shown.pixel(x, y)) {
                    ++differ;
                    if (!c.changed.contains(x, y)) ++outside;
                }
        EXPECT_EQ(outside, 0) << "pixels the window did not change differ from what it showed";
        if (!c.changed.isEmpty()) {
            EXPECT_GT(differ, 0);
            EXPECT_EQ(testPixel(dlg, 41, 51), kRed);
        }
        shown = now;
    }
    EXPECT_EQ(testPixel(dlg, 160, 20), kBlue);
}

// Hidden, the window's store goes at once; shown again, the window is painted whole.
TEST_F(StoresTest, AHiddenWindowsStoreGoesAtOnce) {
    showWindow(dlg, SHOW_HIDE);
    processPendingMessages();
    EXPECT_TRUE(stored(top).isNull());
    showWindow(dlg, SHOW_NORMAL);
    processPendingMessages(20);
    const QImage again = stored(top);
    ASSERT_FALSE(again.isNull());
    // The dialog as it paints afresh now (its focus may have moved).
    const QImage fresh = top->grab().toImage();
    ASSERT_EQ(again.size(), fresh.size());
    QRect differ;
    for (int y = 0; y < again.height(); ++y)
        for (int x = 0; x < again.width(); ++x)
            if (again.pixel(x, y) != fresh.pixel(x, y)) differ |= QRect(x, y, 1, 1);
    EXPECT_EQ(QColor(again.pixel(160, 20)), QColor(0, 0, 200));  // drawn before it was hidden
    EXPECT_TRUE(differ.isEmpty()) << "differs at " << differ.x() << "," << differ.y() << ", "
                                  << differ.width() << "x" << differ.height();
}

// A store goes only once a whole check period passed without a paint; a focused edit box in the
// active window blinks its caret straight into the store, which stays while it does.
TEST_F(StoresTest, WhatKeepsAStore) {
    struct Case {
        const char* what;
        std::function<void()> between;  // run between the two checks
        bool kept;
    };
    const Case cases[] = {
        {"nothing happens", [] {}, false},
        {"drawn on between the checks",
         [&] {
             fillRect(dlg, {150, 10, 170, 30}, kGreen);
             processPendingMessages();
         },
         true},
        {"a control repainted between the checks (the dialog itself not)",
         [&] {
             QWidget* label = top->childAt(10, 10);
             ASSERT_NE(label, nullptr);
             label->update();
             processPendingMessages();
         },
         true},
        {"the edit box has the focus in the active window",
         [&] {
             setItemReadOnly(dlg, 72, false);
             testActivateAsWindowManager(dlg);
             setFocus(dialogItem(dlg, 72));
             processPendingMessages(20);
             testCheckIdleStores();  // the paints of the focus and activation are past
         },
         true},
        {"the focused edit box is read-only",
         [&] {
             testActivateAsWindowManager(dlg);
             setFocus(dialogItem(dlg, 72));
             processPendingMessages(20);
             testCheckIdleStores();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setItemReadOnly(dlg, 72, true);
        expose(top);
        ASSERT_FALSE(stored(top).isNull());
        testCheckIdleStores();
        c.between();
        testCheckIdleStores();
        EXPECT_EQ(!stored(top).isNull(), c.kept);
    }
}

// The board's window, painted all through a game, keeps its store; the help beside it, painted
// once, lets it go and shows the same page when uncovered.
TEST(QtStores, TheBoardKeepsItsStoreAndTheHelpLetsItsGo) {
    MainWindowSpec spec{"Stores", "Stores Board", 20,      30,      300,
                        200,      kGreen,         nullptr, nullptr, StoreDlgProc};
    WindowHandle main = createMainWindow(spec);
    ASSERT_NE(main, nullptr);
    showWindow(main, SHOW_NORMAL);
    processPendingMessages();
    showHelp(main, 0);
    processPendingMessages(20);
    QWidget* board = topLevelTitled(QStringLiteral("Stores Board"));
    QWidget* help = topLevelTitled(QStringLiteral("Quorvane Dice Help"));
    ASSERT_NE(board, nullptr);
    ASSERT_NE(help, nullptr);
    const QImage page = stored(help);
    ASSERT_FALSE(page.isNull());
    testCheckIdleStores();
    testCheckIdleStores();
    EXPECT_FALSE(stored(board).isNull());
    EXPECT_TRUE(stored(help).isNull());
    expose(help);
    EXPECT_EQ(stored(help), page);
    // The page repainted (its view paints over the whole of it, the window around it nothing)
    // keeps the store through the next check.
    testCheckIdleStores();
    QWidget* view = help->childAt(help->width() / 2, help->height() / 2);
    ASSERT_NE(view, nullptr);
    view->update();
    processPendingMessages();
    testCheckIdleStores();
    EXPECT_FALSE(stored(help).isNull());
    help->close();
    destroyWindow(main);
    processPendingMessages();
}
