// The Qt application, the handle registry, message delivery, timers, accelerators, message
// boxes and the test hooks of the platform layer.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/qt/private.h"

namespace plat {

namespace {

struct AppState {
    std::unique_ptr<QApplication> app;
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
    std::string argv0 = "quorvane";
    std::unordered_set<Window*> liveSet;
    std::unordered_map<const QWidget*, Window*> byWidget;
    std::vector<std::unique_ptr<Window>> graveyard;  // every record ever made
    bool quitRequested = false;
    int quitCode = 0;
    QEventLoop* mainLoop = nullptr;
    ModalHook modalHook;
    MessageBoxHook messageBoxHook;
    Window* acceleratorWindow = nullptr;
    int modalDepth = 0;
};

// Lives until the process ends: tearing the toolkit down from static destructors, after the
// platform plugin is gone, crashes.
AppState& state() {
    static AppState* s = new AppState;
    return *s;
}

bool matchesAccelerator(const AcceleratorEntry& e, QKeyEvent* key) {
    const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
    const bool ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
    if (ctrl) return false;
    if (e.modifiers & ACCEL_ALT) {
        if (!alt) return false;
        // With Alt held some keyboards report no text; the key code still names the letter.
        const unsigned char k = static_cast<unsigned char>(e.key);
        const int upper = (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k;
        return key->key() == upper;
    }
    if (alt) return false;
    const QString t = key->text();
    return t.size() == 1 && t.at(0).unicode() == static_cast<unsigned char>(e.key);
}

// Sees every key press before the focused widget does, so letters typed while a board button
// has the focus still reach the main window's accelerators.
class AcceleratorFilter : public QObject {
protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
        auto* pressed = static_cast<QKeyEvent*>(ev);
        if (pressed->key() == Qt::Key_F4 && (pressed->modifiers() & Qt::AltModifier)) {
            // Alt+F4 closes our windows even where no window manager runs (a bare X server).
            QWidget* top = static_cast<QWidget*>(obj)->window();
            if (fromWidget(top)) {
                top->close();
                return true;
            }
            return false;
        }
        auto* widget = static_cast<QWidget*>(obj);
        // A modeless dialog outside the dialog handling: its keys are the main window's, and
        // Enter, Esc and Tab do nothing in it.
        Window* top = fromWidget(widget->window());
        const bool keyless =
            top && top->kind == WindowKind::Dialog && !top->modal && !top->dialogKeys;
        const bool swallowed = keyless && isDialogKey(pressed);
        // Only the main loop translates: a modal loop (dialog or message box) offers keys to
        // its own window alone.
        Window* main = state().acceleratorWindow;
        if (!main || !main->alive || !main->accelerators || !main->widget || state().modalDepth > 0)
            return swallowed;
        if (widget->window() != main->widget.data() && !keyless) return false;
        const AcceleratorTable* table = main->accelerators;
        for (int i = 0; i < table->count; ++i) {
            if (matchesAccelerator(table->entries[i], pressed)) {
                callProc(main, MSG_COMMAND, table->entries[i].command & 0xFFFF, 0);
                return true;
            }
        }
        return swallowed;
    }

    static bool isDialogKey(QKeyEvent* key) {
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                return true;
            default:
                return false;
        }
    }
};

AcceleratorFilter* acceleratorFilter() {
    static AcceleratorFilter* f = nullptr;
    if (!f) f = new AcceleratorFilter;
    return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Registry

Window* newWindow(WindowKind kind) {
    auto rec = std::make_unique<Window>();
    rec->kind = kind;
    Window* w = rec.get();
    state().graveyard.push_back(std::move(rec));
    state().liveSet.insert(w);
    return w;
}

Window* live(WindowHandle h) {
    if (!h) return nullptr;
    auto& s = state();
    return s.liveSet.count(h) ? h : nullptr;
}

Window* fromWidget(const QWidget* w) {
    auto& m = state().byWidget;
    auto it = m.find(w);
    return it == m.end() ? nullptr : it->second;
}

void registerWidget(Window* w, QWidget* widget) {
    w->widget = widget;
    state().byWidget[widget] = w;
}

Window* topOf(Window* w) {
    while (w && (w->kind == WindowKind::Control || w->kind == WindowKind::Button) && w->parent)
        w = w->parent;
    return w;
}

intptr_t callProc(Window* w, unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (!w || !w->alive || !w->proc) return 0;
    return w->proc(w, msg, wParam, lParam);
}

void destroyRecord(Window* w) {
    // A procedure may destroy its own window again while it is told of its destruction.
    if (!w || !w->alive || w->destroying) return;
    w->destroying = true;
    auto& s = state();
    // Windows owned by this one go first: a dialog never outlives its owner.
    std::vector<Window*> owned;
    for (Window* other : s.liveSet)
        if (other->owner == w) owned.push_back(other);
    for (Window* o : owned) destroyRecord(o);
    if (!w->alive) return;
    for (auto& [id, timer] : w->timers) {
        timer->stop();
        timer->deleteLater();
    }
    w->timers.clear();
    callProc(w, MSG_DESTROY, 0, 0);
    if (!w->alive) return;
    w->alive = false;
    s.liveSet.erase(w);
    if (s.acceleratorWindow == w) s.acceleratorWindow = nullptr;
    for (Window* c : w->children) {
        for (auto& [id, timer] : c->timers) {
            timer->stop();
            timer->deleteLater();
        }
        c->timers.clear();
        if (c->alive) {
            c->alive = false;
            s.liveSet.erase(c);
            if (c->widget) s.byWidget.erase(c->widget.data());
        }
    }
    if (w->parent) {
        auto& siblings = w->parent->children;
        std::erase(siblings, w);
    }
    if (w->modal && w->loop) {
        w->ended = true;
        w->loop->quit();
    }
    if (w->widget) {
        QWidget* widget = w->widget.data();
        s.byWidget.erase(widget);
        // A message box goes with the window that owns it; its loop answers as if refused.
        for (QMessageBox* box : widget->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
            box->done(-1);
        widget->hide();
        // Deferred: we may be inside one of this widget's own signal handlers.
        widget->deleteLater();
    }
    if (w->owner && w->owner->alive && w->owner->widget && w->kind == WindowKind::Dialog)
        activateTopLevel(w->owner->widget.data());
}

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
    wantedActive() = top;
    QWindow* handle = top->windowHandle();
    if (!handle || handle->isExposed()) {
        top->activateWindow();
        return;
    }
    if (!handle->findChild<ActivateWhenExposed*>(QString(), Qt::FindDirectChildrenOnly))
        new ActivateWhenExposed(top, handle);
}

// ---------------------------------------------------------------------------------------------
// Text and fonts

QString fromText(const char* text) {
    return text ? QString::fromLatin1(text) : QString();
}

std::string toText(const QString& s) {
    const QByteArray b = s.toLatin1();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QFont mappedFont(const char* fontName, int pixels, bool bold, bool italic) {
    std::string name = fontName ? fontName : "";
    std::string lower;
    for (char c : name) lower += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    QString family = QStringLiteral("DejaVu Sans");
    if (lower.find("times") != std::string::npos || lower.find("serif") != std::string::npos)
        family = QStringLiteral("DejaVu Serif");
    if (lower.find("sans serif") != std::string::npos) family = QStringLiteral("DejaVu Sans");
    if (lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos)
        family = QStringLiteral("DejaVu Sans Mono");
    if (lower == "system" || lower.find("black") != std::string::npos ||
        lower.find("bold") != std::string::npos)
        bold = true;
    if (lower.find("italic") != std::string::npos) italic = true;
    QFont f(family);
    f.setPixelSize(pixels > 0 ? pixels : 13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

// Points at the usual 96 pixels per inch, rounded as the game's layouts expect.
QFont dialogFont(const char* fontName, int points) {
    if (points <= 0) points = 8;
    if (points > 72) points = 72;
    return mappedFont(fontName, (points * 96 + 36) / 72, false, false);
}

QFont defaultWindowFont() {
    return mappedFont(nullptr, 13, false, false);
}

DialogBaseUnits dialogBaseUnits(const char* fontName, int points) {
    DialogBaseUnits u;
    if (!QCoreApplication::instance()) return u;
    QFontMetrics fm(dialogFont(fontName, points));
    const int total = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    u.cx = (total / 26 + 1) / 2;
    u.cy = fm.height();
    return u;
}

namespace {
// a * b / c rounded half away from zero, the rounding dialog layouts are made for.
int mulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}
}  // namespace

// Position and size are converted separately, so a control keeps the size its template gives.
Rect dialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    Rect r;
    r.left = mulDiv(x, units.cx, 4);
    r.top = mulDiv(y, units.cy, 8);
    r.right = r.left + mulDiv(cx, units.cx, 4);
    r.bottom = r.top + mulDiv(cy, units.cy, 8);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Application and message loop

int init(int argc, char** argv) {
    auto& s = state();
    if (s.app || QCoreApplication::instance()) return 1;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string p = platform ? platform : "";
    if (p.empty() || p.rfind("xcb", 0) == 0) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (p.rfind("xcb", 0) == 0 || !wayland || !*wayland)) return 0;
    }
    if (argc > 0 && argv && argv[0]) s.argv0 = argv[0];
    s.argv[0] = s.argv0.data();
    s.argc = 1;
    s.app = std::make_unique<QApplication>(s.argc, s.argv);
    QApplication::setFont(defaultWindowFont());
    QApplication::setQuitOnLastWindowClosed(false);
    s.app->installEventFilter(acceleratorFilter());
    return 1;
}

int runMessageLoop() {
    auto& s = state();
    if (!s.app) return 0;
    if (!s.quitRequested && !s.mainLoop) {
        // Our own loop rather than the application's: a quit ends this loop only, and a modal
        // dialog still open when it is asked for keeps its loop until it ends.
        QEventLoop loop;
        s.mainLoop = &loop;
        loop.exec();
        s.mainLoop = nullptr;
    }
    s.quitRequested = false;
    return s.quitCode;
}

void postQuit(int code) {
    auto& s = state();
    s.quitRequested = true;
    s.quitCode = code;
    if (s.mainLoop) s.mainLoop->exit(code);
}

void processPendingMessages(int forMs) {
    if (!QCoreApplication::instance()) return;
    if (forMs <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(forMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void sleepMs(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void beep() {
    if (QCoreApplication::instance()) QApplication::beep();
}

intptr_t sendMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    return callProc(live(h), msg, wParam, lParam);
}

void postMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (!live(h) || !QCoreApplication::instance()) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [h, msg, wParam, lParam] { callProc(live(h), msg, wParam, lParam); }, Qt::QueuedConnection);
}

void postPaint(Window* w) {
    if (!w || w->paintPending || !QCoreApplication::instance()) return;
    w->paintPending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [w] {
            Window* l = live(w);
            // A repaint made meanwhile (repaintWindow) has drawn it already.
            if (!l || !l->paintPending) return;
            l->paintPending = false;
            callProc(l, MSG_PAINT, 0, 0);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Timers

bool setTimer(WindowHandle h, int id, int periodMs) {
    Window* w = live(h);
    if (!w || !QCoreApplication::instance()) return false;
    if (periodMs < 1) periodMs = 1;
    QTimer*& timer = w->timers[id];
    if (!timer) {
        timer = new QTimer;
        timer->setTimerType(Qt::CoarseTimer);
        // A tick is queued rather than handled inside the timer event: a modal dialog opened
        // from a tick runs a nested loop, and Qt does not fire a timer again while its own
        // event is still being delivered.
        QObject::connect(timer, &QTimer::timeout, [w, id] {
            if (!live(w) || w->tickPending[id]) return;
            w->tickPending[id] = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [w, id] {
                    if (!live(w)) return;
                    w->tickPending[id] = false;
                    if (w->timers.count(id)) callProc(w, MSG_TIMER, id, 0);
                },
                Qt::QueuedConnection);
        });
    }
    timer->start(periodMs);
    return true;
}

void killTimer(WindowHandle h, int id) {
    Window* w = live(h);
    if (!w) return;
    auto it = w->timers.find(id);
    if (it == w->timers.end()) return;
    it->second->stop();
    it->second->deleteLater();
    w->timers.erase(it);
    w->tickPending[id] = false;
}

// ---------------------------------------------------------------------------------------------
// Accelerators

bool installAccelerators(WindowHandle mainWindow, const AcceleratorTable* table) {
    Window* w = live(mainWindow);
    if (!table || !w) return false;
    w->accelerators = table;
    state().acceleratorWindow = w;
    return true;
}

void testSendKey(WindowHandle h, char key, uint32_t modifiers) {
    Window* w = live(h);
    if (!w || !w->widget) return;
    QWidget* top = w->widget->window();
    QWidget* target = (w->kind == WindowKind::Control || w->kind == WindowKind::Button)
                          ? w->widget.data()
                          : (top->focusWidget() ? top->focusWidget() : top);
    int code = 0;
    QString text;
    const unsigned char c = static_cast<unsigned char>(key);
    if (c == '\r' || c == '\n') {
        code = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (c == 27) {
        code = Qt::Key_Escape;
        text = QString(QChar(27));
    } else if (c == ' ') {
        code = Qt::Key_Space;
        text = QStringLiteral(" ");
    } else if (c == '\t') {
        code = Qt::Key_Tab;
        text = QStringLiteral("\t");
    } else {
        code = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : c;
        text = QString(QChar(c));
    }
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (modifiers & ACCEL_ALT) mods |= Qt::AltModifier;
    if (c >= 'A' && c <= 'Z') mods |= Qt::ShiftModifier;
    QKeyEvent press(QEvent::KeyPress, code, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, mods, text);
    if (QPointer<QWidget> t = target) QApplication::sendEvent(t, &release);
}

// ---------------------------------------------------------------------------------------------
// Message boxes and hooks

void setModalHook(ModalHook hook) {
    state().modalHook = std::move(hook);
}
void setMessageBoxHook(MessageBoxHook hook) {
    state().messageBoxHook = std::move(hook);
}

void enterModalLoop() {
    ++state().modalDepth;
}
void leaveModalLoop() {
    if (state().modalDepth > 0) --state().modalDepth;
}

void runModalHook(Window* dlg) {
    auto& s = state();
    if (!s.modalHook || !live(dlg)) return;
    ModalHook hook = s.modalHook;  // the hook may replace itself
    hook(dlg, dlg->templateName.c_str());
}

int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) {
    auto& s = state();
    const bool yesNo = (flags & 0xF) == MsgBox::YesNo;
    const bool abortRetryIgnore = (flags & 0xF) == MsgBox::AbortRetryIgnore;
    if (s.messageBoxHook) {
        MessageBoxHook hook = s.messageBoxHook;
        return hook(text ? text : "", caption ? caption : "", flags);
    }
    if (!s.app) return yesNo ? ID_NO : abortRetryIgnore ? ID_IGNORE : ID_OK;
    Window* o = live(owner);
    if (!o) o = live(focusWindow());
    Window* top = topOf(o);
    QWidget* parent = top && top->widget ? top->widget.data() : nullptr;
    // On the heap and watched: a tick handled inside the box may destroy its owner, and the
    // owner's widget takes the box with it.
    // Where the activation goes back to once the box is gone, so the keys reach that window
    // again without a click: the window that was active, or else the box's owner.
    const QPointer<QWidget> returnTo =
        QApplication::activeWindow() ? QApplication::activeWindow() : parent;
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setWindowTitle(fromText(caption));
    box->setText(fromText(text));
    box->setTextFormat(Qt::PlainText);
    const unsigned icon = flags & 0xF0;
    if (icon == MsgBox::IconError)
        box->setIcon(QMessageBox::Critical);
    else if (icon == MsgBox::IconWarning)
        box->setIcon(QMessageBox::Warning);
    if (yesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
    } else if (abortRetryIgnore) {
        box->setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        box->setEscapeButton(QMessageBox::Ignore);
        box->setDefaultButton(QMessageBox::Abort);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Ok);
    }
    enterModalLoop();
    const int r = box->exec();
    leaveModalLoop();
    const bool answered = box != nullptr;
    delete box.data();
    if (returnTo && returnTo->isVisible()) activateTopLevel(returnTo.data());
    if (yesNo) return answered && r == QMessageBox::Yes ? ID_YES : ID_NO;
    if (abortRetryIgnore) {
        if (!answered || r == QMessageBox::Ignore) return ID_IGNORE;
        return r == QMessageBox::Retry ? ID_RETRY : ID_ABORT;
    }
    return ID_OK;
}

// ---------------------------------------------------------------------------------------------
// Screen

Rect desktopRect() {
    Rect r;
    if (!QCoreApplication::instance()) return r;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        r.left = g.left();
        r.top = g.top();
        r.right = g.left() + g.width();
        r.bottom = g.top() + g.height();
    }
    return r;
}

int systemMetric(Metric m) {
    switch (m) {
        case Metric::ScreenWidth: {
            const Rect r = desktopRect();
            return r.right - r.left;
        }
        case Metric::ScreenHeight: {
            const Rect r = desktopRect();
            return r.bottom - r.top;
        }
        case Metric::CaptionHeight:
        case Metric::MenuHeight:
            return 19;
        case Metric::DialogFrameWidth:
        case Metric::DialogFrameHeight:
            return 3;
    }
    return 0;
}

}  // namespace plat
