// The toolkit keeps a copy of each window's pixels on the program's side (its store), as big as
// the window, for as long as the window lives. Once a window's pixels are all on the display and
// nothing paints it, the copy only costs memory: the help beside the board, a score board between
// games, a dialog hidden for later. Such a window's store is let go (sized to nothing); the
// toolkit makes it again, painting the whole window once, when anything next paints the window or
// the display asks for its pixels again (uncovered, restored). A window painted at least once a
// second, or whose edit box blinks its caret into the store, keeps its store.
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/qt/private.h"

namespace plat {

namespace {

// A window idle for one whole period of this after its last paint lets its store go.
constexpr int kIdleCheckMs = 1000;

// Where the toolkit's store sized to nothing is known to come back whole at the next paint or
// exposure: under X with the pixels sent over the connection (a shared memory segment would be
// asked for at a size of nothing), and offscreen.
bool storesMayGo() {
    static const bool on = [] {
        const QString p = QGuiApplication::platformName();
        return p == QLatin1String("offscreen") ||
               (p == QLatin1String("xcb") && qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
    }();
    return on;
}

bool letStoreGo(QWidget* top) {
    QBackingStore* store = top ? top->backingStore() : nullptr;
    if (!store || !store->size().isValid()) return false;
    store->resize(QSize());
    return true;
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
        windows_.push_back(Kept{top, false, false});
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
                if (Kept* k = find(watched)) painted(*k);
                break;
            case QEvent::Hide:
                // Shown again, it is painted whole anyway.
                if (Kept* k = find(watched)) {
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
        bool painted;  // since the last check
        bool holding;  // its store is made and was painted since it last went
    };

    Kept* find(QObject* o) {
        for (Kept& k : windows_)
            if (k.top == o) return &k;
        return nullptr;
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

void letStoreGoWhenIdle(QWidget* top) {
    if (StoreKeeper* k = keeper()) k->watch(top);
}

void testCheckIdleStores() {
    if (StoreKeeper* k = keeper()) k->check();
}

}  // namespace plat
