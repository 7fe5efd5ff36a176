// The keyboard focus and the active window: where the focus is, giving it to a window or a
// control, and bringing a top-level window to the front even before it is on screen.
#include <QApplication>
#include <QPointer>
#include <QWindow>

#include "platform/qt/private.h"

namespace plat {

void raiseWindow(QWidget* w) {
    // The offscreen platform used by the tests has no stacking order and complains about it.
    if (w && QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
}

namespace {

// The window most recently asked to become active. X11 activates a window that is not yet mapped
// only once it is, so without this a window just shown (the score board, say) would take the
// focus from the window the program gave it to afterwards.
QPointer<QWidget>& wantedActive() {
    static QPointer<QWidget> w;
    return w;
}

class ActivateWhenExposed : public QObject {
public:
    explicit ActivateWhenExposed(QWidget* target, QWindow* window)
        : QObject(window), target_(target), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window_ && e->type() == QEvent::Expose && window_->isExposed()) {
            window_->removeEventFilter(this);
            if (target_ && wantedActive() == target_) target_->activateWindow();
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> target_;
    QWindow* window_;
};

}  // namespace

void activateTopLevel(QWidget* w) {
    if (!w) return;
    QWidget* top = w->window();
    // A window held up by a modal dialog or message box takes no activation: it goes on to the
    // dialog (and from there to any dialog holding that one up), as it would from a disabled
    // window. So a tick that gives the board's button the focus while the NextPlayer dialog is
    // up leaves the keys with the dialog. A chain of dialogs is short; the bound is for safety.
    for (size_t steps = 0; steps < 64; ++steps) {
        QWidget* holder = holdingDialog(top);
        if (!holder || holder == top) break;
        top = holder;
    }
    wantedActive() = top;
    QWindow* handle = top->windowHandle();
    if (!handle || handle->isExposed()) {
        top->activateWindow();
        return;
    }
    if (!handle->findChild<ActivateWhenExposed*>(QString(), Qt::FindDirectChildrenOnly))
        new ActivateWhenExposed(top, handle);
}

void setFocus(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->widget) return;
    if (w->widget->isWindow()) {
        activateTopLevel(w->widget.data());
        if (w->surface && w->kind == WindowKind::Main)
            w->surface->setFocus();
        else
            w->widget->setFocus();
    } else {
        // The control's window becomes the active one too, or the keys would still go to
        // whichever window the window manager chose (the help, say).
        activateTopLevel(w->widget->window());
        w->widget->setFocus();
    }
}

WindowHandle focusWindow() {
    if (!QCoreApplication::instance()) return nullptr;
    QWidget* f = QApplication::focusWidget();
    for (QWidget* p = f; p; p = p->parentWidget())
        if (Window* w = fromWidget(p)) return w;
    if (QWidget* a = QApplication::activeWindow())
        if (Window* w = fromWidget(a)) return w;
    return nullptr;
}

}  // namespace plat
