// The Qt application and the program's message loop, the count of modal loops running, blocking
// sleeps and window timers.
#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <malloc.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QGroupBox>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QThread>
#include <QThreadPool>
#include <QTileRules>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/private.h"
#include "platform/sanitizer.h"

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
    bool sessionBusEarly = false;
    std::thread sessionBus;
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

// Without a session bus the bus library forks a process to start one. The address sanitizer's
// allocator is not safe in a child forked while another thread allocates: with the connection
// made beside the windows' construction, that child hung now and then (2 starts in 50).
constexpr bool kForkSafeAllocator = !kAddressSanitizer;

std::string& desktopEntry() {
    static std::string id;
    return id;
}

// An icon made of pictures for given sizes that behaves as an icon whose pictures the toolkit
// reads from files: a picture is picked by the size it stands for until it is first shown, then
// by its own (the picture for 16 by 16 pixels may be 16 by 14); the smallest that is not smaller
// than the size asked for, else the largest; shrunk to fit, and changed for modes other than
// the normal one by the application's style.
class SizedPicturesIcon : public QIconEngine {
public:
    void add(const QSize& size, const QPixmap& picture) { entries_.push_back({size, picture}); }
    QIconEngine* clone() const override { return new SizedPicturesIcon(*this); }
    bool isNull() override { return entries_.empty(); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const Entry& e : entries_) sizes.push_back(e.size);
        return sizes;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const Entry* e = best(size);
        return e ? fitted(e->size, size) : QSize();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        Entry* e = best(size);
        if (!e) return QPixmap();
        e->size = e->picture.size();
        QPixmap pm = e->picture;
        const QSize shown = fitted(pm.size(), size);
        if (shown != pm.size())
            pm = pm.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap changed = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!changed.isNull()) pm = changed;
        }
        return pm;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        const QSize shown = pm.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(QPoint(rect.x() + (rect.width() - shown.width()) / 2,
                                         rect.y() + (rect.height() - shown.height()) / 2),
                                  shown),
                            pm);
    }

private:
    struct Entry {
        QSize size;  // the size it stands for, its own once shown
        QPixmap picture;
    };
    static QSize fitted(QSize s, const QSize& room) {
        if (s.width() > room.width() || s.height() > room.height())
            s.scale(room, Qt::KeepAspectRatio);
        return s;
    }
    Entry* best(const QSize& size) {
        const auto area = [](const QSize& s) { return s.width() * s.height(); };
        Entry* pick = nullptr;
        for (Entry& e : entries_) {
            if (!pick) {
                pick = &e;
                continue;
            }
            const int a = area(pick->size), b = area(e.size);
            const int chosen = std::min(a, b) >= area(size) ? std::min(a, b) : std::max(a, b);
            if (chosen != a) pick = &e;
        }
        return pick;
    }
    std::vector<Entry> entries_;
};

// The toolkit's own style, but for the caret of an edit box (see pixelMetric) and pictures it
// reads from image files: reading an image file by its name makes the toolkit load every image
// format plugin it has (SVG and JPEG with their libraries) to ask each about it before it decodes
// the file itself. The menu bar's overflow
// button shows only when the menu bar's titles do not fit across the window, and they always
// do: it gets no icon. The Fusion style's frame of an untitled group box and the icons of the
// message boxes' buttons are the toolkit's own pictures: decoded here, by the decoder of their
// own format alone, and drawn as the style draws them.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(const QString& key) : QProxyStyle(key) {
        fusion_ = key.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    }
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton) return QIcon();
        const QIcon own = buttonIcon(icon);
        if (!own.isNull()) return own;
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    // The edit boxes blink their carets by hiding them in turn (caret.cpp).
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth && paintingHiddenCaret()) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The program's boxes have no title and no check box: the frame starts a small margin
        // below the box's top.
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        if (element == PE_FrameGroupBox && fusion_ && option && painter && box &&
            box->title().isEmpty() && !box->isCheckable() && !groupFramePicture().isNull()) {
            constexpr int kMarginAboveFrame = 3;
            qDrawBorderPixmap(painter, option->rect.adjusted(0, kMarginAboveFrame, 0, 0),
                              QMargins(6, 6, 6, 6), groupFramePicture());
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // A picture of the toolkit's own, decoded as PNG alone.
    static QPixmap toolkitPicture(const QString& name) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + name,
                            "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }

    // The buttons' own pictures, where no icon theme of the desktop has icons of its own for them
    // (hicolor, the theme of last resort, holds application icons only). Each call makes an icon
    // of its own, as the style does: what one icon has shown does not change another.
    QIcon buttonIcon(StandardPixmap icon) const {
        const char* name = icon == SP_DialogYesButton  ? "yes"
                           : icon == SP_DialogNoButton ? "no"
                           : icon == SP_DialogOkButton ? "ok"
                                                       : nullptr;
        const QString theme = QIcon::themeName();
        if (!name || !fusion_ || !(theme.isEmpty() || theme == QLatin1String("hicolor")))
            return QIcon();
        auto* engine = new SizedPicturesIcon;
        for (const int size : {16, 32, 128}) {
            // Lives until the process ends: pictures must not go after the toolkit has gone.
            static auto* pictures = new std::map<QString, QPixmap>;
            const QString file =
                QStringLiteral("standardbutton-%1-%2.png").arg(QLatin1String(name)).arg(size);
            auto it = pictures->find(file);
            if (it == pictures->end()) it = pictures->emplace(file, toolkitPicture(file)).first;
            if (!it->second.isNull()) engine->add(QSize(size, size), it->second);
        }
        return QIcon(engine);
    }

    // Lives until the process ends: a picture must not go after the toolkit has gone.
    static const QPixmap& groupFramePicture() {
        static const QPixmap* picture =
            new QPixmap(toolkitPicture(QStringLiteral("fusion_groupbox.png")));
        return *picture;
    }
    bool fusion_ = false;
};

}  // namespace

void preferSocketWindowUploads() {
    // Under X the toolkit hands a window's new pixels over in a shared memory segment, and before
    // it paints again over pixels it handed over that way it waits for a reply of the display
    // (the display may still be reading them): a blinking caret costs a round trip, which wakes
    // the toolkit's reader thread and then the main thread, twice a second. Sent over the
    // connection the pixels are the program's to change at once, and the window keeps its copy
    // on the display's side. A value set for the process already is left as it is.
    if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) return;
    qputenv("QT_XCB_NO_MITSHM", "1");
}

void shareOneHeapAmongThreads() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    // The C library gives each thread that allocates while another does a heap of its own, and
    // keeps it for the life of the process: the font configuration read on a thread at start-up
    // left its freed parse buffers in a heap no later allocation reused, and the toolkit's
    // short-lived worker threads left eight more (about 0.2 MB resident all told). The game's
    // threads seldom allocate at the same time, so all of them share the main thread's heap.
    // Effective only before a second thread first allocates.
    mallopt(M_ARENA_MAX, 1);
#endif
}

void setDesktopEntry(const char* id) {
    desktopEntry() = id ? id : "";
    if (QCoreApplication::instance())
        QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopEntry().c_str()));
}

std::string testDesktopEntry() {
    return QGuiApplication::desktopFileName().toStdString();
}

void connectSessionBusEarly() {
    state().sessionBusEarly = true;
}

void finishStartupWork() {
    auto& s = state();
    if (s.sessionBus.joinable()) s.sessionBus.join();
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
    preferSocketWindowUploads();
    preferRepaintedMoves();
    // Reading the font configuration and its caches is the longest single step before the first
    // window can be laid out; it runs beside the toolkit's own start (the display connection,
    // the platform plugin) instead of after it, and is done before anything measures a text.
    shareOneHeapAmongThreads();
    std::thread fontConfiguration([] { FcInit(); });
    s.app = std::make_unique<QApplication>(s.argc, s.argv);
    // The first window shown starts the toolkit's accessibility bridge, which connects to the
    // session bus and waits for it (without a bus, for the bus library's attempt to start one);
    // a program that asks for it has the connection made here beside its windows' construction
    // instead. Joined when the first window shows and before the program ends
    // (finishStartupWork): a thread still setting the bus library up while the process tears
    // its libraries down crashes.
    const QString platformName = QGuiApplication::platformName();
    if (s.sessionBusEarly && kForkSafeAllocator &&
        (platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"))))
        s.sessionBus = std::thread([] { (void)QDBusConnection::sessionBus(); });
    fontConfiguration.join();
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
    takeOverCaretBlink();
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

static void rearmTickingTimers();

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
//
// Every window timer runs off one wake-up (a source in glib's main loop, else a toolkit timer),
// which wakes the program only when some timer is due. A timer may tick a little early or late (a
// sixteenth of its period early, an eighth late), so one whose time falls between two ticks of a
// faster timer ticks with one of them: the game's 125 ms heartbeat and the Awards window's second
// share their wake-ups. A timer's times stay on its own grid (each due time is the last plus the
// period), so it keeps its rate on average. A period that divides half a second starts on a
// multiple of itself on the system's monotonic clock, where the toolkit puts its own coarse timers
// (an edit box's blinking caret ticks on the whole and half second): those tick in the same
// wake-ups too.

namespace {

struct WindowTimer {
    Window* window;  // null for a timer of the platform's own, which calls run instead
    int id;
    int periodMs;
    qint64 due;       // milliseconds on the clock below
    unsigned serial;  // tells a timer set again apart from the one it replaced
    void (*run)(void*) = nullptr;
    void* context = nullptr;
};

struct TimerState {
    std::vector<WindowTimer> timers;
    GSource* source = nullptr;  // the wake-up in glib's main loop, or null: then `wake`
    bool sourceTried = false;
    gint64 wakeAtUs = -1;    // the source's wake-up, microseconds on the monotonic clock, or -1
    QTimer* wake = nullptr;  // repeating: a steady heartbeat re-arms nothing between its ticks
    qint64 beatAt = 0;       // when the repeating wake-up comes next
    unsigned nextSerial = 1;
    int firing = 0;  // ticks being handled, nested loops included
};

TimerState& timerState() {
    static TimerState* t = new TimerState;
    return *t;
}

// Milliseconds on the monotonic clock the toolkit's timers and glib's main loop run on.
qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The first due time of a timer set now: a period later, moved to the nearest multiple of the
// period where it divides half a second (a slower timer rides on the faster ones anyway).
qint64 firstDue(qint64 now, int periodMs) {
    if (periodMs < 2 || 500 % periodMs != 0) return now + periodMs;
    return (now + periodMs + periodMs / 2) / periodMs * periodMs;
}

qint64 earlySlack(const WindowTimer& t) {
    return t.periodMs / 16;
}
qint64 lateSlack(const WindowTimer& t) {
    return t.periodMs / 8;
}

void fireDueTimers();

// Where the toolkit's dispatcher runs on glib's main loop (its usual build), the wake-up is a
// source in that loop: its tick is a call from the loop's dispatch, where a toolkit timer's goes
// through the toolkit's timer list, an event, the application's event filters and a signal.
// Nothing signals the loop when the wake-up time moves: it is only ever moved on the main
// thread, and the loop asks for it (prepareWake) each time before it waits.
gboolean prepareWake(GSource* source, gint* timeout) {
    const gint64 at = timerState().wakeAtUs;
    if (at < 0) {
        *timeout = -1;
        return FALSE;
    }
    const gint64 now = g_source_get_time(source);
    if (now >= at) return TRUE;
    *timeout = static_cast<gint>((at - now + 999) / 1000);  // rounded up: never woken early
    return FALSE;
}

gboolean checkWake(GSource* source) {
    const gint64 at = timerState().wakeAtUs;
    return at >= 0 && g_source_get_time(source) >= at;
}

gboolean dispatchWake(GSource*, GSourceFunc, gpointer) {
    fireDueTimers();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs wakeFuncs = {prepareWake, checkWake, dispatchWake, nullptr, nullptr, nullptr};

// The glib source, made on first use; null where the toolkit runs another dispatcher (built
// without glib, or QT_NO_GLIB set), which leaves the wake-up to a toolkit timer.
GSource* wakeSource(TimerState& t) {
    if (t.sourceTried) return t.source;
    t.sourceTried = true;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib") ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    t.source = g_source_new(&wakeFuncs, sizeof(GSource));
    // A modal loop opened from a tick dispatches the source again while its tick runs.
    g_source_set_can_recurse(t.source, TRUE);
    // The main thread's dispatcher iterates glib's default context.
    g_source_attach(t.source, nullptr);
    return t.source;
}

// Wakes the program at the latest time no timer may wait past, put on the due time of a timer
// so that the one due then ticks on time.
void armWake() {
    TimerState& t = timerState();
    GSource* source = wakeSource(t);
    if (t.timers.empty()) {
        t.wakeAtUs = -1;
        if (t.wake) t.wake->stop();
        return;
    }
    qint64 latest = t.timers.front().due + lateSlack(t.timers.front());
    for (const WindowTimer& w : t.timers) latest = std::min(latest, w.due + lateSlack(w));
    qint64 wakeAt = t.timers.front().due;
    for (const WindowTimer& w : t.timers)
        if (w.due <= latest && (wakeAt > latest || w.due > wakeAt)) wakeAt = w.due;
    if (source) {
        t.wakeAtUs = wakeAt * 1000;
        return;
    }
    const qint64 now = nowMs();
    int delay = static_cast<int>(std::max<qint64>(0, wakeAt - now));
    // Within the toolkit's rounding of the period of the timer due then, the period itself: the
    // repeating wake-up keeps that timer's beat, put back on its grid by the rounding.
    for (const WindowTimer& w : t.timers)
        if (w.due == wakeAt && std::abs(delay - w.periodMs) <= w.periodMs / 20) {
            delay = w.periodMs;
            break;
        }
    if (!t.wake) {
        t.wake = new QTimer;
        // Coarse, as the toolkit's own timers are: a due time on the grid stays on it exactly.
        t.wake->setTimerType(Qt::CoarseTimer);
        QObject::connect(t.wake, &QTimer::timeout, fireDueTimers);
    }
    // A repeating wake-up that keeps this beat already is left alone.
    if (t.wake->isActive() && t.firing > 0 && std::llabs(t.beatAt - wakeAt) <= 1) return;
    t.wake->start(delay);
    t.beatAt = std::max(wakeAt, now);
}

// The tick is handled inside the wake-up's own event: nothing is queued or allocated for it.
void fireDueTimers() {
    TimerState& t = timerState();
    struct Due {
        Window* window;
        int id;
        unsigned serial;
        qint64 due;
        void (*run)(void*);
        void* context;
    };
    constexpr int kBatch = 16;
    Due due[kBatch];
    const qint64 now = nowMs();
    if (t.wake) t.beatAt = std::max(t.beatAt, now) + t.wake->interval();
    int n = 0;
    for (WindowTimer& w : t.timers) {
        if (w.due - earlySlack(w) > now || n == kBatch) continue;
        due[n++] = Due{w.window, w.id, w.serial, w.due, w.run, w.context};
        // The next time on the timer's own grid; ticks missed while the program was busy are
        // not made up, as a window timer never queues more than one.
        w.due += w.periodMs;
        if (w.due - earlySlack(w) <= now) w.due += ((now - w.due) / w.periodMs + 1) * w.periodMs;
    }
    std::sort(due, due + n, [](const Due& a, const Due& b) {
        return a.due != b.due ? a.due < b.due : a.serial < b.serial;
    });
    ++t.firing;
    // Armed before the procedures run: a modal loop opened from a tick keeps the ticks coming.
    armWake();
    for (int i = 0; i < n; ++i) {
        const auto still =
            std::find_if(t.timers.begin(), t.timers.end(),
                         [&](const WindowTimer& w) { return w.serial == due[i].serial; });
        if (still == t.timers.end()) continue;
        if (!due[i].window)
            due[i].run(due[i].context);
        else if (live(due[i].window))
            callProc(due[i].window, MSG_TIMER, due[i].id, 0);
    }
    --t.firing;
}

}  // namespace

// The wake-up being handled is re-registered, since Qt fires no timer again while its own event
// is delivered; a loop nested in a tick then keeps the ticks coming.
static void rearmTickingTimers() {
    TimerState& t = timerState();
    if (t.firing > 0 && t.wake && t.wake->isActive()) {
        t.wake->start();
        t.beatAt = nowMs() + t.wake->interval();
    }
}

bool setTimer(WindowHandle h, int id, int periodMs) {
    Window* w = live(h);
    if (!w || !QCoreApplication::instance()) return false;
    if (periodMs < 1) periodMs = 1;
    TimerState& t = timerState();
    const qint64 due = firstDue(nowMs(), periodMs);
    auto it = std::find_if(t.timers.begin(), t.timers.end(),
                           [&](const WindowTimer& x) { return x.window == w && x.id == id; });
    if (it == t.timers.end())
        t.timers.push_back(WindowTimer{w, id, periodMs, due, t.nextSerial++});
    else
        *it = WindowTimer{w, id, periodMs, due, t.nextSerial++};
    armWake();
    return true;
}

unsigned startPlatformTimer(int periodMs, void (*run)(void*), void* context) {
    if (!run || !QCoreApplication::instance()) return 0;
    if (periodMs < 1) periodMs = 1;
    TimerState& t = timerState();
    const unsigned serial = t.nextSerial++;
    t.timers.push_back(
        WindowTimer{nullptr, 0, periodMs, firstDue(nowMs(), periodMs), serial, run, context});
    armWake();
    return serial;
}

void stopPlatformTimer(unsigned timer) {
    if (!timer) return;
    TimerState& t = timerState();
    const auto before = t.timers.size();
    std::erase_if(t.timers, [&](const WindowTimer& x) { return !x.window && x.serial == timer; });
    if (t.timers.size() != before) armWake();
}

void killTimer(WindowHandle h, int id) {
    Window* w = live(h);
    if (!w) return;
    TimerState& t = timerState();
    const auto before = t.timers.size();
    std::erase_if(t.timers, [&](const WindowTimer& x) { return x.window == w && x.id == id; });
    if (t.timers.size() != before) armWake();
}

void dropWindowTimers(Window* w) {
    TimerState& t = timerState();
    const auto before = t.timers.size();
    std::erase_if(t.timers, [&](const WindowTimer& x) { return x.window == w; });
    if (t.timers.size() != before) armWake();
}

}  // namespace plat
