// The toolkit keeps a copy of each window's pixels on the program's side (its store), as big as
// the window, for as long as the window lives. Once a window's pixels are all on the display and
// nothing paints it, the copy only costs memory: the help beside the board, a score board between
// games, a dialog hidden for later. Such a window's store is let go (sized to one pixel); the
// toolkit makes it again at the window's size, painting the whole window once, when anything next
// paints the window, and an exposure (uncovered, restored) of a window whose store went asks for
// that paint. A window painted at least once a second, or whose edit box blinks its caret into the
// store, keeps its store.
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/qt/private.h"

namespace plat {

namespace {

// A window idle for one whole period of this after its last paint lets its store go.
constexpr int kIdleCheckMs = 1000;

// Where a store let go is known to come back whole: under X with the pixels sent over the
// connection, and offscreen. (A store sized to nothing, where the toolkit would paint it whole
// itself, is made as a picture of 65535 pixels square under X: sized to one pixel instead, the
// window is asked for its paint at an exposure here.)
bool storesMayGo() {
    static const bool on = [] {
        const QString p = QGuiApplication::platformName();
        return p == QLatin1String("offscreen") ||
               (p == QLatin1String("xcb") && qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
    }();
    return on;
}

const QSize kGoneSize(1, 1);

void letStoreGo(QWidget* top) {
    QBackingStore* store = top ? top->backingStore() : nullptr;
    if (store && store->size() != kGoneSize) store->resize(kGoneSize);
}

// An edit box with the focus in the active window blinks its caret straight into the store.
bool blinksIntoStore(QWidget* top) {
    if (!top->isActiveWindow()) return false;
    const auto* edit = qobject_cast<const QLineEdit*>(top->focusWidget());
    return edit && edit->isEnabled() && !edit->isReadOnly();
}

class StoreKeeper : public QObject {
public:
    void watch(QWidget* top) {
        if (!top || !storesMayGo()) return;
        for (const Kept& k : windows_)
            if (k.top == top) return;
        windows_.push_back(Kept{top, nullptr, false, false});
        top->installEventFilter(this);
    }

    // One check: a window painted since the last one is left; one idle since lets its store go.
    // The checks stop while no store waits to go, so an idle program is not woken for them.
    void check() {
        windows_.erase(
            std::remove_if(windows_.begin(), windows_.end(), [](const Kept& k) { return !k.top; }),
            windows_.end());
        bool held = false;
        for (Kept& k : windows_) {
            if (k.painted) {
                k.painted = false;
                held = held || k.holding;
                continue;
            }
            if (!k.holding) continue;
            // Kept, and checked again after its next paint: the caret stops blinking into the
            // store only with a paint of the box (the focus or the activation gone).
            if (k.top->isVisible() && blinksIntoStore(k.top)) continue;
            letStoreGo(k.top);
            k.holding = false;
        }
        if (!held) {
            stopPlatformTimer(timer_);
            timer_ = 0;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            // A store let go comes back with a paint of the whole window, which the window gets
            // (an exposure of a window whose store is kept paints nothing).
            case QEvent::Paint:
            case QEvent::UpdateRequest:
            case QEvent::Show:
                if (Kept* k = find(watched); k && watched == k->top) {
                    if (e->type() == QEvent::Show) attachWindow(*k);
                    painted(*k);
                }
                break;
            case QEvent::Expose:
                // Before the toolkit handles it: with the whole window waiting to be painted, the
                // exposure paints it into a store made afresh, instead of showing the one pixel.
                if (Kept* k = find(watched); k && watched == k->window && storeGone(k->top))
                    k->top->update();
                break;
            case QEvent::Hide:
                // Shown again, it is painted whole anyway.
                if (Kept* k = find(watched); k && watched == k->top) {
                    letStoreGo(k->top);
                    k->holding = k->painted = false;
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    struct Kept {
        QPointer<QWidget> top;
        QPointer<QWindow> window;  // its window on the display, once made
        bool painted;              // since the last check
        bool holding;              // its store is made and was painted since it last went
    };

    Kept* find(QObject* o) {
        for (Kept& k : windows_)
            if (k.top == o || (k.window && k.window == o)) return &k;
        return nullptr;
    }

    // Exposures reach the widget's window on the display, not the widget.
    void attachWindow(Kept& k) {
        QWindow* w = k.top->windowHandle();
        if (!w || k.window == w) return;
        k.window = w;
        w->installEventFilter(this);
    }

    void painted(Kept& k) {
        k.painted = k.holding = true;
        if (!timer_)
            timer_ = startPlatformTimer(
                kIdleCheckMs, [](void* keeper) { static_cast<StoreKeeper*>(keeper)->check(); },
                this);
    }

    std::vector<Kept> windows_;
    unsigned timer_ = 0;
};

StoreKeeper* keeper() {
    if (!QCoreApplication::instance()) return nullptr;
    static QPointer<StoreKeeper> k;
    if (!k) {
        k = new StoreKeeper;
        k->setParent(QCoreApplication::instance());
    }
    return k;
}

}  // namespace

bool storeGone(QWidget* top) {
    const QBackingStore* store = top ? top->backingStore() : nullptr;
    return store && store->size() != top->size();
}

void letStoreGoWhenIdle(QWidget* top) {
    if (StoreKeeper* k = keeper()) k->watch(top);
}

void testCheckIdleStores() {
    if (StoreKeeper* k = keeper()) k->check();
}

}  // namespace plat
