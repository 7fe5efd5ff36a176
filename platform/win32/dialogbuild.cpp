// Dialogs built from the program's templates: an in-memory DLGTEMPLATE with an item for each
// control, in dialog units, styles as the templates give them, and the records of the controls
// the dialog manager made.
#include <algorithm>

#include "platform/win32/private.h"

namespace plat {

// The system class and class-specific style that controlClass picks for a control. The atom is a
// predefined class ordinal, which a dialog item may carry in place of a class name.
struct ControlClass {
    WORD atom;
    DWORD style;
};

ControlClass controlClass(const ControlTemplate& c) {
    const uint32_t s = c.style;
    switch (c.kind) {
        case ControlKind::Static: {
            // The alignments are values of one field, so they are assigned, and right wins when
            // both flags are set. SS_NOTIFY and SS_SUNKEN are separate bits and must be or'ed in
            // afterwards, or an alignment would wipe them.
            DWORD st = SS_LEFT;
            if (s & ALIGN_CENTER) st = SS_CENTER;
            if (s & ALIGN_RIGHT) st = SS_RIGHT;
            if (s & NOTIFY) st |= SS_NOTIFY;
            if (s & SUNKEN) st |= SS_SUNKEN;
            return {0x0082, st};
        }
        case ControlKind::Frame:
            return {0x0082, SS_BLACKFRAME};
        case ControlKind::GroupBox:
            return {0x0080, BS_GROUPBOX};
        case ControlKind::Button:
            return {0x0080,
                    static_cast<DWORD>((s & DEFAULT_BUTTON) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                        (s & VERTICAL_TEXT ? BS_MULTILINE : 0)};
        case ControlKind::CheckBox:
            return {0x0080, BS_AUTOCHECKBOX};
        case ControlKind::RadioButton:
            return {0x0080, BS_AUTORADIOBUTTON};
        case ControlKind::Edit: {
            // Every box scrolls to keep the caret in view; how much it takes is its limit's affair
            // (setItemTextLimit), not its width's.
            DWORD st = ES_LEFT | ES_AUTOHSCROLL;
            if (s & ALIGN_CENTER) st = ES_CENTER | ES_AUTOHSCROLL;
            if (s & ALIGN_RIGHT) st = ES_RIGHT | ES_AUTOHSCROLL;
            // These bits go in after the alignment lines, which overwrite st. ES_WANTRETURN makes
            // Enter start a new line in a multiline box instead of pressing the default button.
            if (s & READONLY) st |= ES_READONLY;
            if (s & MULTILINE) st |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
            return {0x0081, st};
        }
        case ControlKind::ListBox:
            return {0x0083, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT};
        case ControlKind::ComboList:
            return {0x0085, CBS_DROPDOWNLIST};
        case ControlKind::BitmapStatic:
            return {0x0082, static_cast<DWORD>(SS_OWNERDRAW | ((s & NOTIFY) ? SS_NOTIFY : 0))};
    }
    return {0x0082, SS_LEFT};
}

// A narrow button's caption reads top to bottom: one character a line.
std::wstring verticalText(const char* text) {
    std::wstring w = wide(text), out;
    for (size_t i = 0; i < w.size(); ++i) {
        // The ampersand marks the next letter as the mnemonic, so no line feed may part them:
        // "&Up" becomes "&U", a line feed, then "p". An ampersand at the very end is treated as a
        // plain character.
        if (w[i] == L'&' && i + 1 < w.size()) {
            out += w[i];
            continue;
        }
        out += w[i];
        if (i + 1 < w.size()) out += L'\n';
    }
    return out;
}

DWORD dialogStyle(uint32_t s) {
    DWORD st = DS_SETFONT | WS_POPUP;
    if (s & DS_CAPTION) st |= WS_CAPTION;
    if (s & DS_SYSMENU) st |= WS_SYSMENU;
    if (s & DS_MODAL_FRAME) st |= DS_MODALFRAME;
    if (s & DS_VISIBLE) st |= WS_VISIBLE;
    return st;
}

// Writes the header, then one item per control, in the fixed field order the dialog manager
// parses; a field moved or left out shifts everything after it. Call validTemplate first, since
// the count is cut to a WORD and t.controls is read without a check here.
void writeTemplate(TemplateWriter& out, const DialogTemplate& t) {
    out.dword(dialogStyle(t.style));
    out.dword(0);
    out.word(static_cast<WORD>(t.controlCount));
    out.shortValue(t.x);
    out.shortValue(t.y);
    out.shortValue(t.cx);
    out.shortValue(t.cy);
    out.word(0);  // no menu
    out.word(0);  // the dialog class
    out.text(wide(t.caption));
    // Size and face name are present because dialogStyle sets DS_SETFONT. A size of 0 or less
    // becomes 8, and 100 becomes 72.
    out.word(static_cast<WORD>(std::clamp(t.fontPoints > 0 ? t.fontPoints : 8, 1, 72)));
    out.text(wide(t.fontName ? t.fontName : "MS Sans Serif"));
    for (int i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        const ControlClass cls = controlClass(c);
        DWORD style = WS_CHILD | cls.style;
        if (!(c.style & HIDDEN)) style |= WS_VISIBLE;
        if (c.style & DISABLED) style |= WS_DISABLED;
        if (c.style & TABSTOP) style |= WS_TABSTOP;
        if (c.style & GROUP) style |= WS_GROUP;
        if (c.style & VSCROLL) style |= WS_VSCROLL;
        if (c.style & BORDER) style |= WS_BORDER;
        // Each item must start on a DWORD boundary. With the caption "OK" and the font "MS Sans
        // Serif" the header takes 29 words, so one padding word goes in before the first item.
        out.alignDword();
        out.dword(style);
        out.dword(0);
        out.shortValue(c.x);
        out.shortValue(c.y);
        out.shortValue(c.cx);
        out.shortValue(c.cy);
        out.word(static_cast<WORD>(c.id));
        out.word(0xFFFF);
        out.word(cls.atom);
        if (c.kind == ControlKind::ComboList || c.kind == ControlKind::ListBox)
            out.text(L"");
        else if (c.style & VERTICAL_TEXT)
            out.text(verticalText(c.text));
        else
            out.text(wide(c.text));
        out.word(0);  // no creation data
    }
}

bool validTemplate(const DialogTemplate& t) {
    if (t.controlCount < 0 || t.controlCount > 255) return false;
    if (t.controlCount > 0 && !t.controls) return false;
    return t.cx >= 0 && t.cy >= 0;
}

// Gives the controls the dialog manager made their records, in template order.
void bindControls(Window* d, const DialogTemplate* t) {
    if (!t || t->controlCount == 0) return;
    // The dialog manager keeps the controls in template order; which end of the sibling list
    // holds the first one is its own affair, so the first control's id tells.
    HWND child = GetWindow(d->hwnd, GW_CHILD);
    UINT step = GW_HWNDNEXT;
    // Item ids are stored as WORDs, so both sides are compared as WORDs: an id of -1 is 0xFFFF in
    // either. The record itself keeps the full int.
    const WORD firstId = static_cast<WORD>(t->controls[0].id);
    if (child && static_cast<WORD>(GetDlgCtrlID(child)) != firstId) {
        HWND last = GetWindow(child, GW_HWNDLAST);
        if (last && static_cast<WORD>(GetDlgCtrlID(last)) == firstId) {
            child = last;
            step = GW_HWNDPREV;
        }
    }
    for (int i = 0; i < t->controlCount && child; ++i, child = GetWindow(child, step)) {
        const ControlTemplate& ct = t->controls[i];
        Window* c = newWindow(WindowKind::Control);
        c->parent = d;
        c->id = ct.id;
        c->controlKind = ct.kind;
        c->style = ct.style;
        c->text = ct.text ? ct.text : "";
        bindHwnd(c, child);
        quietHover(child);
        if (ct.kind == ControlKind::BitmapStatic) {
            // A picture takes its own size, as a bitmap static does.
            c->bitmap = loadBitmap(ct.text);
            // SWP_NOZORDER matters to the loop as well: it steps through the siblings in z-order,
            // so moving this one would make it skip or revisit controls.
            if (c->bitmap)
                SetWindowPos(child, nullptr, 0, 0, bitmapWidth(c->bitmap), bitmapHeight(c->bitmap),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (ct.kind == ControlKind::Button && (ct.style & DEFAULT_BUTTON))
            SendMessageW(d->hwnd, DM_SETDEFID, static_cast<WPARAM>(ct.id), 0);
    }
}

// Makes the record before any window exists; dialogThunk ties it to its HWND at WM_INITDIALOG. A
// null t marks the dialog as empty, with an empty template name.
Window* newDialogRecord(const DialogTemplate* t, Window* owner, WindowProc proc, bool modal,
                        intptr_t initParam) {
    Window* d = newWindow(WindowKind::Dialog);
    d->proc = proc;
    d->owner = owner;
    d->modal = modal;
    d->initParam = initParam;
    d->templateName = t ? (t->name ? t->name : "") : "";
    d->background = GetSysColor(COLOR_BTNFACE);
    d->empty = t == nullptr;
    return d;
}

const DialogTemplate& emptyTemplate() {
    static const DialogTemplate t{"", "", "MS Sans Serif",       8,       0, 0,
                                  0,  0,  DS_POPUP | DS_VISIBLE, nullptr, 0};
    return t;
}

HWND ownerHwnd(Window* owner) {
    Window* top = topOf(owner);
    return top && top->alive ? top->hwnd : nullptr;
}

// Dialog procedure for modal and modeless dialogs alike. WM_INITDIALOG brings the PendingDialog
// and links record, window and controls; later messages find the record through fromHwnd and go to
// deliver. Messages that come before the link, such as WM_SETFONT, find no record and get default
// handling.
INT_PTR CALLBACK dialogThunk(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* p = reinterpret_cast<PendingDialog*>(lp);
        Window* d = p->record;
        bindHwnd(d, h);
        if (!p->tmpl) SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) & ~WS_BORDER);
        // The controls get their records before the program's procedure runs, so that it can
        // already reach them by id while handling MSG_INITDIALOG.
        bindControls(d, d->empty ? nullptr : p->tmpl);
        syncCanvas(d);
        const intptr_t r = callProc(d, MSG_INITDIALOG, 0, d->initParam);
        if (live(d) && d->modal) {
            // Up before the hook runs, as the user would see it.
            ShowWindow(h, SW_SHOWNORMAL);
            // Posted rather than sent, so it is handled from the modal loop once WM_INITDIALOG has
            // returned, not in the middle of creation.
            PostMessageW(h, kRunModalHook, 0, 0);
        }
        return r ? TRUE : FALSE;
    }
    Window* d = fromHwnd(h);
    if (!d || !d->alive) return FALSE;
    bool handled = false;
    const intptr_t r = deliver(d, msg, wp, lp, handled);
    if (!handled) return FALSE;
    switch (msg) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
            return static_cast<INT_PTR>(r);  // the brush itself, as the dialog manager expects
        default:
            // For these messages the sender reads DWLP_MSGRESULT, while the TRUE below only says
            // the message was handled. It is written last because messages handled inside deliver
            // could overwrite it. kRunModalHook lies above WM_APP, so it falls outside the range.
            if (msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_TIMER ||
                (msg >= WM_USER && msg < WM_APP))
                SetWindowLongPtrW(h, DWLP_MSGRESULT, static_cast<LONG_PTR>(r));
            return TRUE;
    }
}

}  // namespace plat
