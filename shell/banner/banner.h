// The title banner: shown without buttons for a moment at start-up, and as the About box with a
// "Continue" button from the Help menu. It lays itself out from the measured size of its texts.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Does nothing without a title or while a modeless banner exists. Modal: returns when the user
// presses "Continue". Returns 1 when a modeless banner exists afterwards, else 0.
int ShowBanner(plat::WindowHandle owner, const char* iconName, const char* title, const char* body,
               int modal);
void CloseBanner();
// The program's own banner (icon, title and version), owned by the main window.
int ShowAboutBox(int modal);
intptr_t BannerDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t lParam);

// The title font: a large serif, bold and italic, three times the height of the banner's default
// font.
plat::TextStyle CreateBannerFont(plat::WindowHandle dlg);
void DrawShadowText(plat::WindowHandle dlg, const char* text, const plat::Rect& r, plat::Color face,
                    plat::Color shadow, const plat::TextStyle& font);
void DrawEtchedFrame(plat::WindowHandle dlg, const plat::Rect& r);

// The modeless banner while it exists (tests look at it), else null.
extern plat::WindowHandle bannerWindow;
// How many times a banner has been painted (tests count the paints of one showing).
extern int bannerPaints;
