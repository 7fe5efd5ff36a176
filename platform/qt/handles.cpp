// Window handles: the registry of the records behind them, messages to window procedures, the
// main window with its menu bar and board surface, push buttons on it, and the operations every
// kind of handle shares (destroy, show, enable, text, geometry).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/qt/private.h"

namespace plat {

namespace {

struct Registry {
    std::unordered_set<Window*> liveSet;
    std::unordered_map<const QWidget*, Window*> byWidget;
    std::vector<std::unique_ptr<Window>> graveyard;  // every record ever made
};

// Lives until the process ends, as the toolkit does.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

constexpr int kCaption = 19;
constexpr int kMenu = 19;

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
            QObject::connect(a, &QAction::triggered,
                             [w, id] { callProc(live(w), MSG_COMMAND, id & 0xFFFF, 0); });
        }
    }
}

QPixmap iconPixmap(const char* name) {
    const QImage image = embeddedPicture("ICON", name);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace

bool checkMenuItem(WindowHandle h, int id, bool checked) {
    Window* w = live(h);
    if (!w) return false;
    auto it = w->menuActions.find(id);
    if (it == w->menuActions.end() || !it->second) return false;
    it->second->setCheckable(true);
    it->second->setChecked(checked);
    return true;
}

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
    auto rec = std::make_unique<Window>();
    rec->kind = kind;
    Window* w = rec.get();
    registry().graveyard.push_back(std::move(rec));
    registry().liveSet.insert(w);
    return w;
}

Window* live(WindowHandle h) {
    if (!h) return nullptr;
    auto& s = registry();
    return s.liveSet.count(h) ? h : nullptr;
}

Window* fromWidget(const QWidget* w) {
    auto& m = registry().byWidget;
    auto it = m.find(w);
    return it == m.end() ? nullptr : it->second;
}

void registerWidget(Window* w, QWidget* widget) {
    w->widget = widget;
    registry().byWidget[widget] = w;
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
    auto& s = registry();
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
    forgetAccelerators(w);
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
        dismissMessageBoxes(widget);
        widget->hide();
        // Deferred: we may be inside one of this widget's own signal handlers.
        widget->deleteLater();
    }
    if (w->owner && w->owner->alive && w->owner->widget && w->kind == WindowKind::Dialog)
        activateTopLevel(w->owner->widget.data());
}

// ---------------------------------------------------------------------------------------------
// Messages

intptr_t sendMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    return callProc(live(h), msg, wParam, lParam);
}

void postMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (!live(h) || !QCoreApplication::instance()) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [h, msg, wParam, lParam] { callProc(live(h), msg, wParam, lParam); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// The main window and its buttons

void Surface::mousePressEvent(QMouseEvent* e) {
    Window* w = fromWidget(window());
    if (!w) return;
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        callProc(w, MSG_LBUTTONDOWN, 1, packPoint(pt.x(), pt.y()));
    else if (e->button() == Qt::RightButton)
        callProc(w, MSG_RBUTTONDOWN, 2, packPoint(pt.x(), pt.y()));
}

void MainFrame::closeEvent(QCloseEvent* e) {
    e->ignore();
    Window* w = fromWidget(this);
    if (!w) return;
    if (callProc(w, MSG_CLOSE, 0, 0) == 0) destroyRecord(live(w));
}

WindowHandle createMainWindow(const MainWindowSpec& spec) {
    if (!QCoreApplication::instance() || !spec.proc) return nullptr;
    const int clientW = spec.width > 0 ? spec.width : 1;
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
    frame->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    frame->setWindowTitle(fromText(spec.caption));
    const QPixmap icon = iconPixmap(spec.iconName);
    if (!icon.isNull()) frame->setWindowIcon(QIcon(icon));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (spec.menu) {
        auto* bar = new QMenuBar(frame);
        for (int i = 0; i < spec.menu->count; ++i) {
            const MenuItem& top = spec.menu->items[i];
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
    registerWidget(w, frame);
    w->surface = surface;
    syncCanvasSize(w);
    frame->adjustSize();
    frame->move(spec.x, spec.y);
    callProc(w, MSG_CREATE, 0, 0);
    return live(w);
}

WindowHandle createButton(WindowHandle parentHandle, const char* text, int id, int x, int y,
                          int width, int height, bool visible) {
    Window* parent = live(parentHandle);
    if (!parent || !parent->surface) return nullptr;
    Window* b = newWindow(WindowKind::Button);
    b->parent = parent;
    b->id = id;
    b->controlKind = ControlKind::Button;
    b->text = text ? text : "";
    auto* button = new QPushButton(fromText(text), parent->surface);
    button->setAutoDefault(false);
    button->setGeometry(x, y, width, height);
    button->setVisible(visible);
    registerWidget(b, button);
    parent->children.push_back(b);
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
            if (topLevel) {
                if (widget->isMinimized())
                    widget->showNormal();
                else
                    widget->show();
                raiseWindow(widget);
                activateTopLevel(widget);
            } else {
                widget->show();
            }
            break;
    }
}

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

bool isEnabled(WindowHandle h) {
    Window* w = live(h);
    return w && w->widget && w->widget->isEnabled();
}

void setWindowText(WindowHandle h, const char* text) {
    Window* w = live(h);
    if (!w || !w->widget) return;
    const QString t = fromText(text);
    QWidget* widget = w->widget.data();
    w->text = text ? text : "";
    if (widget->isWindow()) {
        widget->setWindowTitle(t);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (w->controlKind != ControlKind::BitmapStatic) label->setText(t);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(t);
        edit->update();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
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
        if (w->kind == WindowKind::Main && w->surface) {
            w->surface->setFixedSize(clientW, clientH);
            widget->adjustSize();
        } else {
            widget->setFixedSize(clientW, clientH);
        }
        syncCanvasSize(w);
    } else {
        widget->setGeometry(x, y, width, height);
    }
    if (repaint) widget->update();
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

// ---------------------------------------------------------------------------------------------
// Test aids

Rect testGeometry(WindowHandle h) {
    Rect r;
    Window* w = live(h);
    if (!w || !w->widget) return r;
    QWidget* widget = w->widget.data();
    QRect g;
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

void testCloseBox(WindowHandle h) {
    Window* w = live(h);
    if (w && w->widget && w->widget->isWindow()) w->widget->close();
}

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
