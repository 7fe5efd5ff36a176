// The Qt application and the program's message loop, the count of modal loops running, blocking
// sleeps and window timers.
#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "platform/qt/private.h"

namespace plat {

namespace {

struct LoopState {
    std::unique_ptr<QApplication> app;
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
    std::string argv0 = "quorvane";
    bool quitRequested = false;
    int quitCode = 0;
    QEventLoop* mainLoop = nullptr;
    int modalDepth = 0;
};

// Lives until the process ends: tearing the toolkit down from static destructors, after the
// platform plugin is gone, crashes.
LoopState& state() {
    static LoopState* s = new LoopState;
    return *s;
}

}  // namespace

bool applicationCreated() {
    return state().app != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Application and message loop

namespace {

std::string& desktopEntry() {
    static std::string id;
    return id;
}

}  // namespace

void setDesktopEntry(const char* id) {
    desktopEntry() = id ? id : "";
    if (QCoreApplication::instance())
        QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopEntry().c_str()));
}

std::string testDesktopEntry() {
    return QGuiApplication::desktopFileName().toStdString();
}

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
    if (!desktopEntry().empty())
        QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopEntry().c_str()));
    QApplication::setFont(defaultWindowFont());
    QApplication::setQuitOnLastWindowClosed(false);
    s.app->installEventFilter(keyFilter());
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

void enterModalLoop() {
    ++state().modalDepth;
}
void leaveModalLoop() {
    if (state().modalDepth > 0) --state().modalDepth;
}
bool inModalLoop() {
    return state().modalDepth > 0;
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

}  // namespace plat
