// The Awards window: the seven records with their holders, a newly broken record shown white on
// blue for nine seconds of the time the window is visible; its timer runs only then.
#include <cstdint>

#include "core/awards.h"
#include "core/text.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/dialogs.h"

namespace {

using namespace AwardsIds;
static_assert(AWARD_ROWS == AWARD_COUNT, "a row of the window for every record");

constexpr int FLASH_PERIOD_MS = 1000;

constexpr plat::Color flashText = plat::rgb(255, 255, 255);
constexpr plat::Color flashBackground = plat::rgb(0, 0, 255);

// Which rows have their boxes editable at the moment; only those ask for the flash colours.
int rowEditable[AWARD_COUNT];

void fillAwards(plat::WindowHandle w) {
    for (int i = 0; i < AWARD_COUNT; ++i) {
        plat::setItemText(w, ID_HOLDER0 + i, awards[i].holder);
        plat::setItemInt(w, ID_VALUE0 + i, awards[i].value);
    }
}

void setRowEditable(plat::WindowHandle w, int row, int editable) {
    rowEditable[row] = editable;
    plat::setItemReadOnly(w, ID_HOLDER0 + row, editable == 0);
    plat::setItemReadOnly(w, ID_VALUE0 + row, editable == 0);
}

// The row of an award box, or -1 for any other control.
int awardRowOf(int controlId) {
    if (controlId >= ID_HOLDER0 && controlId < ID_HOLDER0 + AWARD_COUNT)
        return controlId - ID_HOLDER0;
    if (controlId >= ID_VALUE0 && controlId < ID_VALUE0 + AWARD_COUNT) return controlId - ID_VALUE0;
    return -1;
}

void flashTick(plat::WindowHandle w) {
    for (int i = 0; i < AWARD_COUNT; ++i) {
        if (awards[i].flashCountdown == 10) {
            awards[i].flashCountdown = 9;
            setRowEditable(w, i, 1);
        } else if (awards[i].flashCountdown > 0) {
            if (--awards[i].flashCountdown == 0) setRowEditable(w, i, 0);
        }
    }
}

}  // namespace

plat::WindowHandle CreateAwardsWindow() {
    const plat::DialogTemplate* t = findDialogTemplate(TEMPLATE);
    awardsWindow = t ? plat::createDialog(*t, mainWindow, AwardsDlgProc) : nullptr;
    // The message loop gives only the score board and the chat window dialog handling: keys
    // typed in the Awards window are the board's.
    if (awardsWindow) plat::setDialogKeys(awardsWindow, false);
    return awardsWindow;
}

void fillAwardsWindow() {
    if (awardsWindow) fillAwards(awardsWindow);
}

// A hidden window has nothing to flash: its timer would only wake the program for nothing.
void ShowAwardsWindow(int shown) {
    awardsVisible = shown ? 1 : 0;
    if (!awardsWindow) return;
    plat::showWindow(awardsWindow, shown ? plat::SHOW_NORMAL : plat::SHOW_HIDE);
    if (shown)
        plat::setTimer(awardsWindow, AWARDS_FLASH_TIMER, FLASH_PERIOD_MS);
    else
        plat::killTimer(awardsWindow, AWARDS_FLASH_TIMER);
}

intptr_t AwardsDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            for (int i = 0; i < AWARD_COUNT; ++i) rowEditable[i] = 0;
            fillAwards(dlg);
            return 1;
        case plat::MSG_TIMER:
            // A record broken while the window is hidden waits to flash until it is shown.
            if (wParam == AWARDS_FLASH_TIMER && awardsVisible) flashTick(dlg);
            return 1;
        case plat::MSG_CTLCOLOR: {
            auto* request = reinterpret_cast<plat::ColorRequest*>(wParam);
            if (!request) return 0;
            const int row = awardRowOf(request->controlId);
            if (row < 0 || !rowEditable[row]) return 0;
            request->handled = 1;
            request->text = flashText;
            request->background = flashBackground;
            return 1;
        }
        case plat::MSG_COMMAND:
            return plat::commandId(wParam) == plat::ID_OK && plat::commandCode(wParam) == 0 ? 1 : 0;
        case plat::MSG_SYSCOMMAND:
            if ((wParam & 0xFFF0) == plat::SYSCMD_CLOSE) {
                plat::destroyWindow(dlg);
                return 1;
            }
            return 0;
        case plat::MSG_DESTROY:
            plat::killTimer(dlg, AWARDS_FLASH_TIMER);
            if (awardsWindow == dlg) awardsWindow = nullptr;
            return 1;
        default:
            return 0;
    }
}
