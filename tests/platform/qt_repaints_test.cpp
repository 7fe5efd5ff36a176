// How the Qt backend repaints what is drawn on a window: at once, in bands of rows small enough
// that the toolkit's upload buffer of a window (as big as the largest rectangle handed over)
// stays small, covering all of what was drawn; and never for the board's focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "platform/platform.h"
#include "platform/testing.h"

using namespace plat;

namespace {

constexpr qsizetype kBandBytes = 128 * 1024;
constexpr Color kGreen = rgb(0, 128, 0), kRed = rgb(255, 0, 0);

// Every rectangle the toolkit is asked to paint, while it is watched.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    QRegion painted;  // in the painted widget's window
    QPoint offset;    // of the painted widget in its window
    qsizetype largestBytes = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) {
                offset = w->mapTo(w->window(), QPoint());
                painted |= r.translated(offset);
                largestBytes =
                    std::max<qsizetype>(largestBytes, qsizetype(r.width()) * r.height() * 4);
            }
            ++paints;
        }
        return false;
    }
};

std::function<void(WindowHandle)> paintWith;
intptr_t Proc(WindowHandle w, unsigned msg, intptr_t, intptr_t) {
    if (msg == MSG_PAINT && paintWith) paintWith(w);
    return 0;
}

}  // namespace

TEST(QtRepaints, WhatIsDrawnIsRepaintedAtOnceInSmallBandsCoveringIt) {
    MainWindowSpec spec{"Repaints", "Repaints", 20, 30, 414, 474, kGreen, nullptr, nullptr, Proc};
    WindowHandle main = createMainWindow(spec);
    ASSERT_NE(main, nullptr);
    showWindow(main, SHOW_NORMAL);
    processPendingMessages();
    const Rect client = testGeometry(main);
    const int width = client.right - client.left, height = client.bottom - client.top;
    ASSERT_GT(width * height * 4, 2 * kBandBytes);  // big enough to need several bands

    // Where the toolkit keeps no upload buffer (here, offscreen) the board is repainted in one.
    {
        PaintWatch watch;
        fillRect(main, {0, 0, width, height}, kRed);
        EXPECT_GE(watch.largestBytes, qsizetype(width) * height * 4);
    }
    testRepaintInBands(true);

    struct Case {
        const char* what;
        Rect drawn;
        bool wholePaint;  // drawn by the paint message of a whole repaint
    };
    const Case cases[] = {
        {"a fill of the whole board", {0, 0, width, height}, false},
        {"a wide strip of one row", {0, 40, width, 41}, false},
        {"a narrow column", {10, 0, 30, height}, false},
        {"the paint message of a whole repaint", {0, 0, width, height}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillRect(main, {0, 0, width, height}, kGreen);
        PaintWatch watch;
        if (c.wholePaint) {
            paintWith = [&](WindowHandle w) { fillRect(w, c.drawn, kRed); };
            repaintWindow(main);
            paintWith = nullptr;
        } else {
            fillRect(main, c.drawn, kRed);
        }
        // At once: nothing waits for the message loop.
        const QRect drawn(c.drawn.left, c.drawn.top, c.drawn.right - c.drawn.left,
                          c.drawn.bottom - c.drawn.top);
        EXPECT_GT(watch.paints, 0);
        EXPECT_LE(watch.largestBytes, kBandBytes);
        EXPECT_TRUE((QRegion(drawn.translated(watch.offset)) - watch.painted).isEmpty())
            << "painted " << watch.painted.boundingRect().width() << "x"
            << watch.painted.boundingRect().height();
        EXPECT_EQ(testPixel(main, c.drawn.left, c.drawn.top), kRed);
        EXPECT_EQ(testPixel(main, c.drawn.right - 1, c.drawn.bottom - 1), kRed);
    }
    testRepaintInBands(false);

    // The board gaining and losing the focus (the window activated, a button clicked) repaints
    // none of it: the whole board would go to the display again each time.
    QWidget* board = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->focusPolicy() == Qt::ClickFocus && w->size() == QSize(width, height)) board = w;
    ASSERT_NE(board, nullptr);
    for (const QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut}) {
        PaintWatch watch;
        QFocusEvent event(type, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(board, &event);
        processPendingMessages();
        EXPECT_EQ(watch.paints, 0) << (type == QEvent::FocusIn ? "focus in" : "focus out");
    }
    destroyWindow(main);
    processPendingMessages();
}
