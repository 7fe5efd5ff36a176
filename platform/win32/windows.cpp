// Windows of the Win32 backend: the one thunk from the Windows procedures to ours, the main
// window with its menu and buttons, and the calls that show, move, enable and name windows.

#include <algorithm>

#include "platform/win32/private.h"

namespace plat {

// Carries Win32 messages to the procedure held in a window's record, and the layer's window calls
// back to the HWNDs. windowThunk finds the record bound to an HWND, deliver translates the message
// and reports through handled whether its result stands, and DefWindowProcW takes the rest. Calls
// that take a handle look it up with live first, so a stale handle does not reach Windows. A
// procedure may destroy its own window during a call, which is why the record is looked up again
// afterwards where it is still needed. Heights of main windows and dialogs are counted as client
// area plus nominal bars.
const wchar_t* const kMainClass = L"QuorvaneMain";
const wchar_t* const kHelpClass = L"QuorvaneHelp";

namespace {

// Our own message: the modal hook runs once the dialog is up and its loop turns.
constexpr UINT kRunModalHook = WM_APP + 1;

// There is no sizing frame or maximize box, so the user cannot resize the window. WS_CLIPCHILDREN
// keeps canvas painting off the buttons, and without WS_VISIBLE the window stays hidden until
// showWindow.
constexpr DWORD kMainStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

Window* recordOf(HWND h) {
    return h ? fromHwnd(h) : nullptr;
}

// Only the notifications the layer names reach a procedure: clicks of buttons and pictures,
// edits of edit boxes, a new selection in a list.
bool forwardedNotification(Window* control, int code) {
    if (!control) return code == 0;  // menus and accelerators
    // The code compared here is the raw high word from Windows, so the layer's NOTIFY_ constants
    // must keep the Windows values.
    switch (control->controlKind) {
        case ControlKind::Edit:
            return code == NOTIFY_EDIT_CHANGE;
        case ControlKind::ListBox:
        case ControlKind::ComboList:
            return code == NOTIFY_LIST_SELCHANGE;
        default:
            return code == NOTIFY_CLICKED;
    }
}

int extraHeight(const Window* w) {
    if (w->kind == WindowKind::Main)
        return GetSystemMetrics(SM_CYCAPTION) + (w->hasMenu ? GetSystemMetrics(SM_CYMENU) : 0);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. The whole mask is compared, since
    // a dialog with just a border would pass a plain nonzero test.
    if (w->kind == WindowKind::Dialog && w->hwnd &&
        (GetWindowLongW(w->hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        return GetSystemMetrics(SM_CYCAPTION);
    return 0;
}

// Gives a top-level window a client area of the size asked for.
void setClientSize(Window* w, int x, int y, int clientW, int clientH, bool move) {
    RECT r{0, 0, std::max(clientW, 1), std::max(clientH, 1)};
    const DWORD style = static_cast<DWORD>(GetWindowLongW(w->hwnd, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongW(w->hwnd, GWL_EXSTYLE));
    // The rectangle grows from the client size to the outer size for the window's current styles.
    // Windows reckons with a menu bar of one line here.
    AdjustWindowRectEx(&r, style, GetMenu(w->hwnd) != nullptr, ex);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!move) flags |= SWP_NOMOVE;
    SetWindowPos(w->hwnd, nullptr, x, y, r.right - r.left, r.bottom - r.top, flags);
    // A menu bar that wraps onto two lines takes from the client area: give it back.
    RECT c;
    GetClientRect(w->hwnd, &c);
    // The client rectangle starts at 0, so c.bottom is its height. If 400 was asked for and a
    // second menu line of 20 leaves 380, the outer height grows by 400 - 380 = 20.
    if (c.bottom != std::max(clientH, 1)) {
        RECT outer;
        GetWindowRect(w->hwnd, &outer);
        SetWindowPos(w->hwnd, nullptr, 0, 0, outer.right - outer.left,
                     outer.bottom - outer.top + std::max(clientH, 1) - c.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    // This comes after both size changes, so the canvas is matched to the final client area.
    syncCanvas(w);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The thunk

intptr_t deliver(Window* w, UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
    // A return that leaves this false sends the message on to default processing, and windowThunk
    // drops the value returned with it.
    handled = false;
    switch (msg) {
        case WM_CREATE:
            // This arrives while CreateWindowExW is still running, so the procedure sees
            // MSG_CREATE before the creator has its handle. Its answer is ignored: it cannot stop
            // the creation.
            handled = true;
            callProc(w, MSG_CREATE, 0, 0);
            return 0;
        case WM_COMMAND: {
            if (lp == 0) {
                // A menu item or an accelerator: the command id alone, as the layer gives it.
                handled = true;
                // An accelerator sets the high word to 1. Command 105 then comes as 0x00010069,
                // and LOWORD brings it back to 105.
                return callProc(w, MSG_COMMAND, static_cast<intptr_t>(LOWORD(wp)), 0);
            }
            Window* control = recordOf(reinterpret_cast<HWND>(lp));
            const int code = HIWORD(wp);
            if (!forwardedNotification(control, code)) return 0;
            handled = true;
            // The id stays in the low word and the notification in the high word, but the control
            // goes as its record, not as its HWND.
            return callProc(w, MSG_COMMAND, static_cast<intptr_t>(wp),
                            reinterpret_cast<intptr_t>(control));
        }
        // Windows uses the low four bits of wp itself: 0xF063 must be masked to 0xF060 before it
        // equals SC_CLOSE.
        case WM_SYSCOMMAND:
            // The main window's close box becomes MSG_CLOSE by the default handling.
            if ((wp & 0xFFF0) != SC_CLOSE || w->kind != WindowKind::Dialog) return 0;
            // A nonzero answer means the dialog's procedure has dealt with the close. Zero lets
            // the default handling go on.
            handled = callProc(w, MSG_SYSCOMMAND, SYSCMD_CLOSE, 0) != 0;
            return 0;
        case WM_CLOSE:
            if (w->kind == WindowKind::Dialog) return 0;  // Cancel, by the dialog manager
            handled = true;
            // Zero means the window may go. The procedure may have destroyed it already and still
            // answered 0, as MainWndProc does, so live is asked again before the record is used.
            if (callProc(w, MSG_CLOSE, 0, 0) == 0) destroyRecord(live(w));
            return 0;
        case WM_TIMER:
            handled = true;
            callProc(w, MSG_TIMER, static_cast<intptr_t>(wp), 0);
            return 0;
        case WM_ERASEBKGND:
            handled = true;
            return 1;  // the canvas covers the client area in WM_PAINT
        case WM_PAINT: {
            handled = true;
            PAINTSTRUCT ps;
            // BeginPaint also marks the area as painted; without it Windows would keep sending
            // WM_PAINT. The canvas is brought to size before the procedure draws on it, and copied
            // to the screen after.
            HDC dc = BeginPaint(w->hwnd, &ps);
            syncCanvas(w);
            callProc(w, MSG_PAINT, 0, 0);
            if (live(w)) paintFromCanvas(w, dc, ps.rcPaint);
            EndPaint(w->hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            handled = true;
            // The GET_ macros keep the sign, so a point left of or above the client area stays
            // negative when it is packed.
            callProc(w, msg == WM_LBUTTONDOWN ? MSG_LBUTTONDOWN : MSG_RBUTTONDOWN,
                     static_cast<intptr_t>(wp), packPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN: {
            Window* control = recordOf(reinterpret_cast<HWND>(lp));
            if (!control) return 0;
            // The request lives on this stack frame, so the procedure must fill it in during the
            // call and not keep the pointer.
            ColorRequest req;
            req.controlId = control->id;
            // A depth rather than a flag: if one colour request leads to another, the inner one's
            // end does not clear the outer one.
            ++colorRequestDepth;
            callProc(w, MSG_CTLCOLOR, reinterpret_cast<intptr_t>(&req),
                     reinterpret_cast<intptr_t>(control));
            --colorRequestDepth;
            HDC dc = reinterpret_cast<HDC>(wp);
            // With no colours from the procedure, statics and buttons take the window's
            // background, while edits and lists keep the Windows colours.
            if (!req.handled) {
                if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
                    // Statics lie on the dialog's own colour.
                    SetBkColor(dc, w->background);
                    handled = true;
                    return reinterpret_cast<intptr_t>(solidBrush(w->background));
                }
                return 0;
            }
            handled = true;
            SetTextColor(dc, req.text);
            // The brush fills the control and the background colour fills the cells behind its
            // letters. They must be the same, or the text would stand in boxes of another colour.
            SetBkColor(dc, req.background);
            return reinterpret_cast<intptr_t>(solidBrush(req.background));
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            Window* control = recordOf(item->hwndItem);
            if (!control || control->controlKind != ControlKind::BitmapStatic) return 0;
            handled = true;
            // The background is filled first, so a picture that is no longer live leaves a plain
            // area and not old pixels.
            FillRect(item->hDC, &item->rcItem, solidBrush(w->background));
            if (isLiveBitmap(control->bitmap)) blitPicture(item->hDC, 0, 0, control->bitmap);
            return 1;
        }
        case kRunModalHook:
            handled = true;
            runModalHook(w);
            return 0;
        case WM_DESTROY:
            // Windows destroys it (the end of a dialog box, a parent going): tell the procedure.
            if (w->alive && !w->destroying) {
                // This is set before destroyRecord runs, because Windows is already taking the
                // HWND down and the record must show that.
                w->hwndGone = true;
                destroyRecord(w);
            }
            return 0;
        default:
            // The dialog manager's own messages (the default button, repositioning) stay its.
            if (w->kind == WindowKind::Dialog &&
                (msg == DM_GETDEFID || msg == DM_SETDEFID || msg == DM_REPOSITION))
                return 0;
            // DM_GETDEFID, DM_SETDEFID and DM_REPOSITION are WM_USER to WM_USER + 2, so the dialog
            // exception has to come before this range. Program messages with those three numbers
            // therefore do not reach a dialog's procedure from here.
            if (msg >= WM_USER && msg < WM_APP) {
                handled = true;
                return callProc(w, msg, static_cast<intptr_t>(wp), static_cast<intptr_t>(lp));
            }
            return 0;
    }
}

// The record travels as the creation parameter and is bound at WM_NCCREATE, so WM_CREATE already
// finds it. Messages before that, and those after the record is no longer alive, get the default
// processing.
LRESULT CALLBACK windowThunk(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        if (auto* w = static_cast<Window*>(cs->lpCreateParams)) bindHwnd(w, h);
    }
    Window* w = fromHwnd(h);
    if (w && w->alive) {
        bool handled = false;
        const intptr_t r = deliver(w, msg, wp, lp, handled);
        if (handled) return r;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------------------------------------
// The main window and its buttons

HMENU buildMenu(const MenuTemplate* t) {
    // A null template gives a window without a menu. Each popup belongs to the bar once appended,
    // and the bar belongs to the window it is attached to, so neither is freed separately after
    // that.
    if (!t) return nullptr;
    HMENU bar = CreateMenu();
    for (int i = 0; i < t->count; ++i) {
        const MenuItem& top = t->items[i];
        HMENU popup = CreatePopupMenu();
        for (int j = 0; j < top.popupCount; ++j) {
            const MenuItem& it = top.popupItems[j];
            if (!it.text)
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(it.id), wide(it.text).c_str());
        }
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), wide(top.text).c_str());
    }
    return bar;
}

WindowHandle createMainWindow(const MainWindowSpec& spec) {
    if (!spec.proc) return nullptr;
    Window* w = newWindow(WindowKind::Main);
    // The procedure and colours must be in the record before CreateWindowExW, which already sends
    // messages to the procedure.
    w->proc = spec.proc;
    w->background = spec.background;
    w->hasMenu = spec.menu != nullptr;
    HMENU menu = buildMenu(spec.menu);
    HWND h = CreateWindowExW(0, kMainClass, wide(spec.caption).c_str(), kMainStyle, spec.x, spec.y,
                             spec.width, spec.height, nullptr, menu, instance(), w);
    if (!h) {
        // The record is marked dead instead of being handed out, since no window stands behind it.
        w->alive = false;
        return nullptr;
    }
    if (BitmapHandle icon = pictureBitmap("ICON", spec.iconName)) {
        // The window's icon from the program's own picture.
        ICONINFO ii{};
        ii.fIcon = TRUE;
        ii.hbmColor = icon->dib;
        ii.hbmMask = CreateBitmap(icon->width, icon->height, 1, 1, nullptr);
        if (HICON hi = CreateIconIndirect(&ii)) {
            SendMessageW(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hi));
            SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hi));
        }
        // CreateIconIndirect copies both bitmaps, so the mask made here can go, while the colour
        // bitmap stays with the picture.
        DeleteObject(ii.hbmMask);
    }
    // The size given at creation was provisional. With a caption of 23 and a menu of 20, a height
    // of 460 gives a client area of 417, while the full width goes to the client area.
    setClientSize(w, spec.x, spec.y, spec.width, spec.height - extraHeight(w), true);
    return w;
}

WindowHandle createButton(WindowHandle parent, const char* text, int id, int x, int y, int w, int h,
                          bool visible) {
    Window* p = live(parent);
    if (!p || !p->hwnd) return nullptr;
    Window* b = newWindow(WindowKind::Button);
    b->parent = p;
    b->id = id;
    b->controlKind = ControlKind::Button;
    // For a child window the menu argument carries the control id, which comes back in the low
    // word of WM_COMMAND when the button is clicked.
    HWND bh = CreateWindowExW(0, L"BUTTON", wide(text).c_str(),
                              WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | (visible ? WS_VISIBLE : 0), x,
                              y, w, h, p->hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              instance(), nullptr);
    if (!bh) {
        b->alive = false;
        return nullptr;
    }
    // BUTTON is a Windows class and does not pass through windowThunk, so the record is bound by
    // hand. Without it recordOf would not find the button when its parent gets the click.
    bindHwnd(b, bh);
    SendMessageW(bh, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return b;
}

void destroyWindow(WindowHandle w) {
    destroyRecord(live(w));
}

bool isWindow(WindowHandle w) {
    return live(w) != nullptr;
}

void showWindow(WindowHandle h, int show) {
    Window* w = live(h);
    if (!w || !w->hwnd) return;
    // A show value other than the three tested below shows the window at its normal size and
    // activates it.
    int cmd = SW_SHOWNORMAL;
    if (show == SHOW_HIDE) cmd = SW_HIDE;
    if (show == SHOW_MINIMIZED) cmd = SW_SHOWMINIMIZED;
    if (show == SHOW_DEFAULT) cmd = SW_SHOWDEFAULT;
    ShowWindow(w->hwnd, cmd);
}

// Windows counts the parents too: a button shown on a hidden main window is not visible.
bool isVisible(WindowHandle h) {
    Window* w = live(h);
    return w && w->hwnd && IsWindowVisible(w->hwnd);
}

bool isMinimized(WindowHandle h) {
    Window* w = live(h);
    return w && w->hwnd && IsIconic(w->hwnd);
}

void enableWindow(WindowHandle h, bool enabled) {
    Window* w = live(h);
    if (w && w->hwnd) EnableWindow(w->hwnd, enabled ? TRUE : FALSE);
}

bool isEnabled(WindowHandle h) {
    Window* w = live(h);
    return w && w->hwnd && IsWindowEnabled(w->hwnd);
}

void setFocus(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return;
    HWND top = GetAncestor(w->hwnd, GA_ROOT);
    // The top-level window comes forward first, because activation can move the focus; SetFocus
    // then has the last word.
    if (top && GetForegroundWindow() != top) SetForegroundWindow(top);
    SetFocus(w->hwnd);
}

WindowHandle focusWindow() {
    HWND f = GetFocus();
    // The focus may lie in an inner window that has no record, such as a part of a control, so the
    // search climbs until one is found. The answer is null when none is, for instance when another
    // program has the focus.
    for (HWND h = f; h; h = GetParent(h))
        if (Window* w = fromHwnd(h)) return topOf(w);
    return nullptr;
}

void setWindowText(WindowHandle h, const char* text) {
    Window* w = live(h);
    if (w && w->hwnd) SetWindowTextW(w->hwnd, wide(text).c_str());
}

std::string windowText(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return {};
    if (w->style & VERTICAL_TEXT) return w->text;
    // The length may be more than the text really has, so it just sizes the buffer, with one more
    // for the terminator. The count copied decides what is returned.
    const int n = GetWindowTextLengthW(w->hwnd);
    std::wstring t(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(w->hwnd, t.data(), n + 1);
    return narrow(t.c_str(), got);
}

// Outer rectangles follow the game's own arithmetic: the client area plus a caption (and a
// menu) of the nominal heights, whatever the frame around them measures.
Rect windowRect(WindowHandle h) {
    Rect r;
    Window* w = live(h);
    if (!w || !w->hwnd) return r;
    RECT outer;
    GetWindowRect(w->hwnd, &outer);
    if (w->kind == WindowKind::Main || w->kind == WindowKind::Dialog) {
        RECT c;
        GetClientRect(w->hwnd, &c);
        r.left = outer.left;
        r.top = outer.top;
        r.right = r.left + c.right;
        // This undoes moveWindow's subtraction: a client height of 417 with bars of 23 and 20
        // gives 460 again, so a rectangle read here can be passed back without the window growing.
        r.bottom = r.top + c.bottom + extraHeight(w);
    } else {
        r = {outer.left, outer.top, outer.right, outer.bottom};
    }
    return r;
}

void moveWindow(WindowHandle h, int x, int y, int width, int height, bool repaint) {
    Window* w = live(h);
    if (!w || !w->hwnd) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (w->kind == WindowKind::Main || w->kind == WindowKind::Dialog) {
        // A height smaller than the bars comes out negative here, and setClientSize raises it to
        // 1.
        setClientSize(w, x, y, width, height - extraHeight(w), true);
    } else {
        MoveWindow(w->hwnd, x, y, width, height, repaint ? TRUE : FALSE);
    }
    if (repaint) InvalidateRect(w->hwnd, nullptr, TRUE);
}

Rect desktopRect() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int systemMetric(Metric m) {
    switch (m) {
        case Metric::ScreenWidth:
            return GetSystemMetrics(SM_CXSCREEN);
        case Metric::ScreenHeight:
            return GetSystemMetrics(SM_CYSCREEN);
        case Metric::CaptionHeight:
            return GetSystemMetrics(SM_CYCAPTION);
        case Metric::MenuHeight:
            return GetSystemMetrics(SM_CYMENU);
        case Metric::DialogFrameWidth:
            return GetSystemMetrics(SM_CXDLGFRAME);
        case Metric::DialogFrameHeight:
            return GetSystemMetrics(SM_CYDLGFRAME);
    }
    // Reached just for a value outside the enumerators above.
    return 0;
}

intptr_t sendMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    Window* w = live(h);
    if (!w) return 0;
    // Our procedures take our messages directly, as the toolkit-free layer defines them.
    return callProc(w, msg, wParam, lParam);
}

// A posted message comes back through the message loop and, for windows of our classes, through
// deliver, so msg must lie from WM_USER up to just below WM_APP to arrive unchanged. Pointers in
// the parameters must outlive this call, unlike with sendMessage.
void postMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    Window* w = live(h);
    if (w && w->hwnd)
        PostMessageW(w->hwnd, msg, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

Rect testGeometry(WindowHandle h) {
    Rect r;
    Window* w = live(h);
    if (!w || !w->hwnd) return r;
    RECT g;
    // Windows with a frame give their client area in screen coordinates; controls give their outer
    // rectangle in their parent's client coordinates. The count of 2 maps the rectangle's two
    // corners as points.
    if (w->kind == WindowKind::Main || w->kind == WindowKind::Dialog ||
        w->kind == WindowKind::Help) {
        GetClientRect(w->hwnd, &g);
        MapWindowPoints(w->hwnd, nullptr, reinterpret_cast<POINT*>(&g), 2);
    } else {
        GetWindowRect(w->hwnd, &g);
        MapWindowPoints(nullptr, GetParent(w->hwnd), reinterpret_cast<POINT*>(&g), 2);
    }
    return {g.left, g.top, g.right, g.bottom};
}

}  // namespace plat
