// The small windowing, drawing, storage, sound and help layer the game is written against.
// Only the backend directories below platform/ see a toolkit or the operating system. Each
// section below is one file of a backend directory (platform/qt/loop.cpp ...), named in its
// heading, in the same order; the embedded resources are looked up the same way for every
// backend. The aids for tests are in platform/testing.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// ---------------------------------------------------------------------------------------------
// Common types: handles, colours, rectangles

struct Window;  // opaque: a top-level window, a dialog or a control
using WindowHandle = Window*;
struct Bitmap;  // opaque: a picture loaded from the program's resources
using BitmapHandle = Bitmap*;

// A window or dialog procedure. Dialog procedures return 1 for a message they handled, 0 if not;
// window procedures return the message's result (0 for most).
using WindowProc = intptr_t (*)(WindowHandle, unsigned msg, intptr_t wParam, intptr_t lParam);

// Colours are 0x00BBGGRR as the game writes them.
using Color = uint32_t;
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// ---------------------------------------------------------------------------------------------
// Loop and timers (loop.cpp)

// Creates the toolkit application; returns 0 when no display can be opened.
int init(int argc, char** argv);
// Before init: have init connect to the desktop's session bus on a thread of its own, beside
// the program's start-up, instead of the first window shown waiting for it. A program that
// asks for it calls finishStartupWork before it ends.
void connectSessionBusEarly();
// Waits for the work init began on threads of its own; the first window shown waits for it too.
void finishStartupWork();
// Names the desktop entry the program is installed under, without ".desktop"
// ("org.example.Game"), so that a desktop shows the program's windows under that entry's name
// and icon (under Wayland it is the windows' application id). Before or after init.
void setDesktopEntry(const char* id);
// Runs the message loop until postQuit; returns the quit code.
int runMessageLoop();
void postQuit(int code);
// Handles every pending message once (tests use it to let timers and paints happen).
void processPendingMessages(int forMs = 0);
// Blocks the thread; no message is handled meanwhile.
void sleepMs(int ms);
// Milliseconds since the system started this process (the start-up trace's clock), counting
// what ran before main: the loading of the program and its libraries.
double processAgeMs();

bool setTimer(WindowHandle w, int id, int periodMs);  // MSG_TIMER with wParam = id
void killTimer(WindowHandle w, int id);

// ---------------------------------------------------------------------------------------------
// Handles (handles.cpp): messages, windows and the main window

enum : unsigned {
    MSG_CREATE = 0x0001,
    MSG_DESTROY = 0x0002,
    MSG_PAINT = 0x000F,
    MSG_CLOSE = 0x0010,
    MSG_INITDIALOG = 0x0110,
    MSG_COMMAND = 0x0111,      // wParam = control or menu id (notification code 0 in the high word)
    MSG_SYSCOMMAND = 0x0112,   // wParam = SYSCMD_CLOSE for the close box / Alt+F4
    MSG_TIMER = 0x0113,        // wParam = timer id
    MSG_CTLCOLOR = 0x0138,     // colour request: wParam = ColorRequest*, lParam = control handle
    MSG_LBUTTONDOWN = 0x0201,  // lParam = packPoint(x, y) in client coordinates
    MSG_RBUTTONDOWN = 0x0204,
    MSG_USER = 0x0400,
};
enum : intptr_t { SYSCMD_CLOSE = 0xF060 };

// Notification codes carried in the high 16 bits of a MSG_COMMAND wParam.
enum : int { NOTIFY_CLICKED = 0, NOTIFY_EDIT_CHANGE = 0x0300, NOTIFY_LIST_SELCHANGE = 1 };

inline intptr_t packPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                 static_cast<uint16_t>(x));
}
inline int16_t pointX(intptr_t lParam) {
    return static_cast<int16_t>(lParam & 0xFFFF);
}
inline int16_t pointY(intptr_t lParam) {
    return static_cast<int16_t>((lParam >> 16) & 0xFFFF);
}
inline int commandId(intptr_t wParam) {
    return static_cast<int>(wParam & 0xFFFF);
}
inline int commandCode(intptr_t wParam) {
    return static_cast<int>((wParam >> 16) & 0xFFFF);
}

struct MenuItem {
    const char* text;            // nullptr: separator
    int id;                      // command id; 0 for a popup
    const MenuItem* popupItems;  // non-null for a popup
    int popupCount;
};
struct MenuTemplate {
    const char* name;
    const MenuItem* items;  // top-level popups
    int count;
};

struct MainWindowSpec {
    const char* className;
    const char* caption;
    int x, y, width, height;  // outer size as the game fixes it
    Color background;
    const MenuTemplate* menu;
    const char* iconName;
    WindowProc proc;
};

// The main window: a fixed-size top-level window with the menu bar, a drawing surface of
// width x (height - caption - menu) pixels (the window manager adds its own frame) and the
// given background. windowRect and moveWindow count the caption and menu at their nominal
// heights (systemMetric), so the game's outer sizes round-trip exactly.
WindowHandle createMainWindow(const MainWindowSpec& spec);
// A push button child of a window, in client coordinates; it sends MSG_COMMAND with its id.
WindowHandle createButton(WindowHandle parent, const char* text, int id, int x, int y, int w, int h,
                          bool visible);
void destroyWindow(WindowHandle w);
bool isWindow(WindowHandle w);

enum ShowCommand { SHOW_HIDE = 0, SHOW_NORMAL = 1, SHOW_MINIMIZED = 2, SHOW_DEFAULT = 10 };
void showWindow(WindowHandle w, int show);
bool isVisible(WindowHandle w);
bool isMinimized(WindowHandle w);
void enableWindow(WindowHandle w, bool enabled);
bool isEnabled(WindowHandle w);
void setWindowText(WindowHandle w, const char* text);
std::string windowText(WindowHandle w);
Rect windowRect(WindowHandle w);  // outer rectangle in screen coordinates
// A top-level window's rectangle on screen with the frame the window manager drew around it, as
// far as it is known (the window's own rectangle before it is framed, or without a manager).
// Top-level windows are always shown inside the desktop's work area, moved in if need be.
Rect frameRect(WindowHandle w);
void moveWindow(WindowHandle w, int x, int y, int width, int height, bool repaint);
Rect desktopRect();
enum class Metric {
    ScreenWidth,
    ScreenHeight,
    CaptionHeight,
    MenuHeight,
    DialogFrameWidth,
    DialogFrameHeight
};
int systemMetric(Metric m);

// Shows an item of the main window's menu bar with or without a check mark; false when the
// window has no item with that command id.
bool checkMenuItem(WindowHandle w, int id, bool checked);
// 1 when the item shows a check mark, 0 when it does not, -1 when there is no such item.
int menuItemChecked(WindowHandle w, int id);

// Synchronous message to a window procedure.
intptr_t sendMessage(WindowHandle w, unsigned msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Queued message, handled by the next turn of a message loop.
void postMessage(WindowHandle w, unsigned msg, intptr_t wParam = 0, intptr_t lParam = 0);

// ---------------------------------------------------------------------------------------------
// Focus (focus.cpp)

void setFocus(WindowHandle w);
WindowHandle focusWindow();  // the window (or the top-level of the control) with the focus, or null

// ---------------------------------------------------------------------------------------------
// Fonts and dialog units (fonts.cpp)

// Dialog units to pixels from the font's average character size, the usual way.
struct DialogBaseUnits {
    int cx = 0, cy = 0;  // average character width and height in pixels
};
DialogBaseUnits dialogBaseUnits(const char* fontName, int points);
Rect dialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);

// ---------------------------------------------------------------------------------------------
// Message boxes (messagebox.cpp)

// Message box button sets and icons, combined with |.
namespace MsgBox {
enum : unsigned { Ok = 0, AbortRetryIgnore = 2, YesNo = 4, IconWarning = 0x30, IconError = 0x10 };
}
enum : int {
    ID_OK = 1,
    ID_CANCEL = 2,
    ID_ABORT = 3,
    ID_RETRY = 4,
    ID_IGNORE = 5,
    ID_YES = 6,
    ID_NO = 7
};
int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags);
void beep();

// ---------------------------------------------------------------------------------------------
// Keys (keys.cpp): the main window's accelerators and the dialog keys

enum : uint32_t { ACCEL_ALT = 1u << 0 };
struct AcceleratorEntry {
    char key;  // a character key, case as given
    uint32_t modifiers;
    int command;
};
struct AcceleratorTable {
    int id;
    const AcceleratorEntry* entries;
    int count;
};

// Installs the table on the main window; returns false when the table is null.
bool installAccelerators(WindowHandle mainWindow, const AcceleratorTable* table);
// Whether a modeless dialog takes part in the keyboard dialog handling (Enter, Esc, Tab between
// controls), as every one does when created. One that does not leaves its keystrokes to the
// main window's accelerator table, and Enter, Esc and Tab do nothing in it.
void setDialogKeys(WindowHandle dlg, bool handlesKeys);

// ---------------------------------------------------------------------------------------------
// Dialog building (dialogbuild.cpp): templates as data, built in dialog units

enum class ControlKind {
    Static,  // text label; style ALIGN_* chooses left, centre or right
    Frame,   // black frame / horizontal rule
    GroupBox,
    Button,       // push button; style DEFAULT_BUTTON for the default one
    CheckBox,     // automatic check box
    RadioButton,  // automatic radio button; style GROUP starts a new group
    Edit,         // single-line edit box
    ListBox,
    ComboList,     // drop-down list without typing
    BitmapStatic,  // picture; text names the bitmap resource
};

enum : uint32_t {
    // control styles
    TABSTOP = 1u << 0,
    GROUP = 1u << 1,
    DEFAULT_BUTTON = 1u << 2,
    ALIGN_LEFT = 0,
    ALIGN_CENTER = 1u << 3,
    ALIGN_RIGHT = 1u << 4,
    BORDER = 1u << 5,
    SUNKEN = 1u << 6,
    NOTIFY = 1u << 7,  // a static that reports clicks as commands
    READONLY = 1u << 8,
    DISABLED = 1u << 9,
    AUTO_HSCROLL = 1u << 10,
    VSCROLL = 1u << 11,
    MULTILINE = 1u << 12,
    VERTICAL_TEXT = 1u << 13,  // a narrow button whose caption reads top to bottom
    HIDDEN = 1u << 14,
    // dialog styles
    DS_CAPTION = 1u << 16,
    DS_SYSMENU = 1u << 17,
    DS_MODAL_FRAME = 1u << 18,
    DS_VISIBLE = 1u << 19,
    DS_POPUP = 1u << 20,
};

struct ControlTemplate {
    int id;  // -1: no id
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;  // dialog units
    uint32_t style;
};

struct DialogTemplate {
    const char* name;  // resource name, as the program asks for it
    const char* caption;
    const char* fontName;
    int fontPoints;
    int x, y, cx, cy;  // dialog units, relative to the owner's client origin
    uint32_t style;
    const ControlTemplate* controls;
    int controlCount;
};

// ---------------------------------------------------------------------------------------------
// Dialog running (dialogrun.cpp): modal and modeless

// Modal dialog: builds the template owned by owner, sends MSG_INITDIALOG (lParam = initParam) and
// runs a nested loop that keeps dispatching every window's timers until endDialog. Returns the
// endDialog result, or -1 when the dialog could not be built.
intptr_t dialogBox(const DialogTemplate& t, WindowHandle owner, WindowProc proc,
                   intptr_t initParam = 0);
// Modeless dialog: built, initialised and left hidden unless the template has DS_VISIBLE.
WindowHandle createDialog(const DialogTemplate& t, WindowHandle owner, WindowProc proc,
                          intptr_t initParam = 0);
void endDialog(WindowHandle dlg, intptr_t result);
// An empty dialog the procedure lays out itself (the banner); modal or modeless.
intptr_t dialogBoxEmpty(WindowHandle owner, WindowProc proc, intptr_t initParam = 0);
WindowHandle createEmptyDialog(WindowHandle owner, WindowProc proc, intptr_t initParam = 0);

// ---------------------------------------------------------------------------------------------
// Controls (controls.cpp)

// Filled by a dialog procedure in answer to MSG_CTLCOLOR; handled = 1 applies the colours.
struct ColorRequest {
    int controlId = 0;
    int handled = 0;
    Color text = 0;
    Color background = 0;
};

// Controls of a dialog, by id.
WindowHandle dialogItem(WindowHandle dlg, int id);
int controlId(WindowHandle control);
void setItemText(WindowHandle dlg, int id, const char* text);
// Copies at most size-1 bytes and terminates; returns the length copied.
int itemText(WindowHandle dlg, int id, char* buffer, int size);
void setItemInt(WindowHandle dlg, int id, int value);
void checkButton(WindowHandle dlg, int id, bool checked);
bool isButtonChecked(WindowHandle dlg, int id);
void enableItem(WindowHandle dlg, int id, bool enabled);
void showItem(WindowHandle dlg, int id, bool visible);
void setItemBitmap(WindowHandle dlg, int id, BitmapHandle bitmap);
void setItemReadOnly(WindowHandle dlg, int id, bool readOnly);
void selectItemText(WindowHandle dlg, int id);  // selects the whole text of an edit box
// An edit box takes no typing past maxBytes bytes of text (UTF-8), however narrow the letters;
// it scrolls to keep the caret in view. 0 lifts the limit. Text the program sets is not cut.
void setItemTextLimit(WindowHandle dlg, int id, int maxBytes);
// Clicks a button or picture as the user would: radios and check boxes change state first.
void clickItem(WindowHandle dlg, int id);

enum : int { LIST_ERR = -1, LIST_ERRSPACE = -2 };
int listAdd(WindowHandle dlg, int id, const char* text);  // index, LIST_ERR or LIST_ERRSPACE
int listDelete(WindowHandle dlg, int id, int index);      // remaining count or LIST_ERR
void listReset(WindowHandle dlg, int id);
int listCount(WindowHandle dlg, int id);
std::string listText(WindowHandle dlg, int id, int index);
void listSetCaret(WindowHandle dlg, int id, int index);
void listSetSelection(WindowHandle dlg, int id, int index);  // list boxes and drop-down lists
int listSelection(WindowHandle dlg, int id);

// ---------------------------------------------------------------------------------------------
// Drawing (drawing.cpp) on a window's client area; every call shows at once.

BitmapHandle loadBitmap(const char* name);  // from the program's resources, case-insensitive
void freeBitmap(BitmapHandle b);
int bitmapWidth(BitmapHandle b);
int bitmapHeight(BitmapHandle b);
void drawBitmap(WindowHandle w, int x, int y, BitmapHandle b);

enum : uint32_t {
    TEXT_LEFT = 0,
    TEXT_CENTER = 1u << 0,
    TEXT_RIGHT = 1u << 1,
    TEXT_VCENTER = 1u << 2,
    TEXT_SINGLELINE = 1u << 3,
    TEXT_NOCLIP = 1u << 4,
    TEXT_OPAQUE = 1u << 5,  // fill the rectangle with the background colour first
};
struct TextStyle {
    Color text = 0;
    Color background = rgb(255, 255, 255);
    uint32_t flags = TEXT_LEFT;
    const char* fontName = nullptr;  // nullptr: the window's default font
    int fontPixels = 0;              // 0: the default size
    bool bold = false;
    bool italic = false;
};
void drawText(WindowHandle w, const char* text, const Rect& r, const TextStyle& style);
// Measures text as drawText would lay it out (width and height in pixels).
Rect measureText(WindowHandle w, const char* text, const TextStyle& style);
void drawFrame(WindowHandle w, const Rect& r, Color c);  // 1-pixel outline, no fill
void fillRect(WindowHandle w, const Rect& r, Color c);
void drawIcon(WindowHandle w, int x, int y, const char* iconName);
// Asks for a MSG_PAINT, handled at once; it stands for a paint still queued for the window
// (showing one queues a paint), so the window is not drawn twice.
void repaintWindow(WindowHandle w);
// Brings a shown top-level window onto the screen before the thread blocks: handles the window
// system's messages (no input) until the window is mapped and exposed, paints it whole and
// waits until the display has the pixels; gives up after maxMs. True when it got there.
bool showOnScreenNow(WindowHandle w, int maxMs);

// ---------------------------------------------------------------------------------------------
// Settings store (store.cpp): string values under backslash-separated key paths, one per-user
// file.

// The file in use: $QUORVANE_SETTINGS when set, else $XDG_CONFIG_HOME (default ~/.config)
// /Quorvane Dice/quorvane.ini.
std::string storePath();
// Reads a value; false when the key or value does not exist or the file cannot be read.
bool storeRead(const char* keyPath, const char* valueName, std::string& out);
// Writes a value, creating missing keys; atomic, safe against a second writer.
bool storeWrite(const char* keyPath, const char* valueName, const char* text);
bool storeKeyExists(const char* keyPath);
// What the player should be told about the store in this run (a damaged file kept aside and
// where, a write that failed and why): true once, with the message; false otherwise.
bool storeProblem(std::string& message);

// ---------------------------------------------------------------------------------------------
// Sound (sound.cpp)

// Plays a RIFF WAVE image to the end before returning; returns at once without a device.
void playWave(const unsigned char* data, size_t size);
// Length in milliseconds of a RIFF WAVE image playWave accepts (PCM, 8-bit unsigned or 16-bit
// signed, mono or stereo); -1 for an image it refuses.
int wavDurationMs(const unsigned char* data, size_t size);

// ---------------------------------------------------------------------------------------------
// Help (help.cpp)

// Shows our help window at a topic context (0: contents).
void showHelp(WindowHandle owner, int context);

// ---------------------------------------------------------------------------------------------
// Embedded resources (platform/embedded.cpp, the same for every backend; the program installs
// the table at start-up, see platform/embedded.h)

// Raw bytes of an embedded resource of the given type ("SOUND", "HELP" ...), or null.
const unsigned char* resourceData(const char* type, const char* name, size_t* size);

// ---------------------------------------------------------------------------------------------
// Machine identity (identity.cpp)

bool hostName(std::string& out);          // the machine's host name
bool firstIPv4Address(std::string& out);  // first non-loopback IPv4 of an interface, dotted

}  // namespace plat

// ---------------------------------------------------------------------------------------------
// Sockets (platform/posix/sockets.cpp): IPv4 TCP streams for the mail of a network game. Every
// socket these calls make is non-blocking with TCP_NODELAY; no call raises SIGPIPE. A socket is a
// handle, -1 for none.

namespace plat {

// What a send or receive found when it moved no bytes.
enum : long { SOCK_WOULD_BLOCK = 0, SOCK_GONE = -1 };
// Error codes above this, up to 0xff more, are failed name look-ups rather than system errors.
constexpr int SOCK_LOOKUP_ERROR = 0x10000;

// A listener on every local address at port with the given backlog; -1 on failure, with the
// failed call's name and errno in *failedCall / *error when given.
int sockListen(int port, int backlog, const char** failedCall = nullptr, int* error = nullptr);
// One waiting connection of a listener, or -1 when none is waiting (never waits).
int sockAccept(int listener);
// Connects to host (a name or dotted IPv4 address) at port, waiting at most timeoutMs; -1 on
// failure with the failed call's name ("gethostbyname" or "connect") and the error code.
int sockConnect(const char* host, int port, int timeoutMs, const char** failedCall, int* error);
// Sends what the socket takes now: the number of bytes sent (0 when it takes nothing now), or
// SOCK_GONE when the peer has closed or reset the connection.
long sockSend(int s, const void* data, size_t size);
// Receives what is waiting, at most size bytes: the number read, SOCK_WOULD_BLOCK when nothing
// is waiting, SOCK_GONE when the peer has closed or reset the connection.
long sockRecv(int s, void* data, size_t size);
// Shuts down the sending direction (the peer reads an orderly end).
void sockShutdownSend(int s);
void sockClose(int s);
// Test aid: closes so that the peer sees a reset instead of an orderly end.
void sockAbort(int s);
// The system's text for an error code, a look-up's included ("" when it has none).
std::string sockErrorText(int error);

}  // namespace plat
