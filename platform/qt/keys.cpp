// Keys: the main window's accelerator table, the dialog keys (Enter, Esc, Tab) and which
// modeless dialogs take part in them, Alt+F4, and typed keys for tests.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "platform/qt/private.h"

namespace plat {

namespace {

// The main window whose accelerator table translates keys; lives until the process ends.
Window*& acceleratorWindow() {
    static Window* w = nullptr;
    return w;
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
        Window* main = acceleratorWindow();
        if (!main || !main->alive || !main->accelerators || !main->widget || inModalLoop())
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

}  // namespace

QObject* keyFilter() {
    static AcceleratorFilter* f = nullptr;
    if (!f) f = new AcceleratorFilter;
    return f;
}

// ---------------------------------------------------------------------------------------------
// Accelerators

bool installAccelerators(WindowHandle mainWindow, const AcceleratorTable* table) {
    Window* w = live(mainWindow);
    if (!table || !w) return false;
    w->accelerators = table;
    acceleratorWindow() = w;
    return true;
}

void forgetAccelerators(Window* w) {
    if (acceleratorWindow() == w) acceleratorWindow() = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Dialog keys

void setDialogKeys(WindowHandle dlg, bool handlesKeys) {
    Window* d = live(dlg);
    if (d && d->kind == WindowKind::Dialog) d->dialogKeys = handlesKeys;
}

namespace {

Window* defaultButton(Window* d) {
    Window* one = nullptr;
    for (Window* c : d->children) {
        if (!c->alive || c->controlKind != ControlKind::Button || c->kind != WindowKind::Control)
            continue;
        if (c->style & DEFAULT_BUTTON) return c;
    }
    for (Window* c : d->children)
        if (c->alive && c->id == ID_OK) one = c;
    return one;
}

}  // namespace

void PlatDialog::keyPressEvent(QKeyEvent* e) {
    Window* d = fromWidget(this);
    if (!d) return;
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // A focused push button takes Enter for itself, as it would take a click.
        Window* target = nullptr;
        if (Window* f = fromWidget(focusWidget()))
            if (f->controlKind == ControlKind::Button && f->parent == d) target = f;
        if (!target) target = defaultButton(d);
        if (target && target->widget && target->widget->isEnabled())
            sendCommand(target, 0);
        else if (!target)
            callProc(d, MSG_COMMAND, ID_OK, 0);
        return;
    }
    if (key == Qt::Key_Escape) {
        Window* cancel = controlOf(d, ID_CANCEL);
        callProc(d, MSG_COMMAND, ID_CANCEL, reinterpret_cast<intptr_t>(cancel));
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Test aids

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

}  // namespace plat
