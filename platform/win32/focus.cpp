// The keyboard focus and the active window: where the focus is, and giving it to a window or a
// control.
#include "platform/win32/private.h"

namespace plat {

void setFocus(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return;
    HWND top = GetAncestor(w->hwnd, GA_ROOT);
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
