// Running dialogs: modal ones in a nested loop that keeps every window's timers ticking, with the
// hook that answers them in tests, modeless ones, the close box, and ending a dialog.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/qt/private.h"

namespace plat {

namespace {

// Lives until the process ends, as the toolkit does.
ModalHook& modalHook() {
    static ModalHook* hook = new ModalHook;
    return *hook;
}

QWidget* ownerWidgetOf(Window* d) {
    if (!d->owner || !live(d->owner) || !d->owner->widget) return nullptr;
    return d->owner->widget->window();
}

}  // namespace

namespace {

// The blockers at work now, the latest last.
std::vector<OwnerBlocker*>& blockers() {
    static std::vector<OwnerBlocker*>* all = new std::vector<OwnerBlocker*>;
    return *all;
}

}  // namespace

OwnerBlocker::OwnerBlocker(QWidget* owner, QWidget* dialog) : owner_(owner), dialog_(dialog) {
    if (!owner_) return;
    QCoreApplication::instance()->installEventFilter(this);
    blockers().push_back(this);
}

OwnerBlocker::~OwnerBlocker() {
    std::erase(blockers(), this);
    if (owner_) QCoreApplication::instance()->removeEventFilter(this);
}

QWidget* OwnerBlocker::liveDialog() const {
    if (!dialog_ || !dialog_->isVisible()) return nullptr;
    // A dialog that has ended is on its way out, and hands the activation back to its owner.
    if (Window* d = fromWidget(dialog_.data()); d && d->ended) return nullptr;
    return dialog_.data();
}

QWidget* holdingDialog(QWidget* top) {
    const std::vector<OwnerBlocker*>& all = blockers();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->owner() == top)
            if (QWidget* d = (*it)->liveDialog()) return d;
    return nullptr;
}

bool OwnerBlocker::eventFilter(QObject* obj, QEvent* e) {
    if (!owner_ || !inOwner(obj)) return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (dialog_ && dialog_->isVisible()) {
                raiseWindow(dialog_.data());
                activateTopLevel(dialog_.data());
            }
            return true;
        case QEvent::WindowActivate:
            // The window manager has made the owner active all the same (an older request of
            // the program's that it handled late, say): the activation goes on to the dialog, as
            // it would from a disabled owner, so the keys reach the dialog.
            if (obj == owner_.data()) {
                QTimer::singleShot(0, this, [this] {
                    if (QWidget* d = liveDialog()) {
                        raiseWindow(d);
                        activateTopLevel(d);
                    }
                });
            }
            return false;
        case QEvent::ShortcutOverride:
            // Taken by the window itself, so no shortcut of the owner fires for the key.
            e->accept();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close:
            if (!e->spontaneous()) return false;  // the program's own closing goes on
            e->ignore();
            return true;
        default:
            return false;
    }
}

bool OwnerBlocker::inOwner(QObject* obj) const {
    if (obj->isWidgetType()) return static_cast<QWidget*>(obj)->window() == owner_.data();
    if (obj->isWindowType()) return obj == owner_->windowHandle();
    return false;
}

bool heldUp(QWidget* top) {
    if (!top) return false;
    for (const OwnerBlocker* b : blockers())
        if (b->owner() == top) return true;
    // An application-modal dialog or box holds up every window but itself and its own.
    if (QWindow* modal = QGuiApplication::modalWindow()) {
        if (modal->modality() == Qt::ApplicationModal) {
            for (QWindow* w = top->windowHandle(); w; w = w->transientParent())
                if (w == modal) return false;
            return true;
        }
    }
    return false;
}

bool testTakesInput(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->widget) return false;
    return !heldUp(w->widget->window());
}

void setModalHook(ModalHook hook) {
    modalHook() = std::move(hook);
}

void runModalHook(Window* dlg) {
    if (!modalHook() || !live(dlg)) return;
    ModalHook hook = modalHook();  // the hook may replace itself
    hook(dlg, dlg->templateName.c_str());
}

void PlatDialog::closeEvent(QCloseEvent* e) {
    e->ignore();
    Window* d = fromWidget(this);
    if (!d) return;
    if (callProc(d, MSG_SYSCOMMAND, SYSCMD_CLOSE, 0) == 0 && live(d))
        callProc(d, MSG_COMMAND, ID_CANCEL, reinterpret_cast<intptr_t>(controlOf(d, ID_CANCEL)));
}

void PlatDialog::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    refuseSizedStates(this, e);
}

intptr_t runModal(Window* d, intptr_t initParam) {
    callProc(d, MSG_INITDIALOG, 0, initParam);
    if (!live(d)) return d->ended ? d->result : -1;
    if (!d->ended) {
        keepOnWorkArea(d->widget.data());
        d->widget->show();
        askForDecorations(d);
        raiseWindow(d->widget.data());
        activateTopLevel(d->widget.data());
        QEventLoop loop;
        d->loop = &loop;
        QMetaObject::invokeMethod(
            &loop,
            [d] {
                if (live(d) && !d->ended) runModalHook(d);
            },
            Qt::QueuedConnection);
        OwnerBlocker blocker(ownerWidgetOf(d), d->widget.data());
        enterModalLoop();
        if (!d->ended) loop.exec();
        leaveModalLoop();
        d->loop = nullptr;
    }
    const intptr_t result = d->result;
    destroyRecord(live(d));
    return result;
}

intptr_t dialogBox(const DialogTemplate& t, WindowHandle owner, WindowProc proc,
                   intptr_t initParam) {
    Window* d = buildDialog(t, live(owner), proc, true);
    if (!d) return -1;
    return runModal(d, initParam);
}

WindowHandle createDialog(const DialogTemplate& t, WindowHandle owner, WindowProc proc,
                          intptr_t initParam) {
    Window* d = buildDialog(t, live(owner), proc, false);
    if (!d) return nullptr;
    callProc(d, MSG_INITDIALOG, 0, initParam);
    if (!live(d)) return nullptr;
    if (t.style & DS_VISIBLE) {
        keepOnWorkArea(d->widget.data());
        d->widget->show();
        askForDecorations(d);
    }
    return d;
}

namespace {
const DialogTemplate kEmptyTemplate = {"",      "", nullptr, 8, 0, 0, 0, 0, DS_POPUP | DS_VISIBLE,
                                       nullptr, 0};
}

intptr_t dialogBoxEmpty(WindowHandle owner, WindowProc proc, intptr_t initParam) {
    return dialogBox(kEmptyTemplate, owner, proc, initParam);
}

WindowHandle createEmptyDialog(WindowHandle owner, WindowProc proc, intptr_t initParam) {
    return createDialog(kEmptyTemplate, owner, proc, initParam);
}

void endDialog(WindowHandle dlg, intptr_t result) {
    Window* d = live(dlg);
    if (!d || d->kind != WindowKind::Dialog) return;
    d->result = result;
    d->ended = true;
    if (d->loop) d->loop->quit();
    // The owner is asked to become active before the dialog goes, so a window manager that
    // hands the focus on when the active window vanishes finds it moved already, and does not
    // give it to some other window (the help, say).
    if (d->owner && live(d->owner) && d->owner->widget) activateTopLevel(d->owner->widget.data());
    if (d->widget) d->widget->hide();
}

}  // namespace plat
