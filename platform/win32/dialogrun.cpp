// Running dialogs: modal ones by DialogBoxIndirectParam (whose loop keeps every window's timers
// ticking), with the hook that answers them in tests, modeless ones by
// CreateDialogIndirectParam, and ending a dialog.
#include "platform/win32/private.h"

namespace plat {

namespace {

// Runs a modal dialog and returns what endDialog was given, or -1 when proc is missing, the
// template is invalid or the dialog can't be created. The call blocks, so the template words and p
// can live on this stack frame.
intptr_t runDialogBox(const DialogTemplate* t, WindowHandle owner, WindowProc proc,
                      intptr_t initParam) {
    const DialogTemplate& tmpl = t ? *t : emptyTemplate();
    if (!proc || !validTemplate(tmpl)) return -1;
    TemplateWriter out;
    writeTemplate(out, tmpl);
    Window* o = live(owner);
    Window* d = newDialogRecord(t, o, proc, true, initParam);
    // The original t is passed, not tmpl: a null here is how dialogThunk knows an empty dialog.
    PendingDialog p{d, t};
    appIdBeforeShow();
    ++modalDepth;
    const INT_PTR r = DialogBoxIndirectParamW(instance(), out.data(), ownerHwnd(o), dialogThunk,
                                              reinterpret_cast<LPARAM>(&p));
    --modalDepth;
    // Still alive when no window was made, for one; the record is then ended here.
    if (d->alive) destroyRecord(d);
    // The owner may have gone while the modal loop ran, so it is tested again before activation
    // returns to its top window.
    if (o && o->alive && o->hwnd) SetActiveWindow(topOf(o)->hwnd);
    return r;
}

WindowHandle runCreateDialog(const DialogTemplate* t, WindowHandle owner, WindowProc proc,
                             intptr_t initParam) {
    const DialogTemplate& tmpl = t ? *t : emptyTemplate();
    if (!proc || !validTemplate(tmpl)) return nullptr;
    TemplateWriter out;
    writeTemplate(out, tmpl);
    Window* o = live(owner);
    Window* d = newDialogRecord(t, o, proc, false, initParam);
    PendingDialog p{d, t};
    appIdBeforeShow();
    HWND h = CreateDialogIndirectParamW(instance(), out.data(), ownerHwnd(o), dialogThunk,
                                        reinterpret_cast<LPARAM>(&p));
    if (!h) {
        if (d->alive) destroyRecord(d);
        return nullptr;
    }
    // Null if the procedure destroyed the dialog during MSG_INITDIALOG, even though creation
    // itself succeeded.
    return live(d);
}

}  // namespace

intptr_t dialogBox(const DialogTemplate& t, WindowHandle owner, WindowProc proc,
                   intptr_t initParam) {
    return runDialogBox(&t, owner, proc, initParam);
}

WindowHandle createDialog(const DialogTemplate& t, WindowHandle owner, WindowProc proc,
                          intptr_t initParam) {
    return runCreateDialog(&t, owner, proc, initParam);
}

intptr_t dialogBoxEmpty(WindowHandle owner, WindowProc proc, intptr_t initParam) {
    return runDialogBox(nullptr, owner, proc, initParam);
}

WindowHandle createEmptyDialog(WindowHandle owner, WindowProc proc, intptr_t initParam) {
    return runCreateDialog(nullptr, owner, proc, initParam);
}

// Ends a modal dialog, making dialogBox return result. A modeless one is just hidden: its window
// and record stay, and result is dropped.
void endDialog(WindowHandle dlg, intptr_t result) {
    Window* d = live(dlg);
    if (!d || d->kind != WindowKind::Dialog || !d->hwnd) return;
    if (d->modal)
        EndDialog(d->hwnd, result);
    else
        ShowWindow(d->hwnd, SW_HIDE);
}

void setModalHook(ModalHook hook) {
    appState().modalHook = std::move(hook);
}

// Does nothing when no hook is set or the dialog is no longer live, as can happen between posting
// the request and handling it.
void runModalHook(Window* dlg) {
    auto& s = appState();
    if (s.modalHook && live(dlg)) {
        ModalHook hook = s.modalHook;  // the hook may replace itself
        hook(dlg, dlg->templateName.c_str());
    }
}

// Asks about the root window, not the control itself, so a disabled control in an enabled window
// still counts as taking input.
bool testTakesInput(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return false;
    // A modal dialog or message box disables its owner; the other windows stay enabled.
    HWND root = GetAncestor(w->hwnd, GA_ROOT);
    return root && IsWindowEnabled(root);
}

}  // namespace plat
