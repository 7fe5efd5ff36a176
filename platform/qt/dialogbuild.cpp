// Dialogs built from the program's templates: a widget for each kind of control, placed in
// dialog units, with radio groups, focus order and mnemonics as the templates give them.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

#include "platform/qt/private.h"

namespace plat {

namespace {

// Automatic radio buttons: the clicked one is checked and the others of its group cleared.
void radioClicked(Window* c) {
    // Groups are compared by the number buildDialog gave each control, so only buttons of the same
    // run in the template are cleared.
    if (!live(c) || !c->parent) return;
    for (Window* other : c->parent->children) {
        if (other == c || !other->alive || other->controlKind != ControlKind::RadioButton) continue;
        if (other->radioGroup != c->radioGroup) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(other->widget.data())) b->setChecked(false);
    }
    // Set outright because, with Qt's own exclusion off, clicking a button that is already checked
    // toggles it off. setChecked raises no clicked signal, so this does not start over.
    if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data())) b->setChecked(true);
}

// Gives a null pixmap when the bitmap cannot be loaded. The handle is released here, once its
// image has been turned into a pixmap, so the caller has nothing to free.
QPixmap bitmapPixmap(const char* name) {
    BitmapHandle b = loadBitmap(name);
    QPixmap pm;
    if (b) {
        pm = QPixmap::fromImage(bitmapImage(b));
        freeBitmap(b);
    }
    return pm;
}

// Makes the widget and connects its signals, ties it to its record, then applies geometry,
// content, focus and state in that order. g is in pixels within the dialog. The signal handlers
// hold the bare record pointer, so they check live() themselves or leave it to sendCommand.
QWidget* buildControl(Window* d, Window* c, const ControlTemplate& ct, const QRect& g) {
    QWidget* parent = d->widget.data();
    const QString text = fromText(ct.text);
    const uint32_t s = ct.style;
    QWidget* widget = nullptr;
    switch (ct.kind) {
        case ControlKind::Static: {
            auto* label = new ColorLabel(parent);
            // Kept before any colours are applied: this is what the label paints with when the
            // dialog gives no answer.
            label->normalPalette = label->palette();
            label->setText(text);
            // Keeps Qt from reading text that looks like markup as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            Qt::Alignment a = Qt::AlignTop;
            // Centring wins when both alignment styles are set.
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
            widget = new GroupFrame(text, parent);
            break;
        case ControlKind::Button: {
            auto* b = new QPushButton(parent);
            // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would
            // then press whichever has the focus.
            b->setAutoDefault(false);
            widget = b;
            QObject::connect(b, &QPushButton::clicked, [c] { sendCommand(c, 0); });
            break;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox(text, parent);
            widget = b;
            QObject::connect(b, &QCheckBox::clicked, [c] { sendCommand(c, 0); });
            break;
        }
        case ControlKind::RadioButton: {
            auto* b = new QRadioButton(text, parent);
            // Qt would treat all radio buttons of one parent as a single group, while a template
            // may hold several; radioClicked keeps them apart.
            b->setAutoExclusive(false);
            widget = b;
            QObject::connect(b, &QRadioButton::clicked, [c] {
                // The checks are settled before the dialog hears of the click, so its procedure
                // reads the new state.
                radioClicked(c);
                sendCommand(c, 0);
            });
            break;
        }
        case ControlKind::Edit:
            if (s & MULTILINE) {
                auto* e = new QPlainTextEdit(parent);
                // The text goes in before the signal is connected, so the template's own text is
                // not reported as a change. The single-line box below does the same.
                e->setPlainText(text);
                e->setReadOnly(s & READONLY);
                if (!(s & BORDER)) e->setFrameStyle(QFrame::NoFrame);
                widget = e;
                QObject::connect(e, &QPlainTextEdit::textChanged, [c] {
                    if (live(c) && !c->suppressNotify) sendCommand(c, NOTIFY_EDIT_CHANGE);
                });
            } else {
                auto* e = new ColorEdit(parent);
                e->normalPalette = e->palette();
                e->setText(text);
                e->setReadOnly(s & READONLY);
                e->setFrame(s & BORDER);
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
            // This signal also comes when the program changes the selection, hence the
            // suppressNotify test, which Quiet relies on.
            QObject::connect(l, &QListWidget::itemSelectionChanged, [c] {
                if (live(c) && !c->suppressNotify) sendCommand(c, NOTIFY_LIST_SELCHANGE);
            });
            break;
        }
        case ControlKind::ComboList: {
            auto* cb = new QComboBox(parent);
            cb->setEditable(false);
            widget = cb;
            // Unlike currentIndexChanged, activated comes only from the user's choice, and also
            // when the same item is chosen again.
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
    registerWidget(c, widget);
    widget->setGeometry(g);
    if (ct.kind == ControlKind::GroupBox || ct.kind == ControlKind::Frame) {
        // Boxes and rules only decorate: whatever their place in the template, the controls
        // inside them stay on top and take the clicks.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Lowering also puts the box before its siblings in the parent's list, where
        // coveredByEditBoxes expects it: edit boxes count as covering a group only when they come
        // after it.
        widget->lower();
    }
    if (ct.kind == ControlKind::ComboList) {
        // The template height includes the dropped list; the box itself keeps its natural height.
        const int h = widget->sizeHint().height();
        // The smaller height wins: with a natural height of 22, a template height of 80 gives 22
        // and one of 12 stays 12.
        widget->resize(g.width(), g.height() < h ? g.height() : h);
    }
    if (ct.kind == ControlKind::BitmapStatic) {
        auto* label = static_cast<QLabel*>(widget);
        // For this kind the template's text is the name of the picture, not something to show. If
        // it cannot be loaded the label stays empty at the template's size.
        const QPixmap pm = bitmapPixmap(ct.text);
        if (!pm.isNull()) label->setPixmap(pm);
        sizeBitmapStatic(label, pm);
    } else if (ct.kind == ControlKind::Button) {
        setWindowText(c, ct.text);
    }
    // Without TABSTOP a control still takes the focus by a click, but the Tab key passes it by.
    // Labels and boxes are not touched here and keep Qt's NoFocus, so buildDialog does not pick
    // them as the target of a mnemonic.
    if (ct.kind == ControlKind::Button || ct.kind == ControlKind::CheckBox ||
        ct.kind == ControlKind::RadioButton)
        widget->setFocusPolicy((s & TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (ct.kind == ControlKind::Edit || ct.kind == ControlKind::ListBox ||
        ct.kind == ControlKind::ComboList)
        widget->setFocusPolicy((s & TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (s & DISABLED) widget->setEnabled(false);
    // Hidden explicitly, so showing the dialog later does not bring the control up with it.
    if (s & HIDDEN) widget->hide();
    return widget;
}

// A label with nothing after it to take the focus shows its text without the mnemonic marks.
void stripMnemonics(QLabel* label) {
    // Drops each mark and keeps the character after it, so "Save &as" becomes "Save as" and "A &&
    // B" becomes "A & B". A mark at the very end is dropped.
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

// Returns the dialog hidden, before its procedure has been sent MSG_INITDIALOG; runModal and
// createDialog do that and then show it. The refusals all come before newWindow, so a null result
// leaves no record behind.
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
    // Closing must not delete the widget, as the record still refers to it; PlatDialog::closeEvent
    // turns a close into messages.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(fromText(t.caption));
    dialog->setFont(dialogFont(t.fontName, t.fontPoints));
    d->defaultFont = defaultWindowFont();
    d->background = dialog->palette().color(QPalette::Window);
    registerWidget(d, dialog);
    d->surface = dialog;
    letStoreGoWhenIdle(dialog);
    const Rect box = dialogUnitsToPixels(units, t.x, t.y, t.cx, t.cy);
    // A template without a size still gives a window of at least one pixel each way.
    const int w = box.right - box.left > 0 ? box.right - box.left : 1;
    const int h = box.bottom - box.top > 0 ? box.bottom - box.top : 1;
    dialog->setFixedSize(w, h);
    QPoint origin(0, 0);
    // The template's position counts from the top left of the owner's surface, or from the
    // screen's origin without an owner: a surface at 200, 100 and a box at 30, 20 put the dialog
    // at 230, 120.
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
        // A new group starts at the first control and at each one marked GROUP: of five controls
        // with the mark on the first and fourth, the groups are 1, 1, 1, 2, 2.
        if (i == 0 || (ct.style & GROUP)) ++group;
        c->radioGroup = group;
        // Added in template order, which decides the control that controlOf finds when ids repeat.
        d->children.push_back(c);
        const Rect r = dialogUnitsToPixels(units, ct.x, ct.y, ct.cx, ct.cy);
        QWidget* widget =
            buildControl(d, c, ct, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        // A mnemonic on a label moves the focus to the control after it.
        if (pendingBuddy && widget->focusPolicy() != Qt::NoFocus) {
            // The first control after the label that can take the focus becomes its buddy; those
            // that cannot are passed over, and the label goes on waiting.
            pendingBuddy->setBuddy(widget);
            pendingBuddy = nullptr;
        }
        if (ct.kind == ControlKind::Static && ct.text && std::strchr(ct.text, '&')) {
            // Another label with a mark came before any control that takes the focus, so the
            // earlier one has no target and loses its marks.
            if (pendingBuddy) stripMnemonics(pendingBuddy);
            pendingBuddy = static_cast<QLabel*>(widget);
        }
    }
    if (pendingBuddy) stripMnemonics(pendingBuddy);
    // A modal dialog with an owner holds up its owner alone (runModal): the program's other
    // windows, the chat among them, go on taking input, as a disabled owner leaves its other
    // owned windows usable. The toolkit's window modality would block them all, as windows
    // that share the owner.
    if (modal && !ownerWidget) dialog->setWindowModality(Qt::ApplicationModal);
    return d;
}

}  // namespace plat
