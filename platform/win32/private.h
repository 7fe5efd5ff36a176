// Shared state of the Win32 backend: the record behind every window handle, the handle registry,
// the one procedure thunk and the helpers the backend's files share.
#pragma once

// The Windows headers, in the order they need: Winsock before windows.h (which would bring the
// old winsock.h), the rest after it.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <iphlpapi.h>
// clang-format on

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"

namespace plat {

// Our own message: the modal hook runs once the dialog is up and its loop turns.
constexpr UINT kRunModalHook = WM_APP + 1;

enum class WindowKind { Main, Dialog, Control, Button, Help };

// One record per handle. Records are never freed while the program runs: a destroyed window
// stays in the graveyard with alive = false, so a stale handle never points into freed memory.
struct Window {
    WindowKind kind = WindowKind::Control;
    bool alive = true;
    bool destroying = false;  // MSG_DESTROY is being delivered; a second destroy is ignored
    HWND hwnd = nullptr;
    int screenPaints = 0;   // WM_PAINT messages handled
    bool hwndGone = false;  // Windows destroyed the window before we did
    WindowProc proc = nullptr;
    Window* parent = nullptr;  // the dialog or window that holds a control
    Window* owner = nullptr;   // the window that owns a dialog
    int id = -1;
    ControlKind controlKind = ControlKind::Static;
    uint32_t style = 0;
    BitmapHandle bitmap = nullptr;  // what a picture control shows
    std::string text;               // the text as given, for controls that show it transformed
    int byteLimit = 0;              // an edit box's limit in bytes of UTF-8, 0 for none
    bool cutting = false;           // the box's text is being cut back to its limit
    // The persistent picture of the client area: a top-down 32-bit DIB section.
    HDC canvasDC = nullptr;
    HBITMAP canvasBitmap = nullptr;
    HGDIOBJ canvasOld = nullptr;
    uint32_t* canvasBits = nullptr;
    int canvasW = 0, canvasH = 0;
    // WM_PAINT is running the procedure: its draws land on the canvas, and the canvas is shown
    // once when the procedure is done, over the paint's rectangle and what was drawn besides.
    bool painting = false;
    RECT drawnWhilePainting{0, 0, 0, 0};
    Color background = rgb(212, 208, 200);
    bool hasMenu = false;
    // dialogs
    bool modal = false;
    bool empty = false;  // laid out by its procedure (the banner)
    intptr_t initParam = 0;
    std::string templateName;
    bool dialogKeys = true;
    const AcceleratorTable* accelerators = nullptr;
    HACCEL haccel = nullptr;
    HFONT font = nullptr;  // the dialog's own font, made from its template
};

struct Bitmap {
    HBITMAP dib = nullptr;
    HDC dc = nullptr;  // a memory DC the picture stays selected into
    int width = 0, height = 0;
    bool alpha = false;  // some pixel is not opaque: drawn with GdiAlphaBlend
};
bool isLiveBitmap(BitmapHandle b);
// A picture of the program's resources ("BITMAP" or "ICON") as a DIB, or null.
BitmapHandle pictureBitmap(const char* type, const char* name);
// Copies a picture to a DC, blending when it has transparency.
void blitPicture(HDC dc, int x, int y, BitmapHandle b);

struct Window;
// What the backend keeps for the whole run.
struct AppState {
    bool started = false;
    std::unordered_set<Window*> liveSet;
    std::unordered_map<HWND, Window*> byHwnd;
    std::vector<std::unique_ptr<Window>> graveyard;  // every record ever made
    ModalHook modalHook;
    MessageBoxHook messageBoxHook;
    Window* acceleratorWindow = nullptr;
    std::map<Color, HBRUSH> brushes;
};
AppState& appState();

// Registry of handles.
Window* newWindow(WindowKind kind);
Window* live(WindowHandle h);  // null unless h is a live window
Window* fromHwnd(HWND h);      // the live record of exactly this window
void bindHwnd(Window* w, HWND h);
void destroyRecord(Window* w);  // sends MSG_DESTROY, tears down children and owned windows
Window* topOf(Window* w);
intptr_t callProc(Window* w, unsigned msg, intptr_t wParam, intptr_t lParam);
std::vector<Window*> liveWindows();

// The one translation from Windows messages to ours, for windows and dialogs alike.
// handled says whether our procedure took the message; the result is what it answered.
intptr_t deliver(Window* w, UINT msg, WPARAM wp, LPARAM lp, bool& handled);
LRESULT CALLBACK windowThunk(HWND h, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK dialogThunk(HWND h, UINT msg, WPARAM wp, LPARAM lp);
extern const wchar_t* const kMainClass;
extern const wchar_t* const kHelpClass;
HINSTANCE instance();

// Canvas of a window or dialog, sized to its client area.
void syncCanvas(Window* w);
// Shows a rectangle of the canvas on screen at once.
void showCanvas(Window* w, const RECT& r);
void paintFromCanvas(Window* w, HDC dc, const RECT& r);

// Text: the game writes its texts in UTF-8; Windows takes wide text.
std::wstring wide(const char* text);
std::string narrow(const wchar_t* text, int length = -1);
// Fonts the program names, mapped to what the system has ("Times New Roman Bold Italic" is the
// face "Times New Roman", bold and italic).
HFONT makeFont(const char* fontName, int pixels, bool bold, bool italic);
// The same, made once and kept for the program's life.
HFONT cachedFont(const char* fontName, int pixels, bool bold, bool italic);
int pointsToPixels(int points);
HBRUSH solidBrush(Color c);  // cached for the program's life

// Looks up a function of a DLL loaded by name (the DLLs the program's imports leave out, loaded
// when first needed) as the type the caller keeps it in; false, and out null, when it is missing.
template <typename F>
bool bindProc(HMODULE dll, const char* name, F& out) {
    out = dll ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name))) : nullptr;
    return out != nullptr;
}

// Modal loops running now; the main window's accelerators only translate keys while none is.
extern int modalDepth;
// Waits for the application's user model id to be set (setDesktopEntry sets it on a thread of
// its own while the program starts); called before a window of the program is shown, as the
// id only counts when it comes before the first one.
void appIdBeforeShow();
// The main loop's routing of one message: dialog handling, accelerators, then dispatch.
void routeMessage(MSG& m, bool translate = true);
void runModalHook(Window* dlg);
// Builds a DLGTEMPLATE and its items word by word, as the dialog manager reads them.
class TemplateWriter {
public:
    void word(WORD w) { words_.push_back(w); }
    void dword(DWORD d) {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    void shortValue(int v) {
        word(static_cast<WORD>(static_cast<short>(std::clamp(v, -32768, 32767))));
    }
    void text(const std::wstring& s) {
        for (wchar_t c : s) word(static_cast<WORD>(c));
        word(0);
    }
    void alignDword() {
        if (words_.size() % 2) word(0);
    }
    const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_;
};

// The in-memory template of a dialog, and the dialog building the runners share.
void writeTemplate(TemplateWriter& out, const DialogTemplate& t);
bool validTemplate(const DialogTemplate& t);
// What WM_INITDIALOG receives: the record, and the template (null for an empty dialog).
struct PendingDialog {
    Window* record;
    const DialogTemplate* tmpl;
};
Window* newDialogRecord(const DialogTemplate* t, Window* owner, WindowProc proc, bool modal,
                        intptr_t initParam);
const DialogTemplate& emptyTemplate();
HWND ownerHwnd(Window* owner);
// A narrow button's caption, one character a line.
std::wstring verticalText(const char* text);
// Dialog handling shared by the template and the empty forms.
Window* controlOf(Window* dlg, int id);
// Menus of the main window.
HMENU buildMenu(const MenuTemplate* t);
// Keeps the system from polling the pointer while it rests on a control (controls.cpp).
void quietHover(HWND control);
// Colour requests being answered now: drawing meanwhile lands on the canvas and shows with the
// next paint.
extern int colorRequestDepth;

}  // namespace plat
