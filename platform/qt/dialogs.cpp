// Dialogs built from the program's templates: controls placed in dialog units, the keyboard
// and close-box conventions the dialog procedures expect, modal loops, and control access by id.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>
#include <cstring>

#include "platform/qt/private.h"

namespace plat {

// Red is in the lowest byte, then green, then blue: 0x0000FF is pure red and 0xFF0000 pure blue.
// Higher bits are ignored.
QColor toQColor(Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// The way back from toQColor; the alpha of the colour is lost.
Color fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

// Above zero while a dialog procedure is answering a colour request. It is a count and not a flag,
// so a request made inside another doesn't end the outer one early.
int colorRequestDepth = 0;

// Asks the parent's procedure for the colours of a control, from within the control's painting. On
// false, text and background are left as the caller had them.
bool askControlColors(QWidget* control, Color& text, Color& background) {
    Window* c = fromWidget(control);
    if (!c || !c->alive || !c->parent) return false;
    // The request lives on the stack and the procedure answers by writing into it, so its address
    // is good only during the call.
    ColorRequest req;
    req.controlId = c->id;
    ++colorRequestDepth;
    callProc(c->parent, MSG_CTLCOLOR, reinterpret_cast<intptr_t>(&req),
             reinterpret_cast<intptr_t>(c));
    --colorRequestDepth;
    if (req.handled != 1) return false;
    text = req.text;
    background = req.background;
    return true;
}

namespace {

// Applies a palette only when it differs: setting one schedules a repaint, which would
// otherwise ask again for ever.
void applyPalette(QWidget* w, const QPalette& p) {
    if (w->palette() != p) w->setPalette(p);
}

// Finds the first live child with this id, in template order. A result always has its widget,
// which is why callers use c->widget without a test; a dead dialog or an unknown id gives null.
Window* controlOf(WindowHandle dlg, int id) {
    Window* d = live(dlg);
    if (!d) return nullptr;
    for (Window* c : d->children)
        if (c->alive && c->id == id && c->widget) return c;
    return nullptr;
}

// Reports to the parent's procedure with the code in the upper 16 bits and the id in the lower:
// code 2 from control 100 gives 0x00020064. A click has code 0, so its wParam is just the id. The
// live test covers signals that arrive after the record has gone.
void sendCommand(Window* control, int code) {
    if (!live(control)) return;
    const intptr_t wParam = (static_cast<intptr_t>(code & 0xFFFF) << 16) | (control->id & 0xFFFF);
    callProc(control->parent, MSG_COMMAND, wParam, reinterpret_cast<intptr_t>(control));
}

// Automatic radio buttons: the clicked one is checked and the others of its group cleared.
void radioClicked(Window* c) {
    if (!live(c) || !c->parent) return;
    for (Window* other : c->parent->children) {
        if (other == c || !other->alive || other->controlKind != ControlKind::RadioButton) continue;
        // Controls of other kinds can carry the same group number, as buildDialog numbers
        // everything; the kind test above keeps them out.
        if (other->radioGroup != c->radioGroup) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(other->widget.data())) b->setChecked(false);
    }
    if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data())) b->setChecked(true);
}

// The first push button styled as default wins. Failing that, a live control with ID_OK is taken,
// whatever its kind, and with neither the result is null.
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

QPixmap bitmapPixmap(const char* name) {
    // Loads and frees in one go: the pixmap returned no longer depends on the handle, and stays
    // null if the name gave none.
    BitmapHandle b = loadBitmap(name);
    QPixmap pm;
    if (b) {
        pm = QPixmap::fromImage(b->image);
        freeBitmap(b);
    }
    return pm;
}

// A picture control takes the size of its picture (and its sunken frame), not the template's.
void sizeBitmapStatic(QLabel* label, const QPixmap& pm) {
    // The frame counts on both sides: a 32 by 32 picture with a frame of 1 makes the label 34 by
    // 34. A null picture leaves the size alone.
    const int frame = label->frameWidth();
    if (!pm.isNull()) label->resize(pm.width() + 2 * frame, pm.height() + 2 * frame);
}

}  // namespace

void PlatDialog::paintEvent(QPaintEvent*) {
    // The dialog shows what its canvas holds, unscaled from the top left corner. Without a record
    // or a canvas only the toolkit's background appears.
    Window* w = fromWidget(this);
    QPainter p(this);
    if (w && !w->canvas.isNull()) p.drawImage(0, 0, w->canvas);
}

// Keys arrive here when the focused control hasn't used them. Enter and Escape become commands for
// the dialog procedure, which alone decides whether the dialog ends.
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
        // A disabled target swallows Enter. ID_OK is sent without a control only when the dialog
        // has no default button and no OK control at all.
        if (target && target->widget && target->widget->isEnabled())
            sendCommand(target, 0);
        else if (!target)
            callProc(d, MSG_COMMAND, ID_OK, 0);
        return;
    }
    if (key == Qt::Key_Escape) {
        // A dialog without a Cancel control still gets the command, with 0 in place of the
        // control.
        Window* cancel = controlOf(d, ID_CANCEL);
        callProc(d, MSG_COMMAND, ID_CANCEL, reinterpret_cast<intptr_t>(cancel));
        return;
    }
    // Goes past QDialog on purpose: its handler would press its own default button on Enter and
    // close the dialog on Escape, behind the procedure's back.
    QWidget::keyPressEvent(e);
}

void PlatDialog::closeEvent(QCloseEvent* e) {
    // The window never closes by itself; it goes away only if the procedure acts on one of the
    // messages below.
    e->ignore();
    Window* d = fromWidget(this);
    if (!d) return;
    // The procedure first hears of the close box as such. A zero answer means it did not deal with
    // it, and the close then counts as Cancel. The first call may have destroyed the dialog, so it
    // is looked up again.
    if (callProc(d, MSG_SYSCOMMAND, SYSCMD_CLOSE, 0) == 0 && live(d))
        callProc(d, MSG_COMMAND, ID_CANCEL, reinterpret_cast<intptr_t>(controlOf(d, ID_CANCEL)));
}

void PlatDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    postPaint(fromWidget(this));
}

void PlatDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    syncCanvasSize(fromWidget(this));
}

// The colours are asked for at each paint, so a plain update() is enough to make a new answer
// show.
void ColorLabel::paintEvent(QPaintEvent* e) {
    Color text = 0, background = 0;
    if (askControlColors(this, text, background)) {
        // Starting from the normal palette leaves nothing over from an earlier answer.
        QPalette p = normalPalette;
        p.setColor(QPalette::WindowText, toQColor(text));
        p.setColor(QPalette::Window, toQColor(background));
        applyPalette(this, p);
        // This painter ends with the block, before QLabel::paintEvent opens its own on the same
        // widget; two at once are not allowed.
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(background));
    } else {
        applyPalette(this, normalPalette);
    }
    QLabel::paintEvent(e);
}

void ColorLabel::mousePressEvent(QMouseEvent* e) {
    Window* c = fromWidget(this);
    // A label with NOTIFY acts as a button, but on the press and not on the release.
    if (c && (c->style & NOTIFY) && e->button() == Qt::LeftButton) {
        sendCommand(c, 0);
        return;
    }
    QLabel::mousePressEvent(e);
}

void ColorEdit::paintEvent(QPaintEvent* e) {
    Color text = 0, background = 0;
    if (askControlColors(this, text, background)) {
        QPalette p = normalPalette;
        // Set for all three groups, so the colours hold when the window is inactive or the box
        // disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(group, QPalette::Text, toQColor(text));
            p.setColor(group, QPalette::Base, toQColor(background));
        }
        applyPalette(this, p);
    } else {
        applyPalette(this, normalPalette);
    }
    QLineEdit::paintEvent(e);
}

// Measures against the room the current style leaves inside the frame and text margins, so the
// answer follows the font and size of the moment.
bool ColorEdit::showsWhole(const QString& text) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    // The box keeps two pixels free on either side of its text and one for the cursor.
    return fontMetrics().horizontalAdvance(text) < contents.width() - 2 * 2;
}

namespace {

// A box without automatic horizontal scrolling takes no more typing than it can show whole.
// The line edit undoes only a change away from an acceptable text, so a text the program set
// too wide can still be shortened.
class ShowWholeValidator : public QValidator {
public:
    // The edit is the parent as well as the box measured, so the validator is deleted with it.
    explicit ShowWholeValidator(ColorEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        return edit_->showsWhole(input) ? Acceptable : Invalid;
    }

private:
    ColorEdit* edit_;
};

}  // namespace

void BlackFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Too thin to have an inside, the frame becomes a solid line, which is how a template draws a
    // rule.
    if (width() <= 2 || height() <= 2) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.setPen(QPen(Qt::black, 1));
    // A one-pixel pen draws one pixel past the given size, hence the minus one: a 100 by 50 frame
    // is drawn as 99 by 49 and fills its edge exactly.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

namespace {

// Creates the widget by kind, then does the steps that kinds share: registering, placing, focus
// policy and the disabled and hidden styles. The signal handlers hold the record c, not the
// widget, and reach the dialog through its parent, which must be set before this call.
QWidget* buildControl(Window* d, Window* c, const ControlTemplate& ct, const QRect& g) {
    QWidget* parent = d->widget.data();
    const QString text = fromText(ct.text);
    const uint32_t s = ct.style;
    QWidget* widget = nullptr;
    switch (ct.kind) {
        case ControlKind::Static: {
            auto* label = new ColorLabel(parent);
            // Taken before any request for colours, as the state to return to when the procedure
            // gives none.
            label->normalPalette = label->palette();
            label->setText(text);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            Qt::Alignment a = Qt::AlignTop;
            // With both alignment styles set, centring wins.
            a |= (s & ALIGN_CENTER)  ? Qt::AlignHCenter
                 : (s & ALIGN_RIGHT) ? Qt::AlignRight
                                     : Qt::AlignLeft;
            label->setAlignment(a);
            if (s & (BORDER | SUNKEN)) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            widget = label;
            break;
        }
        case ControlKind::Frame:
            widget = new BlackFrame(parent);
            break;
        case ControlKind::GroupBox:
            widget = new QGroupBox(text, parent);
            break;
        case ControlKind::Button: {
            auto* b = new QPushButton(parent);
            // Keeps the toolkit from choosing a default button; defaultButton does that from the
            // styles.
            b->setAutoDefault(false);
            widget = b;
            QObject::connect(b, &QPushButton::clicked, [c] { sendCommand(c, 0); });
            break;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox(text, parent);
            widget = b;
            // Emitted for a click, with the new state already set, and not for checkButton.
            QObject::connect(b, &QCheckBox::clicked, [c] { sendCommand(c, 0); });
            break;
        }
        case ControlKind::RadioButton: {
            auto* b = new QRadioButton(text, parent);
            // Exclusivity is kept by radioClicked, within radioGroup; the toolkit's would span all
            // radio buttons of the dialog.
            b->setAutoExclusive(false);
            widget = b;
            QObject::connect(b, &QRadioButton::clicked, [c] {
                // First the group, then the command, so isButtonChecked is right inside the
                // procedure.
                radioClicked(c);
                sendCommand(c, 0);
            });
            break;
        }
        case ControlKind::Edit:
            if (s & MULTILINE) {
                auto* e = new QPlainTextEdit(parent);
                e->setPlainText(text);
                e->setReadOnly(s & READONLY);
                if (!(s & BORDER)) e->setFrameStyle(QFrame::NoFrame);
                widget = e;
                // Changes made by the program fire this too. The handler is connected after the
                // text is set, so the template's text causes no command.
                QObject::connect(e, &QPlainTextEdit::textChanged, [c] {
                    if (live(c) && !c->suppressNotify) sendCommand(c, NOTIFY_EDIT_CHANGE);
                });
            } else {
                auto* e = new ColorEdit(parent);
                e->normalPalette = e->palette();
                e->setText(text);
                e->setReadOnly(s & READONLY);
                e->setFrame(s & BORDER);
                // The check measures when the text changes, so it doesn't matter that the box has
                // no geometry yet.
                if (!(s & AUTO_HSCROLL)) e->setValidator(new ShowWholeValidator(e));
                if (s & ALIGN_CENTER)
                    e->setAlignment(Qt::AlignCenter);
                else if (s & ALIGN_RIGHT)
                    e->setAlignment(Qt::AlignRight);
                widget = e;
                QObject::connect(e, &QLineEdit::textChanged, [c] {
                    if (live(c) && !c->suppressNotify) sendCommand(c, NOTIFY_EDIT_CHANGE);
                });
            }
            break;
        case ControlKind::ListBox: {
            auto* l = new QListWidget(parent);
            l->setSelectionMode(QAbstractItemView::SingleSelection);
            if (!(s & BORDER)) l->setFrameStyle(QFrame::NoFrame);
            widget = l;
            QObject::connect(l, &QListWidget::itemSelectionChanged, [c] {
                if (live(c) && !c->suppressNotify) sendCommand(c, NOTIFY_LIST_SELCHANGE);
            });
            break;
        }
        case ControlKind::ComboList: {
            auto* cb = new QComboBox(parent);
            cb->setEditable(false);
            widget = cb;
            // Comes from the user's choice alone, and also when the same entry is picked again.
            QObject::connect(cb, &QComboBox::activated, [c](int) {
                if (live(c) && !c->suppressNotify) sendCommand(c, NOTIFY_LIST_SELCHANGE);
            });
            break;
        }
        case ControlKind::BitmapStatic: {
            auto* label = new ColorLabel(parent);
            label->normalPalette = label->palette();
            if (s & (BORDER | SUNKEN)) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setLineWidth(1);
            }
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
    }
    // From here fromWidget leads from the widget to its record, which the painting and mouse
    // handlers of the coloured controls depend on.
    registerWidget(c, widget);
    widget->setGeometry(g);
    if (ct.kind == ControlKind::GroupBox || ct.kind == ControlKind::Frame) {
        // Boxes and rules only decorate: whatever their place in the template, the controls
        // inside them stay on top and take the clicks.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget->lower();
    }
    if (ct.kind == ControlKind::ComboList) {
        // The template height includes the dropped list; the box itself keeps its natural height.
        const int h = widget->sizeHint().height();
        // A template height of 100 pixels with a natural height of 22 gives 22; a template height
        // below 22 is kept.
        widget->resize(g.width(), g.height() < h ? g.height() : h);
    }
    if (ct.kind == ControlKind::BitmapStatic) {
        auto* label = static_cast<QLabel*>(widget);
        const QPixmap pm = bitmapPixmap(ct.text);
        if (!pm.isNull()) label->setPixmap(pm);
        sizeBitmapStatic(label, pm);
    } else if (ct.kind == ControlKind::Button) {
        // The caption goes through setWindowText, the path later changes by setItemText also take,
        // so it has to wait until the widget is registered.
        setWindowText(c, ct.text);
    }
    if (ct.kind == ControlKind::Button || ct.kind == ControlKind::CheckBox ||
        ct.kind == ControlKind::RadioButton)
        widget->setFocusPolicy((s & TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Every kind named here can be clicked into; TABSTOP only decides whether Tab stops there too.
    if (ct.kind == ControlKind::Edit || ct.kind == ControlKind::ListBox ||
        ct.kind == ControlKind::ComboList)
        widget->setFocusPolicy((s & TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (s & DISABLED) widget->setEnabled(false);
    if (s & HIDDEN) widget->hide();
    return widget;
}

// A label with nothing after it to take the focus shows its text without the mnemonic marks.
void stripMnemonics(QLabel* label) {
    // Works on pairs: the character after a mark is copied as it is, so "&&" gives one "&" and
    // "&Name" gives "Name". A lone mark at the end vanishes.
    const QString raw = label->text();
    QString shown;
    for (int i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == QLatin1Char('&')) {
            if (i + 1 >= raw.size()) continue;
            ++i;
        }
        shown += raw.at(i);
    }
    label->setText(shown);
}

}  // namespace

// Returns a hidden dialog with its controls in place, before the procedure has had any message.
// Null means no application object, no procedure, an inconsistent control list or no usable dialog
// units, all found before a record is made.
Window* buildDialog(const DialogTemplate& t, Window* owner, WindowProc proc, bool modal) {
    if (!QCoreApplication::instance() || !proc) return nullptr;
    if (t.controlCount < 0 || (t.controlCount > 0 && !t.controls)) return nullptr;
    // A dialog that places and sizes itself (the banner) needs no dialog units, and working
    // them out loads a font size nothing else uses.
    const bool placed = t.controlCount > 0 || t.x != 0 || t.y != 0 || t.cx != 0 || t.cy != 0;
    DialogBaseUnits units;
    if (placed) {
        units = dialogBaseUnits(t.fontName, t.fontPoints);
        if (units.cx <= 0 || units.cy <= 0) return nullptr;
    }
    QWidget* ownerWidget = owner && owner->widget ? owner->widget->window() : nullptr;
    // A caption text that isn't empty brings a title bar even without the style.
    const bool caption = (t.style & DS_CAPTION) || (t.caption && *t.caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (caption)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (t.style & DS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    Window* d = newWindow(WindowKind::Dialog);
    d->proc = proc;
    d->owner = owner;
    d->modal = modal;
    d->style = t.style;
    d->hasCaption = caption;
    d->templateName = t.name ? t.name : "";
    auto* dialog = new PlatDialog(ownerWidget, flags);
    // The widget must outlast a close, as its end is tied to the record's.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(fromText(t.caption));
    dialog->setFont(dialogFont(t.fontName, t.fontPoints));
    d->defaultFont = defaultWindowFont();
    d->background = dialog->palette().color(QPalette::Window);
    // Events find the record through the widget, so this comes before the sizing and moving that
    // can cause them.
    registerWidget(d, dialog);
    d->surface = dialog;
    const Rect box = dialogUnitsToPixels(units, t.x, t.y, t.cx, t.cy);
    const int w = box.right - box.left > 0 ? box.right - box.left : 1;
    const int h = box.bottom - box.top > 0 ? box.bottom - box.top : 1;
    dialog->setFixedSize(w, h);
    QPoint origin(0, 0);
    // Template positions are relative to the owner's drawing surface, or to the screen when there
    // is none.
    if (owner && owner->surface) origin = owner->surface->mapToGlobal(QPoint(0, 0));
    dialog->move(origin.x() + box.left, origin.y() + box.top);
    syncCanvasSize(d);

    int group = 0;
    QLabel* pendingBuddy = nullptr;
    for (int i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& ct = t.controls[i];
        Window* c = newWindow(WindowKind::Control);
        c->parent = d;
        c->id = ct.id;
        c->controlKind = ct.kind;
        c->style = ct.style;
        c->text = ct.text ? ct.text : "";
        // The first control opens group 1 whether or not it has GROUP, so numbers start at 1 and
        // never skip.
        if (i == 0 || (ct.style & GROUP)) ++group;
        c->radioGroup = group;
        d->children.push_back(c);
        const Rect r = dialogUnitsToPixels(units, ct.x, ct.y, ct.cx, ct.cy);
        QWidget* widget =
            buildControl(d, c, ct, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        // A mnemonic on a label moves the focus to the control after it.
        if (pendingBuddy && widget->focusPolicy() != Qt::NoFocus) {
            // Controls that can't take the focus, such as a frame or a second label, are passed
            // over while the label waits.
            pendingBuddy->setBuddy(widget);
            pendingBuddy = nullptr;
        }
        if (ct.kind == ControlKind::Static && ct.text && std::strchr(ct.text, '&')) {
            if (pendingBuddy) stripMnemonics(pendingBuddy);
            pendingBuddy = static_cast<QLabel*>(widget);
        }
    }
    if (pendingBuddy) stripMnemonics(pendingBuddy);
    // With an owner only the windows it belongs to are blocked; without one, the whole program.
    // This has to be set before the dialog is shown.
    if (modal) dialog->setWindowModality(ownerWidget ? Qt::WindowModal : Qt::ApplicationModal);
    return d;
}

// Runs the dialog until endDialog, then destroys it and returns the result.
intptr_t runModal(Window* d, intptr_t initParam) {
    callProc(d, MSG_INITDIALOG, 0, initParam);
    // The procedure may destroy the dialog while setting it up. The result is then the one given
    // to endDialog, or -1 if it was never called.
    if (!live(d)) return d->ended ? d->result : -1;
    // A dialog ended during its setup is never shown and runs no loop.
    if (!d->ended) {
        d->widget->show();
        raiseWindow(d->widget.data());
        activateTopLevel(d->widget.data());
        QEventLoop loop;
        d->loop = &loop;
        // Queued on the loop itself, so the hook runs once the loop is turning and can end the
        // dialog like a user would.
        QMetaObject::invokeMethod(
            &loop,
            [d] {
                if (live(d) && !d->ended) runModalHook(d);
            },
            Qt::QueuedConnection);
        enterModalLoop();
        // Showing and activating may already have run code that ended the dialog. A quit() before
        // exec() has no effect, so without this test the loop would wait for an end that has
        // passed.
        if (!d->ended) loop.exec();
        leaveModalLoop();
        // The loop is a local variable; endDialog must not find a pointer to it afterwards.
        d->loop = nullptr;
    }
    const intptr_t result = d->result;
    destroyRecord(live(d));
    return result;
}

// A dialog that can't be built gives -1, the same value a procedure may pass to endDialog.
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
    // The procedure can turn the dialog down by destroying it during its setup, and the caller
    // then gets null.
    if (!live(d)) return nullptr;
    // Shown after the setup message, so it appears with its controls filled in. Without DS_VISIBLE
    // the caller shows it.
    if (t.style & DS_VISIBLE) d->widget->show();
    return d;
}

namespace {
// With no controls and all zeros for place and size, buildDialog skips the dialog units and makes
// a window of one pixel, which the procedure is left to size.
const DialogTemplate kEmptyTemplate = {"",      "", nullptr, 8, 0, 0, 0, 0, DS_POPUP | DS_VISIBLE,
                                       nullptr, 0};
}

intptr_t dialogBoxEmpty(WindowHandle owner, WindowProc proc, intptr_t initParam) {
    return dialogBox(kEmptyTemplate, owner, proc, initParam);
}

WindowHandle createEmptyDialog(WindowHandle owner, WindowProc proc, intptr_t initParam) {
    return createDialog(kEmptyTemplate, owner, proc, initParam);
}

void setDialogKeys(WindowHandle dlg, bool handlesKeys) {
    Window* d = live(dlg);
    if (d && d->kind == WindowKind::Dialog) d->dialogKeys = handlesKeys;
}

// Only marks the end and hides the dialog, so a procedure can call it in the middle of a message.
// The record of a modal dialog is destroyed by runModal once its loop has returned; a modeless one
// stays until it is destroyed elsewhere.
void endDialog(WindowHandle dlg, intptr_t result) {
    Window* d = live(dlg);
    if (!d || d->kind != WindowKind::Dialog) return;
    d->result = result;
    d->ended = true;
    if (d->loop) d->loop->quit();
    if (d->widget) d->widget->hide();
    if (d->owner && live(d->owner) && d->owner->widget) activateTopLevel(d->owner->widget.data());
}

// ---------------------------------------------------------------------------------------------
// Controls by id

WindowHandle dialogItem(WindowHandle dlg, int id) {
    return controlOf(dlg, id);
}

int controlId(WindowHandle control) {
    Window* c = live(control);
    // A dead handle gives 0.
    return c ? c->id : 0;
}

void setItemText(WindowHandle dlg, int id, const char* text) {
    if (Window* c = controlOf(dlg, id)) setWindowText(c, text);
}

int itemText(WindowHandle dlg, int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Written first, so an unknown id leaves an empty string.
    buffer[0] = '\0';
    Window* c = controlOf(dlg, id);
    if (!c) return 0;
    const std::string t = windowText(c);
    // One byte is kept for the terminator: a size of 5 and the text "abcdef" give "abcd" and the
    // result 4. The guard above makes size - 1 at least 0.
    const size_t n =
        t.size() < static_cast<size_t>(size - 1) ? t.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, t.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

void setItemInt(WindowHandle dlg, int id, int value) {
    setItemText(dlg, id, std::to_string(value).c_str());
}

// Sends no command, and for a radio button clears no others of its group; the caller unchecks
// those, or uses clickItem.
void checkButton(WindowHandle dlg, int id, bool checked) {
    if (Window* c = controlOf(dlg, id))
        if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data())) b->setChecked(checked);
}

bool isButtonChecked(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    auto* b = c ? qobject_cast<QAbstractButton*>(c->widget.data()) : nullptr;
    // A plain push button isn't checkable, so the answer for it is false, as for an unknown id.
    return b && b->isCheckable() && b->isChecked();
}

void enableItem(WindowHandle dlg, int id, bool enabled) {
    if (Window* c = controlOf(dlg, id)) c->widget->setEnabled(enabled);
}

void showItem(WindowHandle dlg, int id, bool visible) {
    if (Window* c = controlOf(dlg, id)) c->widget->setVisible(visible);
}

void setItemBitmap(WindowHandle dlg, int id, BitmapHandle bitmap) {
    Window* c = controlOf(dlg, id);
    auto* label = c ? qobject_cast<QLabel*>(c->widget.data()) : nullptr;
    if (!label) return;
    // An unusable bitmap empties the label but leaves its size.
    if (!isLiveBitmap(bitmap) || bitmap->image.isNull()) {
        label->clear();
        return;
    }
    // The picture is taken over into a pixmap of the label's own; the handle stays the caller's.
    const QPixmap pm = QPixmap::fromImage(bitmap->image);
    label->setPixmap(pm);
    sizeBitmapStatic(label, pm);
}

void setItemReadOnly(WindowHandle dlg, int id, bool readOnly) {
    Window* c = controlOf(dlg, id);
    if (!c) return;
    // The style is kept in step with the widget, so code that looks at the record sees the same
    // state.
    if (readOnly)
        c->style |= READONLY;
    else
        c->style &= ~READONLY;
    if (auto* e = qobject_cast<QLineEdit*>(c->widget.data()))
        e->setReadOnly(readOnly);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(c->widget.data()))
        p->setReadOnly(readOnly);
    // A repaint makes a single-line box ask for its colours again, as the procedure may colour a
    // read-only one differently.
    c->widget->update();
}

void selectItemText(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!c) return;
    if (auto* e = qobject_cast<QLineEdit*>(c->widget.data()))
        e->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(c->widget.data()))
        p->selectAll();
}

void clickItem(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!c) return;
    if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data())) {
        b->click();  // toggles check boxes and radios first, then reports the click
        return;
    }
    // Same conditions as a real press on such a label: it must have NOTIFY and be enabled.
    if (c->controlKind == ControlKind::BitmapStatic || c->controlKind == ControlKind::Static)
        if ((c->style & NOTIFY) && c->widget->isEnabled()) sendCommand(c, 0);
}

// ---------------------------------------------------------------------------------------------
// Lists

namespace {
// Silences a control's change reports while the program alters it. The end clears the flag instead
// of restoring it, so two of these on one control must not be nested. The record is checked again
// in case it went in between.
struct Quiet {
    Window* c;
    explicit Quiet(Window* w) : c(w) { c->suppressNotify = true; }
    ~Quiet() {
        if (live(c)) c->suppressNotify = false;
    }
};
}  // namespace

int listAdd(WindowHandle dlg, int id, const char* text) {
    Window* c = controlOf(dlg, id);
    if (!c) return LIST_ERR;
    Quiet q(c);
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
        l->addItem(fromText(text));
        // The new entry goes last, so its index is the count less one.
        return l->count() - 1;
    }
    if (auto* cb = qobject_cast<QComboBox*>(c->widget.data())) {
        cb->addItem(fromText(text));
        // The toolkit selects the first entry added to an empty box; that is undone, also when a
        // list is filled again after listReset.
        if (cb->count() == 1)
            cb->setCurrentIndex(-1);  // a new drop-down list starts with none chosen
        return cb->count() - 1;
    }
    return LIST_ERR;
}

int listDelete(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!c) return LIST_ERR;
    Quiet q(c);
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
        if (index < 0 || index >= l->count()) return LIST_ERR;
        // takeItem hands the entry over to the caller, who has to delete it.
        delete l->takeItem(index);
        // The result is the number of entries left, so 0 is a success and only LIST_ERR a failure.
        return l->count();
    }
    if (auto* cb = qobject_cast<QComboBox*>(c->widget.data())) {
        if (index < 0 || index >= cb->count()) return LIST_ERR;
        cb->removeItem(index);
        return cb->count();
    }
    return LIST_ERR;
}

void listReset(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!c) return;
    Quiet q(c);
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data()))
        l->clear();
    else if (auto* cb = qobject_cast<QComboBox*>(c->widget.data()))
        cb->clear();
}

int listCount(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!c) return LIST_ERR;
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) return l->count();
    if (auto* cb = qobject_cast<QComboBox*>(c->widget.data())) return cb->count();
    return LIST_ERR;
}

std::string listText(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!c) return {};
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
        // An index out of range gives an empty string, which looks the same as a blank entry.
        if (index < 0 || index >= l->count()) return {};
        return toText(l->item(index)->text());
    }
    if (auto* cb = qobject_cast<QComboBox*>(c->widget.data())) {
        if (index < 0 || index >= cb->count()) return {};
        return toText(cb->itemText(index));
    }
    return {};
}

void listSetCaret(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!c) return;
    Quiet q(c);
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
        if (index >= 0 && index < l->count()) {
            // Moves the current row without touching the selection, so the two can differ
            // afterwards. Drop-down lists have no such row and are left alone.
            l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
            l->scrollToItem(l->item(index));
        }
    }
}

void listSetSelection(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!c) return;
    Quiet q(c);
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
        // An index out of range, such as -1, clears the selection in both kinds of list.
        if (index < 0 || index >= l->count())
            l->clearSelection();
        else
            l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else if (auto* cb = qobject_cast<QComboBox*>(c->widget.data())) {
        cb->setCurrentIndex(index >= 0 && index < cb->count() ? index : -1);
    }
}

int listSelection(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!c) return LIST_ERR;
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
        // Asks for the selected entry and not the current row, since listSetCaret can put the
        // current row on an entry that isn't selected.
        const auto items = l->selectedItems();
        return items.isEmpty() ? LIST_ERR : l->row(items.first());
    }
    if (auto* cb = qobject_cast<QComboBox*>(c->widget.data()))
        return cb->currentIndex() >= 0 ? cb->currentIndex() : LIST_ERR;
    return LIST_ERR;
}

}  // namespace plat
