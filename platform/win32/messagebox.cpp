// Message boxes with the button sets and icons the program uses, the hook that answers them in
// tests, and the alert sound.
#include "platform/win32/private.h"

namespace plat {

int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) {
    auto& s = appState();
    if (s.messageBoxHook) return s.messageBoxHook(text ? text : "", caption ? caption : "", flags);
    Window* o = live(owner);
    HWND ownerHwnd = o ? topOf(o)->hwnd : nullptr;
    HWND active = GetActiveWindow();
    UINT type = MB_OK;
    if ((flags & 0x0F) == MsgBox::YesNo) type = MB_YESNO;
    if ((flags & 0x0F) == MsgBox::AbortRetryIgnore) type = MB_ABORTRETRYIGNORE;
    if ((flags & 0xF0) == MsgBox::IconWarning) type |= MB_ICONWARNING;
    if ((flags & 0xF0) == MsgBox::IconError) type |= MB_ICONERROR;
    ++modalDepth;
    appIdBeforeShow();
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
        case IDABORT:
            return ID_ABORT;
        case IDRETRY:
            return ID_RETRY;
        case IDIGNORE:
            return ID_IGNORE;
        default:
            // Closed without an answer: the safest of the set.
            if ((flags & 0x0F) == MsgBox::YesNo) return ID_NO;
            if ((flags & 0x0F) == MsgBox::AbortRetryIgnore) return ID_ABORT;
            return ID_OK;
    }
}

void beep() {
    MessageBeep(MB_OK);
}

void setMessageBoxHook(MessageBoxHook hook) {
    appState().messageBoxHook = std::move(hook);
}

}  // namespace plat
