// Drawing of the Win32 backend: a backing DIB per window that every draw lands on and that is
// shown at once, the program's pictures as DIBs (blended where they have transparency), text
// in the fonts the program names, frames, fills and the icon.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "platform/embedded.h"
#include "platform/picture.h"
#include "platform/win32/private.h"

namespace plat {

namespace {

std::unordered_set<Bitmap*>& liveBitmaps() {
    static auto* s = new std::unordered_set<Bitmap*>;
    return *s;
}

HBITMAP topDownDib(int w, int h, void** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // rows top to bottom, as the pictures are stored
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The region of a window that shows its canvas: the client area less the controls on it (a
// group box is only a frame, and what is drawn inside it shows).
HRGN canvasRegion(Window* w) {
    RECT c;
    GetClientRect(w->hwnd, &c);
    HRGN rgn = CreateRectRgnIndirect(&c);
    for (HWND ch = GetWindow(w->hwnd, GW_CHILD); ch; ch = GetWindow(ch, GW_HWNDNEXT)) {
        if (!IsWindowVisible(ch)) continue;
        if ((GetWindowLongW(ch, GWL_STYLE) & 0x0F) == BS_GROUPBOX) {
            wchar_t cls[16] = {};
            GetClassNameW(ch, cls, 15);
            if (lstrcmpiW(cls, L"Button") == 0) continue;
        }
        RECT r;
        GetWindowRect(ch, &r);
        MapWindowPoints(nullptr, w->hwnd, reinterpret_cast<POINT*>(&r), 2);
        HRGN child = CreateRectRgnIndirect(&r);
        CombineRgn(rgn, rgn, child, RGN_DIFF);
        DeleteObject(child);
    }
    return rgn;
}

Window* drawingTarget(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return nullptr;
    if (w->kind != WindowKind::Main && w->kind != WindowKind::Dialog) return nullptr;
    syncCanvas(w);
    return w->canvasDC ? w : nullptr;
}

UINT textFlags(uint32_t flags) {
    UINT f = DT_NOPREFIX;
    if (flags & TEXT_CENTER)
        f |= DT_CENTER;
    else if (flags & TEXT_RIGHT)
        f |= DT_RIGHT;
    else
        f |= DT_LEFT;
    if (flags & TEXT_SINGLELINE) f |= DT_SINGLELINE;
    if ((flags & TEXT_VCENTER) && (flags & TEXT_SINGLELINE)) f |= DT_VCENTER;
    if (flags & TEXT_NOCLIP) f |= DT_NOCLIP;
    if (!(flags & TEXT_SINGLELINE)) f |= DT_WORDBREAK;
    return f;
}

// Kept for the program's life: the board asks for the same few fonts at every paint.
HFONT styleFont(const TextStyle& s) {
    return cachedFont(s.fontName ? s.fontName : "MS Sans Serif",
                      s.fontPixels > 0 ? s.fontPixels : 13, s.bold, s.italic);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The canvas

void syncCanvas(Window* w) {
    if (!w || !w->hwnd) return;
    RECT c;
    GetClientRect(w->hwnd, &c);
    const int cw = std::max<int>(c.right, 1), ch = std::max<int>(c.bottom, 1);
    if (w->canvasDC && cw == w->canvasW && ch == w->canvasH) return;
    void* bits = nullptr;
    HBITMAP dib = topDownDib(cw, ch, &bits);
    if (!dib) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    RECT all{0, 0, cw, ch};
    FillRect(dc, &all, solidBrush(w->background));
    if (w->canvasDC) {
        // What was drawn stays where it was.
        BitBlt(dc, 0, 0, std::min(cw, w->canvasW), std::min(ch, w->canvasH), w->canvasDC, 0, 0,
               SRCCOPY);
        SelectObject(w->canvasDC, w->canvasOld);
        DeleteDC(w->canvasDC);
        DeleteObject(w->canvasBitmap);
    }
    w->canvasDC = dc;
    w->canvasBitmap = dib;
    w->canvasOld = old;
    w->canvasBits = static_cast<uint32_t*>(bits);
    w->canvasW = cw;
    w->canvasH = ch;
}

void paintFromCanvas(Window* w, HDC dc, const RECT& r) {
    if (!w->canvasDC) return;
    HRGN rgn = canvasRegion(w);
    ExtSelectClipRgn(dc, rgn, RGN_AND);
    DeleteObject(rgn);
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, w->canvasDC, r.left, r.top,
           SRCCOPY);
}

void showCanvas(Window* w, const RECT& r) {
    // Inside the window's own paint the canvas is shown once, when the paint is done.
    if (w->painting) {
        UnionRect(&w->drawnWhilePainting, &w->drawnWhilePainting, &r);
        return;
    }
    // While a control asks for its colours it is painting: what is drawn meanwhile shows with
    // the next paint rather than over the control half painted.
    if (colorRequestDepth > 0 || !IsWindowVisible(w->hwnd)) return;
    HDC dc = GetDC(w->hwnd);
    if (!dc) return;
    paintFromCanvas(w, dc, r);
    ReleaseDC(w->hwnd, dc);
    GdiFlush();
}

void repaintWindow(WindowHandle h) {
    Window* w = live(h);
    if (!w || !w->hwnd) return;
    // A control asking for its colours is painting now: what is drawn meanwhile shows with the
    // next paint, or the request would start a paint that asks again.
    if (colorRequestDepth > 0) return;
    // Handled at once, and it stands for a paint still queued by showing.
    RedrawWindow(w->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------------------------
// Pictures

bool isLiveBitmap(BitmapHandle b) {
    return b && liveBitmaps().count(b);
}

BitmapHandle pictureBitmap(const char* type, const char* name) {
    const EmbeddedResource* r = findEmbeddedResource(type, name);
    if (!r) return nullptr;
    PictureView v;
    if (!parsePicture(r->data, r->size, v)) return nullptr;
    void* bits = nullptr;
    HBITMAP dib = topDownDib(v.width, v.height, &bits);
    if (!dib) return nullptr;
    // Premultiplied B, G, R, A bytes: exactly what a 32-bit DIB and GdiAlphaBlend take.
    const size_t bytes = static_cast<size_t>(v.width) * static_cast<size_t>(v.height) * 4u;
    std::memcpy(bits, v.pixels, bytes);
    auto* b = new Bitmap;
    b->dib = dib;
    b->width = v.width;
    b->height = v.height;
    for (size_t i = 3; i < bytes; i += 4)
        if (v.pixels[i] != 0xFF) {
            b->alpha = true;
            break;
        }
    // The memory DC comes with the first copy: most pictures are loaded at start-up and many
    // are never drawn in a run.
    liveBitmaps().insert(b);
    return b;
}

BitmapHandle loadBitmap(const char* name) {
    return pictureBitmap("BITMAP", name);
}

void freeBitmap(BitmapHandle b) {
    if (!isLiveBitmap(b)) return;
    liveBitmaps().erase(b);
    if (b->dc) DeleteDC(b->dc);
    DeleteObject(b->dib);
    delete b;
}

int bitmapWidth(BitmapHandle b) {
    return isLiveBitmap(b) ? b->width : 0;
}

int bitmapHeight(BitmapHandle b) {
    return isLiveBitmap(b) ? b->height : 0;
}

void blitPicture(HDC dc, int x, int y, BitmapHandle b) {
    if (!isLiveBitmap(b)) return;
    if (!b->dc) {
        b->dc = CreateCompatibleDC(nullptr);
        if (!b->dc) return;
        SelectObject(b->dc, b->dib);
    }
    if (b->alpha) {
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // GDI's own blend, as msimg32's AlphaBlend is: one DLL fewer to load at start-up.
        GdiAlphaBlend(dc, x, y, b->width, b->height, b->dc, 0, 0, b->width, b->height, bf);
    } else {
        BitBlt(dc, x, y, b->width, b->height, b->dc, 0, 0, SRCCOPY);
    }
}

void drawBitmap(WindowHandle h, int x, int y, BitmapHandle b) {
    Window* w = drawingTarget(h);
    if (!w || !isLiveBitmap(b)) return;
    blitPicture(w->canvasDC, x, y, b);
    showCanvas(w, RECT{x, y, x + b->width, y + b->height});
}

void drawIcon(WindowHandle h, int x, int y, const char* iconName) {
    Window* w = drawingTarget(h);
    if (!w) return;
    BitmapHandle icon = pictureBitmap("ICON", iconName);
    if (!icon) return;
    blitPicture(w->canvasDC, x, y, icon);
    showCanvas(w, RECT{x, y, x + icon->width, y + icon->height});
    freeBitmap(icon);
}

// ---------------------------------------------------------------------------------------------
// Text, frames and fills

void drawText(WindowHandle h, const char* text, const Rect& r, const TextStyle& style) {
    Window* w = drawingTarget(h);
    if (!w) return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    if (style.flags & TEXT_OPAQUE) FillRect(w->canvasDC, &rc, solidBrush(style.background));
    HFONT f = styleFont(style);
    HGDIOBJ old = SelectObject(w->canvasDC, f);
    SetTextColor(w->canvasDC, style.text);
    SetBkMode(w->canvasDC, TRANSPARENT);
    const std::wstring t = wide(text);
    RECT shown = rc;
    DrawTextW(w->canvasDC, t.c_str(), static_cast<int>(t.size()), &rc, textFlags(style.flags));
    SelectObject(w->canvasDC, old);
    if (style.flags & TEXT_NOCLIP) shown = RECT{0, 0, w->canvasW, w->canvasH};
    showCanvas(w, shown);
}

Rect measureText(WindowHandle h, const char* text, const TextStyle& style) {
    Rect out;
    Window* w = live(h);
    HDC dc = GetDC(w && w->hwnd ? w->hwnd : nullptr);
    if (!dc) return out;
    HFONT f = styleFont(style);
    HGDIOBJ old = SelectObject(dc, f);
    const std::wstring t = wide(text);
    RECT rc{0, 0, 0, 0};
    UINT flags = textFlags(style.flags) | DT_CALCRECT;
    flags &= ~static_cast<UINT>(DT_WORDBREAK);
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &rc, flags);
    SelectObject(dc, old);
    ReleaseDC(w && w->hwnd ? w->hwnd : nullptr, dc);
    out.right = rc.right - rc.left;
    out.bottom = rc.bottom - rc.top;
    return out;
}

void drawFrame(WindowHandle h, const Rect& r, Color c) {
    Window* w = drawingTarget(h);
    if (!w) return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    FrameRect(w->canvasDC, &rc, solidBrush(c));
    showCanvas(w, rc);
}

void fillRect(WindowHandle h, const Rect& r, Color c) {
    Window* w = drawingTarget(h);
    if (!w) return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    FillRect(w->canvasDC, &rc, solidBrush(c));
    showCanvas(w, rc);
}

// ---------------------------------------------------------------------------------------------
// Test aid

Color testPixel(WindowHandle h, int x, int y) {
    Window* w = live(h);
    if (!w || !w->hwnd) return 0;
    if ((w->kind == WindowKind::Main || w->kind == WindowKind::Dialog) && w->canvasBits) {
        if (x < 0 || y < 0 || x >= w->canvasW || y >= w->canvasH) return 0;
        const uint32_t p = w->canvasBits[static_cast<size_t>(y) * static_cast<size_t>(w->canvasW) +
                                         static_cast<size_t>(x)];
        return rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                   static_cast<int>(p & 0xFF));
    }
    // A control: what it paints now, frame included, read back from the screen once it has
    // painted.
    RECT c;
    GetWindowRect(w->hwnd, &c);
    if (x < 0 || y < 0 || x >= c.right - c.left || y >= c.bottom - c.top) return 0;
    RedrawWindow(w->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    GdiFlush();
    HDC dc = GetWindowDC(w->hwnd);
    if (!dc) return 0;
    const COLORREF p = GetPixel(dc, x, y);
    ReleaseDC(w->hwnd, dc);
    return p == CLR_INVALID ? 0 : static_cast<Color>(p);
}

}  // namespace plat
