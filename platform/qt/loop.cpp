// The Qt application and the program's message loop, the count of modal loops running, blocking
// sleeps and window timers.
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QPointer>
#include <QProxyStyle>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
    // Timers whose tick is being handled, innermost last (a timer is killed by deleteLater,
    // which a nested loop may carry out while its tick is still being handled)
    std::vector<QPointer<QTimer>> ticking;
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

// The thread that connects to the session bus at start-up; a program that ends at once waits
// for it at exit, before the bus library is torn down under it.
std::thread& sessionBusThread() {
    static std::thread* t = new std::thread;
    return *t;
}

void finishSessionBusThread() {
    if (sessionBusThread().joinable()) sessionBusThread().join();
}

void connectSessionBusAside() {
    // Looking up a connection by name sets the bus library up on this thread and connects
    // nothing; so the exit handler, registered after it, runs before the library's teardown.
    (void)QDBusConnection(QStringLiteral("quorvane-start-up"));
    if (std::atexit(finishSessionBusThread) != 0) return;
    sessionBusThread() = std::thread([] { QDBusConnection::sessionBus(); });
}

// The toolkit's own style, but for the menu bar's overflow button: its icon is read from an
// image file, and reading the first image file makes the toolkit load every image format
// plugin it has (SVG and JPEG with their libraries) to ask each about it. The button shows
// only when the menu bar's titles do not fit across the window, and they always do.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(const QString& key) : QProxyStyle(key) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton) return QIcon();
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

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
    // The menu stays in the window, where the board's layout counts its height: no global menu
    // bar, whose look-up on the session bus would also cost the start-up a bus connection.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Reading the font configuration and its caches is the longest single step before the first
    // window can be laid out; it runs beside the toolkit's own start (the display connection,
    // the platform plugin) instead of after it, and is done before anything measures a text.
    std::thread fontConfiguration([] { FcInit(); });
    s.app = std::make_unique<QApplication>(s.argc, s.argv);
    fontConfiguration.join();
    // On a desktop the toolkit's accessibility bridge connects to the session bus, and waits for
    // it, the first time a control is given a text; the connection is made here beside the main
    // window's construction instead. Without a bus that wait is the longest: the bus library
    // tries to start one first.
    const QString platformName = QGuiApplication::platformName();
    if (platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland")))
        connectSessionBusAside();
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
    // The toolkit spreads some large fills and image conversions over its thread pool; the
    // pool's threads end as soon as that work is done instead of idling for half a minute.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    if (!desktopEntry().empty())
        QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopEntry().c_str()));
    QApplication::setFont(defaultWindowFont());
    QApplication::setQuitOnLastWindowClosed(false);
    s.app->installEventFilter(keyFilter());
    s.app->installEventFilter(defaultColormapFilter());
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

// A timer registered afresh fires inside a loop nested in its tick, so the ticks keep coming.
static void rearmTickingTimers() {
    for (const QPointer<QTimer>& t : state().ticking)
        if (t && t->isActive()) t->start();
}

void processPendingMessages(int forMs) {
    if (!QCoreApplication::instance()) return;
    if (forMs <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    rearmTickingTimers();
    QEventLoop loop;
    QTimer::singleShot(forMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void sleepMs(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

int testPointerRestPollMs(WindowHandle control, int) {
    // The window system tells Qt when the pointer leaves a widget: nothing polls for it.
    return control ? 0 : -1;
}

double processAgeMs() {
    // The start time in /proc/self/stat (field 22) counts clock ticks since boot, as
    // CLOCK_BOOTTIME does; the command name (field 2) may hold spaces, so fields are counted
    // from its closing bracket.
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && (fields >> field); ++i) {
    }
    char* end = nullptr;
    const unsigned long long startTicks = std::strtoull(field.c_str(), &end, 10);
    const long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!end || *end || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
    const double age = static_cast<double>(now.tv_sec) * 1000.0 +
                       static_cast<double>(now.tv_nsec) / 1e6 -
                       static_cast<double>(startTicks) * 1000.0 / static_cast<double>(hz);
    return age > 0 ? age : 0;
}

void enterModalLoop() {
    ++state().modalDepth;
    rearmTickingTimers();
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
        // The tick is handled inside the timer's own event: nothing is queued, allocated or
        // woken for it. A modal loop opened from a tick re-arms the timers being handled (see
        // enterModalLoop), since Qt fires no timer again while its own event is delivered.
        QObject::connect(timer, &QTimer::timeout, [w, id, timer] {
            if (!live(w) || !w->timers.count(id)) return;
            auto& ticking = state().ticking;
            ticking.push_back(timer);
            callProc(w, MSG_TIMER, id, 0);
            ticking.pop_back();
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
