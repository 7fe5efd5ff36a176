// Text and fonts: the game's texts (UTF-8) as Windows' wide text, its font names mapped to faces
// and styles, solid brushes, and dialog units as the dialog manager itself works them out.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/private.h"

namespace plat {

// UTF-8 as the game writes it; a byte that starts no whole character stands for itself, as
// Latin-1, so an old stored name still shows its letters.
std::wstring wide(const char* text) {
    std::wstring out;
    if (!text) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        const unsigned char b = p[i];
        size_t n = b < 0x80             ? 1
                   : (b & 0xE0) == 0xC0 ? 2
                   : (b & 0xF0) == 0xE0 ? 3
                   : (b & 0xF8) == 0xF0 ? 4
                                        : 0;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + n <= length;
        for (size_t k = 1; ok && k < n; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out += static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += n;
    }
    return out;
}

std::string narrow(const wchar_t* text, int length) {
    if (!text || length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    if (length < 0 && !out.empty()) out.pop_back();
    return out;
}

int pointsToPixels(int points) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return MulDiv(points, dpi, 72);
}

HFONT makeFont(const char* fontName, int pixels, bool bold, bool italic) {
    std::string face = fontName ? fontName : "MS Sans Serif";
    // Style words at the end of a face name ask for the style.
    for (bool again = true; again;) {
        again = false;
        for (const char* word : {" Bold", " Italic"}) {
            const size_t n = std::char_traits<char>::length(word);
            if (face.size() > n && face.compare(face.size() - n, n, word) == 0) {
                face.resize(face.size() - n);
                if (word[1] == 'B') bold = true;
                if (word[1] == 'I') italic = true;
                again = true;
            }
        }
    }
    if (face == "System") bold = true;
    LOGFONTW lf{};
    lf.lfHeight = -(pixels > 0 ? pixels : 13);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    const std::wstring w = wide(face.c_str());
    wcsncpy(lf.lfFaceName, w.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

HFONT cachedFont(const char* fontName, int pixels, bool bold, bool italic) {
    static auto* fonts = new std::map<std::string, HFONT>;
    const std::string key = std::string(fontName ? fontName : "") + "|" + std::to_string(pixels) +
                            (bold ? "|b" : "|") + (italic ? "i" : "");
    auto it = fonts->find(key);
    if (it != fonts->end()) return it->second;
    HFONT f = makeFont(fontName, pixels, bold, italic);
    if (f) (*fonts)[key] = f;
    return f;
}

HBRUSH solidBrush(Color c) {
    auto& b = appState().brushes;
    auto it = b.find(c);
    if (it != b.end()) return it->second;
    HBRUSH brush = CreateSolidBrush(c);
    b[c] = brush;
    return brush;
}

// Asked of the dialog manager itself: a hidden dialog in the font maps 4 x 8 dialog units, so
// the figures are the ones every dialog of the program is laid out with.
static INT_PTR CALLBACK measuringProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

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
    RECT r{0, 0, 4, 8};
    MapDialogRect(h, &r);
    DestroyWindow(h);
    u.cx = r.right;
    u.cy = r.bottom;
    return u;
}

Rect dialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    Rect r;
    r.left = MulDiv(x, units.cx, 4);
    r.top = MulDiv(y, units.cy, 8);
    r.right = r.left + MulDiv(cx, units.cx, 4);
    r.bottom = r.top + MulDiv(cy, units.cy, 8);
    return r;
}

}  // namespace plat
