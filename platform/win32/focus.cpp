// The keyboard focus and the active window: where the focus is, and giving it to a window or a
// control.
#include "platform/win32/private.h"

namespace plat {

void setFocus(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return;
    HWND top = GetAncestor(w->hwnd, GA_ROOT);
    // A window held up by a modal dialog or message box (disabled) takes no focus: it goes to
    // the dialog instead, so a tick that gives the board's button the focus while the
    // NextPlayer dialog is up leaves the keys with the dialog.
    if (top && !IsWindowEnabled(top)) {
        HWND popup = top;
        for (int steps = 0; steps < 16 && popup && !IsWindowEnabled(popup); ++steps) {
            HWND next = GetLastActivePopup(popup);
            if (!next || next == popup) break;
            popup = next;
        }
        if (popup && popup != top && IsWindowEnabled(popup) && GetForegroundWindow() != popup)
            SetForegroundWindow(popup);
        return;
    }
    if (top && GetForegroundWindow() != top) SetForegroundWindow(top);
    SetFocus(w->hwnd);
}

WindowHandle focusWindow() {
    HWND f = GetFocus();
    for (HWND h = f; h; h = GetParent(h))
        if (Window* w = fromHwnd(h)) return topOf(w);
    return nullptr;
}

}  // namespace plat
