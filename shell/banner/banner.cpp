// The title banner and About box: a framed light grey card with the icon, a large shadowed title
// and the version text, centred on the desktop and sized from its texts.
#include "shell/banner/banner.h"

#include <algorithm>

#include "core/text.h"
#include "resources/ids.h"
#include "shell/app.h"

plat::WindowHandle bannerWindow = nullptr;
int bannerPaints = 0;

namespace {

// The showing's state, set by ShowBanner and read by layOut and paint. The three text pointers are
// kept, not copied, so the strings must stay valid as long as the banner can be painted.
uint8_t bannerModal = 0;
const char* bannerIcon = nullptr;
const char* bannerTitle = nullptr;
const char* bannerBody = nullptr;
plat::TextStyle bannerFont;
plat::Rect titleRect, bodyRect, iconRect, continueRect;
plat::WindowHandle continueButton = nullptr;
int clientWidth = 0, clientHeight = 0;

constexpr plat::Color lightGrey = plat::rgb(192, 192, 192);

int width(const plat::Rect& r) {
    return r.right - r.left;
}
int height(const plat::Rect& r) {
    return r.bottom - r.top;
}
void offset(plat::Rect& r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}
// Keeps a measured box's size and drops its position; layOut later moves the box into place with
// offset.
plat::Rect sized(const plat::Rect& measured) {
    plat::Rect r;
    r.right = width(measured);
    r.bottom = height(measured);
    return r;
}

// Used for measuring only. It names no font, just as paint passes a plain style for the body, so
// the measured and the drawn text agree in size.
plat::TextStyle bodyStyle() {
    plat::TextStyle s;
    s.flags = plat::TEXT_CENTER;
    return s;
}

// Works in a fixed order: measure the texts, derive the card's size, place the items inside it,
// then move the window. Nothing can be placed before the sizes of all the items are known.
void layOut(plat::WindowHandle dlg) {
    const plat::Rect desk = plat::desktopRect();
    const int frameX = plat::systemMetric(plat::Metric::DialogFrameWidth);
    const int frameY = plat::systemMetric(plat::Metric::DialogFrameHeight);
    // The 32 here is the same 32 that is added to W below, so a title too wide for the screen
    // gives a window exactly as wide as the desktop.
    const int maxWidth = desk.right - 32 - 2 * frameX;
    const int maxHeight = desk.bottom - 32 - 2 * frameY;

    // These rectangles outlive a showing. Without the reset, a banner with no body or button would
    // still reserve the height of the previous one's.
    titleRect = bodyRect = continueRect = plat::Rect{};
    bannerFont = CreateBannerFont(dlg);
    titleRect = sized(plat::measureText(dlg, bannerTitle, bannerFont));
    iconRect = bannerIcon ? plat::Rect{0, 0, 32, 32} : plat::Rect{};
    if (bannerBody) bodyRect = sized(plat::measureText(dlg, bannerBody, bodyStyle()));
    if (bannerModal) {
        continueRect = plat::Rect{0, 0, 160, 24};
        // Created at the origin because its place depends on the text heights; it is moved,
        // enabled and shown once they are worked out.
        continueButton = plat::createButton(dlg, "Continue", ABOUT_CONTINUE, 0, 0, 160, 24, false);
    }

    const int tw = width(titleRect), th = height(titleRect);
    const int iw = width(iconRect), ih = height(iconRect);
    const int bw = width(bodyRect), bh = height(bodyRect);
    // The icon's width counts twice, which keeps room beside a centred title. A 300 wide title
    // with the 32 wide icon needs 300 + 64 + 16 = 380; a body of 200 fits within that.
    const int W = std::min(maxWidth, std::max(tw + 2 * iw + 16, bw));
    const int H = std::min(maxHeight, std::max(ih, th) + bh + height(continueRect) + 16);
    int windowWidth = W + 2 * frameX + 32;
    int windowHeight = H + 2 * frameY + 32;

    // Place the items in a content box of A x B.
    const int A = W + 16, B = H + 16;
    // The free height is shared out as equal gaps: three with a body, two without. With a title 72
    // high, a body of 64 and no button, H is 152 and B is 168, so each gap is (168 - 72 - 64) / 3
    // = 10.
    const int top = std::max(ih, th);
    const int gap = (B - top - bh) / (2 + (bannerBody ? 1 : 0));
    // The title is centred and then pushed right by half the icon's width, while the icon is
    // centred in the space left of the unshifted title. With W = 380, A is 396 and xTitle 48: the
    // title starts at 48 + 8 + 16 = 72 and the icon covers 16 to 48. The lower of the two gets
    // half the height difference, so their middles line up.
    const int xTitle = (A - tw) / 2;
    offset(titleRect, xTitle + 8 + (bannerIcon ? iw / 2 : 0),
           gap + 8 + (th < ih ? (ih - th) / 2 : 0));
    if (bannerIcon)
        offset(iconRect, (xTitle - iw) / 2 + 8, gap + 8 + (th > ih ? (th - ih) / 2 : 0));
    // Without an icon its rectangle is empty with a bottom of 0, so the title decides.
    const int upperBottom = std::max(titleRect.bottom, iconRect.bottom);
    if (bannerBody) offset(bodyRect, (A - bw) / 2 + 8, gap + upperBottom);
    if (bannerModal) {
        const int y = (bannerBody ? bodyRect.bottom : upperBottom) + 8;
        offset(continueRect, (A - 160) / 2 + 8, y);
        if (continueButton) {
            plat::moveWindow(continueButton, continueRect.left, continueRect.top, 160, 24, false);
            plat::enableWindow(continueButton, true);
            plat::showWindow(continueButton, plat::SHOW_NORMAL);
        }
        // Added after H was capped and the gaps were computed, so the extra room lies below the
        // button and does not spread the items.
        windowHeight += 24;
    }
    clientWidth = windowWidth - 2 * frameX;
    clientHeight = windowHeight - 2 * frameY;
    plat::moveWindow(dlg, (desk.right - windowWidth) / 2, (desk.bottom - windowHeight) / 2,
                     windowWidth, windowHeight, false);
}

void paint(plat::WindowHandle dlg) {
    ++bannerPaints;
    // The card has no frame of its own: its client area is the whole window as placed.
    const plat::Rect outer = plat::windowRect(dlg);
    // The real window size replaces the one layOut computed; an empty rectangle leaves the
    // computed size in force.
    if (outer.right > outer.left && outer.bottom > outer.top) {
        clientWidth = outer.right - outer.left;
        clientHeight = outer.bottom - outer.top;
    }
    // Erase first: the card's light grey under everything.
    plat::fillRect(dlg, plat::Rect{0, 0, clientWidth, clientHeight}, lightGrey);
    const plat::Rect card{8, 8, clientWidth - 8, clientHeight - 8};
    DrawEtchedFrame(dlg, card);
    DrawShadowText(dlg, bannerTitle, titleRect, plat::rgb(0, 255, 0), plat::rgb(0, 0, 0),
                   bannerFont);
    if (bannerBody)
        DrawShadowText(dlg, bannerBody, bodyRect, plat::rgb(0, 0, 0), plat::rgb(128, 128, 128),
                       plat::TextStyle{});
    if (bannerIcon) plat::drawIcon(dlg, iconRect.left, iconRect.top, bannerIcon);
}

}  // namespace

plat::TextStyle CreateBannerFont(plat::WindowHandle dlg) {
    // "Xg" has both a capital and a descender, so its height spans a whole line. A default line of
    // 16 gives a title font of 48; the minimum of 1 keeps the size from becoming 0.
    const plat::Rect def = plat::measureText(dlg, "Xg", plat::TextStyle{});
    plat::TextStyle font;
    // The face name alone asks for the bold italic cut; no separate weight or slant.
    font.fontName = "Times New Roman Bold Italic";
    font.fontPixels = 3 * std::max(1, height(def));
    return font;
}

// Draws the text twice: the shadow in the given box, then the face one pixel up and left. The face
// must come second so that it lies over the shadow. The style is copied, so the caller's flags and
// colour do not matter and stay unchanged.
void DrawShadowText(plat::WindowHandle dlg, const char* text, const plat::Rect& r, plat::Color face,
                    plat::Color shadow, const plat::TextStyle& font) {
    if (!text) return;
    plat::TextStyle s = font;
    // Transparent, centred line by line, never clipped: a text wider than its box still shows.
    s.flags = plat::TEXT_CENTER | plat::TEXT_NOCLIP;
    s.text = shadow;
    plat::drawText(dlg, text, r, s);
    plat::Rect raised = r;
    offset(raised, -1, -1);
    s.text = face;
    plat::drawText(dlg, text, raised, s);
}

// Two one-step-apart frames make the etched look: white in the given place, then grey one pixel up
// and left, covering the white where they cross.
void DrawEtchedFrame(plat::WindowHandle dlg, const plat::Rect& r) {
    plat::drawFrame(dlg, r, plat::rgb(255, 255, 255));
    plat::Rect shadow = r;
    offset(shadow, -1, -1);
    plat::drawFrame(dlg, shadow, plat::rgb(128, 128, 128));
}

intptr_t BannerDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            layOut(dlg);
            return 1;
        case plat::MSG_PAINT:
            paint(dlg);
            return 1;
        case plat::MSG_COMMAND:
            // Only "Continue" (or Enter) ends the About box; Escape is deliberately ignored.
            if (plat::commandId(wParam) == ABOUT_CONTINUE && bannerModal) {
                plat::endDialog(dlg, ABOUT_CONTINUE);
                return 1;
            }
            // Other commands are reported as handled too, but do nothing.
            return 1;
        case plat::MSG_SYSCOMMAND:
            return 1;  // no close box on the card
        case plat::MSG_DESTROY:
            // Covers a banner destroyed by other means than CloseBanner. A modal box is never
            // stored in bannerWindow, so it does not match here.
            if (dlg == bannerWindow) bannerWindow = nullptr;
            continueButton = nullptr;
            return 1;
        default:
            return 0;
    }
}

int ShowBanner(plat::WindowHandle owner, const char* iconName, const char* title, const char* body,
               int modal) {
    // A refused request still answers whether a modeless banner is up.
    if (!title || bannerWindow) return bannerWindow ? 1 : 0;
    // All of this must be set before either creation call below, since layOut reads it when the
    // dialog gets MSG_INITDIALOG.
    bannerIcon = iconName;
    bannerTitle = title;
    bannerBody = body;
    bannerModal = modal ? 1 : 0;
    continueButton = nullptr;
    if (bannerModal) {
        plat::dialogBoxEmpty(owner, BannerDlgProc);
        return 0;
    }
    bannerWindow = plat::createEmptyDialog(owner, BannerDlgProc);
    if (bannerWindow) plat::showWindow(bannerWindow, plat::SHOW_NORMAL);
    return bannerWindow ? 1 : 0;
}

void CloseBanner() {
    if (!bannerWindow) return;
    plat::WindowHandle w = bannerWindow;
    // Cleared before the window is destroyed, so bannerWindow never names a window that is on its
    // way out; a second call then returns at once.
    bannerWindow = nullptr;
    plat::destroyWindow(w);
}

int ShowAboutBox(int modal) {
    // Static because ShowBanner keeps only the pointer, and a modeless banner is still painted
    // after this function has returned.
    static char body[96];
    formatText(body, sizeof body, "Version %s\n\nA Game of Temptation and Chance",
               "V2.40.1027  [Mar  7 2004]");
    return ShowBanner(mainWindow, "Quorvan", "Quorvane Dice", body, modal);
}
