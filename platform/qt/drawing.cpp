// Drawing on a window's persistent canvas: the canvas and its paints, pictures, text, frames and
// icons. Every call repaints the widget at once, so what is drawn is on screen before a blocking
// sound starts; only a whole repaint (repaintWindow) gathers its calls into one repaint at its end.
#include <QApplication>
#include <QBackingStore>
#include <QChildEvent>
#include <QFontMetrics>
#include <QGraphicsEffect>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/picture.h"
#include "platform/posix/embeddedpages.h"
#include "platform/qt/private.h"

namespace plat {

namespace {

std::unordered_set<Bitmap*>& liveBitmaps() {
    static std::unordered_set<Bitmap*> set;
    return set;
}

Bitmap* liveBitmap(BitmapHandle b) {
    return b && liveBitmaps().count(b) ? b : nullptr;
}

void endGatheringPainterOn(Window* w);

bool keepCanvasesApart = false;      // testKeepBoardApart
bool movedWidgetsRepainted = false;  // preferRepaintedMoves

// The main window's board, once painted onto its window, is drawn straight into the toolkit's
// buffer of that window: the canvas becomes an image over the board's part of the buffer, and
// the board's pixels are held once instead of twice. The buffer keeps what is drawn there between
// paints as the canvas did: the board paints all of itself (so the toolkit paints nothing beneath
// it), keeps what lies beneath its widgets (below), and every drawing is followed by a repaint of
// what it drew, which hands those pixels to the display. Before the first paint, and wherever the
// buffer is no plain image of 32-bit pixels at a whole pixel ratio, the canvas stays an image of
// its own.

// Widgets on the board (the Roll and Stay buttons) paint over the board's pixels in the buffer.
// What lies beneath each one shown is kept in a patch of the board's own: put back into the
// buffer where the board is painted or drawn on there (so the widget paints over the board, and
// what is drawn is drawn over the board), and taken again after drawing; put back for good when
// the widget goes, moves or is hidden. Only for widgets that paint into the board's part of the
// buffer and lie over no other.
struct Patch {
    QPointer<QWidget> widget;
    QRect rect;    // in the board's coordinates
    QImage board;  // the board's pixels beneath it
};
std::map<const Window*, std::vector<Patch>>& allPatches() {
    static auto* patches = new std::map<const Window*, std::vector<Patch>>;
    return *patches;
}

bool plainWidgetsOn(const QWidget* surface) {
    std::vector<QRect> shown;
    for (const QObject* o : surface->children()) {
        if (!o->isWidgetType()) continue;
        const auto* c = static_cast<const QWidget*>(o);
        if (c->isWindow() || c->internalWinId() || c->graphicsEffect()) return false;
        if (!c->isVisible()) continue;
        for (const QRect& r : shown)
            if (r.intersects(c->geometry())) return false;
        shown.push_back(c->geometry());
    }
    return true;
}

QRect devicePixels(const QRect& r, qreal ratio) {
    const int k = static_cast<int>(ratio);
    return QRect(r.topLeft() * k, r.size() * k);
}

// Copies a rectangle of device pixels between images of 32-bit pixels.
void copyPixels(const QImage& from, QPoint fromAt, QImage& to, QPoint toAt, QSize size) {
    const size_t rowBytes = static_cast<size_t>(size.width()) * sizeof(QRgb);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(to.scanLine(toAt.y() + y)) + toAt.x(),
                    reinterpret_cast<const QRgb*>(from.constScanLine(fromAt.y() + y)) + fromAt.x(),
                    rowBytes);
}

// Between the canvas and the patches over an area of the board: the board's pixels put back into
// the buffer (toCanvas), or taken from it.
void exchangePatches(Window* w, const QRect& area, bool toCanvas) {
    auto found = allPatches().find(w);
    if (found == allPatches().end()) return;
    const qreal ratio = w->canvas.devicePixelRatio();
    for (Patch& patch : found->second) {
        const QRect r = patch.rect & area;
        if (r.isEmpty()) continue;
        const QRect inCanvas = devicePixels(r, ratio) & w->canvas.rect();
        const QPoint inPatch = inCanvas.topLeft() - devicePixels(patch.rect, ratio).topLeft();
        if (toCanvas)
            copyPixels(patch.board, inPatch, w->canvas, inCanvas.topLeft(), inCanvas.size());
        else
            copyPixels(w->canvas, inCanvas.topLeft(), patch.board, inPatch, inCanvas.size());
    }
}

// A shown widget's patch, of the canvas beneath it now (before the widget paints there).
void takePatch(Window* w, QWidget* widget) {
    const QRect rect = widget->geometry() & QRect(QPoint(), w->surface->size());
    if (rect.isEmpty()) return;
    Patch patch{
        widget, rect,
        w->canvas.copy(devicePixels(rect, w->canvas.devicePixelRatio()) & w->canvas.rect())};
    allPatches()[w].push_back(std::move(patch));
}

// Puts the board's pixels beneath a widget back into the buffer and forgets them; all of them
// for a null widget.
void dropPatches(Window* w, const QObject* widget) {
    auto found = allPatches().find(w);
    if (found == allPatches().end()) return;
    std::vector<Patch>& patches = found->second;
    for (size_t i = patches.size(); i-- > 0;) {
        const QObject* shown = patches[i].widget.data();
        if (widget && shown != widget && shown) continue;
        if (w->canvasInStore && !w->canvas.isNull()) {
            const qreal ratio = w->canvas.devicePixelRatio();
            const QRect inCanvas = devicePixels(patches[i].rect, ratio) & w->canvas.rect();
            copyPixels(patches[i].board, QPoint(), w->canvas, inCanvas.topLeft(), inCanvas.size());
        }
        if (QWidget* p = patches[i].widget) p->update();
        patches.erase(patches.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (patches.empty()) allPatches().erase(found);
}

// Drawing on an area of a board in the buffer: over the board's own pixels beneath widgets, which
// the patches then take again (the repaint that follows paints the widgets over them).
class BoardArea {
public:
    BoardArea(Window* w, const QRect& area)
        : w_(w->canvasInStore && allPatches().count(w) ? w : nullptr), area_(area) {
        if (w_) exchangePatches(w_, area_, true);
    }
    ~BoardArea() {
        if (w_) exchangePatches(w_, area_, false);
    }
    BoardArea(const BoardArea&) = delete;
    BoardArea& operator=(const BoardArea&) = delete;

private:
    Window* w_;
    QRect area_;
};

bool canvasStillInStore(const Window* w);
void takeCanvasOutOfStore(Window* w);

// Follows the widgets on a board in the buffer: a widget shown gets its patch before it paints,
// one hidden, moved, resized or gone gives the board's pixels back.
class PatchWatch : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::Show && t != QEvent::Hide && t != QEvent::Move && t != QEvent::Resize)
            return false;
        auto* widget = static_cast<QWidget*>(o);
        Window* w = widget->parentWidget() ? fromWidget(widget->parentWidget()->window()) : nullptr;
        if (!w || !w->canvasInStore || widget->parentWidget() != w->surface) return false;
        dropPatches(w, widget);
        if (t != QEvent::Hide && widget->isVisible()) {
            if (canvasStillInStore(w))
                takePatch(w, widget);
            else
                takeCanvasOutOfStore(w);
        }
        return false;
    }
};
PatchWatch& patchWatch() {
    static auto* watch = new PatchWatch;
    return *watch;
}

// Where the board lies in its window's buffer now, or nothing (at null).
struct StorePlace {
    uchar* at = nullptr;
    QSize pixels;
    qsizetype bytesPerLine = 0;
    qreal ratio = 1;
    QImage::Format format = QImage::Format_RGB32;
    Window::StoreKey key;
};

// The buffer the toolkit paints a window into now, and its image. A buffer made anew has either
// another size or another window (the toolkit makes one with each window it makes).
Window::StoreKey storeKeyOf(const QWidget* top, const QImage** image = nullptr) {
    Window::StoreKey key;
    QBackingStore* store = top->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return key;
    const auto* i = static_cast<const QImage*>(device);
    key.store = store;
    key.window = top->internalWinId();
    key.bits = i->constBits();
    key.pixels = i->size();
    if (image) *image = i;
    return key;
}

// Formats in which an opaque pixel is the same word as in the canvas's own (under X the toolkit
// keeps premultiplied pixels): the board's pixels go between them as they are.
bool opaqueWordsAlike(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

StorePlace storePlace(const Window* w) {
    StorePlace place;
    const QWidget* surface = w->surface.data();
    if (keepCanvasesApart || !movedWidgetsRepainted || w->kind != WindowKind::Main || !surface ||
        surface->isWindow() || !plainWidgetsOn(surface))
        return place;
    const QWidget* top = surface->window();
    const QImage* image = nullptr;
    const Window::StoreKey key = storeKeyOf(top, &image);
    // A buffer not yet of its window's size is made anew at the next paint.
    if (!image || static_cast<const QBackingStore*>(key.store)->size() != top->size()) return place;
    const qreal ratio = surface->devicePixelRatioF();
    if (!opaqueWordsAlike(image->format()) || image->devicePixelRatio() != ratio ||
        ratio != std::floor(ratio))
        return place;
    const int r = static_cast<int>(ratio);
    const QRect area(surface->mapTo(top, QPoint()) * r, surface->size() * r);
    if (area.isEmpty() || !image->rect().contains(area)) return place;
    place.at = const_cast<uchar*>(image->constBits()) + area.top() * image->bytesPerLine() +
               area.left() * qsizetype(sizeof(QRgb));
    place.pixels = area.size();
    place.bytesPerLine = image->bytesPerLine();
    place.ratio = ratio;
    place.format = image->format();
    place.key = key;
    return place;
}

// Whether the canvas is the board's part of its window's buffer now.
bool canvasStillInStore(const Window* w) {
    if (!w->canvasInStore || w->canvas.isNull()) return false;
    const StorePlace place = storePlace(w);
    return place.at && place.at == w->canvas.constBits() && place.key == w->storeKey &&
           place.pixels == w->canvas.size() && place.bytesPerLine == w->canvas.bytesPerLine() &&
           place.ratio == w->canvas.devicePixelRatio();
}

// Gives the canvas pixels of its own again: a copy of the buffer's while that is still the
// image the canvas was made over (the board moved or changed size, the window is about to be
// given a buffer of a new size, a widget is put on the board), else none (the buffer went).
void takeCanvasOutOfStore(Window* w) {
    if (!w->canvasInStore) return;
    endGatheringPainterOn(w);
    const bool held =
        !w->canvas.isNull() && w->surface && storeKeyOf(w->surface->window()) == w->storeKey;
    if (!held) w->canvasInStore = false;  // nothing is put back where the buffer went
    dropPatches(w, nullptr);
    w->canvasInStore = false;
    if (!held)
        w->canvas = QImage();
    else if (w->canvas.format() == QImage::Format_RGB32)
        w->canvas = w->canvas.copy();
    else  // an image of its own, in the canvas's own format
        w->canvas = w->canvas.convertToFormat(QImage::Format_RGB32);
}

// Puts the canvas into the board's part of its window's buffer and makes it an image over it;
// false when the buffer does not take it as it is.
bool moveCanvasIntoStore(Window* w) {
    const StorePlace place = storePlace(w);
    if (!place.at || w->canvas.size() != place.pixels ||
        w->canvas.devicePixelRatio() != place.ratio || w->canvas.format() != QImage::Format_RGB32)
        return false;
    endGatheringPainterOn(w);
    dropPatches(w, nullptr);
    // The widgets shown on the board keep their pixels in the buffer; the board's beneath them
    // go to their patches.
    QRegion board(QRect(QPoint(), w->surface->size()));
    for (QObject* o : w->surface->children()) {
        auto* widget = static_cast<QWidget*>(o);
        if (!o->isWidgetType() || !widget->isVisible()) continue;
        takePatch(w, widget);
        board -= widget->geometry();
    }
    QImage view(place.at, place.pixels.width(), place.pixels.height(), place.bytesPerLine,
                place.format);
    view.setDevicePixelRatio(place.ratio);
    for (const QRect& r : board) {
        const QRect d = devicePixels(r, place.ratio) & view.rect();
        copyPixels(w->canvas, d.topLeft(), view, d.topLeft(), d.size());
    }
    w->canvas = view;
    w->canvasInStore = true;
    w->storeKey = place.key;
    return true;
}

// A canvas whose place in the buffer moved is taken out of it while the buffer still holds it.
void keepCanvasThroughChange(QWidget* widget) {
    Window* w = fromWidget(widget->window());
    if (w && w->canvasInStore && !canvasStillInStore(w)) takeCanvasOutOfStore(w);
}

// Sizes the canvas to its window, keeping what it holds; makes it when there is none. The canvas
// has the pixels of the screen the window is on, so what is drawn on it at a pixel ratio of 2 is
// drawn at twice the size rather than enlarged.
void makeCanvas(Window* w) {
    bool lost = false;
    if (w->canvasInStore) {
        if (canvasStillInStore(w)) return;
        takeCanvasOutOfStore(w);
        // The buffer went with the board's pixels: the window is painted again.
        lost = w->canvas.isNull();
    }
    const QSize size = w->surface->size().expandedTo(QSize(1, 1));
    const qreal ratio = w->surface->devicePixelRatioF();
    if (w->canvas.deviceIndependentSize().toSize() == size && w->canvas.devicePixelRatio() == ratio)
        return;
    endGatheringPainterOn(w);
    QImage next(QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio)),
                QImage::Format_RGB32);
    next.setDevicePixelRatio(ratio);
    next.fill(w->background);
    if (!w->canvas.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, w->canvas);
    }
    w->canvas = next;
    if (lost) postPaint(w);
}

// The canvas of a top-level window or of the window that holds a control, sized to its client.
// The canvas is made by the first drawing: a window nothing draws on (most dialogs) shows its
// background colour and holds no image.
Window* drawTarget(WindowHandle h) {
    Window* w = topOf(live(h));
    if (!w || !w->surface) return nullptr;
    makeCanvas(w);
    return w;
}

// The window repaintWindow is painting and what its paint message has drawn so far. A paint
// message only draws, so nothing needs to be on screen before it ends, and one repaint costs
// what each of a board's hundred drawing calls would.
Window* gatheringWindow = nullptr;
QRect gathered;
// The painter the gathered paint draws with, open on its window's canvas until the paint
// message returns: a board's hundred drawing calls begin and end no painter of their own.
QPainter* gatheringPainter = nullptr;

// Paints on a window's canvas: through the gathering painter while its paint message runs, else
// through a painter of its own. Whatever state a call changes it puts back.
class CanvasPainter {
public:
    explicit CanvasPainter(Window* w) {
        if (w == gatheringWindow && gatheringPainter && gatheringPainter->isActive() &&
            gatheringPainter->device() == &w->canvas) {
            p_ = gatheringPainter;
        } else {
            own_.begin(&w->canvas);
            p_ = &own_;
        }
    }
    QPainter* operator->() { return p_; }
    QPainter& operator*() { return *p_; }
    bool shared() const { return p_ != &own_; }

private:
    QPainter own_;
    QPainter* p_ = nullptr;
};

// A canvas made afresh (its window changed size) is painted on by painters of its own.
void endGatheringPainterOn(Window* w) {
    if (gatheringPainter && gatheringPainter->isActive() &&
        gatheringPainter->device() == &w->canvas)
        gatheringPainter->end();
}

// Repaints a part of a window at once, in bands of rows. Under X the toolkit hands the pixels of
// each repainted rectangle (short of the whole window) to the display through a buffer of the
// window's own that keeps the size of the largest rectangle handed over: a whole board repainted
// in one would keep a second board's worth of memory for the rest of the window's life.
// Only there: elsewhere the bands would cost a repaint each and save nothing.
bool& repaintsInBands() {
    static bool on = QGuiApplication::platformName() == QLatin1String("xcb") &&
                     qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    return on;
}

void repaintNow(QWidget* surface, const QRect& r) {
    if (!repaintsInBands()) {
        surface->repaint(r);
        return;
    }
    constexpr qsizetype kBandBytes = 128 * 1024;
    const qreal ratio = surface->devicePixelRatioF();
    const qsizetype rowBytes = static_cast<qsizetype>(std::ceil(r.width() * ratio)) * 4 *
                               static_cast<qsizetype>(std::ceil(ratio));
    const int rows =
        rowBytes > 0 ? static_cast<int>(std::max<qsizetype>(1, kBandBytes / rowBytes)) : r.height();
    for (int top = r.top(); top <= r.bottom(); top += rows)
        surface->repaint(QRect(r.left(), top, r.width(), std::min(rows, r.bottom() + 1 - top)));
}

void show(Window* w, const QRect& r) {
    if (!w->surface || !w->surface->isVisible()) return;
    // A dialog's controls cover parts of its canvas; repaint only what changed.
    const QRect changed = r.intersected(w->surface->rect()).adjusted(-1, -1, 1, 1);
    if (w == gatheringWindow) {
        gathered |= changed;
        return;
    }
    // Inside a control's own paint, asking its dialog for colours: any repaint asked for now,
    // at once or later, paints that control again and asks again. It shows with the next paint.
    if (colorRequestDepth > 0) return;
    repaintNow(w->surface, changed);
}

QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QFont styleFont(Window* w, const TextStyle& s) {
    if (!s.fontName && s.fontPixels <= 0 && !s.bold && !s.italic)
        return w && w->defaultFont != QFont() ? w->defaultFont : defaultWindowFont();
    return mappedFont(s.fontName, s.fontPixels > 0 ? s.fontPixels : 13, s.bold, s.italic);
}

int textFlags(uint32_t flags) {
    int f = 0;
    if (flags & TEXT_CENTER)
        f |= Qt::AlignHCenter;
    else if (flags & TEXT_RIGHT)
        f |= Qt::AlignRight;
    else
        f |= Qt::AlignLeft;
    if ((flags & TEXT_VCENTER) && (flags & TEXT_SINGLELINE))
        f |= Qt::AlignVCenter;
    else
        f |= Qt::AlignTop;
    if (flags & TEXT_SINGLELINE) f |= Qt::TextSingleLine;
    return f;
}

}  // namespace

QColor toQColor(Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
Color fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

// ---------------------------------------------------------------------------------------------
// The canvas and its paints

// A board that moves in its window (a menu bar of another height) takes its canvas out of the
// buffer at its move: the toolkit's own way moves the board's pixels in the buffer first.
void preferRepaintedMoves() {
    if (!qEnvironmentVariableIsSet("QT_NO_FAST_MOVE")) qputenv("QT_NO_FAST_MOVE", "1");
    movedWidgetsRepainted = qEnvironmentVariableIntValue("QT_NO_FAST_MOVE") != 0;
}

// A canvas made already follows its window's size.
void syncCanvasSize(Window* w) {
    if (!w || !w->surface || w->canvas.isNull()) return;
    makeCanvas(w);
}

namespace {
void notePaintOnScreen(Window* w, const QWidget* widget) {
    const QWindow* handle = widget->window()->windowHandle();
    if (!w || !handle || !handle->isExposed()) return;
    w->paintedExposed = true;
    ++w->screenPaints;
}
}  // namespace

void Surface::paintEvent(QPaintEvent* e) {
    Window* w = fromWidget(window());
    QPainter p(this);
    if (w && w->canvasInStore) makeCanvas(w);  // the buffer may have been made anew
    // Painted into the window's buffer (not grabbed into a picture, say): a canvas there is
    // there already, one of its own goes there.
    QPaintEngine* engine = p.paintEngine();
    QBackingStore* store = window()->backingStore();
    const bool intoStore = w && engine && store && engine->paintDevice() == store->paintDevice();
    if (w && !w->canvas.isNull()) {
        if (!intoStore || !(w->canvasInStore || moveCanvasIntoStore(w))) {
            p.drawImage(0, 0, w->canvas);
        } else {
            // The widgets painted next paint over the board's own pixels.
            for (const QRect& r : e->region()) exchangePatches(w, r, true);
        }
    } else if (w) {
        p.fillRect(e->rect(), w->background);
    }
    notePaintOnScreen(w, this);
}

void Surface::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    keepCanvasThroughChange(this);
}

void Surface::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    keepCanvasThroughChange(this);
}

void Surface::childEvent(QChildEvent* e) {
    if (e->added() && e->child()->isWidgetType()) {
        e->child()->installEventFilter(&patchWatch());
    } else if (e->removed()) {
        Window* w = fromWidget(window());
        if (w) dropPatches(w, e->child());  // being destroyed, maybe: only its address
    }
    QWidget::childEvent(e);
}

void MainFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    keepCanvasThroughChange(this);
}

void MainFrame::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    postPaint(fromWidget(this));
}

void PlatDialog::paintEvent(QPaintEvent*) {
    Window* w = fromWidget(this);
    QPainter p(this);
    if (w && !w->canvas.isNull()) p.drawImage(0, 0, w->canvas);
    notePaintOnScreen(w, this);
}

void PlatDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    postPaint(fromWidget(this));
}

void PlatDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    syncCanvasSize(fromWidget(this));
}

void postPaint(Window* w) {
    if (!w || w->paintPending || !QCoreApplication::instance()) return;
    w->paintPending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [w] {
            Window* l = live(w);
            // A repaint made meanwhile (repaintWindow) has drawn it already.
            if (!l || !l->paintPending) return;
            l->paintPending = false;
            callProc(l, MSG_PAINT, 0, 0);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Pictures, text and frames

bool isLiveBitmap(BitmapHandle b) {
    return liveBitmap(b) != nullptr;
}

// Reads of the embedded data come in runs (the board's pictures at start-up, a dice style at a
// turn); the pages they mapped go together, once the messages waiting have been handled.
void releaseEmbeddedPagesSoon() {
    static bool pending = false;
    if (!QCoreApplication::instance()) {
        releaseEmbeddedPages();
        return;
    }
    if (pending) return;
    pending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            pending = false;
            releaseEmbeddedPages();
        },
        Qt::QueuedConnection);
}

// A copy of its own: the embedded pages it was read from are let go soon after, with the pages
// around them that reading mapped in (see releaseEmbeddedPages), so the process holds the
// pictures it uses and none of the others.
QImage embeddedPicture(const char* type, const char* name) {
    size_t size = 0;
    const unsigned char* data = resourceData(type, name, &size);
    PictureView view;
    if (!parsePicture(data, size, view)) {
        releaseEmbeddedPagesSoon();
        return QImage();
    }
    QImage image;
    const bool aligned = reinterpret_cast<uintptr_t>(view.pixels) % alignof(uint32_t) == 0;
    if (std::endian::native == std::endian::little && aligned) {
        image = QImage(view.pixels, view.width, view.height, view.width * 4,
                       QImage::Format_ARGB32_Premultiplied)
                    .copy();
    } else {
        image = QImage(view.width, view.height, QImage::Format_ARGB32_Premultiplied);
        const unsigned char* p = view.pixels;
        for (int y = 0; y < view.height && !image.isNull(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < view.width; ++x, p += 4) row[x] = pictureLe32(p);
        }
    }
    releaseEmbeddedPagesSoon();
    return image;
}

// On a screen of pixel ratio above 1 a picture is shown from its double-size drawing where
// there is one, at the same size in the board's pixels.
static QImage sharpestPicture(const char* type, const char* name) {
    if (qApp->devicePixelRatio() > 1) {
        QImage image = embeddedPicture(type, (std::string(name) + kDoubleSizeSuffix).c_str());
        if (!image.isNull()) {
            image.setDevicePixelRatio(2);
            return image;
        }
    }
    return embeddedPicture(type, name);
}

// Whether every pixel of a premultiplied picture is fully opaque.
static bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

namespace {
// The size of an embedded picture from its header alone, or an empty size.
QSize embeddedPictureSize(const char* type, const std::string& name) {
    size_t size = 0;
    const unsigned char* data = resourceData(type, name.c_str(), &size);
    PictureView view;
    const QSize found = parsePicture(data, size, view) ? QSize(view.width, view.height) : QSize();
    releaseEmbeddedPagesSoon();
    return found;
}
}  // namespace

BitmapHandle loadBitmap(const char* name) {
    if (!name || !qApp) return nullptr;
    // Chosen as sharpestPicture chooses.
    std::string chosen = name;
    qreal ratio = 1;
    QSize pixels;
    if (qApp->devicePixelRatio() > 1) {
        pixels = embeddedPictureSize("BITMAP", chosen + kDoubleSizeSuffix);
        if (!pixels.isEmpty()) {
            chosen += kDoubleSizeSuffix;
            ratio = 2;
        }
    }
    if (pixels.isEmpty()) pixels = embeddedPictureSize("BITMAP", chosen);
    if (pixels.isEmpty()) return nullptr;
    auto* b = new Bitmap;
    b->name = std::move(chosen);
    b->ratio = ratio;
    b->size = (QSizeF(pixels) / ratio).toSize();
    liveBitmaps().insert(b);
    return b;
}

const QImage& bitmapImage(Bitmap* b) {
    if (!b->read) {
        b->read = true;
        QImage image = embeddedPicture("BITMAP", b->name.c_str());
        image.setDevicePixelRatio(b->ratio);
        // An opaque picture is read as the canvas's own format, the same pixels over the same
        // memory: drawing it is a plain copy instead of blending every pixel.
        if (!image.isNull() && isOpaque(image)) image.reinterpretAsFormat(QImage::Format_RGB32);
        b->image = std::move(image);
    }
    return b->image;
}

void freeBitmap(BitmapHandle b) {
    if (!liveBitmap(b)) return;
    liveBitmaps().erase(b);
    delete b;
}

int bitmapWidth(BitmapHandle b) {
    return liveBitmap(b) ? b->size.width() : 0;
}
int bitmapHeight(BitmapHandle b) {
    return liveBitmap(b) ? b->size.height() : 0;
}

void drawBitmap(WindowHandle h, int x, int y, BitmapHandle b) {
    Window* w = drawTarget(h);
    if (!w || !liveBitmap(b)) return;
    const QRect box(QPoint(x, y), b->size);
    {
        BoardArea area(w, box);
        CanvasPainter p(w);
        p->drawImage(x, y, bitmapImage(b));
    }
    show(w, box);
}

namespace {

// A text drawn on a box of its own colour, clipped to the box, depends on nothing else: such a
// box is kept as a picture, and drawing the same text there again copies the picture instead of
// laying the text out again (the board draws its status line and name plate with every paint).
struct TextBox {
    Window* window = nullptr;
    QRect box;
    std::string text;
    TextStyle style;
    std::string fontName;
    QFont font;
    QImage picture;
};

// Lives until the process ends: pictures and fonts must not go after the toolkit has gone.
std::vector<TextBox>& textBoxes() {
    static auto* boxes = new std::vector<TextBox>;
    return *boxes;
}

void drawTextOn(QPainter& p, Window* w, const QRect& box, const QString& text,
                const TextStyle& style, QRect* painted) {
    if (style.flags & TEXT_OPAQUE) p.fillRect(box, toQColor(style.background));
    if (!(style.flags & TEXT_NOCLIP)) p.setClipRect(box);
    p.setFont(faceOnlyFont(styleFont(w, style), text));
    p.setPen(toQColor(style.text));
    p.drawText(box, textFlags(style.flags), text, painted);
}

bool sameStyle(const TextStyle& a, const TextStyle& b, const std::string& aFont) {
    return a.text == b.text && a.background == b.background && a.flags == b.flags &&
           a.fontPixels == b.fontPixels && a.bold == b.bold && a.italic == b.italic &&
           aFont == (b.fontName ? b.fontName : "");
}

// The picture of a self-contained text box, drawn afresh when anything it shows has changed.
const QImage& textBoxPicture(Window* w, const QRect& box, const char* text,
                             const TextStyle& style) {
    auto& boxes = textBoxes();
    const std::string shown = text ? text : "";
    const qreal ratio = w->canvas.devicePixelRatio();
    const QFont font = styleFont(w, style);
    TextBox* slot = nullptr;
    for (TextBox& b : boxes) {
        if (b.window != w || b.box != box) continue;
        slot = &b;
        if (b.text == shown && sameStyle(b.style, style, b.fontName) && b.font == font &&
            b.picture.devicePixelRatio() == ratio)
            return b.picture;
        break;
    }
    if (!slot) {
        // A handful of boxes are drawn again and again; the oldest of more gives way.
        if (boxes.size() >= 16) boxes.erase(boxes.begin());
        boxes.emplace_back();
        slot = &boxes.back();
    }
    slot->window = w;
    slot->box = box;
    slot->text = shown;
    slot->style = style;
    slot->fontName = style.fontName ? style.fontName : "";
    slot->style.fontName = nullptr;
    slot->font = font;
    // In the canvas's own format wherever the canvas lies (see opaqueWordsAlike).
    QImage picture(qCeil(box.width() * ratio), qCeil(box.height() * ratio), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    {
        QPainter p(&picture);
        drawTextOn(p, w, QRect(QPoint(0, 0), box.size()), fromText(text), style, nullptr);
    }
    slot->picture = std::move(picture);
    return slot->picture;
}

}  // namespace

void forgetTextBoxes(Window* w) {
    dropPatches(w, nullptr);
    std::erase_if(textBoxes(), [w](const TextBox& b) { return b.window == w; });
}

void drawText(WindowHandle h, const char* text, const Rect& r, const TextStyle& style) {
    Window* w = drawTarget(h);
    if (!w) return;
    const QRect box = toQRect(r);
    QRect painted = box;
    // At a whole pixel ratio the box's pixels are the same wherever it lies on the canvas.
    const qreal ratio = w->canvas.devicePixelRatio();
    const bool selfContained =
        (style.flags & TEXT_OPAQUE) && !(style.flags & TEXT_NOCLIP) && ratio == std::floor(ratio);
    // Text that is not clipped may reach past its box (a margin for the overhang of a glyph); on
    // a board in the buffer, all of where it may reach is drawn over the board and repainted.
    QRect reach = box;
    if (selfContained && box.width() > 0 && box.height() > 0) {
        const QImage& picture = textBoxPicture(w, box, text, style);
        BoardArea area(w, box);
        CanvasPainter p(w);
        p->drawImage(box.topLeft(), picture);
    } else {
        if ((style.flags & TEXT_NOCLIP) && w->canvasInStore)
            reach |= QFontMetrics(styleFont(w, style))
                         .boundingRect(box, textFlags(style.flags), fromText(text))
                         .adjusted(-4, -4, 4, 4);
        BoardArea area(w, reach);
        CanvasPainter p(w);
        if (p.shared()) p->save();
        drawTextOn(*p, w, box, fromText(text), style, &painted);
        if (p.shared()) p->restore();
    }
    show(w, (style.flags & TEXT_NOCLIP) ? painted.united(reach) : box);
}

Rect measureText(WindowHandle h, const char* text, const TextStyle& style) {
    Rect r;
    if (!QCoreApplication::instance()) return r;
    Window* w = topOf(live(h));
    const QString shown = fromText(text);
    QFontMetrics fm(faceOnlyFont(styleFont(w, style), shown));
    const int flags = (style.flags & TEXT_SINGLELINE) ? Qt::TextSingleLine : 0;
    const QRect b =
        fm.boundingRect(QRect(0, 0, 100000, 100000), flags | Qt::AlignLeft | Qt::AlignTop, shown);
    r.right = b.width();
    r.bottom = (text && *text) ? b.height() : fm.height();
    return r;
}

void drawFrame(WindowHandle h, const Rect& r, Color c) {
    Window* w = drawTarget(h);
    if (!w) return;
    const QRect box = toQRect(r);
    if (box.width() <= 0 || box.height() <= 0) return;
    {
        BoardArea area(w, box);
        CanvasPainter p(w);
        const QColor color = toQColor(c);
        p->fillRect(QRect(box.left(), box.top(), box.width(), 1), color);
        p->fillRect(QRect(box.left(), box.bottom(), box.width(), 1), color);
        p->fillRect(QRect(box.left(), box.top(), 1, box.height()), color);
        p->fillRect(QRect(box.right(), box.top(), 1, box.height()), color);
    }
    show(w, box);
}

void fillRect(WindowHandle h, const Rect& r, Color c) {
    Window* w = drawTarget(h);
    if (!w) return;
    const QRect box = toQRect(r);
    if (box.width() <= 0 || box.height() <= 0) return;
    {
        BoardArea area(w, box);
        CanvasPainter p(w);
        p->fillRect(box, toQColor(c));
    }
    show(w, box);
}

void drawIcon(WindowHandle h, int x, int y, const char* iconName) {
    Window* w = drawTarget(h);
    if (!w) return;
    if (!iconName) return;
    const QImage icon = sharpestPicture("ICON", iconName);
    if (icon.isNull()) return;
    const QRect box(x, y, 32, 32);
    {
        BoardArea area(w, box);
        CanvasPainter p(w);
        if (p.shared()) p->save();
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->drawImage(box, icon);
        if (p.shared()) p->restore();
    }
    show(w, box);
}

void repaintWindow(WindowHandle h) {
    Window* w = topOf(live(h));
    if (!w) return;
    syncCanvasSize(w);
    // This paint stands for one queued by showing the window, which would draw it again.
    w->paintPending = false;
    // A paint message that repaints another window (or this one) gathers on its own.
    Window* const outerWindow = gatheringWindow;
    const QRect outerGathered = gathered;
    QPainter* const outerPainter = gatheringPainter;
    gatheringWindow = w;
    gathered = QRect();
    {
        QPainter painter;
        gatheringPainter = !w->canvas.isNull() && painter.begin(&w->canvas) ? &painter : nullptr;
        callProc(w, MSG_PAINT, 0, 0);
        gatheringPainter = nullptr;
    }
    const QRect drawn = gathered;
    gatheringWindow = outerWindow;
    gathered = outerGathered;
    gatheringPainter = outerPainter;
    if (!live(w) || !w->surface || colorRequestDepth > 0) return;
    // What was drawn is painted once: at once when the window shows, else by its first paint.
    if (!drawn.isEmpty() && w->surface->isVisible())
        repaintNow(w->surface, drawn);
    else
        w->surface->update();
}

bool showOnScreenNow(WindowHandle h, int maxMs) {
    Window* w = topOf(live(h));
    if (!w || !w->widget || !w->widget->isVisible()) return false;
    // The window's own paint, once, onto its canvas; it stands for the paint its showing asked
    // for, so the messages handled below do not draw it again.
    w->paintedExposed = false;
    repaintWindow(w);
    if (!live(w) || !w->widget) return false;
    QWidget* top = w->widget->window();
    // A window manager maps the window in its own time; until the window is exposed, whatever
    // is put on it goes nowhere. The wait sleeps until the display says something (the timer
    // ends it at the latest), so the window is painted as soon as it is exposed.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(maxMs > 0 ? maxMs : 0);
    for (;;) {
        QWindow* handle = top->windowHandle();
        if (handle && handle->isExposed()) break;
        if (!deadline.isActive()) return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
        if (!live(w) || !w->widget) return false;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!live(w) || !w->widget) return false;
    // The toolkit answers the exposure with a paint of the window, which puts the canvas on it;
    // painted again only when that did not happen.
    if (!w->paintedExposed) w->widget->repaint();
    // The canvas goes to the display over the connection; a round trip makes sure the display
    // has drawn it before anything blocks.
    QGuiApplication::sync();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Test aids

void testRepaintInBands(bool on) {
    repaintsInBands() = on;
}

// The colour at a point given in window pixels, of an image of any pixel ratio: the upper left
// of the pixels that stand for it.
static Color logicalPixel(const QImage& image, int x, int y) {
    const qreal ratio = image.devicePixelRatio();
    if (!QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()).contains(x, y)) return 0;
    return fromQColor(image.pixelColor(qFloor(x * ratio), qFloor(y * ratio)));
}

bool testDrawnWithoutFallbacks(WindowHandle h, const char* text, const TextStyle& style) {
    const QFont f = faceOnlyFont(styleFont(topOf(live(h)), style), fromText(text));
    return (f.styleStrategy() & QFont::NoFontMerging) != 0;
}

// The canvas at a point; beneath a widget on a board in the buffer, its patch.
static Color canvasPixel(const Window* w, int x, int y) {
    auto found = allPatches().find(w);
    if (w->canvasInStore && found != allPatches().end())
        for (const Patch& patch : found->second)
            if (patch.rect.contains(x, y))
                return logicalPixel(patch.board, x - patch.rect.left(), y - patch.rect.top());
    return logicalPixel(w->canvas, x, y);
}

int testScreenPaints(WindowHandle h) {
    Window* w = topOf(live(h));
    return w ? w->screenPaints : 0;
}

Color testPixel(WindowHandle h, int x, int y) {
    Window* w = live(h);
    if (!w || !w->widget) return 0;
    if (w->kind == WindowKind::Control || w->kind == WindowKind::Button) {
        // A control is rendered afresh, which also asks its dialog for colours.
        return logicalPixel(w->widget->grab().toImage(), x, y);
    }
    syncCanvasSize(w);
    if (w->canvas.isNull())
        return w->surface && w->surface->rect().contains(x, y) ? fromQColor(w->background) : 0;
    return canvasPixel(w, x, y);
}

void testKeepBoardApart(bool on) {
    keepCanvasesApart = on;
}

bool testBoardInStore(WindowHandle h) {
    Window* w = topOf(live(h));
    return w && canvasStillInStore(w);
}

size_t testCanvasOwnBytes(WindowHandle h) {
    Window* w = topOf(live(h));
    return w && !w->canvasInStore ? static_cast<size_t>(w->canvas.sizeInBytes()) : 0;
}

std::vector<Color> testCanvasPixels(WindowHandle h) {
    std::vector<Color> colors;
    Window* w = topOf(live(h));
    if (!w || !w->surface) return colors;
    syncCanvasSize(w);
    for (int y = 0; y < w->surface->height(); ++y)
        for (int x = 0; x < w->surface->width(); ++x)
            colors.push_back(w->canvas.isNull() ? fromQColor(w->background) : canvasPixel(w, x, y));
    return colors;
}

std::vector<Color> testStoredPixels(WindowHandle h) {
    std::vector<Color> colors;
    Window* w = topOf(live(h));
    if (!w || !w->surface) return colors;
    const QWidget* top = w->surface->window();
    QBackingStore* store = top->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return colors;
    const auto* image = static_cast<const QImage*>(device);
    const QPoint origin = w->surface->mapTo(top, QPoint());
    for (int y = 0; y < w->surface->height(); ++y)
        for (int x = 0; x < w->surface->width(); ++x)
            colors.push_back(logicalPixel(*image, origin.x() + x, origin.y() + y));
    return colors;
}

}  // namespace plat
