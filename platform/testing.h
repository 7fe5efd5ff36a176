// Test aids of the platform layer: hooks that answer modal dialogs and message boxes unattended,
// and ways to drive and inspect windows through the platform's own terms. Tests include this
// header; the game never does. Grouped by the section of platform.h whose file defines them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

// ---------------------------------------------------------------------------------------------
// Loop and timers (loop.cpp)

// Brings the system's pointer onto the middle of a shown control, lets it rest there for restMs
// while messages are handled, and returns how often (in milliseconds) the system then polls the
// pointer to learn when it leaves the control: 0 when nothing polls, -1 for no shown control.
int testPointerRestPollMs(WindowHandle control, int restMs);
// What init does before the toolkit starts: under X, a window's pixels go to the display over
// the connection rather than in shared memory, unless the process chose already (the Qt
// backend's QT_XCB_NO_MITSHM). Nothing on Windows.
void preferSocketWindowUploads();
// What init does before the toolkit starts any thread, in the Qt backend on the GNU C library:
// every thread allocates from the main thread's heap instead of a heap of its own.
void shareOneHeapAmongThreads();

// Whether what is drawn is repainted in bands of rows, as under X when the pixels go over the
// connection (the toolkit's upload buffer of a window is as big as the largest rectangle handed
// over). Only the Qt backend has it (drawing.cpp).
void testRepaintInBands(bool on);
// With on, texts are measured and drawn with the fonts' fallback faces always allowed, the way
// to tell that leaving them out where a face shows the whole text changes nothing; and whether
// a text in a style is drawn without them. Only the Qt backend has them (fonts.cpp, drawing.cpp).
void testFallbackFacesAlways(bool on);
bool testDrawnWithoutFallbacks(WindowHandle w, const char* text, const TextStyle& style);

// ---------------------------------------------------------------------------------------------
// Handles (handles.cpp)

// A mouse press on a window's drawing surface at client coordinates.
void testSendMouse(WindowHandle w, int x, int y, bool rightButton = false);
// Controls: the rectangle in the client area of their dialog or window. Top-level windows:
// the client area in screen coordinates.
Rect testGeometry(WindowHandle w);
// What a handle shows as, in the platform's own terms rather than a toolkit's, so the same tests
// can check any backend: a kind for each kind of template control, and the windows made
// without a template.
enum class ShownKind {
    None,  // not a live window
    MainWindow,
    Dialog,
    WindowButton,  // a push button made on a window by createButton
    Static,
    Frame,
    GroupBox,
    Button,
    CheckBox,
    RadioButton,
    Edit,
    ListBox,
    ComboList,
    BitmapStatic,
};
ShownKind testShownKind(WindowHandle w);
// Its name, so a test that fails says which kinds differ.
inline std::ostream& operator<<(std::ostream& out, ShownKind k) {
    static const char* const names[] = {"None",      "MainWindow",  "Dialog",   "WindowButton",
                                        "Static",    "Frame",       "GroupBox", "Button",
                                        "CheckBox",  "RadioButton", "Edit",     "ListBox",
                                        "ComboList", "BitmapStatic"};
    constexpr size_t count = sizeof names / sizeof names[0];
    static_assert(count == static_cast<size_t>(ShownKind::BitmapStatic) + 1);
    const auto i = static_cast<size_t>(k);
    return out << (i < count ? names[i] : "?");
}
// The times a top-level window's picture was put onto the window on the screen (its paints by
// the window system, not the program's drawing on its picture).
int testScreenPaints(WindowHandle w);
// Clicks the close box of a top-level window, as the window manager would.
void testCloseBox(WindowHandle w);
// The bytes of window pictures (canvases) still held by windows already destroyed: a record
// kept for stale handles must keep nothing of its window.
size_t testDestroyedCanvasBytes();
// The texts of a dialog's one-line statics (those no taller than two lines of its font) that do
// not fit the width of their control in its font, so would show cut.
std::vector<std::string> testCutTexts(WindowHandle dlg);
// Makes a top-level window the active one as the window manager would, past the program's own
// requests (and past a modal dialog that holds the window up).
void testActivateAsWindowManager(WindowHandle w);
// The text a window or control shows on screen (a caption, a label, a box's text, a button's
// label), in UTF-8 as the game writes texts.
std::string testShownText(WindowHandle w);

// ---------------------------------------------------------------------------------------------
// Message boxes (messagebox.cpp)

// Answers a message box instead of showing it; returns the button id.
using MessageBoxHook = std::function<int(const char* text, const char* caption, unsigned flags)>;
void setMessageBoxHook(MessageBoxHook hook);

// ---------------------------------------------------------------------------------------------
// Keys (keys.cpp)

// Delivers a typed key to the window's focused control (or the window): '\r' Enter, 27 Esc,
// ' ' Space, '\t' Tab, any other character as itself; modifiers takes ACCEL_ALT.
void testSendKey(WindowHandle w, char key, uint32_t modifiers = 0);

// ---------------------------------------------------------------------------------------------
// Dialog running (dialogrun.cpp)

// Called once a modal dialog (or the modal banner) has been initialised and shown; the hook may
// set controls, click buttons (clickItem) or call endDialog. templateName is "" for the banner.
using ModalHook = std::function<void(WindowHandle dlg, const char* templateName)>;
void setModalHook(ModalHook hook);
// Whether the window's top-level window takes the user's clicks and keys now: false while a
// modal dialog or message box holds it up (as its owner, or the whole program).
bool testTakesInput(WindowHandle w);

// ---------------------------------------------------------------------------------------------
// Drawing (drawing.cpp)

// The canvas colour of a window or dialog at a client point; for a control, the colour of the
// control as it paints now (which asks its dialog for colours). 0 outside.
Color testPixel(WindowHandle w, int x, int y);

// The main window's board in the Qt backend (drawing.cpp), once painted onto its window, is drawn
// straight into the toolkit's buffer of the window instead of a picture of its own. With
// testKeepBoardApart(true) boards painted from then on keep pictures of their own, as other
// windows do. testBoardInStore: whether the board is drawn into the buffer now.
// testCanvasOwnBytes: the bytes of a picture of its own the window holds. testCanvasPixels: the
// colours of its picture, and testStoredPixels those of the client area in the toolkit's buffer
// of the window, row by row in window pixels (empty when it has none).
void testKeepBoardApart(bool on);
bool testBoardInStore(WindowHandle w);
size_t testCanvasOwnBytes(WindowHandle w);
std::vector<Color> testCanvasPixels(WindowHandle w);
std::vector<Color> testStoredPixels(WindowHandle w);

// One blink of a focused edit box's caret, as its timer gives it (caret.cpp): whether the caret
// shows after it, whether the box painted the blink from the pictures it keeps rather than drawing
// itself again, and the colours of the area the blink repaints (row by row) as painted for the
// blink and as the box paints them drawn afresh. Empty for a handle that is no edit box.
struct CaretBlink {
    bool shown = false;
    bool fromPictures = false;
    bool tookPictures = false;  // drew the box twice for its pictures first
    bool direct = false;        // copied the caret's pixels into the window's store and showed them
    Rect area{};
    std::vector<Color> painted, fresh;
    // The same area in the pixels the window's store holds after the blink, and in the whole
    // window drawn afresh (with whatever shows above the box).
    std::vector<Color> stored, window;
};
CaretBlink testBlinkCaret(WindowHandle edit);
// Whether an edit box's caret blinks now (its timer runs), and whether it shows now.
bool testCaretBlinking(WindowHandle edit);
bool testCaretShown(WindowHandle edit);
// The bytes of the pictures an edit box keeps of itself for its caret's blinks.
size_t testCaretPictureBytes(WindowHandle edit);

// One check of the idle windows' stores (the toolkit's copies of their pixels), as the timer
// that lets them go makes it: a window painted since the last check keeps its store (stores.cpp).
void testCheckIdleStores();

// The desktop entry the toolkit names the program's windows by ("" when none is set; loop.cpp).
std::string testDesktopEntry();

// ---------------------------------------------------------------------------------------------
// Settings store (store.cpp)

// Forgets the store's problems of this run and that they were told, as in a fresh run, so that
// storeProblem reports the next one.
void testForgetStoreProblems();

// ---------------------------------------------------------------------------------------------
// Help (help.cpp)

// The help page shown ("topic22.html"), "" when the help window is not shown; its plain
// text; and following a link on it as a click would.
std::string testHelpPage();
std::string testHelpText();
void testFollowHelpLink(const char* href);

}  // namespace plat
