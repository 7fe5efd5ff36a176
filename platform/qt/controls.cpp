// Controls of a dialog: how they ask their dialog for colours as they paint and report clicks,
// and their access by id (texts, check states, pictures, lists).
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QValidator>
#include <cstring>

#include "platform/qt/private.h"

namespace plat {

// Painting controls ask their dialog's procedure for colours through askControlColors, and clicks
// and changes go to the same procedure as MSG_COMMAND through sendCommand. The functions that take
// a dialog and an id find the record with controlOf, then cast its widget to the Qt class they can
// work on; a missing control or another kind of widget gives a neutral result. Functions that
// change a list hold a Quiet meanwhile, so the dialog is not told of changes the program made
// itself. colorRequestDepth is above zero while a dialog is being asked for colours, and counts
// nested requests.
int colorRequestDepth = 0;

// The dialog's procedure fills the request in place, through the address passed as the first
// parameter. The two colours are written only when this returns true; on false they keep what the
// caller put in them.
bool askControlColors(QWidget* control, Color& text, Color& background) {
    Window* c = fromWidget(control);
    if (!c || !c->alive || !c->parent) return false;
    ColorRequest req;
    req.controlId = c->id;
    ++colorRequestDepth;
    callProc(c->parent, MSG_CTLCOLOR, reinterpret_cast<intptr_t>(&req),
             reinterpret_cast<intptr_t>(c));
    --colorRequestDepth;
    // Any value but 1 counts as no answer, and the caller goes back to its normal palette.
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

}  // namespace

// Children stand in template order, so where ids repeat the first live control wins. A control is
// returned only while it has a widget, which is why the callers below use c->widget without a null
// check.
Window* controlOf(WindowHandle dlg, int id) {
    Window* d = live(dlg);
    if (!d) return nullptr;
    for (Window* c : d->children)
        if (c->alive && c->id == id && c->widget) return c;
    return nullptr;
}

// The dialog's procedure runs inside this call and may end the dialog, so a caller that goes on
// using the control afterwards has to check live() again.
void sendCommand(Window* control, int code) {
    if (!live(control)) return;
    // The code sits above the low 16 bits and the id within them: code 1 from control 100 gives
    // 0x10064, and a click, code 0, gives just the id. An id of -1 arrives as 65535.
    const intptr_t wParam = (static_cast<intptr_t>(code & 0xFFFF) << 16) | (control->id & 0xFFFF);
    callProc(control->parent, MSG_COMMAND, wParam, reinterpret_cast<intptr_t>(control));
}

// A picture control takes the size of its picture (and its sunken frame), not the template's.
void sizeBitmapStatic(QLabel* label, const QPixmap& pm) {
    // The frame counts on both sides: a 32 by 20 picture in a frame of 1 makes a label of 34 by
    // 22. A null picture leaves the label's size alone.
    const int frame = label->frameWidth();
    const QSize size = pm.deviceIndependentSize().toSize();
    if (!pm.isNull()) label->resize(size.width() + 2 * frame, size.height() + 2 * frame);
}

void ColorLabel::paintEvent(QPaintEvent* e) {
    Color text = 0, background = 0;
    if (askControlColors(this, text, background)) {
        // Built from the normal palette, not the current one, so nothing is left over from an
        // earlier answer.
        QPalette p = normalPalette;
        p.setColor(QPalette::WindowText, toQColor(text));
        p.setColor(QPalette::Window, toQColor(background));
        applyPalette(this, p);
        // This painter must be gone before QLabel::paintEvent opens its own, as Qt allows one
        // painter on a widget at a time; the end of the block sees to that.
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(background));
    } else {
        applyPalette(this, normalPalette);
    }
    QLabel::paintEvent(e);
}

void ColorLabel::mousePressEvent(QMouseEvent* e) {
    Window* c = fromWidget(this);
    // Only labels with the NOTIFY style report clicks, and they do so on the press, not the
    // release. The return leaves the event accepted, so it does not travel on to the dialog, and
    // touches nothing of the label after the dialog's procedure has run.
    if (c && (c->style & NOTIFY) && e->button() == Qt::LeftButton) {
        sendCommand(c, 0);
        return;
    }
    QLabel::mousePressEvent(e);
}

void ColorEdit::paintEvent(QPaintEvent* e) {
    // The palette is brought up to date before either way of painting. While rendering_ is set the
    // pictures are passed over and the box itself is painted.
    applyColors();
    if (!rendering_ && paintFromPictures(e)) return;
    paintBox(e);
}

// The dialog is asked at every paint and blink; the palette is made and compared only when its
// answer differs from the one the box's palette was last set from (a blink asks twice a second).
void ColorEdit::applyColors() {
    Color text = 0, background = 0;
    const bool handled = askControlColors(this, text, background);
    if (sameColorsAsApplied(handled, text, background)) return;
    if (handled) {
        QPalette p = normalPalette;
        // All three groups are set so that the dialog's colours also hold in a disabled box and in
        // an inactive window.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(group, QPalette::Text, toQColor(text));
            p.setColor(group, QPalette::Base, toQColor(background));
        }
        applyPalette(this, p);
    } else {
        applyPalette(this, normalPalette);
    }
    // After the palette's change event, which forgets the answer applied before.
    colorsApplied_ = true;
    colorsHandled_ = handled;
    appliedText_ = text;
    appliedBackground_ = background;
}

// When neither answer was handled the colours are not compared, since they mean nothing then.
// While colorsApplied_ is false no answer matches, so the next paint sets the palette anew.
bool ColorEdit::sameColorsAsApplied(bool handled, Color text, Color background) const {
    return colorsApplied_ && handled == colorsHandled_ &&
           (!handled || (text == appliedText_ && background == appliedBackground_));
}

// The pixels an edit box paints over whatever lies beneath it: its panel fills all of it with
// the box's own colour but the outermost pixel and the rounded corners.
static QRegion solidPartOf(const QWidget* edit) {
    // Two overlapping rectangles in the parent's coordinates. For a box of 100 by 20 they measure
    // 94 by 18 and 98 by 14, which leaves out the outer pixel all round and 2 by 2 pixels more at
    // each corner.
    const QRect r = edit->geometry();
    return QRegion(r.adjusted(3, 1, -3, -1)) | QRegion(r.adjusted(1, 3, -1, -3));
}

// Takes the solid part of each edit box lying above the widget away from the region, and answers
// true once nothing is left. A single pixel left over means false, so the widget is painted in
// full.
bool coveredByEditBoxes(const QWidget* below, const QRegion& region) {
    const QWidget* parent = below->parentWidget();
    if (!parent || region.isEmpty()) return false;
    // The region comes in the widget's own coordinates, while the geometry of its siblings is in
    // the parent's.
    QRegion left = region.translated(below->pos());
    bool above = false;
    // Qt keeps sibling widgets in stacking order, the lowest first, so only those after this one
    // can cover it.
    for (const QObject* o : parent->children()) {
        if (o == below) {
            above = true;
            continue;
        }
        const auto* edit = dynamic_cast<const ColorEdit*>(o);
        if (!above || !edit || !edit->isVisible()) continue;
        left -= solidPartOf(edit);
        if (left.isEmpty()) return true;
    }
    return false;
}

// A caret blinking in an edit box inside the group repaints a few pixels of the box, all of
// which the box paints over: the group's frame and title (laid out afresh with every paint) are
// not drawn for them.
void GroupFrame::paintEvent(QPaintEvent* e) {
    if (coveredByEditBoxes(this, e->region())) return;
    QGroupBox::paintEvent(e);
}

void BlackFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With no room for an inside, the frame is a plain black rule.
    if (width() <= 2 || height() <= 2) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.setPen(QPen(Qt::black, 1));
    // A one-pixel pen draws the right and bottom edges at x + width and y + height, so one is
    // taken off each to keep them inside the widget.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

// ---------------------------------------------------------------------------------------------
// Controls by id

WindowHandle dialogItem(WindowHandle dlg, int id) {
    return controlOf(dlg, id);
}

int controlId(WindowHandle control) {
    Window* c = live(control);
    return c ? c->id : 0;
}

void setItemText(WindowHandle dlg, int id, const char* text) {
    if (Window* c = controlOf(dlg, id)) setWindowText(c, text);
}

int itemText(WindowHandle dlg, int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied first, so the caller has a valid string even when the control is missing.
    buffer[0] = '\0';
    Window* c = controlOf(dlg, id);
    if (!c) return 0;
    const std::string t = windowText(c);
    // One byte is kept for the closing zero: a buffer of 8 takes at most 7 bytes of text. The copy
    // relies on the result exceeding neither that room nor the text's length.
    const size_t n = textBoundary(t, static_cast<size_t>(size - 1));
    std::memcpy(buffer, t.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

namespace {

// Refuses a change that would make the box's text longer than its limit in the game's bytes.
class ByteLimitValidator : public QValidator {
public:
    ByteLimitValidator(QObject* parent, int limit) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int&) const override {
        // Counts UTF-8 bytes, not characters: a limit of 4 admits four plain letters but only two
        // accented ones of two bytes each. Invalid makes the line edit refuse the typing.
        return input.toUtf8().size() <= limit_ ? Acceptable : Invalid;
    }

private:
    int limit_;
};

}  // namespace

void setItemTextLimit(WindowHandle dlg, int id, int maxBytes) {
    Window* c = controlOf(dlg, id);
    auto* edit = c ? qobject_cast<QLineEdit*>(c->widget.data()) : nullptr;
    if (!edit) return;
    const QValidator* old = edit->validator();
    // A limit of zero or less removes the check. The line edit does not delete the validator it
    // had, so that is done here, after it is out of use; otherwise each call would leave one more
    // behind.
    edit->setValidator(maxBytes > 0 ? new ByteLimitValidator(edit, maxBytes) : nullptr);
    delete old;
}

void setItemInt(WindowHandle dlg, int id, int value) {
    setItemText(dlg, id, std::to_string(value).c_str());
}

// setChecked raises no clicked signal, so the dialog gets no MSG_COMMAND. Nor does it clear the
// other radio buttons of the group; the caller has to do that.
void checkButton(WindowHandle dlg, int id, bool checked) {
    if (Window* c = controlOf(dlg, id))
        if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data())) b->setChecked(checked);
}

bool isButtonChecked(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    auto* b = c ? qobject_cast<QAbstractButton*>(c->widget.data()) : nullptr;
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
    // A dead handle or an empty image takes the picture away but leaves the label's size as it
    // was.
    if (!isLiveBitmap(bitmap) || bitmapImage(bitmap).isNull()) {
        label->clear();
        return;
    }
    const QPixmap pm = QPixmap::fromImage(bitmapImage(bitmap));
    label->setPixmap(pm);
    sizeBitmapStatic(label, pm);
}

void setItemReadOnly(WindowHandle dlg, int id, bool readOnly) {
    Window* c = controlOf(dlg, id);
    if (!c) return;
    // The style flag changes together with the widget, so code that reads c->style sees the same
    // state.
    if (readOnly)
        c->style |= READONLY;
    else
        c->style &= ~READONLY;
    if (auto* e = qobject_cast<QLineEdit*>(c->widget.data()))
        e->setReadOnly(readOnly);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(c->widget.data()))
        p->setReadOnly(readOnly);
    // Brings on a repaint, in which a single-line box asks the dialog for its colours again.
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
    // A label has no click() to test its state, so what a real click would need is checked here:
    // the NOTIFY style and an enabled widget.
    if (c->controlKind == ControlKind::BitmapStatic || c->controlKind == ControlKind::Static)
        if ((c->style & NOTIFY) && c->widget->isEnabled()) sendCommand(c, 0);
}

// ---------------------------------------------------------------------------------------------
// Lists

namespace {
// Holds back a control's change reports for the length of a scope; the signal handlers set up in
// buildControl read the flag. It is a plain flag, not a count, so two of these must not nest on
// one control: the inner one would end the silence early.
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
        return l->count() - 1;
    }
    if (auto* cb = qobject_cast<QComboBox*>(c->widget.data())) {
        // Qt makes the first item added to an empty drop-down list current by itself, which is
        // undone just below.
        cb->addItem(fromText(text));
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
        // takeItem hands the item over to the caller, so it has to be deleted here. The result is
        // the number of items left, not an index.
        delete l->takeItem(index);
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

// A bad index gives the same empty string as an item without text; listCount tells them apart.
std::string listText(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!c) return {};
    if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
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
            // NoUpdate moves the current row but not the selection, so listSelection goes on
            // giving the row selected before.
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
        // An index out of range, such as -1, is the way to select nothing.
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
        // The selection is read, not the current row, because listSetCaret can put the current row
        // on an item that is not selected.
        const auto items = l->selectedItems();
        return items.isEmpty() ? LIST_ERR : l->row(items.first());
    }
    if (auto* cb = qobject_cast<QComboBox*>(c->widget.data()))
        return cb->currentIndex() >= 0 ? cb->currentIndex() : LIST_ERR;
    return LIST_ERR;
}

}  // namespace plat
