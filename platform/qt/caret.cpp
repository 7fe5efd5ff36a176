// The blinking caret of the edit boxes: two pictures of the box, with and without its caret,
// shown in turn while nothing else about the box changes.
#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWindow>
#include <QtMath>
#include <cstring>
#include <vector>

#include "platform/qt/private.h"

namespace plat {

namespace {

int caretFlashMs = 0;                 // a whole blink, shown and hidden; below 2 none
const ColorEdit* painting = nullptr;  // the edit box the toolkit paints now

// Counts the changes of any widget that may move a caret in its window or lay something over it:
// a widget moved, resized, shown, hidden, raised or lowered, given another parent, a child or a
// window of its own. A blink works out where its pixels lie in the window again only after one.
unsigned placeChanges = 0;

class PlaceWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ZOrderChange:
            case QEvent::ParentChange:
            case QEvent::ChildAdded:
            case QEvent::ChildRemoved:
            case QEvent::WinIdChange:
                if (watched->isWidgetType()) ++placeChanges;
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

void takeOverCaretBlink() {
    caretFlashMs = QGuiApplication::styleHints()->cursorFlashTime();
    // A caret the toolkit blinks has its whole box laid out and painted again at each blink. Its
    // carets now stay shown, and the edit boxes hide theirs in turn through the style.
    QApplication::setCursorFlashTime(0);
}

bool paintingHiddenCaret() {
    return painting && painting->caretHidden();
}

void ColorEdit::paintBox(QPaintEvent* e) {
    const ColorEdit* outer = painting;
    painting = this;
    QLineEdit::paintEvent(e);
    painting = outer;
}

ColorEdit::ColorEdit(QWidget* parent) : QLineEdit(parent) {
    // As the toolkit's caret does: shown at once wherever it moves or the text changes.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { showCaretNow(); });
    connect(this, &QLineEdit::textChanged, this, [this] { showCaretNow(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { showCaretNow(); });
}

ColorEdit::~ColorEdit() {
    stopPlatformTimer(blinkTimer_);
}

ColorEdit::Look ColorEdit::lookNow() const {
    Look l;
    l.text = displayText();
    l.placeholder = placeholderText();
    l.cursor = cursorPosition();
    l.selectionStart = selectionStart();
    l.selectionLength = selectionLength();
    l.size = size();
    l.ratio = devicePixelRatioF();
    l.focus = hasFocus();
    l.enabled = isEnabled();
    l.readOnly = isReadOnly();
    l.active = isActiveWindow();
    l.frame = hasFrame();
    l.alignment = alignment();
    l.palette = palette();
    l.font = font();
    return l;
}

void ColorEdit::showCaretNow() {
    picturesValid_ = false;
    if (caretOff_) {
        caretOff_ = false;
        update(cursorRect());
    }
    if (blinkTimer_) {  // the next blink a period from now
        stopPlatformTimer(blinkTimer_);
        blinkTimer_ = 0;
        updateBlinking();
    }
}

// The caret blinks while the box has the focus and takes typing, as the toolkit's does.
void ColorEdit::updateBlinking() {
    const bool blink = caretFlashMs >= 2 && hasFocus() && isEnabled() && !isReadOnly() &&
                       isVisible() && isActiveWindow();
    if (blink) {
        // The widgets' places are watched from the first caret that blinks on: the many events
        // of the start-up before it pass one filter fewer.
        static const bool watching = [] {
            qApp->installEventFilter(new PlaceWatch(qApp));
            return true;
        }();
        (void)watching;
        // In the window timers' wake-ups: the half period divides half a second, so its ticks
        // fall on the game's 125 ms heartbeat.
        if (!blinkTimer_)
            blinkTimer_ = startPlatformTimer(
                caretFlashMs / 2, [](void* box) { static_cast<ColorEdit*>(box)->blink(); }, this);
        return;
    }
    stopPlatformTimer(blinkTimer_);
    blinkTimer_ = 0;
    // A box that does not blink keeps no pictures.
    pictures_[0] = pictures_[1] = QImage();
    picturesValid_ = false;
    if (caretOff_) {
        caretOff_ = false;
        update(cursorRect());
    }
}

bool ColorEdit::event(QEvent* e) {
    // Whatever reaches the box may change how it looks (keys, the mouse, the focus, a new
    // palette, font or size, the window's activation): the pictures are taken again. So does a
    // paint other than a blink's (paintFromPictures): the toolkit asks for one wherever it
    // changes something the box shows without an event of its own (its alignment, frame,
    // placeholder), so a blink need not compare the whole look of the box.
    if (e->type() != QEvent::Paint) picturesValid_ = false;
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        colorsApplied_ = false;
    const bool handled = QLineEdit::event(e);
    switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::ReadOnlyChange:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            caretOff_ = false;
            updateBlinking();
            break;
        default:
            break;
    }
    return handled;
}

QRect ColorEdit::blink() {
    caretOff_ = !caretOff_;
    applyColors();  // the dialog may answer other colours than when the pictures were taken
    tookPictures_ = !picturesValid_;
    if (tookPictures_) takePictures();
    // The two pictures differ only where the caret is, as it was when they were taken.
    blinkArea_ = picturesCaret_;
    wroteStore_ = writeBlinkToStore();
    if (wroteStore_) {
        fromPictures_ = true;
        return blinkArea_;
    }
    blinkPaint_ = true;
    // Painted now rather than asked for: a request is an event posted to the loop, which wakes
    // the loop once more (a write and a read of its wake-up descriptor) for a few pixels.
    repaint(blinkArea_);
    return blinkArea_;
}

// Where the blink's area lies in the window's pixels, when nothing but the box shows there: no
// widget above the box or above one of the widgets it lies in covers it, none of those clips it,
// has a window of its own or an effect. An empty rectangle otherwise. (Nothing in the program
// gives a widget an effect, which would change none of the places the blinks watch.)
QRect ColorEdit::blinkAreaInWindow() const {
    const QWidget* top = window();
    QRect area = blinkArea_;
    for (const QWidget* w = this; w != top; w = w->parentWidget()) {
        if (!w->isVisible() || w->graphicsEffect() || w->internalWinId() ||
            !w->rect().contains(area))
            return QRect();
        const QWidget* parent = w->parentWidget();
        area.translate(w->pos());
        bool above = false;  // the parent's children are in stacking order, bottom first
        for (const QObject* o : parent->children()) {
            if (o == w) {
                above = true;
                continue;
            }
            const auto* sibling = qobject_cast<const QWidget*>(o);
            if (above && sibling && !sibling->isWindow() && sibling->isVisible() &&
                sibling->geometry().intersects(area))
                return QRect();
        }
    }
    if (top->graphicsEffect() || !top->rect().contains(area)) return QRect();
    return area;
}

// A blink copies the caret's pixels of the picture of its new state into the window's store and
// shows them: the toolkit's repaint of those few pixels would paint the dialog and every widget
// beneath the box there first, then the box, each with a painter of its own. Only where the box
// paints every one of those pixels itself (they are opaque in its picture) and the store holds
// plain 32-bit pixels at the widgets' own scale; else the toolkit repaints them. The caret's
// pixels, their place in the window and its region are worked out once, when the pictures are
// taken or a widget has changed place since: a blink wakes the program from a sleep with little
// of what it reads still in the processor's caches, and each cold read costs about as much as a
// hundred instructions.
bool ColorEdit::writeBlinkToStore() {
    const std::vector<QRgb>& pixels = caretPixels_[caretOff_ ? 1 : 0];
    if (blinkArea_.isEmpty() || !picturesValid_ || pixels.empty()) return false;
    QWidget* top = window();
    QBackingStore* store = top->backingStore();
    QWindow* handle = top->windowHandle();
    // A store let go (stores.cpp) is made again by a paint of the whole window.
    if (!store || !handle || !handle->isExposed() || storeGone(top)) return false;
    if (!caretPlaceKnown_ || caretPlaceChanges_ != placeChanges) {
        caretInWindow_ = blinkAreaInWindow();
        caretRegion_ = QRegion(caretInWindow_);
        caretPlaceChanges_ = placeChanges;
        caretPlaceKnown_ = true;
    }
    const QRect& area = caretInWindow_;
    if (area.isEmpty()) return false;
    store->beginPaint(caretRegion_);
    QPaintDevice* device = store->paintDevice();
    auto* image =
        device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // An opaque premultiplied pixel is the same word in each of these formats.
    const bool plain =
        image && image->devicePixelRatio() == 1 && image->rect().contains(area) &&
        (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
         image->format() == QImage::Format_ARGB32_Premultiplied);
    if (plain) {
        const size_t rowBytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
        const qsizetype stride = image->bytesPerLine();
        uchar* to = image->bits() + area.top() * stride + area.left() * qsizetype(sizeof(QRgb));
        const QRgb* from = pixels.data();
        for (int y = 0; y < area.height(); ++y, to += stride, from += area.width())
            std::memcpy(to, from, rowBytes);
    }
    store->endPaint();
    if (plain) store->flush(caretRegion_, handle, QPoint());
    return plain;
}

// The box drawn by the toolkit twice, caret shown and hidden, each on a clear picture: shown
// over whatever lies beneath the box, as the toolkit's own painting would be.
void ColorEdit::takePictures() {
    const qreal ratio = devicePixelRatioF();
    for (int hidden = 0; hidden < 2; ++hidden) {
        QImage& picture = pictures_[hidden];
        picture = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        rendering_ = true;
        renderHidden_ = hidden != 0;
        render(&picture, QPoint(), QRegion(), RenderFlags());
        rendering_ = false;
    }
    picturesLook_ = lookNow();
    // After drawing: the box scrolls its text as it paints.
    picturesCaret_ = cursorRect() & rect();
    picturesValid_ = true;
    caretPlaceKnown_ = false;
    // A blink writes the caret's pixels into the window only where the box paints every one of
    // them itself (they are opaque in both pictures) and the pictures are plain 32-bit pixels at
    // the widgets' own scale; else the toolkit repaints them.
    for (std::vector<QRgb>& pixels : caretPixels_) pixels.clear();
    const QRect& r = picturesCaret_;
    for (const QImage& picture : pictures_)
        if (r.isEmpty() || picture.devicePixelRatio() != 1 ||
            picture.format() != QImage::Format_ARGB32_Premultiplied || !picture.rect().contains(r))
            return;
    for (int hidden = 0; hidden < 2; ++hidden) {
        std::vector<QRgb>& pixels = caretPixels_[hidden];
        pixels.reserve(static_cast<size_t>(r.width()) * static_cast<size_t>(r.height()));
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(pictures_[hidden].constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                if (qAlpha(line[x]) != 255) {
                    for (std::vector<QRgb>& p : caretPixels_) p = std::vector<QRgb>();
                    return;
                }
                pixels.push_back(line[x]);
            }
        }
    }
}

// A paint that only the last blink asked for, of a box unchanged since its pictures were taken,
// shows the picture of the caret's new state; any other is the toolkit's own.
bool ColorEdit::paintFromPictures(QPaintEvent* e) {
    const bool blinkOnly = blinkPaint_ && blinkArea_.contains(e->region().boundingRect());
    blinkPaint_ = false;
    fromPictures_ = blinkOnly && picturesValid_ && picturesLook_ == lookNow();
    if (!fromPictures_) {
        picturesValid_ = false;
        return false;
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), pictures_[caretOff_ ? 1 : 0]);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Test aids

namespace {

std::vector<Color> areaColors(const QImage& image, const QSize& size) {
    std::vector<Color> colors;
    const qreal ratio = image.devicePixelRatio();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            colors.push_back(fromQColor(image.pixelColor(qFloor(x * ratio), qFloor(y * ratio))));
    return colors;
}

}  // namespace

CaretBlink ColorEdit::testBlink() {
    CaretBlink b;
    const QRect area = blink();
    b.fromPictures = fromPictures_;
    b.tookPictures = tookPictures_;
    b.shown = !caretOff_;
    b.direct = wroteStore_;
    b.area = Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    // What the window's store holds there now, before anything paints again.
    QWidget* top = window();
    const QRect inWindow(mapTo(top, area.topLeft()), area.size());
    if (QBackingStore* store = top->backingStore()) {
        QPaintDevice* device = store->paintDevice();
        if (device && device->devType() == QInternal::Image)
            b.stored = areaColors(static_cast<QImage*>(device)->copy(inWindow), area.size());
    }
    // What that paint drew, by painting it again into a picture the same way.
    blinkPaint_ = true;
    b.painted = areaColors(grab(area).toImage(), area.size());
    // The box drawn afresh there; its pictures stay as they were.
    const bool valid = picturesValid_;
    b.fresh = areaColors(grab(area).toImage(), area.size());
    b.window = areaColors(top->grab(inWindow).toImage(), area.size());
    picturesValid_ = valid;
    return b;
}

namespace {

ColorEdit* editBox(WindowHandle edit) {
    Window* w = live(edit);
    return w ? dynamic_cast<ColorEdit*>(w->widget.data()) : nullptr;
}

}  // namespace

CaretBlink testBlinkCaret(WindowHandle edit) {
    ColorEdit* box = editBox(edit);
    return box ? box->testBlink() : CaretBlink{};
}

bool testCaretBlinking(WindowHandle edit) {
    const ColorEdit* box = editBox(edit);
    return box && box->blinking();
}

size_t testCaretPictureBytes(WindowHandle edit) {
    const ColorEdit* box = editBox(edit);
    return box ? box->pictureBytes() : 0;
}

bool testCaretShown(WindowHandle edit) {
    const ColorEdit* box = editBox(edit);
    return box && !box->caretOff();
}

}  // namespace plat
