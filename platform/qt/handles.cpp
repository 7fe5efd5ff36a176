// Window handles: the registry of the records behind them, messages to window procedures, the
// main window with its menu bar and board surface, push buttons on it, and the operations every
// kind of handle shares (destroy, show, enable, text, geometry).
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPlatformSurfaceEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/qt/private.h"

namespace plat {

namespace {

// The record behind a handle outlives its window: graveyard owns each record until the process
// ends, so a pointer kept in a menu action, a queued message or the program's own variables still
// points at a Window. Whether that window still exists is told by liveSet.
struct Registry {
    std::unordered_set<Window*> liveSet;
    // Does not own the widgets. An entry must go before its widget is deleted, or another widget
    // made later at the same address would be taken for the old window.
    std::unordered_map<const QWidget*, Window*> byWidget;
    std::vector<std::unique_ptr<Window>> graveyard;  // every record ever made
};

// Lives until the process ends, as the toolkit does.
Registry& registry() {
    // Allocated and not deleted, so no destructor at exit can empty the registry while something
    // still looks up a handle.
    static Registry* r = new Registry;
    return *r;
}

// Nominal heights, not measured ones. createMainWindow takes them off the height asked for and
// extraHeight adds them again: 500 with a menu gives a client area of 500 - 19 - 19 = 462, and
// windowRect reports 500. systemMetric gives out the same 19 as a literal, so change them
// together.
constexpr int kCaption = 19;
constexpr int kMenu = 19;

// Fills one menu and calls itself for each submenu. An item without text is a separator, one with
// popupItems opens a submenu, and the rest are commands. Only commands enter menuActions, the map
// checkMenuItem looks in; if two share an id, the later one is found there.
void addMenuItems(QMenu* menu, const MenuItem* items, int count, Window* w) {
    if (!items) return;
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = items[i];
        if (!item.text) {
            menu->addSeparator();
        } else if (item.popupItems) {
            QMenu* sub = menu->addMenu(fromText(item.text));
            addMenuItems(sub, item.popupItems, item.popupCount, w);
        } else {
            QAction* a = menu->addAction(fromText(item.text));
            const int id = item.id;
            w->menuActions[id] = a;
            // The action may fire after the window was destroyed, so the record is looked up again
            // at that moment. Only the low 16 bits of the id are sent (0x12345 arrives as 0x2345),
            // and the last argument is 0, where a button from createButton passes its handle.
            QObject::connect(a, &QAction::triggered,
                             [w, id] { callProc(live(w), MSG_COMMAND, id & 0xFFFF, 0); });
        }
    }
}

// A picture that cannot be loaded gives a null pixmap, on which createMainWindow leaves the
// toolkit's default icon in place.
QPixmap iconPixmap(const char* name) {
    const QImage image = embeddedPicture("ICON", name);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace

// An action shows a mark only once it is checkable, so it is made so here, on first use. From then
// on the toolkit also flips the mark itself when the user picks the item, before MSG_COMMAND is
// sent. Setting the mark here sends no command, since only the triggered signal is connected.
bool checkMenuItem(WindowHandle h, int id, bool checked) {
    Window* w = live(h);
    if (!w) return false;
    auto it = w->menuActions.find(id);
    if (it == w->menuActions.end() || !it->second) return false;
    it->second->setCheckable(true);
    it->second->setChecked(checked);
    return true;
}

// Three answers: 1 checked, 0 not checked (also for an item never made checkable), -1 when the
// window is gone or has no such command.
int menuItemChecked(WindowHandle h, int id) {
    Window* w = live(h);
    if (!w) return -1;
    auto it = w->menuActions.find(id);
    if (it == w->menuActions.end() || !it->second) return -1;
    return it->second->isChecked() ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Registry

Window* newWindow(WindowKind kind) {
    // The graveyard owns the record and the live set only refers to it. Growing the vector moves
    // the owning pointers, not the records, so the address handed out as the handle stays the
    // same.
    auto rec = std::make_unique<Window>();
    rec->kind = kind;
    Window* w = rec.get();
    registry().graveyard.push_back(std::move(rec));
    registry().liveSet.insert(w);
    return w;
}

// The handle is compared by address and not dereferenced, so a stale one simply yields null.
// Callers ask again after anything that may have run a window procedure, because that may have
// destroyed the window.
Window* live(WindowHandle h) {
    if (!h) return nullptr;
    auto& s = registry();
    return s.liveSet.count(h) ? h : nullptr;
}

// Finds only the widget registered itself, not one inside it; a caller holding an inner widget has
// to climb to its parents first, as focusWindow does.
Window* fromWidget(const QWidget* w) {
    auto& m = registry().byWidget;
    auto it = m.find(w);
    return it == m.end() ? nullptr : it->second;
}

// Ties record and widget together in both directions. destroyRecord undoes the byWidget half.
void registerWidget(Window* w, QWidget* widget) {
    w->widget = widget;
    registry().byWidget[widget] = w;
}

// Climbs from a control or button to the window whose procedure takes its messages. It follows
// parent, not owner, so it stops at a dialog and does not go on to the window that owns it. Null
// comes back as null.
Window* topOf(Window* w) {
    while (w && (w->kind == WindowKind::Control || w->kind == WindowKind::Button) && w->parent)
        w = w->parent;
    return w;
}

// Tests the alive flag rather than the live set, so w must be null or a pointer to a real record,
// dead or not. A window without a procedure answers 0, the same as a procedure that returns 0.
intptr_t callProc(Window* w, unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (!w || !w->alive || !w->proc) return 0;
    return w->proc(w, msg, wParam, lParam);
}

// Takes a window down in a fixed order: owned windows, then MSG_DESTROY while the handle still
// works, then the registry entries, then the modal loop and the focus, and the widget last. The
// procedure can therefore still use its own window during MSG_DESTROY, and no message reaches it
// afterwards.
void destroyRecord(Window* w) {
    // A procedure may destroy its own window again while it is told of its destruction.
    if (!w || !w->alive || w->destroying) return;
    // Set before any procedure runs, so a nested call for the same window returns at the test
    // above instead of starting over.
    w->destroying = true;
    auto& s = registry();
    // Windows owned by this one go first: a dialog never outlives its owner.
    std::vector<Window*> owned;
    // Collected first and destroyed afterwards, because each destruction erases from liveSet and
    // would upset a loop still walking it.
    for (Window* other : s.liveSet)
        if (other->owner == w) owned.push_back(other);
    for (Window* o : owned) destroyRecord(o);
    // Procedures of the owned windows have run by now. One of them may have destroyed this
    // window's parent, whose loop over its children marks them dead without passing the destroying
    // test. The check after MSG_DESTROY is there for the same case.
    if (!w->alive) return;
    dropWindowTimers(w);
    forgetTextBoxes(w);
    callProc(w, MSG_DESTROY, 0, 0);
    if (!w->alive) return;
    // The flag and the set change together: callProc goes by the flag, live by the set.
    w->alive = false;
    s.liveSet.erase(w);
    forgetAccelerators(w);
    // Children get no MSG_DESTROY of their own. They are marked dead and leave the maps here,
    // while their widget pointers can still be read; a button's widget is later deleted along with
    // the surface it sits on.
    for (Window* c : w->children) {
        dropWindowTimers(c);
        if (c->alive) {
            c->alive = false;
            s.liveSet.erase(c);
            if (c->widget) s.byWidget.erase(c->widget.data());
        }
    }
    // Matters when a single button or control is destroyed and its parent lives on: the parent's
    // list must not keep the dead record.
    if (w->parent) {
        auto& siblings = w->parent->children;
        std::erase(siblings, w);
    }
    // The nested loop returns only after this call has unwound, and by then ended is already true.
    if (w->modal && w->loop) {
        w->ended = true;
        w->loop->quit();
    }
    // The owner first, as when a dialog ends: see endDialog.
    if (w->owner && w->owner->alive && w->owner->widget && w->kind == WindowKind::Dialog)
        activateTopLevel(w->owner->widget.data());
    // The map entry goes before hide(), so events caused by hiding or by the later deletion find
    // no record and reach no procedure. Hiding takes the window off the screen at once, since the
    // deletion waits for the event loop.
    if (w->widget) {
        QWidget* widget = w->widget.data();
        s.byWidget.erase(widget);
        dismissMessageBoxes(widget);
        widget->hide();
        // Deferred: we may be inside one of this widget's own signal handlers.
        widget->deleteLater();
    }
    // The record stays behind for stale handles; the picture of its client area does not.
    w->canvas = QImage();
}

// ---------------------------------------------------------------------------------------------
// Frames and the work area

namespace {
// The frame last measured on any window, shared as the guess for those not framed yet. All four
// margins are zero until one has been measured.
QMargins& measuredFrame() {
    static QMargins m;
    return m;
}
}  // namespace

// The widths of the window manager's frame around a top-level window, measured if it has one and
// estimated if not.
QMargins likelyFrameMargins(const QWidget* top) {
    const QRect frame = top->frameGeometry();
    const QRect client = top->geometry();
    // The two rectangles differ only once the window has a frame. With the frame at (100, 100) and
    // the client area at (104, 124), the left margin is 4 and the top one 24. The result is also
    // stored for later windows.
    if (frame != client) {
        measuredFrame() =
            QMargins(client.left() - frame.left(), client.top() - frame.top(),
                     frame.right() - client.right(), frame.bottom() - client.bottom());
        return measuredFrame();
    }
    // Not framed yet: a frameless window gets none, others one like the windows before them,
    // or, before any was measured, a frame as wide as the usual ones.
    if (top->windowFlags() & Qt::FramelessWindowHint) return QMargins();
    return measuredFrame().isNull() ? QMargins(4, 24, 4, 4) : measuredFrame();
}

// Undoes a maximized or full-screen state, so the window keeps the size the program gave it.
// Clearing the state raises this event once more; that second round finds neither flag set and
// stops.
void refuseSizedStates(QWidget* top, QEvent* e) {
    if (e->type() != QEvent::WindowStateChange) return;
    constexpr Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(top->windowState() & sized)) return;
    // Queued: the state is being changed right now.
    QPointer<QWidget> w = top;
    QMetaObject::invokeMethod(
        top,
        [w] {
            // The state is read when the call runs, not when it was queued, so other flags such as
            // minimized keep their current value.
            if (w)
                w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        },
        Qt::QueuedConnection);
}

void MainFrame::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    refuseSizedStates(this, e);
}

// Moves a top-level window so that its frame, measured or estimated, lies within the part of the
// screen that panels leave free. A window that already fits is not moved.
void keepOnWorkArea(QWidget* top) {
    if (!top || !top->isWindow() || !QCoreApplication::instance()) return;
    QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins m = likelyFrameMargins(top);
    const int width = top->width() + m.left() + m.right();
    const int height = top->height() + m.top() + m.bottom();
    // The position of a top-level window is its frame's; a window larger than the area keeps
    // its top-left corner (and so its caption) on it.
    const QPoint at = top->frameGeometry().topLeft();
    int x = at.x(), y = at.y();
    // The left and top tests come last so that they win when the window does not fit. On a free
    // area of 1920 by 1040, a client of 800 by 600 with margins 4, 24, 4, 4 measures 808 by 628;
    // placed at (1500, 700) it is moved to (1112, 412).
    if (x + width > area.left() + area.width()) x = area.left() + area.width() - width;
    if (y + height > area.top() + area.height()) y = area.top() + area.height() - height;
    if (x < area.left()) x = area.left();
    if (y < area.top()) y = area.top();
    if (x != at.x() || y != at.y()) top->move(x, y);
}

// Tells the window manager which frame parts and functions the window has, through the Motif hints
// property. showWindow calls it after show(), and it replaces whatever hints the window carries by
// then.
void askForDecorations(Window* w) {
    if (!w || !w->widget || !w->widget->isWindow() || !QCoreApplication::instance()) return;
    QWidget* top = w->widget.data();
    if (top->windowFlags() & Qt::FramelessWindowHint) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;  // not on X: nothing to ask
    // The atom is the same for the whole connection, so the server is asked once. A failed reply
    // leaves it unset, and the next window asks again.
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static const char name[] = "_MOTIF_WM_HINTS";
        // The length leaves out the terminating zero, giving 15 characters. The 0 before it lets
        // the server create the atom if no one has used the name yet.
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        if (!reply) return;
        atom = reply->atom;
        free(reply);
    }
    // Each prefix belongs to one word of the property: HINT_ says which of the following words
    // count, FUNC_ goes into the second, DECOR_ into the third and INPUT_ into the fourth.
    enum : uint32_t {
        HINT_FUNCTIONS = 1,
        HINT_DECORATIONS = 2,
        HINT_INPUT_MODE = 4,
        FUNC_MOVE = 4,
        FUNC_MINIMIZE = 8,
        FUNC_CLOSE = 0x20,
        DECOR_BORDER = 2,
        DECOR_TITLE = 8,
        DECOR_MENU = 0x10,
        DECOR_MINIMIZE = 0x20,
        INPUT_APPLICATION_MODAL = 1,
    };
    const bool main = w->kind == WindowKind::Main;
    const bool sysMenu = main || (w->style & DS_SYSMENU);
    // Neither resizing nor maximizing is ever offered. A main window with its caption ends up with
    // {3, 0x2C, 0x3A, 0, 0}, a modal dialog with caption and system menu with {7, 0x24, 0x1A, 1,
    // 0}.
    uint32_t hints[5] = {HINT_FUNCTIONS | HINT_DECORATIONS, FUNC_MOVE, DECOR_BORDER, 0, 0};
    if (w->hasCaption) hints[2] |= DECOR_TITLE;
    if (sysMenu) {
        hints[1] |= FUNC_CLOSE;
        hints[2] |= DECOR_MENU;
    }
    if (main) {
        hints[1] |= FUNC_MINIMIZE;
        hints[2] |= DECOR_MINIMIZE;
    }
    // The fourth word counts only if the first one announces it, so both are set together.
    if (w->modal) {
        hints[0] |= HINT_INPUT_MODE;
        hints[3] = INPUT_APPLICATION_MODAL;
    }
    // Five items of 32 bits, with the atom serving as both the property's name and its type. XCB
    // buffers requests, so without the flush the hints could wait until something else is sent.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(top->winId()), atom,
                        atom, 32, 5, hints);
    xcb_flush(c);
}

namespace {

// Qt gives every X window a colormap of its own, even one with the screen's default visual.
// The pixels on the screen are right all the same, but a screen reader that follows colormaps
// (xwd -root, say) then takes the windows for a different kind of window from the root: it reads
// a window that lies wholly inside a lower window of the program through that lower window,
// where X leaves the covered part undefined, and the box reads back black. A window with the
// default visual is given the screen's default colormap as soon as it exists, before it is
// mapped; one with another visual (depth 32 with alpha, say) keeps the colormap it needs.
class DefaultColormapFilter : public QObject {
protected:
    // The type is tested before the cast, which is valid only for platform surface events.
    // SurfaceCreated is the moment when the native window exists and can be asked about. Returning
    // false lets the event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            if (auto* window = qobject_cast<QWindow*>(watched)) useDefaultColormap(window);
        return false;
    }

private:
    static void useDefaultColormap(QWindow* window) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) return;  // not on X
        const auto id = static_cast<xcb_window_t>(window->winId());
        // Both requests go out before either reply is waited for, which costs one round trip to
        // the server instead of two.
        const xcb_get_window_attributes_cookie_t ac = xcb_get_window_attributes(c, id);
        const xcb_get_geometry_cookie_t gc = xcb_get_geometry(c, id);
        xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(c, ac, nullptr);
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, gc, nullptr);
        if (attrs && geometry) {
            // A display can have several screens; the right one is that whose root is also the
            // window's root.
            for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
                 xcb_screen_next(&it)) {
                const xcb_screen_t* screen = it.data;
                if (screen->root != geometry->root) continue;
                // The visuals must match: X refuses a colormap made for another visual than the
                // window's. The second test spares a request when the colormap is already the
                // default one.
                if (attrs->visual == screen->root_visual &&
                    attrs->colormap != screen->default_colormap) {
                    const uint32_t colormap = screen->default_colormap;
                    xcb_change_window_attributes(c, id, XCB_CW_COLORMAP, &colormap);
                    xcb_flush(c);
                }
                break;
            }
        }
        // Replies are allocated by XCB and released by the caller. Either may be null after a
        // failed request, which free accepts.
        free(attrs);
        free(geometry);
    }
};

}  // namespace

// One filter, made on the first call and without a parent, so no other object deletes it.
QObject* defaultColormapFilter() {
    static DefaultColormapFilter* f = nullptr;
    if (!f) f = new DefaultColormapFilter;
    return f;
}

// The rectangle with the real or estimated frame, in screen coordinates, unlike windowRect with
// its nominal heights. A control, a button or a dead handle gives a default Rect.
Rect frameRect(WindowHandle h) {
    Rect r;
    Window* w = live(h);
    if (!w || !w->widget || !w->widget->isWindow()) return r;
    QWidget* top = w->widget.data();
    // A window not on screen is given no margins, so its rectangle is just the client area.
    const QMargins m = top->isVisible() ? likelyFrameMargins(top) : QMargins();
    const QRect g = top->geometry().marginsAdded(m);
    r.left = g.left();
    r.top = g.top();
    // Left plus width, because QRect::right() names the last pixel inside: from 100 with width 300
    // this gives 400, where right() would give 399. The other rectangles here are built the same
    // way.
    r.right = g.left() + g.width();
    r.bottom = g.top() + g.height();
    return r;
}

// ---------------------------------------------------------------------------------------------
// Messages

intptr_t sendMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    // Runs the procedure before returning, unlike postMessage. A destroyed window answers 0.
    return callProc(live(h), msg, wParam, lParam);
}

// The window is looked up twice, now and when the message is delivered, since it may be destroyed
// in between. The arguments are copied as plain numbers, so anything lParam points at must last
// until delivery.
void postMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (!live(h) || !QCoreApplication::instance()) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [h, msg, wParam, lParam] { callProc(live(h), msg, wParam, lParam); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// The main window and its buttons

void Surface::mousePressEvent(QMouseEvent* e) {
    // The surface has no record of its own; the one registered is that of the frame around it.
    Window* w = fromWidget(window());
    if (!w) return;
    // Relative to the surface, so (0, 0) is the corner of the board below the menu bar. Buttons
    // other than left and right send nothing.
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        callProc(w, MSG_LBUTTONDOWN, 1, packPoint(pt.x(), pt.y()));
    else if (e->button() == Qt::RightButton)
        callProc(w, MSG_RBUTTONDOWN, 2, packPoint(pt.x(), pt.y()));
}

void MainFrame::closeEvent(QCloseEvent* e) {
    // Ignored first, or the toolkit would hide the window on its own. The procedure decides: 0
    // lets the window be destroyed, anything else keeps it open.
    e->ignore();
    Window* w = fromWidget(this);
    if (!w) return;
    // Looked up again because the procedure may already have destroyed the window; destroyRecord
    // then gets null and returns.
    if (callProc(w, MSG_CLOSE, 0, 0) == 0) destroyRecord(live(w));
}

// Builds the window without showing it. MSG_CREATE comes last, when widget, surface and canvas are
// in place, so the procedure can already use the handle. The result is null without an application
// or a procedure, and also if the procedure destroys the window during MSG_CREATE.
WindowHandle createMainWindow(const MainWindowSpec& spec) {
    if (!QCoreApplication::instance() || !spec.proc) return nullptr;
    const int clientW = spec.width > 0 ? spec.width : 1;
    // The height asked for includes the nominal caption and menu. One too small for them, say 30
    // with a menu (30 - 38 = -8), still leaves a client area one pixel high.
    const int clientH = spec.height - kCaption - (spec.menu ? kMenu : 0) > 0
                            ? spec.height - kCaption - (spec.menu ? kMenu : 0)
                            : 1;
    Window* w = newWindow(WindowKind::Main);
    w->proc = spec.proc;
    w->background = toQColor(spec.background);
    w->defaultFont = defaultWindowFont();
    w->hasCaption = true;
    w->hasMenu = spec.menu != nullptr;
    auto* frame = new MainFrame;
    // With CustomizeWindowHint only the parts listed here are asked for, which leaves out a
    // maximize button.
    frame->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    frame->setWindowTitle(fromText(spec.caption));
    const QPixmap icon = iconPixmap(spec.iconName);
    if (!icon.isNull()) frame->setWindowIcon(QIcon(icon));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The frame takes its size from its contents, so the fixed size of the surface decides. To
    // resize the window, resize the surface, as moveWindow does.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (spec.menu) {
        auto* bar = new QMenuBar(frame);
        // The titles are the program's own: laid out by the bar's face alone where it has them.
        // Set before the menus are added, so that no child of the bar takes the change.
        QString titles;
        for (int i = 0; i < spec.menu->count; ++i) titles += fromText(spec.menu->items[i].text);
        bar->setFont(faceOnlyFont(bar->font(), titles));
        for (int i = 0; i < spec.menu->count; ++i) {
            const MenuItem& top = spec.menu->items[i];
            // In the bar an item without text is skipped; inside a menu it would be a separator.
            if (!top.text) continue;
            if (top.popupItems) {
                QMenu* m = bar->addMenu(fromText(top.text));
                addMenuItems(m, top.popupItems, top.popupCount, w);
            } else {
                QAction* a = bar->addAction(fromText(top.text));
                const int id = top.id;
                QObject::connect(a, &QAction::triggered,
                                 [w, id] { callProc(live(w), MSG_COMMAND, id & 0xFFFF, 0); });
            }
        }
        layout->setMenuBar(bar);
    }
    auto* surface = new Surface(frame);
    surface->setFixedSize(clientW, clientH);
    surface->setFocusPolicy(Qt::ClickFocus);  // a click on the board takes the focus off a button
    surface->setFont(w->defaultFont);
    layout->addWidget(surface);
    // Must come before MSG_CREATE: until then fromWidget cannot find the record, and calls that
    // need w->widget do nothing.
    registerWidget(w, frame);
    w->surface = surface;
    syncCanvasSize(w);
    frame->adjustSize();
    frame->move(spec.x, spec.y);
    callProc(w, MSG_CREATE, 0, 0);
    return live(w);
}

// Puts a push button on a main window's surface; a parent without a surface gives null. The button
// has no procedure, so its clicks go to the window topOf finds.
WindowHandle createButton(WindowHandle parentHandle, const char* text, int id, int x, int y,
                          int width, int height, bool visible) {
    Window* parent = live(parentHandle);
    if (!parent || !parent->surface) return nullptr;
    Window* b = newWindow(WindowKind::Button);
    b->parent = parent;
    b->id = id;
    b->controlKind = ControlKind::Button;
    b->text = text ? text : "";
    auto* button = new QPushButton(parent->surface);
    // A button created hidden keeps its text in the record only. showWindow fills it in on first
    // showing, and windowText returns it meanwhile.
    if (visible)
        button->setText(fromText(text));
    else
        b->textPending = true;
    button->setAutoDefault(false);
    button->setGeometry(x, y, width, height);
    // Called for false too: a child hidden explicitly stays hidden when its parent is shown.
    button->setVisible(visible);
    registerWidget(b, button);
    parent->children.push_back(b);
    // The widget is deleted later than its record dies, so a click could still arrive in between;
    // the test drops it. The handle in the last argument tells the procedure that a button, not a
    // menu item, sent the command.
    QObject::connect(button, &QPushButton::clicked, [b] {
        if (!live(b)) return;
        callProc(topOf(b), MSG_COMMAND, b->id & 0xFFFF, reinterpret_cast<intptr_t>(b));
    });
    return b;
}

void destroyWindow(WindowHandle h) {
    destroyRecord(live(h));
}

bool isWindow(WindowHandle h) {
    return live(h) != nullptr;
}

void showWindow(WindowHandle h, int show) {
    Window* w = live(h);
    if (!w || !w->widget) return;
    QWidget* widget = w->widget.data();
    const bool topLevel = widget->isWindow();
    // Done before the widget appears, so it is not seen without its text. The flag is cleared, so
    // later showings leave the text alone.
    if (show != SHOW_HIDE && w->textPending) {
        w->textPending = false;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(fromText(w->text.c_str()));
    }
    switch (show) {
        case SHOW_HIDE:
            widget->hide();
            break;
        case SHOW_MINIMIZED:
            if (topLevel)
                widget->showMinimized();
            else
                widget->show();
            break;
        default:
            // The order matters: the window is placed before it is shown, so that it does not
            // appear off the work area and then jump, and it is raised and activated only after
            // that.
            if (topLevel) {
                finishStartupWork();
                keepOnWorkArea(widget);
                // show() alone would leave a minimized window minimized.
                if (widget->isMinimized())
                    widget->showNormal();
                else
                    widget->show();
                askForDecorations(w);
                raiseWindow(widget);
                activateTopLevel(widget);
            } else {
                widget->show();
            }
            break;
    }
}

// Goes by the toolkit's notion: a control inside a hidden window is not visible, while a minimized
// window still counts as visible.
bool isVisible(WindowHandle h) {
    Window* w = live(h);
    return w && w->widget && w->widget->isVisible();
}

bool isMinimized(WindowHandle h) {
    Window* w = live(h);
    return w && w->widget && w->widget->isWindow() && w->widget->isMinimized();
}

void enableWindow(WindowHandle h, bool enabled) {
    Window* w = live(h);
    if (w && w->widget) w->widget->setEnabled(enabled);
}

// Also false when the control itself is enabled but its window is disabled.
bool isEnabled(WindowHandle h) {
    Window* w = live(h);
    return w && w->widget && w->widget->isEnabled();
}

// Keeps the text in the record and hands it to the widget in the form its class takes.
void setWindowText(WindowHandle h, const char* text) {
    Window* w = live(h);
    if (!w || !w->widget) return;
    const QString t = fromText(text);
    QWidget* widget = w->widget.data();
    w->text = text ? text : "";
    // The widget gets the text right here, so showWindow has nothing left to fill in.
    w->textPending = false;
    if (widget->isWindow()) {
        widget->setWindowTitle(t);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Giving a label a text would remove its picture, so here only the record's copy changes.
        if (w->controlKind != ControlKind::BitmapStatic) label->setText(t);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(t);
        edit->update();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // One letter per line, except that an ampersand stays with the letter it marks as the
        // shortcut: "&Go" becomes "&G", a line break, then "o".
        if (w->style & VERTICAL_TEXT) {
            QString stacked;
            for (int i = 0; i < t.size(); ++i) {
                if (!stacked.isEmpty() && !(i > 0 && t.at(i - 1) == QLatin1Char('&')))
                    stacked += QLatin1Char('\n');
                stacked += t.at(i);
            }
            button->setText(stacked);
        } else {
            button->setText(t);
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(t);
    }
    // A drop-down list without typing has no text of its own to set.
}

// Asks the widget where the user can change the text. For labels and buttons the record's copy is
// returned, without the line breaks setWindowText puts into vertical texts.
std::string windowText(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->widget) return {};
    QWidget* widget = w->widget.data();
    if (widget->isWindow()) return toText(widget->windowTitle());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return toText(edit->text());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return toText(plain->toPlainText());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return toText(combo->currentText());
    return w->text;
}

namespace {
// The nominal height windowRect adds to the client area and moveWindow takes off again. Both must
// use it, or a window moved to its own windowRect would change size.
int extraHeight(const Window* w) {
    if (w->kind == WindowKind::Main) return kCaption + (w->hasMenu ? kMenu : 0);
    if (w->kind == WindowKind::Dialog) return w->hasCaption ? kCaption : 0;
    return 0;
}
}  // namespace

// Outer rectangles follow the game's own arithmetic: the client area plus a caption (and a
// menu) of the nominal heights, whatever the window manager's real decorations measure.
Rect windowRect(WindowHandle h) {
    Rect r;
    Window* w = live(h);
    if (!w || !w->widget) return r;
    QWidget* widget = w->widget.data();
    if (widget->isWindow()) {
        const QPoint pos = widget->frameGeometry().topLeft();
        // For the main window the surface is measured, because the frame widget also contains the
        // menu bar at its real height. A surface 462 high with caption and menu is reported as
        // 500.
        const QSize client = w->surface ? w->surface->size() : widget->size();
        r.left = pos.x();
        r.top = pos.y();
        r.right = r.left + client.width();
        r.bottom = r.top + client.height() + extraHeight(w);
    } else {
        const QPoint pos = widget->mapToGlobal(QPoint(0, 0));
        r.left = pos.x();
        r.top = pos.y();
        r.right = r.left + widget->width();
        r.bottom = r.top + widget->height();
    }
    return r;
}

// A top-level window takes the outer rectangle in the terms of windowRect: height 500 with caption
// and menu makes a client area of 462. A control or button takes coordinates within its parent,
// although windowRect reports its place on the screen.
void moveWindow(WindowHandle h, int x, int y, int width, int height, bool repaint) {
    Window* w = live(h);
    if (!w || !w->widget) return;
    QWidget* widget = w->widget.data();
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (widget->isWindow()) {
        const int clientH = height - extraHeight(w) > 1 ? height - extraHeight(w) : 1;
        const int clientW = width > 1 ? width : 1;
        widget->move(x, y);
        // The main window's layout fixes the frame to its contents, so the size goes to the
        // surface and the frame follows. Other windows take the size directly.
        if (w->kind == WindowKind::Main && w->surface) {
            w->surface->setFixedSize(clientW, clientH);
            widget->adjustSize();
        } else {
            widget->setFixedSize(clientW, clientH);
        }
        // After the resize, since the canvas has to match the new client area.
        syncCanvasSize(w);
    } else {
        widget->setGeometry(x, y, width, height);
    }
    if (repaint) widget->update();
}

// ---------------------------------------------------------------------------------------------
// Screen

Rect desktopRect() {
    // The whole primary screen including panels, where keepOnWorkArea uses only the free part.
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
            // The same value as kCaption and kMenu, so a program that adds these metrics to a
            // client height agrees with windowRect.
            return 19;
        case Metric::DialogFrameWidth:
        case Metric::DialogFrameHeight:
            return 3;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Test aids

Rect testGeometry(WindowHandle h) {
    Rect r;
    Window* w = live(h);
    if (!w || !w->widget) return r;
    QWidget* widget = w->widget.data();
    QRect g;
    // A top-level window gives its client area in screen coordinates; a control or button gives
    // its place within its parent.
    if (widget->isWindow()) {
        QWidget* client = w->surface ? w->surface.data() : widget;
        g = QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
    } else {
        g = widget->geometry();
    }
    r.left = g.left();
    r.top = g.top();
    r.right = g.left() + g.width();
    r.bottom = g.top() + g.height();
    return r;
}

ShownKind testShownKind(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->widget) return ShownKind::None;
    QWidget* widget = w->widget.data();
    // Told from the widget actually made, so a control built as another kind shows.
    switch (w->kind) {
        // Main windows, dialogs and buttons are settled here, None meaning that the widget is not
        // of the expected class. Only controls go on to the tests below, so a push button in a
        // dialog is Button and one on the main window WindowButton.
        case WindowKind::Main:
            return dynamic_cast<MainFrame*>(widget) ? ShownKind::MainWindow : ShownKind::None;
        case WindowKind::Dialog:
            return dynamic_cast<PlatDialog*>(widget) ? ShownKind::Dialog : ShownKind::None;
        case WindowKind::Button:
            return qobject_cast<QPushButton*>(widget) ? ShownKind::WindowButton : ShownKind::None;
        case WindowKind::Control:
            break;
    }
    if (qobject_cast<QCheckBox*>(widget)) return ShownKind::CheckBox;
    if (qobject_cast<QRadioButton*>(widget)) return ShownKind::RadioButton;
    if (qobject_cast<QPushButton*>(widget)) return ShownKind::Button;
    if (qobject_cast<QGroupBox*>(widget)) return ShownKind::GroupBox;
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        return ShownKind::Edit;
    if (qobject_cast<QListWidget*>(widget)) return ShownKind::ListBox;
    if (qobject_cast<QComboBox*>(widget)) return ShownKind::ComboList;
    if (qobject_cast<QLabel*>(widget)) {
        // Texts and pictures are both labels; the template's kind tells which this one is.
        return w->controlKind == ControlKind::BitmapStatic ? ShownKind::BitmapStatic
                                                           : ShownKind::Static;
    }
    if (dynamic_cast<BlackFrame*>(widget)) return ShownKind::Frame;
    return ShownKind::None;
}

// Walks the graveyard because destroyed records are no longer in the live set. A picture already
// released counts as 0 bytes.
size_t testDestroyedCanvasBytes() {
    size_t bytes = 0;
    for (const auto& w : registry().graveyard)
        if (!w->alive) bytes += static_cast<size_t>(w->canvas.sizeInBytes());
    return bytes;
}

// Takes the same path as a click on the close box, so a main window's procedure gets MSG_CLOSE and
// may refuse.
void testCloseBox(WindowHandle h) {
    Window* w = live(h);
    if (w && w->widget && w->widget->isWindow()) w->widget->close();
}

std::vector<std::string> testCutTexts(WindowHandle dlg) {
    std::vector<std::string> cut;
    Window* d = live(dlg);
    if (!d) return cut;
    for (Window* c : d->children) {
        if (!c->alive || !c->widget || c->controlKind != ControlKind::Static) continue;
        auto* label = qobject_cast<QLabel*>(c->widget.data());
        if (!label || label->text().isEmpty()) continue;
        const QFontMetrics fm(label->font());
        const QRect inside = label->contentsRect();
        // A label with room for two lines may wrap, so its width proves nothing. With a line
        // height of 15, a label 30 high is skipped and one 29 high is measured; there a text 120
        // wide in 118 pixels counts as cut.
        if (inside.height() >= 2 * fm.height()) continue;
        if (fm.horizontalAdvance(label->text()) > inside.width())
            cut.push_back(toText(label->text()));
    }
    return cut;
}

void testActivateAsWindowManager(WindowHandle h) {
    Window* w = live(h);
    // Goes straight to the toolkit, past activateTopLevel, so the window remembered as wanted
    // stays the same and no holding dialog is looked for.
    if (w && w->widget) w->widget->window()->activateWindow();
}

// Reads the widget rather than the record: a button whose text is still pending gives an empty
// string, and a vertical one its line breaks.
std::string testShownText(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->widget) return {};
    QWidget* widget = w->widget.data();
    if (widget->isWindow()) return toText(widget->windowTitle());
    if (auto* label = qobject_cast<QLabel*>(widget)) return toText(label->text());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return toText(edit->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return toText(button->text());
    return windowText(h);
}

// Delivers a press to the surface at once, so the procedure has run when this returns. The point
// is in surface coordinates, and no release follows.
void testSendMouse(WindowHandle h, int x, int y, bool right) {
    Window* w = live(h);
    if (!w || !w->surface) return;
    const QPointF local(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, local, w->surface->mapToGlobal(local),
                      right ? Qt::RightButton : Qt::LeftButton,
                      right ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->surface.data(), &press);
}

}  // namespace plat
