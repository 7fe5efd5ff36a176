// The Win32 application: the handle registry, the message loop with its dialog handling and
// accelerators, timers, message boxes, text and fonts, and the test hooks of the platform layer.

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/win32/private.h"

namespace plat {

// Turns window handles, native HWNDs and queued messages into work on shared Window records.
// newWindow registers a record, bindHwnd ties it to its HWND, and from then on live and fromHwnd
// decide whether a handle or HWND still counts; destroyRecord takes it out again. The message
// loops pass what they fetch to routeMessage, which offers keys to dialogs, then to the
// accelerators, before dispatching. init has to succeed before windows of the two registered
// classes can be created. The test aids at the end send keys through the same routeMessage, so
// they meet the same rules.
int modalDepth = 0;
int colorRequestDepth = 0;

namespace {

struct AppState {
    bool started = false;
    std::unordered_set<Window*> liveSet;
    std::unordered_map<HWND, Window*> byHwnd;
    // Records stay allocated after destruction, so a stale pointer can still be read and its
    // address is not reused for a new window.
    std::vector<std::unique_ptr<Window>> graveyard;  // every record ever made
    ModalHook modalHook;
    MessageBoxHook messageBoxHook;
    // The one window whose accelerator table routeMessage consults; destroyRecord clears it when
    // that window goes.
    Window* acceleratorWindow = nullptr;
    std::map<Color, HBRUSH> brushes;
};

// Built on first use and never deleted, so it can still be used while static objects are torn down
// at exit.
AppState& state() {
    static AppState* s = new AppState;
    return *s;
}

}  // namespace

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Registry of handles

Window* newWindow(WindowKind kind) {
    auto rec = std::make_unique<Window>();
    rec->kind = kind;
    Window* w = rec.get();
    state().graveyard.push_back(std::move(rec));
    state().liveSet.insert(w);
    return w;
}

// Looks the pointer up without dereferencing it, so a handle to a destroyed window gives null.
// Handles coming from callers go through here before their fields are read.
Window* live(WindowHandle h) {
    if (!h) return nullptr;
    return state().liveSet.count(h) ? h : nullptr;
}

Window* fromHwnd(HWND h) {
    auto& m = state().byHwnd;
    auto it = m.find(h);
    return it == m.end() ? nullptr : it->second;
}

void bindHwnd(Window* w, HWND h) {
    w->hwnd = h;
    state().byHwnd[h] = w;
}

// Returns a copy, in no particular order, so the caller may destroy windows while walking it.
// Entries can therefore die during the walk.
std::vector<Window*> liveWindows() {
    return {state().liveSet.begin(), state().liveSet.end()};
}

// Climbs only from controls and buttons and stops at the first record of another kind. A control
// without a parent is returned itself, and null stays null.
Window* topOf(Window* w) {
    while (w && (w->kind == WindowKind::Control || w->kind == WindowKind::Button) && w->parent)
        w = w->parent;
    return w;
}

// A dead record or one without a procedure answers 0, so MSG_DESTROY has to be sent while alive is
// still true.
intptr_t callProc(Window* w, unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (!w || !w->alive || !w->proc) return 0;
    return w->proc(w, msg, wParam, lParam);
}

// Tears down in a fixed order: owned windows, the MSG_DESTROY notice, the registry entries, the
// native window, then the GDI objects and the accelerator table. The record itself remains in the
// graveyard.
void destroyRecord(Window* w) {
    // A procedure may destroy its own window again while it is told of its destruction.
    if (!w || !w->alive || w->destroying) return;
    w->destroying = true;
    auto& s = state();
    // Windows owned by this one go first: a dialog never outlives its owner.
    std::vector<Window*> owned;
    // Gathered into a vector first, because each recursive call erases from liveSet and would
    // invalidate an iterator walking it.
    for (Window* other : s.liveSet)
        if (other->owner == w) owned.push_back(other);
    for (Window* o : owned) destroyRecord(o);
    // Procedures run by the owned windows' teardown, and by the notice below, may destroy this
    // window's parent, which marks this record dead. alive is therefore tested after both steps.
    if (!w->alive) return;
    callProc(w, MSG_DESTROY, 0, 0);
    if (!w->alive) return;
    w->alive = false;
    s.liveSet.erase(w);
    if (s.acceleratorWindow == w) s.acceleratorWindow = nullptr;
    std::vector<Window*> children;
    for (Window* other : s.liveSet)
        if (other->parent == w) children.push_back(other);
    // Children are only marked dead and unlisted, without a MSG_DESTROY of their own; Windows
    // destroys their native windows along with the parent's.
    for (Window* c : children) {
        c->alive = false;
        s.liveSet.erase(c);
        if (c->hwnd) s.byHwnd.erase(c->hwnd);
    }
    HWND h = w->hwnd;
    if (h) {
        s.byHwnd.erase(h);
        // The record is gone from the map first, so the messages of the teardown reach no
        // procedure of ours.
        if (w->hwndGone) {
        } else if (w->modal && w->kind == WindowKind::Dialog) {
            // A dialog run by the system's modal loop must be ended with EndDialog, not
            // DestroyWindow; the loop then returns -1.
            EndDialog(h, -1);
        } else if (IsWindow(h)) {
            // An owned message box goes with its window.
            DestroyWindow(h);
        }
    }
    if (w->canvasDC) {
        // The old bitmap goes back into the DC first, since GDI does not delete a bitmap that is
        // still selected.
        SelectObject(w->canvasDC, w->canvasOld);
        DeleteDC(w->canvasDC);
        DeleteObject(w->canvasBitmap);
        w->canvasDC = nullptr;
        w->canvasBitmap = nullptr;
        w->canvasBits = nullptr;
    }
    if (w->font) DeleteObject(w->font);
    w->font = nullptr;
    if (w->haccel) DestroyAcceleratorTable(w->haccel);
    w->haccel = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Text and fonts

std::wstring wide(const char* text) {
    if (!text || !*text) return {};
    const int n = MultiByteToWideChar(1252, 0, text, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(1252, 0, text, -1, out.data(), n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

std::string narrow(const wchar_t* text, int length) {
    if (!text || length == 0) return {};
    const int n = WideCharToMultiByte(1252, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(1252, 0, text, length, out.data(), n, nullptr, nullptr);
    // A negative length means the text is null-terminated and the terminator was converted too, so
    // it is dropped. With an explicit length there is none to drop.
    if (length < 0 && !out.empty()) out.pop_back();
    return out;
}

// A point is 1/72 inch: at 96 dpi, 12 points give 12 * 96 / 72 = 16 pixels. Without a screen DC,
// 96 dpi is assumed.
int pointsToPixels(int points) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return MulDiv(points, dpi, 72);
}

// Creates a new font on each call, which the caller has to delete. Style words can only switch
// bold or italic on, never off.
HFONT makeFont(const char* fontName, int pixels, bool bold, bool italic) {
    std::string face = fontName ? fontName : "MS Sans Serif";
    // Style words at the end of a face name ask for the style.
    for (bool again = true; again;) {
        again = false;
        for (const char* word : {" Bold", " Italic"}) {
            const size_t n = std::char_traits<char>::length(word);
            if (face.size() > n && face.compare(face.size() - n, n, word) == 0) {
                face.resize(face.size() - n);
                if (word[1] == 'B') bold = true;
                if (word[1] == 'I') italic = true;
                again = true;
            }
        }
    }
    if (face == "System") bold = true;
    LOGFONTW lf{};
    // A negative height asks for the character height rather than the cell height, which would
    // include internal leading. Zero or negative sizes fall back to 13.
    lf.lfHeight = -(pixels > 0 ? pixels : 13);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    const std::wstring w = wide(face.c_str());
    // Copies at most 31 characters; the zeroed structure supplies the terminator when a longer
    // name is cut.
    wcsncpy(lf.lfFaceName, w.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// Brushes are made once per colour and shared, so callers must not delete what they get.
HBRUSH solidBrush(Color c) {
    auto& b = state().brushes;
    auto it = b.find(c);
    if (it != b.end()) return it->second;
    HBRUSH brush = CreateSolidBrush(c);
    b[c] = brush;
    return brush;
}

// ---------------------------------------------------------------------------------------------
// Application and message loop

int init(int, char**) {
    auto& s = state();
    if (s.started) return 1;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = windowThunk;
    wc.hInstance = instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kMainClass;
    if (!RegisterClassExW(&wc)) return 0;
    // The same structure serves the second class, which differs in name and in having a background
    // brush; the main class has none, so the system does not erase its windows.
    wc.lpszClassName = kHelpClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (!RegisterClassExW(&wc)) return 0;
    s.started = true;
    return 1;
}

// Order matters: a dialog's own keys come first, then accelerators, then normal dispatch. A
// message consumed by either of the first two never reaches a window procedure from here.
void routeMessage(MSG& m, bool translate) {
    auto& s = state();
    // Modeless dialogs that take part in the dialog handling get their keys first.
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
        HWND top = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
        Window* t = top ? fromHwnd(top) : nullptr;
        if (t && t->kind == WindowKind::Dialog) {
            // (A modal dialog's own loop does this for real keys; test keys come here.)
            if (t->modal || t->dialogKeys) {
                if (IsDialogMessageW(top, &m)) return;
            } else if (m.message == WM_KEYDOWN || m.message == WM_CHAR) {
                // Outside the dialog handling: Enter, Esc and Tab do nothing here, and the
                // other keys are the main window's.
                const WPARAM k = m.wParam;
                // These key codes equal the characters they type (13, 27 and 9), so one test
                // covers both WM_KEYDOWN and WM_CHAR.
                if (k == VK_RETURN || k == VK_ESCAPE || k == VK_TAB) return;
            }
        }
        Window* main = s.acceleratorWindow;
        // While modalDepth is above zero, main window commands must not fire from the keyboard.
        if (main && main->alive && main->haccel && modalDepth == 0) {
            const bool ours = top == main->hwnd ||
                              (t && t->kind == WindowKind::Dialog && !t->modal && !t->dialogKeys);
            if (ours && TranslateAcceleratorW(main->hwnd, main->haccel, &m)) return;
        }
    }
    if (translate) TranslateMessage(&m);
    DispatchMessageW(&m);
}

int runMessageLoop() {
    MSG m;
    for (;;) {
        // GetMessageW gives 0 for WM_QUIT, whose wParam is the exit code, and -1 for an error,
        // which ends the loop with 0.
        const BOOL r = GetMessageW(&m, nullptr, 0, 0);
        if (r == 0) return static_cast<int>(m.wParam);
        if (r < 0) return 0;
        routeMessage(m, true);
    }
}

void postQuit(int code) {
    PostQuitMessage(code);
}

// Handles what is queued, then keeps waiting for more until forMs has passed. Zero or a negative
// value empties the queue once and returns without waiting.
void processPendingMessages(int forMs) {
    const DWORD start = GetTickCount();
    MSG m;
    for (;;) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // Left for the loop that waits for it.
                PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            routeMessage(m, true);
        }
        // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and
        // a current value of 0x10 give 32 ms.
        const DWORD spent = GetTickCount() - start;
        if (forMs <= 0 || spent >= static_cast<DWORD>(forMs)) return;
        // Wakes on new input or when the remaining time is up, and the loop then looks at the
        // queue again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(forMs) - spent,
                                  QS_ALLINPUT);
    }
}

void sleepMs(int ms) {
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

void beep() {
    MessageBeep(MB_OK);
}

// ---------------------------------------------------------------------------------------------
// Timers

bool setTimer(WindowHandle w, int id, int periodMs) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return false;
    // With no callback given, ticks arrive as WM_TIMER messages at the window. Periods below 1 are
    // raised to 1, which keeps a negative value from turning into a huge unsigned one.
    return SetTimer(rec->hwnd, static_cast<UINT_PTR>(id), static_cast<UINT>(std::max(periodMs, 1)),
                    nullptr) != 0;
}

void killTimer(WindowHandle w, int id) {
    Window* rec = live(w);
    if (rec && rec->hwnd) KillTimer(rec->hwnd, static_cast<UINT_PTR>(id));
}

// ---------------------------------------------------------------------------------------------
// Message boxes

int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) {
    auto& s = state();
    // An installed hook answers in place of the box, so nothing is shown and modalDepth stays as
    // it is. It receives empty strings for null texts.
    if (s.messageBoxHook) return s.messageBoxHook(text ? text : "", caption ? caption : "", flags);
    Window* o = live(owner);
    HWND ownerHwnd = o ? topOf(o)->hwnd : nullptr;
    HWND active = GetActiveWindow();
    UINT type = (flags & MsgBox::YesNo) ? MB_YESNO : MB_OK;
    // The icon is compared as a whole field under the mask, not tested as a single bit.
    if ((flags & 0xF0) == MsgBox::IconWarning) type |= MB_ICONWARNING;
    if ((flags & 0xF0) == MsgBox::IconError) type |= MB_ICONERROR;
    // Raised while the box is open so that routeMessage, if reached from within the box's own
    // loop, leaves the accelerators alone.
    ++modalDepth;
    const int r = MessageBoxW(ownerHwnd, wide(text).c_str(), wide(caption).c_str(), type);
    --modalDepth;
    // The window that was active when the box opened gets the activation back.
    if (active && IsWindow(active)) SetActiveWindow(active);
    switch (r) {
        case IDYES:
            return ID_YES;
        case IDNO:
            return ID_NO;
        case IDCANCEL:
            return ID_CANCEL;
        case IDOK:
            return ID_OK;
        default:
            // Reached when the box could not be shown, for example; a question then counts as
            // answered No.
            return (flags & MsgBox::YesNo) ? ID_NO : ID_OK;
    }
}

// ---------------------------------------------------------------------------------------------
// Accelerators

bool installAccelerators(WindowHandle mainWindow, const AcceleratorTable* table) {
    Window* w = live(mainWindow);
    if (!w || !table) return false;
    std::vector<ACCEL> entries;
    for (int i = 0; i < table->count; ++i) {
        const AcceleratorEntry& e = table->entries[i];
        ACCEL a{};
        a.cmd = static_cast<WORD>(e.command & 0xFFFF);
        if (e.modifiers & ACCEL_ALT) {
            // Alt with a letter is a virtual key: the key's code is the upper-case letter.
            const unsigned char k = static_cast<unsigned char>(e.key);
            a.fVirt = FVIRTKEY | FALT;
            // For example, Alt with 'q' is stored as 'Q', the virtual key code of that key.
            a.key = static_cast<WORD>((k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k);
        } else {
            a.fVirt = 0;  // a typed character, case as given
            a.key = static_cast<WORD>(static_cast<unsigned char>(e.key));
        }
        entries.push_back(a);
    }
    HACCEL h = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
    if (!h) return false;
    // The old table is released only once the new one exists, so a failure leaves the earlier
    // accelerators working.
    if (w->haccel) DestroyAcceleratorTable(w->haccel);
    w->haccel = h;
    // Only the pointer is kept, so the table has to outlive its use through this window.
    w->accelerators = table;
    state().acceleratorWindow = w;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Test hooks

void setModalHook(ModalHook hook) {
    state().modalHook = std::move(hook);
}

void setMessageBoxHook(MessageBoxHook hook) {
    state().messageBoxHook = std::move(hook);
}

void runModalHook(Window* dlg) {
    auto& s = state();
    if (s.modalHook && live(dlg)) {
        // Calling a copy keeps the running function alive even if setModalHook assigns over the
        // stored one.
        ModalHook hook = s.modalHook;  // the hook may replace itself
        hook(dlg, dlg->templateName.c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// Test aids

void testSendKey(WindowHandle w, char key, uint32_t modifiers) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return;
    HWND top = topOf(rec)->hwnd;
    HWND target = nullptr;
    if (rec->kind == WindowKind::Control || rec->kind == WindowKind::Button) {
        target = rec->hwnd;
        SetFocus(target);
    } else {
        target = GetFocus();
        // For a window rather than a control, the focused control gets the key if it lies in the
        // same top-level window; otherwise the window itself does.
        if (!target || GetAncestor(target, GA_ROOT) != top) target = rec->hwnd;
    }
    const unsigned char k = static_cast<unsigned char>(key);
    WPARAM vk = 0;
    switch (k) {
        case '\r':
            vk = VK_RETURN;
            break;
        case 27:
            vk = VK_ESCAPE;
            break;
        case '\t':
            vk = VK_TAB;
            break;
        case ' ':
            vk = VK_SPACE;
            break;
        default:
            break;
    }
    const bool alt = (modifiers & ACCEL_ALT) != 0;
    if (alt) {
        // Alt with a letter: the key itself, as accelerators with Alt and mnemonics take it.
        const unsigned char upper =
            (k >= 'a' && k <= 'z') ? static_cast<unsigned char>(k - 'a' + 'A') : k;
        // Accelerators read Alt from the keyboard state, so it is held there meanwhile.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        const BYTE menu = keys[VK_MENU];
        keys[VK_MENU] = 0x80;
        SetKeyboardState(keys);
        // Bit 29 of lParam tells that Alt is down; the low 1 is the repeat count.
        MSG m{target, WM_SYSKEYDOWN, upper, 1 | (1L << 29), 0, {}};
        routeMessage(m, false);
        // The key press may have closed the target, so the release is sent only if it still
        // exists.
        if (IsWindow(target)) {
            MSG u{target, WM_SYSKEYUP, upper, static_cast<LPARAM>(0xE0000001u), 0, {}};
            routeMessage(u, false);
        }
        keys[VK_MENU] = menu;
        SetKeyboardState(keys);
    } else if (vk) {
        // Enter, Esc, Tab and Space are keys the dialog manager and buttons act on.
        MSG m{target, WM_KEYDOWN, vk, 1, 0, {}};
        // Translation is on here so that the key press also yields its WM_CHAR; the other forms
        // are sent without it.
        routeMessage(m, true);
        if (IsWindow(target)) {
            MSG u{target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), 0, {}};
            routeMessage(u, false);
        }
    } else {
        // Any other key arrives as the character it types, case as given.
        MSG c{target, WM_CHAR, static_cast<WPARAM>(k), 1, 0, {}};
        routeMessage(c, false);
    }
    processPendingMessages(0);
}

void testSendMouse(WindowHandle w, int x, int y, bool rightButton) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return;
    SendMessageW(rec->hwnd, rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN,
                 rightButton ? MK_RBUTTON : MK_LBUTTON, static_cast<LPARAM>(packPoint(x, y)));
    // The press may destroy the window, so the handle is looked up again before the release is
    // sent.
    if (live(w))
        SendMessageW(rec->hwnd, rightButton ? WM_RBUTTONUP : WM_LBUTTONUP, 0,
                     static_cast<LPARAM>(packPoint(x, y)));
}

void testCloseBox(WindowHandle w) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return;
    // Sends the system command a click on the close box produces, to the top-level window even
    // when given a control.
    SendMessageW(topOf(rec)->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    processPendingMessages(0);
}

std::string testWidgetClass(WindowHandle w) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return {};
    wchar_t name[64] = {};
    GetClassNameW(rec->hwnd, name, 63);
    return narrow(name);
}

}  // namespace plat
