// The shared window handles and flags of the program, the formatted error box and the
// window-centring calculation the dialogs use.
#include "shell/app.h"

#include <cstdarg>
#include <cstdio>

plat::WindowHandle mainWindow = nullptr;
plat::WindowHandle rollButton = nullptr;
plat::WindowHandle stayButton = nullptr;
plat::WindowHandle scoreBoardWindow = nullptr;
plat::WindowHandle awardsWindow = nullptr;
plat::WindowHandle chatWindow = nullptr;
// The score board starts hidden although the flag says shown; the first New Game dialog of a run
// puts the two back in step.
int32_t scoreBoardVisible = 1;
int32_t awardsVisible = 0;
int32_t firstTime = 0;

void ShowError(const char* caption, const char* format, ...) {
    char text[256];
    text[0] = '\0';
    if (format) {
        // The caller's own format with its arguments: the one place a va_list has to be bounded
        // here, since the game's formatText takes only literal argument lists.
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    plat::messageBox(plat::focusWindow(), text, caption ? caption : "", plat::MsgBox::Ok);
}

CenteredRect GetCenteredRect(plat::WindowHandle window) {
    CenteredRect result{0, 0, 0, 0};
    if (!window) return result;
    const plat::Rect outer = plat::windowRect(window);
    const plat::Rect desk = plat::desktopRect();
    result.width = outer.right - outer.left;
    result.height = outer.bottom - outer.top;
    result.x = desk.right / 2 - result.width / 2;
    result.y = desk.bottom / 2 - result.height / 2;
    return result;
}
