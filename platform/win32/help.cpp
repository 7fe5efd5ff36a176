// The help window of the Win32 backend: our own HTML pages from the program's resources shown as
// simple formatted text (headings, paragraphs, lists, table rows, bold, italic and links), by a
// small reader and layout of our own.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/embedded.h"
#include "platform/win32/private.h"

namespace plat {

namespace {

// A stretch of text with one style and one link target. A run whose text is exactly a tab stands
// for no text: parsePage puts it between two table cells and layout takes it as a jump to the next
// column.
struct Run {
    std::wstring text;
    bool bold = false, italic = false;
    // Empty outside links; layout takes a non-empty value as the sign to colour, underline and
    // make a link box.
    std::string href;
};
// One unit that starts on its own line. Line breaks inside it come from wrapping in layout and are
// not stored.
struct Block {
    int heading = 0;  // 1..3, 0 for body text
    bool bullet = false;
    bool row = false;  // a table row: runs are cells at column stops
    std::vector<Run> runs;
};
// One word of a link, in page coordinates, so scrolling leaves it valid. A link of several words
// has several boxes, which lets it wrap over lines and still be hit.
struct LinkBox {
    RECT r;
    std::string href;
};

// links and contentHeight are derived from blocks and the client width, so a change to either has
// to be followed by relayout before the next click or paint.
struct HelpState {
    Window* window = nullptr;
    std::string page;
    std::vector<Block> blocks;
    std::vector<LinkBox> links;
    // scroll is in pixels from the page's top and stays within 0 and contentHeight less the client
    // height, or at 0 for a page shorter than the window.
    int scroll = 0, contentHeight = 0;
};

// Made on the first call and never deleted, so no destructor runs at exit and a late window
// message can still read it.
HelpState& help() {
    static auto* s = new HelpState;
    return *s;
}

// The first call asks for the length, the second fills the string. The size is passed explicitly,
// so no terminator is needed or counted. A failed conversion gives an empty string.
std::wstring fromUtf8(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Works in one pass and doesn't read its own output again: "&amp;lt;" becomes the text "&lt;", not
// "<". An entity it doesn't know stays as written.
std::wstring decodeEntities(const std::wstring& s) {
    std::wstring out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != L'&') {
            out += s[i];
            continue;
        }
        const size_t semi = s.find(L';', i);
        // A name may have at most 9 characters: with & at 0 and ; at 10 the distance is 10 and
        // still passes. An ampersand with no semicolon that near is plain text.
        if (semi == std::wstring::npos || semi - i > 10) {
            out += s[i];
            continue;
        }
        const std::wstring e = s.substr(i + 1, semi - i - 1);
        wchar_t c = 0;
        if (e == L"amp")
            c = L'&';
        else if (e == L"lt")
            c = L'<';
        else if (e == L"gt")
            c = L'>';
        else if (e == L"quot")
            c = L'"';
        else if (e == L"nbsp")
            c = 0xA0;
        else if (e == L"middot")
            c = 0xB7;
        else if (e == L"ndash")
            c = 0x2013;
        else if (e == L"mdash")
            c = 0x2014;
        else if (e.size() > 1 && e[0] == L'#') {
            // "#x2022" is read from its third character in base 16, "#183" from its second in base
            // 10.
            const long v = e[1] == L'x' ? std::wcstol(e.c_str() + 2, nullptr, 16)
                                        : std::wcstol(e.c_str() + 1, nullptr, 10);
            // The result must fit one wchar_t. Anything outside the range leaves c at 0, which
            // keeps the source text.
            if (v > 0 && v < 0xFFFF) c = static_cast<wchar_t>(v);
        }
        if (!c) {
            out += s[i];
            continue;
        }
        out += c;
        // The loop's own increment then steps past the semicolon.
        i = semi;
    }
    return out;
}

// Takes the first quoted value after the name, in either kind of quote, closed by the same kind.
// parsePage passes the tag in lower case, so name must be lower case and the value comes back so.
// A missing or unquoted value gives an empty string.
std::string attribute(const std::wstring& tag, const wchar_t* name) {
    const size_t at = tag.find(name);
    if (at == std::wstring::npos) return {};
    size_t q = tag.find_first_of(L"\"'", at);
    if (q == std::wstring::npos) return {};
    const size_t end = tag.find(tag[q], q + 1);
    if (end == std::wstring::npos) return {};
    return narrow(tag.substr(q + 1, end - q - 1).c_str());
}

// Reads a page into blocks of runs. Unknown tags are dropped; whitespace runs collapse.
std::vector<Block> parsePage(const std::string& html) {
    const std::wstring s = fromUtf8(html);
    std::vector<Block> blocks;
    // Text gathers here until a block tag flushes it. Handlers must flush before they set heading,
    // bullet or row, since flush resets these marks too.
    Block cur;
    // Counts, not flags, so that nested tags work: after two opening b tags and one closing, bold
    // is 1 and still on.
    int bold = 0, italic = 0, skip = 0;
    std::string href;
    // Drops blocks holding nothing but spaces, so neighbouring block tags leave no empty
    // paragraphs. Bold, italic and href live outside cur and carry on.
    auto flush = [&] {
        bool any = false;
        for (const Run& r : cur.runs)
            if (r.text.find_first_not_of(L' ') != std::wstring::npos) any = true;
        if (any) blocks.push_back(cur);
        cur = Block{};
    };
    auto addText = [&](std::wstring t) {
        if (skip) return;
        std::wstring collapsed;
        for (wchar_t c : t) {
            const bool space = c == L' ' || c == L'\n' || c == L'\r' || c == L'\t';
            if (space) {
                // A space is dropped at the start of a block or after a run ending in one, so "one
                // " in bold followed by " two" keeps a single space.
                const bool lead = collapsed.empty() &&
                                  (cur.runs.empty() || (!cur.runs.back().text.empty() &&
                                                        cur.runs.back().text.back() == L' '));
                if (!lead && (collapsed.empty() || collapsed.back() != L' ')) collapsed += L' ';
            } else {
                collapsed += c;
            }
        }
        if (collapsed.empty()) return;
        Run r;
        // Decoded only after tags are split and spaces collapsed: an escaped "<" can't start a
        // tag, and a non-breaking space is neither collapsed nor used by layout as a place to
        // wrap.
        r.text = decodeEntities(collapsed);
        r.bold = bold > 0 || cur.heading > 0;
        r.italic = italic > 0;
        r.href = href;
        cur.runs.push_back(r);
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != L'<') {
            const size_t next = s.find(L'<', i);
            addText(s.substr(i, next == std::wstring::npos ? std::wstring::npos : next - i));
            i = next == std::wstring::npos ? s.size() : next;
            continue;
        }
        const size_t end = s.find(L'>', i);
        // An unclosed tag ends the reading; text gathered before it is still flushed below.
        if (end == std::wstring::npos) break;
        std::wstring tag = s.substr(i + 1, end - i - 1);
        i = end + 1;
        for (wchar_t& c : tag) c = static_cast<wchar_t>(towlower(c));
        const bool closing = !tag.empty() && tag[0] == L'/';
        std::wstring name = tag.substr(closing ? 1 : 0);
        // Cuts attributes and the slash of "br/". The leading slash of a closing tag is already
        // gone, or the name would come out empty.
        name = name.substr(0, name.find_first_of(L" \t\n/"));
        if (name == L"head" || name == L"style" || name == L"script" || name == L"title") {
            // A title inside head counts 1, 2, 1, 0, so text stays hidden until head closes.
            skip += closing ? -1 : 1;
            skip = std::max(skip, 0);
        } else if (name == L"h1" || name == L"h2" || name == L"h3") {
            flush();
            if (!closing) cur.heading = name[1] - L'0';
        } else if (name == L"p" || name == L"div" || name == L"ul" || name == L"ol" ||
                   name == L"table" || name == L"br") {
            // A br ends the block as p does. What follows starts as plain body text, even inside a
            // list item.
            flush();
        } else if (name == L"li") {
            flush();
            if (!closing) cur.bullet = true;
        } else if (name == L"tr") {
            flush();
            if (!closing) cur.row = true;
        } else if (name == L"td" || name == L"th") {
            if (!closing) {
                Run cell;
                cell.text = L"\t";
                // The separator goes before a cell, not after it, so the first column starts at
                // the margin: cells a, b, c give a, tab, b, tab, c.
                if (!cur.runs.empty()) cur.runs.push_back(cell);
            }
            if (name == L"th") bold += closing ? -1 : 1;
        } else if (name == L"b" || name == L"strong") {
            bold += closing ? -1 : 1;
        } else if (name == L"i" || name == L"em") {
            italic += closing ? -1 : 1;
        } else if (name == L"a") {
            href = closing ? std::string() : attribute(tag, L"href");
        }
        // A stray closing tag would otherwise leave -1 and cancel the next opening one.
        bold = std::max(bold, 0);
        italic = std::max(italic, 0);
    }
    flush();
    return blocks;
}

// Builds the text from the blocks, without layout: one line for each block, with cells parted by
// their tab runs.
std::string pageText(const std::vector<Block>& blocks) {
    std::wstring out;
    for (const Block& b : blocks) {
        if (b.bullet) out += L"\x2022 ";
        for (const Run& r : b.runs) out += r.text;
        out += L'\n';
    }
    std::string n;
    const int len = WideCharToMultiByte(CP_UTF8, 0, out.c_str(), static_cast<int>(out.size()),
                                        nullptr, 0, nullptr, nullptr);
    n.resize(static_cast<size_t>(std::max(len, 0)));
    if (len > 0)
        WideCharToMultiByte(CP_UTF8, 0, out.c_str(), static_cast<int>(out.size()), n.data(), len,
                            nullptr, nullptr);
    return n;
}

// Lays the page out at the window's width; draws it when dc is given. Returns the height.
int layout(HDC dc, int width, int scroll, std::vector<LinkBox>* links) {
    HelpState& h = help();
    const int margin = 12;
    // Scrolling is taken off here and added back for link boxes and the result. With scroll 100, y
    // starts at -88 and the first box's top is again 12.
    int y = margin - scroll;
    for (const Block& b : h.blocks) {
        const int px = b.heading == 1 ? 22 : b.heading == 2 ? 17 : b.heading == 3 ? 15 : 13;
        int x = margin + (b.bullet ? 16 : 0);
        int lineHeight = px + 4;
        if (dc && b.bullet) {
            HFONT f = makeFont("Arial", px, false, false);
            HGDIOBJ old = SelectObject(dc, f);
            TextOutW(dc, margin, y, L"\x2022", 1);
            SelectObject(dc, old);
            DeleteObject(f);
        }
        int column = 0;
        for (const Run& r : b.runs) {
            if (r.text == L"\t") {
                ++column;
                // Column 1 starts at 162 and column 2 at 312, unless the cell before reaches
                // further; then the next follows 8 pixels after it.
                x = std::max(x + 8, margin + column * 150);
                continue;
            }
            HFONT f = makeFont("Arial", px, r.bold, r.italic);
            // Measuring without a paint DC borrows the screen's, which must be released below. The
            // caller's dc is not released here.
            HDC measure = dc ? dc : GetDC(nullptr);
            HGDIOBJ old = SelectObject(measure, f);
            // Word by word, so long paragraphs wrap at the window's edge.
            size_t pos = 0;
            while (pos < r.text.size()) {
                size_t next = r.text.find(L' ', pos);
                // A word keeps its trailing space, so "ab cd" is measured and drawn as "ab " and
                // "cd" and the gap needs no extra step.
                next = next == std::wstring::npos ? r.text.size() : next + 1;
                const std::wstring word = r.text.substr(pos, next - pos);
                SIZE sz{};
                GetTextExtentPoint32W(measure, word.c_str(), static_cast<int>(word.size()), &sz);
                // The first word on a line never wraps, or one wider than the window would leave
                // an empty line above it. Table rows don't wrap at all.
                if (x + sz.cx > width - margin && x > margin + (b.bullet ? 16 : 0) && !b.row) {
                    x = margin + (b.bullet ? 16 : 0);
                    y += lineHeight;
                }
                if (dc) {
                    SetTextColor(dc, r.href.empty() ? RGB(0, 0, 0) : RGB(0, 0, 192));
                    SetBkMode(dc, TRANSPARENT);
                    TextOutW(dc, x, y, word.c_str(), static_cast<int>(word.size()));
                    if (!r.href.empty()) {
                        RECT u{x, y + sz.cy - 1, x + sz.cx, y + sz.cy};
                        FillRect(dc, &u, solidBrush(RGB(0, 0, 192)));
                    }
                }
                if (links && !r.href.empty())
                    links->push_back({RECT{x, y + scroll, x + sz.cx, y + scroll + sz.cy}, r.href});
                x += sz.cx;
                // Grows to the tallest word of the block so far and isn't reset when a line wraps.
                lineHeight = std::max<int>(lineHeight, static_cast<int>(sz.cy) + 4);
                pos = next;
            }
            // The font must be out of the DC before it is deleted.
            SelectObject(measure, old);
            if (!dc) ReleaseDC(nullptr, measure);
            DeleteObject(f);
        }
        y += lineHeight + (b.heading ? 8 : b.bullet || b.row ? 2 : 8);
    }
    return y + scroll + margin;
}

// Needed after each change of blocks or client size. Before the window exists it does nothing, so
// openPage may call it at any time.
void relayout() {
    HelpState& h = help();
    if (!h.window || !h.window->hwnd) return;
    RECT c;
    GetClientRect(h.window->hwnd, &c);
    // layout only appends, so old boxes would stay clickable.
    h.links.clear();
    h.contentHeight = layout(nullptr, c.right, 0, &h.links);
    // A page of 900 in a client height of 440 allows 0 to 460. A larger window or shorter page can
    // put the old position out of range.
    h.scroll = std::clamp(h.scroll, 0, std::max(0, h.contentHeight - static_cast<int>(c.bottom)));
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  h.contentHeight,
                  static_cast<UINT>(c.bottom),
                  h.scroll,
                  0};
    // This can show or hide the bar, which changes the client width and brings a nested relayout
    // through WM_SIZE.
    SetScrollInfo(h.window->hwnd, SB_VERT, &si, TRUE);
    InvalidateRect(h.window->hwnd, nullptr, TRUE);
}

// A missing page returns false before anything changes, so the current one stays.
bool openPage(const std::string& name) {
    size_t size = 0;
    const unsigned char* data = resourceData("HELP", name.c_str(), &size);
    if (!data) return false;
    HelpState& h = help();
    h.page = name;
    h.blocks = parsePage(std::string(reinterpret_cast<const char*>(data), size));
    h.scroll = 0;
    relayout();
    return true;
}

// Cuts the fragment, then the folders: "docs/topic3.html#rules" opens "topic3.html". A bare
// "#rules" leaves no name and does nothing.
void follow(const std::string& href) {
    // Links name other embedded pages; nothing is read from disk or the network.
    std::string name = href.substr(0, href.find('#'));
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (!name.empty()) openPage(name);
}

intptr_t HelpProc(WindowHandle, unsigned, intptr_t, intptr_t) {
    return 0;
}

// Set by showHelp after the window is created, so it doesn't see the creation messages.
LRESULT CALLBACK helpWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    HelpState& h = help();
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT c;
            GetClientRect(hwnd, &c);
            FillRect(dc, &c, solidBrush(RGB(255, 255, 255)));
            // Painting passes no link list; clicks rely on the boxes relayout made at this same
            // width.
            layout(dc, c.right, h.scroll, nullptr);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SIZE:
            relayout();
            return 0;
        case WM_VSCROLL:
        case WM_MOUSEWHEEL: {
            RECT c;
            GetClientRect(hwnd, &c);
            // One wheel notch of 120 moves 60 pixels, and a page step keeps 20 pixels in view.
            // Other scroll codes leave the position as it is.
            int s = h.scroll;
            if (msg == WM_MOUSEWHEEL)
                s -= GET_WHEEL_DELTA_WPARAM(wp) / 2;
            else if (LOWORD(wp) == SB_LINEDOWN)
                s += 20;
            else if (LOWORD(wp) == SB_LINEUP)
                s -= 20;
            else if (LOWORD(wp) == SB_PAGEDOWN)
                s += static_cast<int>(c.bottom) - 20;
            else if (LOWORD(wp) == SB_PAGEUP)
                s -= static_cast<int>(c.bottom) - 20;
            else if (LOWORD(wp) == SB_THUMBTRACK || LOWORD(wp) == SB_THUMBPOSITION)
                s = HIWORD(wp);
            h.scroll = std::clamp(s, 0, std::max(0, h.contentHeight - static_cast<int>(c.bottom)));
            SetScrollPos(hwnd, SB_VERT, h.scroll, TRUE);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            // Moved into page coordinates to match the boxes: a click at 50 with scroll 200 tests
            // 250.
            const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp) + h.scroll};
            for (const LinkBox& l : h.links)
                if (PtInRect(&l.r, p)) {
                    // Opening a page rebuilds h.links and so destroys l. The loop must stop right
                    // after, and follow must copy the name out of href first, as it does.
                    follow(l.href);
                    break;
                }
            return 0;
        }
        case WM_SETCURSOR: {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            p.y += h.scroll;
            for (const LinkBox& l : h.links)
                if (PtInRect(&l.r, p)) {
                    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
                    // TRUE keeps the default handling from setting the arrow again.
                    return TRUE;
                }
            break;
        }
        case WM_CLOSE:
            // Hidden, not destroyed, so the next showHelp reuses the window and its state.
            ShowWindow(hwnd, SW_HIDE);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// Context 0 opens the contents and 3 opens "topic3.html"; a topic without a page falls back to the
// contents.
void showHelp(WindowHandle owner, int context) {
    (void)owner;  // the help window stays independent of the board, as a separate viewer would
    HelpState& h = help();
    if (!h.window || !h.window->alive) {
        Window* w = newWindow(WindowKind::Help);
        w->proc = HelpProc;
        HWND hwnd = CreateWindowExW(0, kHelpClass, L"Quorvane Dice Help",
                                    WS_OVERLAPPEDWINDOW | WS_VSCROLL, CW_USEDEFAULT, CW_USEDEFAULT,
                                    560, 480, nullptr, nullptr, instance(), nullptr);
        if (!hwnd) {
            // h.window is not set on failure, so the next call tries again.
            w->alive = false;
            return;
        }
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(helpWndProc));
        bindHwnd(w, hwnd);
        h.window = w;
    }
    const std::string page =
        context == 0 ? "contents.html" : "topic" + std::to_string(context) + ".html";
    // Loaded before the window is shown, so it doesn't appear with the previous page.
    if (!openPage(page)) openPage("contents.html");
    appIdBeforeShow();
    ShowWindow(h.window->hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(h.window->hwnd);
}

// Closing only hides the window and leaves h.page set, so visibility is what makes this return an
// empty string.
std::string testHelpPage() {
    HelpState& h = help();
    if (!h.window || !h.window->hwnd || !IsWindowVisible(h.window->hwnd)) return {};
    return h.page;
}

// Gives the last page read, even while the window is hidden.
std::string testHelpText() {
    return pageText(help().blocks);
}

// Takes the same path as a click, but only once the window has been created.
void testFollowHelpLink(const char* href) {
    if (href && help().window) follow(href);
}

}  // namespace plat
