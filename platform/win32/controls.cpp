// Controls of a dialog by id: texts, check states, pictures, clicks and lists.
#include <algorithm>
#include <string>

#include "platform/win32/private.h"

namespace plat {

namespace {

// Wine learns that the pointer has left a button by polling the pointer, every 10 ms for as long
// as it rests on the button: the buttons ask to hear of a hover after 1 ms, and the check for
// leaving runs on the same timer from then on. Once the hover is reported, leaving alone is
// asked for again, which Wine polls for at the system's hover time (0.4 s unless set): a move
// onto another control still ends the hover at once, a lit button goes dark within that time
// once the pointer has left the program's windows, and the poll runs 40 times less often.
// Windows tracks leaving without polling; a second request for what it tracks changes nothing.
LRESULT CALLBACK hoverSubclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    const LRESULT r = DefSubclassProc(h, msg, wp, lp);
    if (msg == WM_MOUSEHOVER) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, h, HOVER_DEFAULT};
        TrackMouseEvent(&leave);
    }
    return r;
}

}  // namespace

void quietHover(HWND control) {
    if (control) SetWindowSubclass(control, hoverSubclass, 1, 0);
}

Window* controlOf(Window* dlg, int id) {
    Window* d = live(dlg);
    if (!d || !d->hwnd) return nullptr;
    HWND c = GetDlgItem(d->hwnd, id);
    if (!c) return nullptr;
    Window* w = fromHwnd(c);
    return w && w->alive ? w : nullptr;
}

WindowHandle dialogItem(WindowHandle dlg, int id) {
    return controlOf(dlg, id);
}

int controlId(WindowHandle control) {
    Window* c = live(control);
    return c ? c->id : 0;
}

void setItemText(WindowHandle dlg, int id, const char* text) {
    if (Window* c = controlOf(dlg, id)) {
        c->text = text ? text : "";
        if (c->style & VERTICAL_TEXT)
            SetWindowTextW(c->hwnd, verticalText(text).c_str());
        else
            setWindowText(c, text);
    }
}

int itemText(WindowHandle dlg, int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    Window* c = controlOf(dlg, id);
    if (!c) return 0;
    std::string t = windowText(c);
    if (c->controlKind == ControlKind::ComboList) {
        const int sel = listSelection(dlg, id);
        t = sel >= 0 ? listText(dlg, id, sel) : std::string();
    }
    size_t n = std::min(t.size(), static_cast<size_t>(size - 1));
    // Whole letters only: a cut never leaves half a character of UTF-8.
    if (n < t.size())
        while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    t.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

void setItemInt(WindowHandle dlg, int id, int value) {
    setItemText(dlg, id, std::to_string(value).c_str());
}

void checkButton(WindowHandle dlg, int id, bool checked) {
    Window* c = controlOf(dlg, id);
    if (!c) return;
    if (checked && c->controlKind == ControlKind::RadioButton) {
        // The others of its group go off, as a click would leave them.
        HWND first = c->hwnd;
        while (first && !(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
            HWND prev = GetWindow(first, GW_HWNDPREV);
            if (!prev) break;
            first = prev;
        }
        for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (h != first && (GetWindowLongW(h, GWL_STYLE) & WS_GROUP)) break;
            Window* r = fromHwnd(h);
            if (r && r->controlKind == ControlKind::RadioButton && h != c->hwnd)
                SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    SendMessageW(c->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool isButtonChecked(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    return c && SendMessageW(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void enableItem(WindowHandle dlg, int id, bool enabled) {
    if (Window* c = controlOf(dlg, id)) EnableWindow(c->hwnd, enabled ? TRUE : FALSE);
}

void showItem(WindowHandle dlg, int id, bool visible) {
    if (Window* c = controlOf(dlg, id)) ShowWindow(c->hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

void setItemBitmap(WindowHandle dlg, int id, BitmapHandle bitmap) {
    Window* c = controlOf(dlg, id);
    if (!c || c->controlKind != ControlKind::BitmapStatic) return;
    c->bitmap = bitmap;
    InvalidateRect(c->hwnd, nullptr, TRUE);
    UpdateWindow(c->hwnd);
}

// The edit control counts characters (UTF-16 units), so a text within the limit in
// characters may still be longer in bytes: typing that goes past the bytes is cut back as it
// arrives (handles.cpp).
void setItemTextLimit(WindowHandle dlg, int id, int maxBytes) {
    Window* c = controlOf(dlg, id);
    if (!c || c->controlKind != ControlKind::Edit) return;
    c->byteLimit = maxBytes > 0 ? maxBytes : 0;
    SendMessageW(c->hwnd, EM_LIMITTEXT, static_cast<WPARAM>(c->byteLimit), 0);
}

void setItemReadOnly(WindowHandle dlg, int id, bool readOnly) {
    if (Window* c = controlOf(dlg, id)) SendMessageW(c->hwnd, EM_SETREADONLY, readOnly, 0);
}

void selectItemText(WindowHandle dlg, int id) {
    if (Window* c = controlOf(dlg, id)) SendMessageW(c->hwnd, EM_SETSEL, 0, -1);
}

void clickItem(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!c || !IsWindowEnabled(c->hwnd)) return;
    if (c->controlKind == ControlKind::BitmapStatic || c->controlKind == ControlKind::Static) {
        // A picture reports its click as a command, as SS_NOTIFY makes it.
        SendMessageW(GetParent(c->hwnd), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                     reinterpret_cast<LPARAM>(c->hwnd));
        return;
    }
    SendMessageW(c->hwnd, BM_CLICK, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Lists

namespace {
bool isCombo(Window* c) {
    return c->controlKind == ControlKind::ComboList;
}
int listResult(LRESULT r, bool combo) {
    if (r == (combo ? CB_ERRSPACE : LB_ERRSPACE)) return LIST_ERRSPACE;
    if (r < 0) return LIST_ERR;
    return static_cast<int>(r);
}
}  // namespace

bool isList(Window* c) {
    return c &&
           (c->controlKind == ControlKind::ListBox || c->controlKind == ControlKind::ComboList);
}

int listAdd(WindowHandle dlg, int id, const char* text) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return LIST_ERR;
    const bool combo = isCombo(c);
    const std::wstring w = wide(text);
    return listResult(SendMessageW(c->hwnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(w.c_str())),
                      combo);
}

int listDelete(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return LIST_ERR;
    const bool combo = isCombo(c);
    return listResult(SendMessageW(c->hwnd, combo ? CB_DELETESTRING : LB_DELETESTRING,
                                   static_cast<WPARAM>(index), 0),
                      combo);
}

void listReset(WindowHandle dlg, int id) {
    if (Window* c = controlOf(dlg, id); isList(c))
        SendMessageW(c->hwnd, isCombo(c) ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
}

int listCount(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return 0;
    const LRESULT r = SendMessageW(c->hwnd, isCombo(c) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    return r < 0 ? 0 : static_cast<int>(r);
}

std::string listText(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!isList(c) || index < 0) return {};
    const bool combo = isCombo(c);
    const LRESULT n = SendMessageW(c->hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN,
                                   static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    std::wstring t(static_cast<size_t>(n) + 1, L'\0');
    const LRESULT got =
        SendMessageW(c->hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(t.data()));
    if (got < 0) return {};
    return narrow(t.c_str(), static_cast<int>(got));
}

void listSetCaret(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return;
    if (isCombo(c))
        SendMessageW(c->hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        SendMessageW(c->hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(index, 0)), 0);
}

void listSetSelection(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return;
    SendMessageW(c->hwnd, isCombo(c) ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int listSelection(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return LIST_ERR;
    const LRESULT r = SendMessageW(c->hwnd, isCombo(c) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    return r < 0 ? LIST_ERR : static_cast<int>(r);
}

}  // namespace plat
