// Dialogs of the Win32 backend: the program's templates built as in-memory DLGTEMPLATEs and run
// by the dialog manager (modal and modeless), the controls by id, lists, and dialog units.
#include <algorithm>

#include "platform/win32/private.h"

namespace plat {

namespace {

// Posted by dialogThunk to a modal dialog once it is shown. Being above WM_APP, it stays out of
// the WM_USER range whose results dialogThunk stores.
constexpr UINT kRunModalHook = WM_APP + 1;

// Builds a DLGTEMPLATE and its items word by word, as the dialog manager reads them.
class TemplateWriter {
public:
    void word(WORD w) { words_.push_back(w); }
    // Low word first, the little-endian layout the template is read in: 0x00CF0001 goes in as
    // 0x0001, then 0x00CF.
    void dword(DWORD d) {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    // Template coordinates are 16-bit, so values outside the range stop at its ends: 40000 becomes
    // 32767, where a bare cast would wrap round to -25536.
    void shortValue(int v) {
        word(static_cast<WORD>(static_cast<short>(std::clamp(v, -32768, 32767))));
    }
    // Strings in a template are UTF-16 and end in a zero word. An empty string is therefore that
    // single zero, which the reader also takes as "no text".
    void text(const std::wstring& s) {
        for (wchar_t c : s) word(static_cast<WORD>(c));
        word(0);
    }
    // An even number of words is a multiple of four bytes, so one zero word is enough to reach the
    // next boundary.
    void alignDword() {
        if (words_.size() % 2) word(0);
    }
    // Points into the vector, so it holds only until the next write and as long as the writer
    // lives. Take it when the template is complete.
    const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_;
};

struct ControlClass {
    WORD atom;
    DWORD style;
};

// Turns the program's control kind and flags into a system class and its own style bits. The flags
// any kind may have, such as HIDDEN or TABSTOP, are handled in writeTemplate.
ControlClass controlClass(const ControlTemplate& c) {
    const uint32_t s = c.style;
    switch (c.kind) {
        case ControlKind::Static: {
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
            // The two push button styles are alternatives; BS_MULTILINE is added so that the line
            // feeds from verticalText really break the caption.
            return {0x0080,
                    static_cast<DWORD>((s & DEFAULT_BUTTON) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                        (s & VERTICAL_TEXT ? BS_MULTILINE : 0)};
        case ControlKind::CheckBox:
            return {0x0080, BS_AUTOCHECKBOX};
        case ControlKind::RadioButton:
            return {0x0080, BS_AUTORADIOBUTTON};
        case ControlKind::Edit: {
            DWORD st = ES_LEFT;
            // Without ES_AUTOHSCROLL a single-line box accepts no more text than fits its width.
            if (s & AUTO_HSCROLL) st |= ES_AUTOHSCROLL;
            if (s & READONLY) st |= ES_READONLY;
            if (s & MULTILINE) st |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
            return {0x0081, st};
        }
        case ControlKind::ListBox:
            // LBS_NOTIFY sends selection changes to the dialog. LBS_NOINTEGRALHEIGHT keeps the
            // height the template gives, which the list would otherwise shrink to whole rows.
            return {0x0083, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT};
        case ControlKind::ComboList:
            return {0x0085, CBS_DROPDOWNLIST};
        case ControlKind::BitmapStatic:
            // Owner-drawn, so the control paints nothing itself and its parent gets WM_DRAWITEM.
            // The picture is the bitmap held in the control's record.
            return {0x0082, static_cast<DWORD>(SS_OWNERDRAW | ((s & NOTIFY) ? SS_NOTIFY : 0))};
    }
    // A kind that matches no case becomes plain left-aligned text.
    return {0x0082, SS_LEFT};
}

// A narrow button's caption reads top to bottom: one character a line.
std::wstring verticalText(const char* text) {
    std::wstring w = wide(text), out;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] == L'&' && i + 1 < w.size()) {
            out += w[i];
            continue;
        }
        out += w[i];
        if (i + 1 < w.size()) out += L'\n';
    }
    return out;
}

// DS_SETFONT must stay set: it tells the dialog manager that a font size and name follow the
// caption, which writeTemplate always writes. WS_POPUP is set whatever the flags say.
DWORD dialogStyle(uint32_t s) {
    DWORD st = DS_SETFONT | WS_POPUP;
    if (s & DS_CAPTION) st |= WS_CAPTION;
    if (s & DS_SYSMENU) st |= WS_SYSMENU;
    if (s & DS_MODAL_FRAME) st |= DS_MODALFRAME;
    if (s & DS_VISIBLE) st |= WS_VISIBLE;
    return st;
}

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
    out.word(static_cast<WORD>(std::clamp(t.fontPoints > 0 ? t.fontPoints : 8, 1, 72)));
    out.text(wide(t.fontName ? t.fontName : "MS Sans Serif"));
    for (int i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        const ControlClass cls = controlClass(c);
        DWORD style = WS_CHILD | cls.style;
        // Visibility is the default and HIDDEN takes it away, unlike the flags below, which each
        // add a bit.
        if (!(c.style & HIDDEN)) style |= WS_VISIBLE;
        if (c.style & DISABLED) style |= WS_DISABLED;
        if (c.style & TABSTOP) style |= WS_TABSTOP;
        if (c.style & GROUP) style |= WS_GROUP;
        if (c.style & VSCROLL) style |= WS_VSCROLL;
        if (c.style & BORDER) style |= WS_BORDER;
        out.alignDword();
        out.dword(style);
        out.dword(0);
        out.shortValue(c.x);
        out.shortValue(c.y);
        out.shortValue(c.cx);
        out.shortValue(c.cy);
        out.word(static_cast<WORD>(c.id));
        // 0xFFFF announces that the next word is a class ordinal; any other value would be read as
        // the first letter of a class name.
        out.word(0xFFFF);
        out.word(cls.atom);
        // The template text of a list is not shown as a window caption, but bindControls still
        // keeps it in the record.
        if (c.kind == ControlKind::ComboList || c.kind == ControlKind::ListBox)
            out.text(L"");
        else if (c.style & VERTICAL_TEXT)
            out.text(verticalText(c.text));
        else
            out.text(wide(c.text));
        out.word(0);  // no creation data
    }
}

// Guards writeTemplate against a missing control array and a count out of range. Zero controls
// with a null array pass, which emptyTemplate depends on, and so does a size of 0 x 0.
bool validTemplate(const DialogTemplate& t) {
    if (t.controlCount < 0 || t.controlCount > 255) return false;
    if (t.controlCount > 0 && !t.controls) return false;
    return t.cx >= 0 && t.cy >= 0;
}

// What the creating call hands to WM_INITDIALOG through lParam. It sits on the caller's stack,
// which is enough because that message arrives before the creating call returns. tmpl is null for
// a dialog made without a template.
struct Pending {
    Window* record;
    const DialogTemplate* tmpl;
};

// Gives the controls the dialog manager made their records, in template order.
void bindControls(Window* d, const DialogTemplate* t) {
    if (!t || t->controlCount == 0) return;
    // The dialog manager keeps the controls in template order; which end of the sibling list
    // holds the first one is its own affair, so the first control's id tells.
    HWND child = GetWindow(d->hwnd, GW_CHILD);
    UINT step = GW_HWNDNEXT;
    const WORD firstId = static_cast<WORD>(t->controls[0].id);
    if (child && static_cast<WORD>(GetDlgCtrlID(child)) != firstId) {
        HWND last = GetWindow(child, GW_HWNDLAST);
        if (last && static_cast<WORD>(GetDlgCtrlID(last)) == firstId) {
            child = last;
            step = GW_HWNDPREV;
        }
    }
    // Stops at whichever ends first, the template or the siblings. When the last sibling held the
    // first id, the walk runs backwards: for template ids 1, 2, 3 found as 3, 2, 1 it starts at
    // the end and still pairs 1 with 1.
    for (int i = 0; i < t->controlCount && child; ++i, child = GetWindow(child, step)) {
        const ControlTemplate& ct = t->controls[i];
        Window* c = newWindow(WindowKind::Control);
        c->parent = d;
        c->id = ct.id;
        c->controlKind = ct.kind;
        c->style = ct.style;
        c->text = ct.text ? ct.text : "";
        bindHwnd(c, child);
        if (ct.kind == ControlKind::BitmapStatic) {
            // A picture takes its own size, as a bitmap static does.
            c->bitmap = loadBitmap(ct.text);
            if (c->bitmap)
                SetWindowPos(child, nullptr, 0, 0, bitmapWidth(c->bitmap), bitmapHeight(c->bitmap),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // The dialog itself has to know the default button's id for Enter to press it. If several
        // buttons carry the flag, the last one in the template is kept.
        if (ct.kind == ControlKind::Button && (ct.style & DEFAULT_BUTTON))
            SendMessageW(d->hwnd, DM_SETDEFID, static_cast<WPARAM>(ct.id), 0);
    }
}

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

// Stands in when the caller gives no template: visible, without controls, size or position. It is
// static, so the reference stays valid for the whole run.
const DialogTemplate& emptyTemplate() {
    static const DialogTemplate t{"", "", "MS Sans Serif",       8,       0, 0,
                                  0,  0,  DS_POPUP | DS_VISIBLE, nullptr, 0};
    return t;
}

// Dialogs are owned by a top-level window, so the owner is first raised to its top window. Null,
// meaning no owner, results when there is none or it is no longer alive.
HWND ownerHwnd(Window* owner) {
    Window* top = topOf(owner);
    return top && top->alive ? top->hwnd : nullptr;
}

}  // namespace

INT_PTR CALLBACK dialogThunk(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* p = reinterpret_cast<Pending*>(lp);
        Window* d = p->record;
        bindHwnd(d, h);
        // A null tmpl means there was no template; such a window loses its thin border as soon as
        // it exists.
        if (!p->tmpl) SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) & ~WS_BORDER);
        bindControls(d, d->empty ? nullptr : p->tmpl);
        syncCanvas(d);
        const intptr_t r = callProc(d, MSG_INITDIALOG, 0, d->initParam);
        // The procedure may have destroyed the dialog while initializing, so the record is tested
        // again before its window is used.
        if (live(d) && d->modal) {
            // Up before the hook runs, as the user would see it.
            ShowWindow(h, SW_SHOWNORMAL);
            PostMessageW(h, kRunModalHook, 0, 0);
        }
        // TRUE lets the dialog manager set the focus to its default control; FALSE says the
        // procedure has placed it.
        return r ? TRUE : FALSE;
    }
    Window* d = fromHwnd(h);
    if (!d || !d->alive) return FALSE;
    bool handled = false;
    const intptr_t r = deliver(d, msg, wp, lp, handled);
    // FALSE passes the message on to the dialog manager's default handling.
    if (!handled) return FALSE;
    switch (msg) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
            return static_cast<INT_PTR>(r);  // the brush itself, as the dialog manager expects
        default:
            if (msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_TIMER ||
                (msg >= WM_USER && msg < WM_APP))
                SetWindowLongPtrW(h, DWLP_MSGRESULT, static_cast<LONG_PTR>(r));
            return TRUE;
    }
}

// ---------------------------------------------------------------------------------------------
// Dialog units

// Asked of the dialog manager itself: a hidden dialog in the font maps 4 x 8 dialog units, so
// the figures are the ones every dialog of the program is laid out with.
static INT_PTR CALLBACK measuringProc(HWND, UINT, WPARAM, LPARAM) {
    // Handles nothing, so the dialog gets default treatment throughout.
    return FALSE;
}

// Returns the pixel size of 4 x 8 dialog units in the given font. The size is limited as in
// writeTemplate: 0 or less counts as 8, and anything over 72 as 72. If the dialog can't be
// created, the default-built units are returned.
DialogBaseUnits dialogBaseUnits(const char* fontName, int points) {
    DialogBaseUnits u;
    if (points <= 0) points = 8;
    points = std::min(points, 72);
    DialogTemplate t{
        "", "", fontName ? fontName : "MS Sans Serif", points, 0, 0, 4, 8, DS_POPUP, nullptr, 0};
    TemplateWriter out;
    writeTemplate(out, t);
    HWND h = CreateDialogIndirectParamW(instance(), out.data(), nullptr, measuringProc, 0);
    if (!h) return u;
    // A dialog unit is a quarter of the base width and an eighth of the base height, so mapping 4
    // x 8 yields the base units themselves: with a base of 6 x 13 pixels, right becomes 6 and
    // bottom 13.
    RECT r{0, 0, 4, 8};
    MapDialogRect(h, &r);
    DestroyWindow(h);
    u.cx = r.right;
    u.cy = r.bottom;
    return u;
}

// Position and size are rounded separately, so a control has the same pixel size wherever it
// stands. With units.cx of 6, x = 1 and cx = 1 both come to 1.5 and round to 2, giving right = 4,
// while converting the edge at 2 directly would give 3.
Rect dialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    Rect r;
    r.left = MulDiv(x, units.cx, 4);
    r.top = MulDiv(y, units.cy, 8);
    r.right = r.left + MulDiv(cx, units.cx, 4);
    r.bottom = r.top + MulDiv(cy, units.cy, 8);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Running dialogs

namespace {

intptr_t runDialogBox(const DialogTemplate* t, WindowHandle owner, WindowProc proc,
                      intptr_t initParam) {
    const DialogTemplate& tmpl = t ? *t : emptyTemplate();
    if (!proc || !validTemplate(tmpl)) return -1;
    TemplateWriter out;
    writeTemplate(out, tmpl);
    Window* o = live(owner);
    Window* d = newDialogRecord(t, o, proc, true, initParam);
    Pending p{d, t};
    // Counts the modal dialogs now running: a dialog opened from another takes it from 1 to 2, and
    // back to 1 on return. It must be lowered on each way out once raised.
    ++modalDepth;
    const INT_PTR r = DialogBoxIndirectParamW(instance(), out.data(), ownerHwnd(o), dialogThunk,
                                              reinterpret_cast<LPARAM>(&p));
    --modalDepth;
    if (d->alive) destroyRecord(d);
    if (o && o->alive && o->hwnd) SetActiveWindow(topOf(o)->hwnd);
    return r;
}

// Creates a modeless dialog and returns at once; null means a missing proc, an invalid template or
// failed creation. MSG_INITDIALOG has already run by the time the caller gets the handle.
WindowHandle runCreateDialog(const DialogTemplate* t, WindowHandle owner, WindowProc proc,
                             intptr_t initParam) {
    const DialogTemplate& tmpl = t ? *t : emptyTemplate();
    if (!proc || !validTemplate(tmpl)) return nullptr;
    TemplateWriter out;
    writeTemplate(out, tmpl);
    Window* o = live(owner);
    Window* d = newDialogRecord(t, o, proc, false, initParam);
    Pending p{d, t};
    HWND h = CreateDialogIndirectParamW(instance(), out.data(), ownerHwnd(o), dialogThunk,
                                        reinterpret_cast<LPARAM>(&p));
    if (!h) {
        // No window came of it, so a record still alive has to be ended here.
        if (d->alive) destroyRecord(d);
        return nullptr;
    }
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

void endDialog(WindowHandle dlg, intptr_t result) {
    Window* d = live(dlg);
    // Controls and other windows are ignored, as is a dialog whose window is gone.
    if (!d || d->kind != WindowKind::Dialog || !d->hwnd) return;
    if (d->modal)
        EndDialog(d->hwnd, result);
    else
        ShowWindow(d->hwnd, SW_HIDE);
}

void setDialogKeys(WindowHandle dlg, bool handlesKeys) {
    if (Window* d = live(dlg)) d->dialogKeys = handlesKeys;
}

// ---------------------------------------------------------------------------------------------
// Controls by id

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

// Returns 0 for a handle that is not live, which can't be told from a control whose id is 0.
int controlId(WindowHandle control) {
    Window* c = live(control);
    return c ? c->id : 0;
}

void setItemText(WindowHandle dlg, int id, const char* text) {
    if (Window* c = controlOf(dlg, id)) {
        c->text = text ? text : "";
        // The line feeds go to the window alone; the record keeps the caption as it was given.
        if (c->style & VERTICAL_TEXT)
            SetWindowTextW(c->hwnd, verticalText(text).c_str());
        else
            setWindowText(c, text);
    }
}

// Copies at most size - 1 bytes, ends them with a zero and returns the number copied: "Options"
// into a buffer of 5 gives "Opti" and 4. The buffer is cleared before the lookup, so a missing
// control leaves an empty string.
int itemText(WindowHandle dlg, int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    Window* c = controlOf(dlg, id);
    if (!c) return 0;
    std::string t = windowText(c);
    // For a drop-down list the text is the selected entry, or empty when nothing is selected.
    if (c->controlKind == ControlKind::ComboList) {
        const int sel = listSelection(dlg, id);
        t = sel >= 0 ? listText(dlg, id, sel) : std::string();
    }
    const size_t n = std::min(t.size(), static_cast<size_t>(size - 1));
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
    // BM_SETCHECK alone leaves the other buttons as they are; auto radio buttons clear each other
    // on a real click. The group starts at the nearest WS_GROUP control at or before this one and
    // ends before the next. With 10 and 13 marked among 10 to 13, checking 12 clears 10 and 11 and
    // stops at 13.
    if (checked && c->controlKind == ControlKind::RadioButton) {
        // The others of its group go off, as a click would leave them.
        HWND first = c->hwnd;
        while (first && !(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
            HWND prev = GetWindow(first, GW_HWNDPREV);
            if (!prev) break;
            first = prev;
        }
        for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
            // The first control usually carries WS_GROUP itself, so it must not count as the end
            // of its own group.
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
    // SW_SHOWNA shows the control without activating it.
    if (Window* c = controlOf(dlg, id)) ShowWindow(c->hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

// Works on picture controls alone. The control keeps its present size, unlike in bindControls,
// where it is fitted to the picture.
void setItemBitmap(WindowHandle dlg, int id, BitmapHandle bitmap) {
    Window* c = controlOf(dlg, id);
    if (!c || c->controlKind != ControlKind::BitmapStatic) return;
    c->bitmap = bitmap;
    InvalidateRect(c->hwnd, nullptr, TRUE);
    // Paints now instead of waiting for the next WM_PAINT from the queue, so the new picture shows
    // even if the caller stays busy.
    UpdateWindow(c->hwnd);
}

void setItemReadOnly(WindowHandle dlg, int id, bool readOnly) {
    if (Window* c = controlOf(dlg, id)) SendMessageW(c->hwnd, EM_SETREADONLY, readOnly, 0);
}

void selectItemText(WindowHandle dlg, int id) {
    // The range 0 to -1 selects the whole text.
    if (Window* c = controlOf(dlg, id)) SendMessageW(c->hwnd, EM_SETSEL, 0, -1);
}

void clickItem(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    // A disabled control would still receive sent messages, so it is turned away here, as a mouse
    // click would be.
    if (!c || !IsWindowEnabled(c->hwnd)) return;
    if (c->controlKind == ControlKind::BitmapStatic || c->controlKind == ControlKind::Static) {
        // A picture reports its click as a command, as SS_NOTIFY makes it.
        SendMessageW(GetParent(c->hwnd), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                     reinterpret_cast<LPARAM>(c->hwnd));
        return;
    }
    // The button goes through a full press and release, so check boxes and radio buttons change
    // state and the dialog gets its notification.
    SendMessageW(c->hwnd, BM_CLICK, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Lists

namespace {
bool isCombo(Window* c) {
    return c->controlKind == ControlKind::ComboList;
}
int listResult(LRESULT r, bool combo) {
    // The out-of-space code is negative too, so it must be tested before the general error below.
    if (r == (combo ? CB_ERRSPACE : LB_ERRSPACE)) return LIST_ERRSPACE;
    if (r < 0) return LIST_ERR;
    return static_cast<int>(r);
}
}  // namespace

// Accepts null, so the result of controlOf can go straight in. isCombo does not, and is called
// after this test has passed.
bool isList(Window* c) {
    return c &&
           (c->controlKind == ControlKind::ListBox || c->controlKind == ControlKind::ComboList);
}

// Returns the index of the new entry. controlClass sets no sorting style, so entries keep the
// order they were added in and the first gets 0.
int listAdd(WindowHandle dlg, int id, const char* text) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return LIST_ERR;
    const bool combo = isCombo(c);
    const std::wstring w = wide(text);
    return listResult(SendMessageW(c->hwnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(w.c_str())),
                      combo);
}

// Returns how many entries are left, not the index: deleting one of three gives 2. The entries
// after it move down by one, so delete from the end when removing several.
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
    // An error counts as an empty list, so a loop over the count simply does not run.
    return r < 0 ? 0 : static_cast<int>(r);
}

std::string listText(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!isList(c) || index < 0) return {};
    const bool combo = isCombo(c);
    const LRESULT n = SendMessageW(c->hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN,
                                   static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    // The reported length leaves out the terminator that the list writes as well, hence the extra
    // character.
    std::wstring t(static_cast<size_t>(n) + 1, L'\0');
    const LRESULT got =
        SendMessageW(c->hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(t.data()));
    if (got < 0) return {};
    // Uses the length actually copied, since the one asked for beforehand may be larger than the
    // text.
    return narrow(t.c_str(), static_cast<int>(got));
}

// The two kinds act differently: a drop-down list selects the entry, while a list box just scrolls
// it to the top and keeps its selection. A negative index scrolls to the first entry.
void listSetCaret(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return;
    if (isCombo(c))
        SendMessageW(c->hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        SendMessageW(c->hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(index, 0)), 0);
}

// An index of -1 clears the selection. Setting it by message sends the dialog no selection-change
// notification, so the caller has to do any follow-up work.
void listSetSelection(WindowHandle dlg, int id, int index) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return;
    SendMessageW(c->hwnd, isCombo(c) ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// LIST_ERR covers both a missing list and a list with nothing selected.
int listSelection(WindowHandle dlg, int id) {
    Window* c = controlOf(dlg, id);
    if (!isList(c)) return LIST_ERR;
    const LRESULT r = SendMessageW(c->hwnd, isCombo(c) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    return r < 0 ? LIST_ERR : static_cast<int>(r);
}

}  // namespace plat
