// Keys: the main loop's routing of each message (dialog handling for modeless dialogs, then the
// main window's accelerator table), which modeless dialogs take part, and typed keys for tests.
#include <vector>

#include "platform/win32/private.h"

namespace plat {

void routeMessage(MSG& m, bool translate) {
    auto& s = appState();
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
                if (k == VK_RETURN || k == VK_ESCAPE || k == VK_TAB) return;
            }
        }
        Window* main = s.acceleratorWindow;
        if (main && main->alive && main->haccel && modalDepth == 0) {
            const bool ours = top == main->hwnd ||
                              (t && t->kind == WindowKind::Dialog && !t->modal && !t->dialogKeys);
            if (ours && TranslateAcceleratorW(main->hwnd, main->haccel, &m)) return;
        }
    }
    if (translate) TranslateMessage(&m);
    DispatchMessageW(&m);
}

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
            a.key = static_cast<WORD>((k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k);
        } else {
            a.fVirt = 0;  // a typed character, case as given
            a.key = static_cast<WORD>(static_cast<unsigned char>(e.key));
        }
        entries.push_back(a);
    }
    HACCEL h = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
    if (!h) return false;
    if (w->haccel) DestroyAcceleratorTable(w->haccel);
    w->haccel = h;
    w->accelerators = table;
    appState().acceleratorWindow = w;
    return true;
}

void setDialogKeys(WindowHandle dlg, bool handlesKeys) {
    if (Window* d = live(dlg)) d->dialogKeys = handlesKeys;
}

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
        MSG m{target, WM_SYSKEYDOWN, upper, 1 | (1L << 29), 0, {}};
        routeMessage(m, false);
        if (IsWindow(target)) {
            MSG u{target, WM_SYSKEYUP, upper, static_cast<LPARAM>(0xE0000001u), 0, {}};
            routeMessage(u, false);
        }
        keys[VK_MENU] = menu;
        SetKeyboardState(keys);
    } else if (vk) {
        // Enter, Esc, Tab and Space are keys the dialog manager and buttons act on.
        MSG m{target, WM_KEYDOWN, vk, 1, 0, {}};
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

}  // namespace plat
