// Window handles: the registry of the records behind them, the one thunk from the Windows
// procedures to ours, the main window with its menu bar, push buttons on it, and the operations
// every kind of handle shares (destroy, show, enable, text, geometry).
#include <algorithm>
#include <memory>

#include "platform/win32/private.h"

namespace plat {

// Keeps a record for each window the layer makes and turns the messages Windows sends into calls
// of that record's procedure. A record enters graveyard and liveSet in newWindow and is tied to
// its HWND by bindHwnd; from then on windowThunk finds it by HWND, and deliver translates the
// message and passes it on through callProc. The operations on handles go through live() first, so
// a stale or null handle does nothing or gives an empty answer. destroyRecord ends a record's
// life: the procedure hears of it while the record is still alive, and the maps are cleared before
// the HWND is torn down. All of this shares the one AppState.
const wchar_t* const kMainClass = L"QuorvaneMain";
const wchar_t* const kHelpClass = L"QuorvaneHelp";
// Above zero while a procedure is being asked for a control's colours. It is a depth and not a
// flag, so a request made inside another does not end the outer one.
int colorRequestDepth = 0;

// Made on first use. The static is a plain pointer, so no destructor runs at exit and the maps can
// still be used by code that runs late.
AppState& appState() {
    static AppState* s = new AppState;
    return *s;
}

HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

// graveyard owns the record and liveSet only says that it is in use. destroyRecord takes it out of
// liveSet but not out of graveyard, so code further up the stack can still read alive or hwnd
// after its window was destroyed.
Window* newWindow(WindowKind kind) {
    auto rec = std::make_unique<Window>();
    rec->kind = kind;
    Window* w = rec.get();
    appState().graveyard.push_back(std::move(rec));
    appState().liveSet.insert(w);
    return w;
}

// The handle is looked up as a bare pointer value and is not dereferenced, so a handle to a window
// already destroyed is a valid question with the answer null.
Window* live(WindowHandle h) {
    if (!h) return nullptr;
    return appState().liveSet.count(h) ? h : nullptr;
}

// Null for a window Windows knows but the layer has no record of, and for one whose record
// destroyRecord has already unbound.
Window* fromHwnd(HWND h) {
    auto& m = appState().byHwnd;
    auto it = m.find(h);
    return it == m.end() ? nullptr : it->second;
}

// Both directions are set together: w->hwnd for calls out to Windows, byHwnd for messages coming
// in.
void bindHwnd(Window* w, HWND h) {
    w->hwnd = h;
    appState().byHwnd[h] = w;
}

// A copy, so a caller may create or destroy windows while walking it. An entry may then have died
// on the way, which live() tells.
std::vector<Window*> liveWindows() {
    return {appState().liveSet.begin(), appState().liveSet.end()};
}

// Climbs from a control or button to the window that holds it. Null gives null, and a control
// without a parent gives itself.
Window* topOf(Window* w) {
    while (w && (w->kind == WindowKind::Control || w->kind == WindowKind::Button) && w->parent)
        w = w->parent;
    return w;
}

// A missing, dead or procedure-less window answers 0, the same as a procedure that returns 0. On
// WM_CLOSE in deliver that 0 means the window may be destroyed.
intptr_t callProc(Window* w, unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (!w || !w->alive || !w->proc) return 0;
    return w->proc(w, msg, wParam, lParam);
}

void destroyRecord(Window* w) {
    // A procedure may destroy its own window again while it is told of its destruction.
    if (!w || !w->alive || w->destroying) return;
    // Set before anything else runs, since both the owned windows' procedures and this one can
    // call back into here.
    w->destroying = true;
    auto& s = appState();
    // Windows owned by this one go first: a dialog never outlives its owner.
    std::vector<Window*> owned;
    // Collected first and destroyed after, because each destroyRecord erases from liveSet, which
    // would upset a loop still running over it.
    for (Window* other : s.liveSet)
        if (other->owner == w) owned.push_back(other);
    for (Window* o : owned) destroyRecord(o);
    if (!w->alive) return;
    // Has to come while alive is still true, as callProc is silent for a dead record. The
    // procedure can thus still use its handle, its canvas and its controls.
    callProc(w, MSG_DESTROY, 0, 0);
    if (!w->alive) return;
    w->alive = false;
    s.liveSet.erase(w);
    if (s.acceleratorWindow == w) s.acceleratorWindow = nullptr;
    std::vector<Window*> children;
    for (Window* other : s.liveSet)
        if (other->parent == w) children.push_back(other);
    // Controls get no MSG_DESTROY of their own. They are unbound here, and their HWNDs go when
    // Windows tears down the parent.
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
            // A modal dialog runs inside its own message loop, so it is ended with EndDialog,
            // which lets that loop finish; DestroyWindow would not end it properly. The result
            // handed back is -1.
            EndDialog(h, -1);
        } else if (IsWindow(h)) {
            // An owned message box goes with its window.
            DestroyWindow(h);
        }
    }
    // The old bitmap goes back into the DC first, since GDI does not delete a bitmap that is still
    // selected. Clearing canvasDC also takes the record out of the count in
    // testDestroyedCanvasBytes.
    if (w->canvasDC) {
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

namespace {

// The same style serves the size calculation and the creation in createMainWindow; if they
// differed, the client area would come out wrong. There is no WS_VISIBLE, so the window stays
// hidden until it is shown, and WS_CLIPCHILDREN keeps painting off the buttons.
constexpr DWORD kMainStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

Window* recordOf(HWND h) {
    return h ? fromHwnd(h) : nullptr;
}

// Only the notifications the layer names reach a procedure: clicks of buttons and pictures,
// edits of edit boxes, a new selection in a list.
bool forwardedNotification(Window* control, int code) {
    // A null control passes with code 0 alone. Codes are told apart by the kind of control because
    // the numbers overlap between the control classes.
    if (!control) return code == 0;  // menus and accelerators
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

// The nominal height above the client area: caption plus one menu line for the main window,
// caption alone for a dialog that has one. WS_CAPTION is made of two bits, one of them also the
// plain border, so the whole mask is compared. windowRect adds this height and moveWindow takes it
// off again; the two must agree.
int extraHeight(const Window* w) {
    if (w->kind == WindowKind::Main)
        return GetSystemMetrics(SM_CYCAPTION) + (w->hasMenu ? GetSystemMetrics(SM_CYMENU) : 0);
    if (w->kind == WindowKind::Dialog && w->hwnd &&
        (GetWindowLongW(w->hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        return GetSystemMetrics(SM_CYCAPTION);
    return 0;
}

// Gives a top-level window a client area of the size asked for.
void setClientSize(Window* w, int x, int y, int clientW, int clientH, bool move) {
    // At least 1 by 1, so a height that became zero or negative after taking off the caption still
    // gives a usable size.
    RECT r{0, 0, std::max(clientW, 1), std::max(clientH, 1)};
    const DWORD style = static_cast<DWORD>(GetWindowLongW(w->hwnd, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongW(w->hwnd, GWL_EXSTYLE));
    AdjustWindowRectEx(&r, style, GetMenu(w->hwnd) != nullptr, ex);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!move) flags |= SWP_NOMOVE;
    SetWindowPos(w->hwnd, nullptr, x, y, r.right - r.left, r.bottom - r.top, flags);
    // A menu bar that wraps onto two lines takes from the client area: give it back.
    RECT c;
    GetClientRect(w->hwnd, &c);
    // With 400 asked for and a second menu line of 20, the client area comes out at 380, and the
    // outer height grows by 400 - 380 = 20.
    if (c.bottom != std::max(clientH, 1)) {
        RECT outer;
        GetWindowRect(w->hwnd, &outer);
        SetWindowPos(w->hwnd, nullptr, 0, 0, outer.right - outer.left,
                     outer.bottom - outer.top + std::max(clientH, 1) - c.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    syncCanvas(w);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The thunk

intptr_t deliver(Window* w, UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
    // While this stays false the caller gives the message to the default handling and the returned
    // value is not used. A case sets it once it has decided to answer by itself.
    handled = false;
    switch (msg) {
        case WM_CREATE:
            handled = true;
            callProc(w, MSG_CREATE, 0, 0);
            return 0;
        case WM_COMMAND: {
            if (lp == 0) {
                // A menu item or an accelerator: the command id alone, as the layer gives it.
                handled = true;
                // The high word is dropped because it tells a menu item (0) from an accelerator
                // (1), and the procedure gets the same message for both.
                return callProc(w, MSG_COMMAND, static_cast<intptr_t>(LOWORD(wp)), 0);
            }
            Window* control = recordOf(reinterpret_cast<HWND>(lp));
            const int code = HIWORD(wp);
            if (control && code == EN_CHANGE && control->byteLimit > 0) {
                // The text is being set by the program or by the cut below, so the change is
                // passed on without measuring it.
                if (control->cutting)
                    return callProc(w, MSG_COMMAND, static_cast<intptr_t>(wp),
                                    reinterpret_cast<intptr_t>(control));
                // The limit counts UTF-8 bytes, which the edit box cannot count itself, so the
                // text is measured after each change.
                std::string t = windowText(control);
                if (static_cast<int>(t.size()) > control->byteLimit) {
                    // Back to the limit, at the start of a whole character.
                    size_t n = static_cast<size_t>(control->byteLimit);
                    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
                    t.resize(n);
                    // Setting the text makes the edit box send EN_CHANGE again before the call
                    // returns. The flag leads that nested message to the branch above, which tells
                    // the procedure of the shortened text.
                    control->cutting = true;
                    SetWindowTextW(control->hwnd, wide(t.c_str()).c_str());
                    SendMessageW(control->hwnd, EM_SETSEL, static_cast<WPARAM>(-1), -1);
                    control->cutting = false;
                    handled = true;
                    return 0;  // the change of the cut text has been told already
                }
            }
            // Other notifications, such as focus changes, are left to the default handling.
            if (!forwardedNotification(control, code)) return 0;
            handled = true;
            return callProc(w, MSG_COMMAND, static_cast<intptr_t>(wp),
                            reinterpret_cast<intptr_t>(control));
        }
        case WM_SYSCOMMAND:
            // The main window's close box becomes MSG_CLOSE by the default handling.
            if ((wp & 0xFFF0) != SC_CLOSE || w->kind != WindowKind::Dialog) return 0;
            // A nonzero answer means the procedure dealt with the close box. With 0 the default
            // handling goes on and turns it into WM_CLOSE.
            handled = callProc(w, MSG_SYSCOMMAND, SYSCMD_CLOSE, 0) != 0;
            return 0;
        case WM_CLOSE:
            if (w->kind == WindowKind::Dialog) return 0;  // Cancel, by the dialog manager
            handled = true;
            // The procedure answers nonzero to keep the window. If it destroyed the window itself
            // and returned 0, live() gives null and destroyRecord does nothing.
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
            ++w->screenPaints;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w->hwnd, &ps);
            syncCanvas(w);
            const bool nested = w->painting;
            // A paint can arrive while the procedure is still painting. The inner one leaves the
            // collected rectangle and the painting flag as they were, so the outermost paint shows
            // what was drawn by both.
            if (!nested) SetRectEmpty(&w->drawnWhilePainting);
            w->painting = true;
            callProc(w, MSG_PAINT, 0, 0);
            w->painting = nested;
            // The procedure may have destroyed its window. The record itself can still be read, so
            // EndPaint below gets the same HWND that BeginPaint had.
            if (live(w)) paintFromCanvas(w, dc, ps.rcPaint);
            EndPaint(w->hwnd, &ps);
            // What the procedure drew beyond the paint's rectangle shows as any draw does.
            RECT beyond;
            // The paint DC is clipped to the update region, so this comes after EndPaint. For a
            // paint of 0,0 to 100,100 and a draw of 90,90 to 120,120, the overlap ends at 100,100
            // and differs from the draw, so the whole drawn rectangle is shown again.
            if (!nested && live(w) && !IsRectEmpty(&w->drawnWhilePainting) &&
                (!IntersectRect(&beyond, &w->drawnWhilePainting, &ps.rcPaint) ||
                 !EqualRect(&beyond, &w->drawnWhilePainting)))
                showCanvas(w, w->drawnWhilePainting);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            handled = true;
            callProc(w, msg == WM_LBUTTONDOWN ? MSG_LBUTTONDOWN : MSG_RBUTTONDOWN,
                     static_cast<intptr_t>(wp), packPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN: {
            Window* control = recordOf(reinterpret_cast<HWND>(lp));
            // A control without a record keeps its default colours.
            if (!control) return 0;
            ColorRequest req;
            req.controlId = control->id;
            ++colorRequestDepth;
            callProc(w, MSG_CTLCOLOR, reinterpret_cast<intptr_t>(&req),
                     reinterpret_cast<intptr_t>(control));
            --colorRequestDepth;
            HDC dc = reinterpret_cast<HDC>(wp);
            // When the procedure leaves the request alone, statics and buttons take the window's
            // background, while edit boxes and lists keep the system's colours.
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
            SetBkColor(dc, req.background);
            // Windows goes on using the brush after this returns and does not delete it, so it
            // comes from the cache and must not be freed by the procedure.
            return reinterpret_cast<intptr_t>(solidBrush(req.background));
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            Window* control = recordOf(item->hwndItem);
            if (!control || control->controlKind != ControlKind::BitmapStatic) return 0;
            handled = true;
            // The background is filled first, as the picture may be smaller than the control or
            // already gone.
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
                // Tells destroyRecord that Windows is already tearing the HWND down, so it must
                // not call DestroyWindow or EndDialog on it. When the teardown began in
                // destroyRecord, the HWND is unbound and this case is not reached.
                w->hwndGone = true;
                destroyRecord(w);
            }
            return 0;
        default:
            // The dialog manager's own messages (the default button, repositioning) stay its.
            if (w->kind == WindowKind::Dialog &&
                (msg == DM_GETDEFID || msg == DM_SETDEFID || msg == DM_REPOSITION))
                return 0;
            // The range for private messages, where postMessage's own numbers arrive unchanged.
            // The dialog manager's DM_ messages start at WM_USER too, which is why they are sorted
            // out first.
            if (msg >= WM_USER && msg < WM_APP) {
                handled = true;
                return callProc(w, msg, static_cast<intptr_t>(wp), static_cast<intptr_t>(lp));
            }
            return 0;
    }
}

LRESULT CALLBACK windowThunk(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // CreateWindowExW sends messages before it returns, so the record passed as its last argument
    // is bound here; otherwise WM_CREATE would find no record. Messages that come even earlier go
    // to DefWindowProcW.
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

// Two levels: the bar and its popups. An entry with null text is a separator and its id is
// ignored. Each popup belongs to the bar once appended, and the bar to the window it is given to,
// so they are destroyed with that window.
HMENU buildMenu(const MenuTemplate* t) {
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

namespace {
HMENU menuOf(WindowHandle h) {
    Window* w = live(h);
    return w && w->hwnd ? GetMenu(w->hwnd) : nullptr;
}
}  // namespace

// False means there is no live window, no menu or no item with this id. CheckMenuItem returns the
// earlier state, so -1 is the failure and 0 just means it was unchecked.
bool checkMenuItem(WindowHandle w, int id, bool checked) {
    HMENU m = menuOf(w);
    if (!m) return false;
    const DWORD r = CheckMenuItem(m, static_cast<UINT>(id),
                                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    return r != static_cast<DWORD>(-1);
}

// 1 for checked, 0 for unchecked, -1 when the window, its menu or the item is not there. A caller
// that uses the result as a bool would take -1 for checked.
int menuItemChecked(WindowHandle w, int id) {
    HMENU m = menuOf(w);
    if (!m) return -1;
    const UINT state = GetMenuState(m, static_cast<UINT>(id), MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1)) return -1;
    return (state & MF_CHECKED) ? 1 : 0;
}

WindowHandle createMainWindow(const MainWindowSpec& spec) {
    if (!spec.proc) return nullptr;
    Window* w = newWindow(WindowKind::Main);
    // The procedure and the colour go in before CreateWindowExW, since MSG_CREATE is delivered
    // during that call.
    w->proc = spec.proc;
    w->background = spec.background;
    w->hasMenu = spec.menu != nullptr;
    HMENU menu = buildMenu(spec.menu);
    // Made at the outer size that gives the client area its size, so it is not sized twice.
    const int clientW = std::max(spec.width, 1);
    // spec.height counts the nominal caption and menu: 480 with a caption of 23 and a menu of 20
    // leaves a client area of 437. hasMenu has to be set before this, as extraHeight reads it.
    const int clientH = std::max(spec.height - extraHeight(w), 1);
    RECT outer{0, 0, clientW, clientH};
    AdjustWindowRectEx(&outer, kMainStyle, menu != nullptr, 0);
    HWND h = CreateWindowExW(0, kMainClass, wide(spec.caption).c_str(), kMainStyle, spec.x, spec.y,
                             outer.right - outer.left, outer.bottom - outer.top, nullptr, menu,
                             instance(), w);
    if (!h) {
        w->alive = false;
        return nullptr;
    }
    if (BitmapHandle icon = pictureBitmap("ICON", spec.iconName)) {
        // The window's icon from the program's own picture.
        ICONINFO ii{};
        ii.fIcon = TRUE;
        ii.hbmColor = icon->dib;
        ii.hbmMask = CreateBitmap(icon->width, icon->height, 1, 1, nullptr);
        // CreateIconIndirect copies both bitmaps, so the mask can go right after and the picture's
        // own bitmap stays with its owner.
        if (HICON hi = CreateIconIndirect(&ii)) {
            SendMessageW(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hi));
            SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hi));
        }
        DeleteObject(ii.hbmMask);
    }
    // A menu bar that wraps onto two lines takes from the client area: sized again then.
    RECT c;
    GetClientRect(h, &c);
    // setClientSize ends with syncCanvas, so both branches leave the canvas synced before the
    // handle is handed out.
    if (c.right != clientW || c.bottom != clientH)
        setClientSize(w, spec.x, spec.y, spec.width, spec.height - extraHeight(w), true);
    else
        syncCanvas(w);
    return w;
}

// Null when the parent is not live or has no HWND. Clicks reach the parent's procedure as
// MSG_COMMAND with the id in the low word and the button's handle as lParam.
WindowHandle createButton(WindowHandle parent, const char* text, int id, int x, int y, int w, int h,
                          bool visible) {
    Window* p = live(parent);
    if (!p || !p->hwnd) return nullptr;
    Window* b = newWindow(WindowKind::Button);
    b->parent = p;
    b->id = id;
    b->controlKind = ControlKind::Button;
    HWND bh = CreateWindowExW(0, L"BUTTON", wide(text).c_str(),
                              WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | (visible ? WS_VISIBLE : 0), x,
                              y, w, h, p->hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              instance(), nullptr);
    if (!bh) {
        b->alive = false;
        return nullptr;
    }
    // The BUTTON class has its own window procedure and does not pass through windowThunk, so the
    // binding is made by hand. Without it deliver would not recognise the sender of a click.
    bindHwnd(b, bh);
    quietHover(bh);
    // A stock font, and so not stored in the record's font field, which destroyRecord deletes.
    SendMessageW(bh, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return b;
}

// Repeated calls and stale handles are harmless: live() gives null and destroyRecord returns at
// once.
void destroyWindow(WindowHandle w) {
    destroyRecord(live(w));
}

bool isWindow(WindowHandle w) {
    return live(w) != nullptr;
}

void showWindow(WindowHandle h, int show) {
    Window* w = live(h);
    if (!w || !w->hwnd) return;
    // Any value other than the three below shows the window normally.
    int cmd = SW_SHOWNORMAL;
    if (show == SHOW_HIDE) cmd = SW_HIDE;
    if (show == SHOW_MINIMIZED) cmd = SW_SHOWMINIMIZED;
    if (show == SHOW_DEFAULT) cmd = SW_SHOWDEFAULT;
    // Has to run before the window appears, so it is skipped when hiding.
    if (cmd != SW_HIDE) appIdBeforeShow();
    ShowWindow(w->hwnd, cmd);
}

// Windows counts the parents too: a button on a hidden window is not visible, even if it was made
// visible.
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

// Looks at the window's own state alone: a button stays enabled here while the window around it is
// disabled by a modal dialog.
bool isEnabled(WindowHandle h) {
    Window* w = live(h);
    return w && w->hwnd && IsWindowEnabled(w->hwnd);
}

void setWindowText(WindowHandle h, const char* text) {
    Window* w = live(h);
    if (!w || !w->hwnd) return;
    // What the program puts in a box is not cut to its limit.
    const bool was = w->cutting;
    // The edit box reports the change while the text is being set, and deliver passes it on uncut
    // because of this flag. The earlier value is put back, not false, as the call may come from
    // within a cut.
    w->cutting = true;
    SetWindowTextW(w->hwnd, wide(text).c_str());
    w->cutting = was;
}

std::string windowText(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return {};
    // Text drawn vertically is kept in the record, so the control is not asked for it.
    if (w->style & VERTICAL_TEXT) return w->text;
    const int n = GetWindowTextLengthW(w->hwnd);
    // One more for the terminating null that GetWindowTextW writes. The number it really copied is
    // what gets converted, and an empty text or a failure gives an empty string.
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
        // With a client area of 600 by 400, a caption of 23 and a menu of 20, the result is 600 by
        // 443, placed at the true outer corner. frameRect gives the measured frame instead.
        r.right = r.left + c.right;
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
        // The reverse of windowRect: a rectangle read there and given back here leaves the client
        // size as it was. Height 443 less 43 gives 400 again.
        setClientSize(w, x, y, width, height - extraHeight(w), true);
    } else {
        MoveWindow(w->hwnd, x, y, width, height, repaint ? TRUE : FALSE);
    }
    if (repaint) InvalidateRect(w->hwnd, nullptr, TRUE);
}

// The primary screen alone, with its origin at 0,0 and the taskbar's area included.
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
    return 0;
}

// Runs the procedure before returning and bypasses deliver, so nothing is translated and the
// caller gets the procedure's own result. The window may be gone afterwards.
intptr_t sendMessage(WindowHandle h, unsigned msg, intptr_t wParam, intptr_t lParam) {
    Window* w = live(h);
    if (!w) return 0;
    // Our procedures take our messages directly, as the toolkit-free layer defines them.
    return callProc(w, msg, wParam, lParam);
}

// Comes back later through the message loop and deliver, which passes on unchanged just the
// numbers from WM_USER up to WM_APP. Whatever wParam or lParam points to must still exist by then.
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
    if (w->kind == WindowKind::Main || w->kind == WindowKind::Dialog ||
        w->kind == WindowKind::Help) {
        // For a window of its own, the client area in screen coordinates; for a control or button,
        // below, its outer rectangle in the parent's client coordinates. Both corners are mapped
        // in one call.
        GetClientRect(w->hwnd, &g);
        MapWindowPoints(w->hwnd, nullptr, reinterpret_cast<POINT*>(&g), 2);
    } else {
        GetWindowRect(w->hwnd, &g);
        MapWindowPoints(nullptr, GetParent(w->hwnd), reinterpret_cast<POINT*>(&g), 2);
    }
    return {g.left, g.top, g.right, g.bottom};
}

// The point is in client coordinates. The messages are sent, not posted, so the click has been
// handled on return.
void testSendMouse(WindowHandle w, int x, int y, bool rightButton) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return;
    SendMessageW(rec->hwnd, rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN,
                 rightButton ? MK_RBUTTON : MK_LBUTTON, static_cast<LPARAM>(packPoint(x, y)));
    // The press may have destroyed the window, in which case no release is sent.
    if (live(w))
        SendMessageW(rec->hwnd, rightButton ? WM_RBUTTONUP : WM_LBUTTONUP, 0,
                     static_cast<LPARAM>(packPoint(x, y)));
}

// WM_PAINT is counted on the window that holds the canvas, so a control gives the count of its
// window, and a dead handle gives 0.
int testScreenPaints(WindowHandle h) {
    Window* w = topOf(live(h));
    return w ? w->screenPaints : 0;
}

// Adds up canvases that dead records still hold, at 4 bytes a pixel: 640 by 480 would count
// 1,228,800. destroyRecord clears canvasDC, so a window that went through it adds nothing.
size_t testDestroyedCanvasBytes() {
    size_t bytes = 0;
    for (const auto& w : appState().graveyard)
        if (!w->alive && w->canvasDC)
            bytes += static_cast<size_t>(w->canvasW) * static_cast<size_t>(w->canvasH) * 4;
    return bytes;
}

void testCloseBox(WindowHandle w) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return;
    // Takes the same path as a click on the close box, so a dialog's procedure is asked by
    // MSG_SYSCOMMAND and the main window's by MSG_CLOSE. Messages left in the queue are then
    // worked off.
    SendMessageW(topOf(rec)->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    processPendingMessages(0);
}

void testActivateAsWindowManager(WindowHandle w) {
    Window* rec = live(w);
    if (!rec || !rec->hwnd) return;
    // The system hands the activation of a disabled owner to its last active popup.
    HWND root = GetAncestor(rec->hwnd, GA_ROOT);
    // GetLastActivePopup gives the window itself when it has no popup, so an owner without a
    // dialog is activated directly.
    HWND popup = GetLastActivePopup(root);
    SetActiveWindow(popup ? popup : root);
    processPendingMessages(0);
}

ShownKind testShownKind(WindowHandle w) {
    Window* rec = live(w);
    if (!rec) return ShownKind::None;
    // The kind of record decides first. A button from createButton also has ControlKind::Button
    // but is reported as WindowButton; Button below is for one that is a dialog's control.
    switch (rec->kind) {
        case WindowKind::Main:
            return ShownKind::MainWindow;
        case WindowKind::Dialog:
            return ShownKind::Dialog;
        case WindowKind::Button:
            return ShownKind::WindowButton;
        case WindowKind::Help:
            return ShownKind::None;
        case WindowKind::Control:
            break;
    }
    switch (rec->controlKind) {
        case ControlKind::Static:
            return ShownKind::Static;
        case ControlKind::Frame:
            return ShownKind::Frame;
        case ControlKind::GroupBox:
            return ShownKind::GroupBox;
        case ControlKind::Button:
            return ShownKind::Button;
        case ControlKind::CheckBox:
            return ShownKind::CheckBox;
        case ControlKind::RadioButton:
            return ShownKind::RadioButton;
        case ControlKind::Edit:
            return ShownKind::Edit;
        case ControlKind::ListBox:
            return ShownKind::ListBox;
        case ControlKind::ComboList:
            return ShownKind::ComboList;
        case ControlKind::BitmapStatic:
            return ShownKind::BitmapStatic;
    }
    return ShownKind::None;
}

}  // namespace plat

namespace plat {

// The rectangle as Windows measures it, real borders included, where windowRect gives the nominal
// one. Empty-handed cases return a default Rect.
Rect frameRect(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return {};
    RECT r;
    GetWindowRect(w->hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

bool showOnScreenNow(WindowHandle h, int maxMs) {
    Window* w = live(h);
    if (!w || !w->hwnd) return false;
    // Windows shows and paints at once when asked: the paint is done before this returns.
    (void)maxMs;
    appIdBeforeShow();
    if (!IsWindowVisible(w->hwnd)) ShowWindow(w->hwnd, SW_SHOWNORMAL);
    // UpdateWindow sends WM_PAINT straight to the window, without waiting for the message loop, if
    // any part of it needs painting. GdiFlush then pushes out the drawing GDI has batched.
    UpdateWindow(w->hwnd);
    GdiFlush();
    // Asked again, since the procedures that ran during showing and painting may have hidden or
    // destroyed the window.
    return IsWindowVisible(w->hwnd) != FALSE;
}

std::vector<std::string> testCutTexts(WindowHandle dlg) {
    std::vector<std::string> cut;
    Window* d = live(dlg);
    if (!d || !d->hwnd) return cut;
    // Goes through the real child windows and not the records, so statics without a record are
    // examined too.
    for (HWND c = GetWindow(d->hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(c, cls, 16);
        if (lstrcmpiW(cls, L"Static") != 0) continue;
        // Only statics that show their text: a picture's text names its resource.
        const LONG_PTR type = GetWindowLongPtrW(c, GWL_STYLE) & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE &&
            type != SS_LEFTNOWORDWRAP)
            continue;
        wchar_t text[256] = {};
        const int n = GetWindowTextW(c, text, 256);
        if (n <= 0) continue;
        HDC dc = GetDC(c);
        if (!dc) continue;
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0));
        // The text must be measured in the control's own font. A null font means the control uses
        // the system font, which a fresh DC already has selected.
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SIZE size = {};
        TEXTMETRICW tm = {};
        const bool measured = GetTextExtentPoint32W(dc, text, n, &size) && GetTextMetricsW(dc, &tm);
        if (old) SelectObject(dc, old);
        ReleaseDC(c, dc);
        RECT r = {};
        // A box two or more lines high can wrap its text, so width alone says nothing there. With
        // a line height of 13, a box 25 high is checked and one 26 high is passed over.
        if (!measured || !GetClientRect(c, &r) || r.bottom - r.top >= 2 * tm.tmHeight) continue;
        if (size.cx > r.right - r.left) {
            // Room enough: at most 255 UTF-16 units are read, each giving at most 3 bytes, so 765
            // of the 767 usable bytes, and the zeroed last byte ends the string.
            char utf8[768] = {};
            WideCharToMultiByte(CP_UTF8, 0, text, n, utf8, sizeof utf8 - 1, nullptr, nullptr);
            cut.emplace_back(utf8);
        }
    }
    return cut;
}

std::string testShownText(WindowHandle h) {
    return windowText(h);
}

}  // namespace plat
