// What the sections of the Qt backend share: the record behind every window handle, the small
// widget classes that forward toolkit events to window procedures, and what each section offers
// the others, in the order of platform.h.
#pragma once

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"

class QTimer;

namespace plat {

enum class WindowKind { Main, Dialog, Control, Button };

// One record per handle. Records are never freed while the program runs: a destroyed window
// stays in the graveyard with alive = false, so a stale handle never points into freed memory.
struct Window {
    WindowKind kind = WindowKind::Control;
    bool alive = true;
    bool destroying = false;    // MSG_DESTROY is being delivered; a second destroy is ignored
    QPointer<QWidget> widget;   // the top-level widget, or the control itself
    QPointer<QWidget> surface;  // where drawing shows: the main window's board or the dialog
    QImage canvas;              // persistent picture of the client area
    // The main window's canvas is, once painted onto the window, an image over the board's part
    // of the toolkit's buffer of the window rather than a copy of it (drawing.cpp); which buffer.
    bool canvasInStore = false;
    struct StoreKey {
        const void* store = nullptr;  // the toolkit's buffer, of the window
        WId window = 0;
        const uchar* bits = nullptr;  // and its image
        QSize pixels;
        bool operator==(const StoreKey&) const = default;
    } storeKey;
    QColor background;
    QFont defaultFont;
    WindowProc proc = nullptr;
    Window* parent = nullptr;  // the dialog or window that holds a control
    Window* owner = nullptr;   // the window that owns a dialog
    std::vector<Window*> children;
    int id = -1;
    ControlKind controlKind = ControlKind::Static;
    uint32_t style = 0;
    int radioGroup = 0;
    std::string text;  // the text as given, for controls that show it transformed
    bool hasCaption = false;
    bool hasMenu = false;
    std::map<int, QPointer<QAction>> menuActions;  // the menu bar's items by command id
    // modal state
    bool modal = false;
    bool ended = false;
    intptr_t result = 0;
    class QEventLoop* loop = nullptr;
    std::string templateName;
    const AcceleratorTable* accelerators = nullptr;
    bool suppressNotify = false;  // programmatic list changes send no notifications
    bool paintPending = false;
    bool paintedExposed = false;  // its canvas went onto the exposed window (showOnScreenNow)
    int screenPaints = 0;         // times its canvas went onto the exposed window
    // A button made hidden gets its text when first shown: giving a control a text starts the
    // toolkit's accessibility bridge, which waits for the session bus.
    bool textPending = false;
    // A modeless dialog that handles Enter, Esc and Tab itself; one that does not leaves its
    // keystrokes to the main window's accelerators.
    bool dialogKeys = true;
};

// A picture of the embedded data, read when first drawn or asked for: the pictures loaded at
// start-up are drawn only once the main window is on the screen.
struct Bitmap {
    std::string name;  // the embedded picture read, its double-size drawing where chosen
    qreal ratio = 1;
    QSize size;  // in window pixels
    bool read = false;
    QImage image;  // see bitmapImage
};
const QImage& bitmapImage(Bitmap* b);

// The drawing surface of the main window (paint in drawing.cpp, mouse in handles.cpp).
class Surface : public QWidget {
public:
    // It paints every pixel of itself: the toolkit paints nothing beneath it, so the board's
    // part of the window's buffer holds only what the board drew there.
    explicit Surface(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override;
    // A board that moves, changes size or gets a widget of its own takes its canvas out of the
    // window's buffer before the toolkit changes that buffer or paints over it (drawing.cpp).
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void childEvent(QChildEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // The board shows no focus of its own: gaining or losing it repaints nothing (the toolkit's
    // own handling would repaint and upload the whole board each time the window is activated).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
};

// The main window's frame: menu bar above the surface; the close box asks the procedure
// (handles.cpp; showing, in drawing.cpp, asks for a paint).
class MainFrame : public QWidget {
public:
    MainFrame() : QWidget(nullptr) {}

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;  // drawing.cpp, as the board's
    void changeEvent(QEvent* e) override;        // handles.cpp
};

// A dialog built from a template; it is its own drawing surface. Its handlers live with their
// sections: paint, show and resize in drawing.cpp, keys in keys.cpp, the close box in
// dialogrun.cpp.
class PlatDialog : public QDialog {
public:
    explicit PlatDialog(QWidget* parent, Qt::WindowFlags f) : QDialog(parent, f) {}

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;  // dialogrun.cpp
};

// Statics and edit boxes ask their dialog for colours each time they paint (controls.cpp).
class ColorLabel : public QLabel {
public:
    explicit ColorLabel(QWidget* parent) : QLabel(parent) {}
    QPalette normalPalette;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// An edit box blinks its caret itself (caret.cpp): the toolkit's blink lays out and paints the
// whole box again at each blink, ours shows one of two pictures of the box, with and without
// the caret, taken again when anything about the box changed.
class ColorEdit : public QLineEdit {
public:
    explicit ColorEdit(QWidget* parent);
    ~ColorEdit() override;
    QPalette normalPalette;
    // Whether the toolkit draws the box without its caret now.
    bool caretHidden() const { return rendering_ ? renderHidden_ : caretOff_; }
    bool caretOff() const { return caretOff_; }
    bool blinking() const { return blinkTimer_ != 0; }
    // One blink, as the timer gives it; the area it repainted.
    QRect blink();
    CaretBlink testBlink();  // caret.cpp, for testBlinkCaret
    size_t pictureBytes() const {
        return static_cast<size_t>(pictures_[0].sizeInBytes() + pictures_[1].sizeInBytes());
    }

protected:
    void paintEvent(QPaintEvent* e) override;  // controls.cpp: colours, then the box
    bool event(QEvent* e) override;

private:
    // Everything of the box the pictures show besides the caret.
    struct Look {
        QString text, placeholder;
        int cursor = 0, selectionStart = -1, selectionLength = 0;
        QSize size;
        qreal ratio = 1;
        bool focus = false, enabled = false, readOnly = false, active = false, frame = false;
        Qt::Alignment alignment;
        QPalette palette;
        QFont font;
        bool operator==(const Look&) const = default;
    };
    Look lookNow() const;
    void applyColors();             // controls.cpp
    void paintBox(QPaintEvent* e);  // the toolkit's painting, caret hidden or not
    void showCaretNow();
    void updateBlinking();
    void takePictures();
    bool paintFromPictures(QPaintEvent* e);
    QRect blinkAreaInWindow() const;
    bool writeBlinkToStore();
    bool sameColorsAsApplied(bool handled, Color text, Color background) const;

    unsigned blinkTimer_ = 0;  // on the window timers' wake-ups
    bool caretOff_ = false;    // the blink's phase
    bool rendering_ = false, renderHidden_ = false;
    bool blinkPaint_ = false;    // the paint asked for by the last blink is still to come
    bool fromPictures_ = false;  // the last paint showed a picture
    bool tookPictures_ = false;  // the last blink took the pictures
    bool wroteStore_ = false;    // the last blink went straight to the window's store
    QRect blinkArea_;
    bool picturesValid_ = false;
    Look picturesLook_;
    QRect picturesCaret_;  // where the caret is in them
    QImage pictures_[2];   // caret shown, caret hidden
    // The caret's pixels of each picture, row after row, when the box paints all of them.
    std::vector<QRgb> caretPixels_[2];
    // Where the caret's pixels lie in the window (empty where a blink cannot write them there),
    // as worked out when the widgets of the windows had last changed place or stacking.
    QRect caretInWindow_;
    QRegion caretRegion_;
    unsigned caretPlaceChanges_ = 0;
    bool caretPlaceKnown_ = false;
    // The colours the dialog answered when the box's palette was last set from them.
    bool colorsApplied_ = false, colorsHandled_ = false;
    Color appliedText_ = 0, appliedBackground_ = 0;
};
// The toolkit blinks no caret; the edit boxes blink theirs at the rate the desktop set for it
// (none when it set none). Called by init once the toolkit runs.
void takeOverCaretBlink();
// Whether an edit box paints now with its caret hidden: the style then gives the caret no width
// (it is asked without the widget).
bool paintingHiddenCaret();

// A group box that leaves the parts an edit box above it covers to that box (controls.cpp).
class GroupFrame : public QGroupBox {
public:
    GroupFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* e) override;
};
// Whether edit boxes stacked above a sibling paint every pixel of the region (in its coordinates).
bool coveredByEditBoxes(const QWidget* below, const QRegion& region);

// Black one-pixel frame or rule (controls.cpp).
class BlackFrame : public QWidget {
public:
    explicit BlackFrame(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override;
};

// ---------------------------------------------------------------------------------------------
// Loop and timers (loop.cpp)

// Whether init made the application, rather than finding one made already.
bool applicationCreated();
// Modal loops (dialogs and message boxes) running now; the main window's accelerators only
// translate keys while none is.
void enterModalLoop();
void leaveModalLoop();
bool inModalLoop();
// A window going takes its timers with it.
void dropWindowTimers(Window* w);
// A timer of the platform's own that ticks in the window timers' wake-ups, on the same terms:
// run(context) each period. Returns the timer for stopPlatformTimer (never 0), or 0.
unsigned startPlatformTimer(int periodMs, void (*run)(void*), void* context);
void stopPlatformTimer(unsigned timer);

// ---------------------------------------------------------------------------------------------
// Window stores (stores.cpp)

// A top-level window whose store (the toolkit's copy of its pixels) goes while the window is
// hidden or painted by nothing for a while; painted whole when next painted or exposed.
void letStoreGoWhenIdle(QWidget* top);
// Whether a window's store is not at its size now (let go, and not painted since).
bool storeGone(QWidget* top);

// ---------------------------------------------------------------------------------------------
// Handles (handles.cpp)

Window* newWindow(WindowKind kind);
Window* live(WindowHandle h);          // null unless h is a live window
Window* fromWidget(const QWidget* w);  // the live record of exactly this widget
void registerWidget(Window* w, QWidget* widget);
void destroyRecord(Window* w);  // sends MSG_DESTROY, tears down children and owned windows
// The top-level record of a window or control.
Window* topOf(Window* w);
intptr_t callProc(Window* w, unsigned msg, intptr_t wParam, intptr_t lParam);
// The frame a window manager puts around a top-level window: the one measured on a window
// already framed, or none before any was.
QMargins likelyFrameMargins(const QWidget* top);
// Our windows have fixed sizes: a window manager that maximizes one or makes it full screen
// anyway (some offer that on every window) has it put back to its normal state.
void refuseSizedStates(QWidget* top, QEvent* e);
// Moves a top-level window, frame included, inside the work area of its screen.
void keepOnWorkArea(QWidget* top);
// Asks the window manager for exactly the decorations and functions the window has: a caption,
// a close box only with a system menu, a minimize box only on the main window, and never a
// resize frame or a maximize box, since every window of ours has a fixed size.
void askForDecorations(Window* w);
// Gives every X window with the screen's default visual the screen's default colormap when it is
// created; init installs it on the application.
QObject* defaultColormapFilter();

// ---------------------------------------------------------------------------------------------
// Focus (focus.cpp)

// Brings a top-level window to the front where the platform can.
void raiseWindow(QWidget* w);
// Makes a top-level window the active one; of several requests made before the windows are on
// screen, the last one wins, as it would where showing a window is immediate.
void activateTopLevel(QWidget* w);

// ---------------------------------------------------------------------------------------------
// Fonts and dialog units (fonts.cpp)

// The game's texts are UTF-8; a stray byte that opens no character reads as Latin-1.
QString fromText(const char* text);
std::string toText(const QString& s);
// The length of the first n bytes of text, shortened so that no character is cut in half.
size_t textBoundary(const std::string& text, size_t n);
// Maps the program's font names to the fonts we ship with.
QFont mappedFont(const char* fontName, int pixels, bool bold, bool italic);
QFont dialogFont(const char* fontName, int points);
QFont defaultWindowFont();
// The font to lay out and draw text with: the font itself without fallback faces when its own
// face shows every character of the text (looks the same, and the first use of a family skips
// working out its fallbacks), else the font as it is.
QFont faceOnlyFont(const QFont& font, const QString& text);

// ---------------------------------------------------------------------------------------------
// Message boxes (messagebox.cpp)

// A window going takes the message boxes it owns with it; their loops answer as if refused.
void dismissMessageBoxes(QWidget* owner);

// ---------------------------------------------------------------------------------------------
// Keys (keys.cpp)

// Sees every key press before the focused widget does; init installs it on the application.
QObject* keyFilter();
// A main window going takes its accelerator table with it.
void forgetAccelerators(Window* w);

// ---------------------------------------------------------------------------------------------
// Dialog building (dialogbuild.cpp)

// Shared by the template and the empty forms.
Window* buildDialog(const DialogTemplate& t, Window* owner, WindowProc proc, bool modal);

// ---------------------------------------------------------------------------------------------
// Dialog running (dialogrun.cpp)

// Holds up the input of a modal dialog's or message box's owner while it runs, as a disabled
// window takes none: clicks and keys go nowhere (a click brings the dialog forward instead),
// its menu mnemonics and shortcuts do not fire, and a close from the window manager is refused.
// Its controls keep their looks, and the program's other windows go on taking input. It watches
// the whole application, since the toolkit offers a key to the shortcuts before the window sees
// it. A null owner holds up nothing.
class OwnerBlocker : public QObject {
public:
    OwnerBlocker(QWidget* owner, QWidget* dialog);
    ~OwnerBlocker() override;
    QWidget* owner() const { return owner_.data(); }
    // The dialog while it is shown and has not ended, else null.
    QWidget* liveDialog() const;
    OwnerBlocker(const OwnerBlocker&) = delete;
    OwnerBlocker& operator=(const OwnerBlocker&) = delete;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    bool inOwner(QObject* obj) const;

    QPointer<QWidget> owner_;
    QPointer<QWidget> dialog_;
};
// The dialog or message box, shown and not ended, that holds up a top-level window now (the
// latest of them), or null.
QWidget* holdingDialog(QWidget* top);
// Whether a top-level window is held up now, by an OwnerBlocker or an application-modal window.
bool heldUp(QWidget* top);

// The modal hook, called by the modal loop.
void runModalHook(Window* dlg);
intptr_t runModal(Window* dlg, intptr_t initParam);

// ---------------------------------------------------------------------------------------------
// Controls (controls.cpp)

Window* controlOf(WindowHandle dlg, int id);  // the live control of a dialog, or null
// MSG_COMMAND to the control's dialog, with the notification code in the high word.
void sendCommand(Window* control, int code);
void sizeBitmapStatic(QLabel* label, const QPixmap& pm);
// Asks the control's dialog for its colours; true when the dialog set them.
bool askControlColors(QWidget* control, Color& text, Color& background);
// Colour requests being answered now: drawing meanwhile lands on the canvas and shows with the
// next paint, instead of repainting the control that asked from inside its own paint.
extern int colorRequestDepth;

// ---------------------------------------------------------------------------------------------
// Drawing (drawing.cpp)

QColor toQColor(Color c);
Color fromQColor(const QColor& c);
void syncCanvasSize(Window* w);
// What init does before the toolkit starts: a widget that moves in its window is repainted there
// rather than having its pixels moved along in the window's buffer (QT_NO_FAST_MOVE, unless the
// process chose already). The board is drawn into that buffer only so.
void preferRepaintedMoves();
void postPaint(Window* w);
bool isLiveBitmap(BitmapHandle b);  // false for null and for freed handles
// A window going takes the pictures of its text boxes, and of its board beneath its widgets,
// with it.
void forgetTextBoxes(Window* w);
// An embedded picture ("BITMAP" or "ICON") as an image of its own, copied from the program's
// data, or a null image when there is none or it is malformed.
QImage embeddedPicture(const char* type, const char* name);
// Lets the pages of the embedded data go once the messages waiting have been handled (at once
// without an application): one call for a run of reads.
void releaseEmbeddedPagesSoon();

}  // namespace plat
