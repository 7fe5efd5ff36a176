// The dice style dialog: one of the nine styles for the seat whose turn it is, shown on the board
// at once and kept for the current game only.
#include <cstdint>

#include "core/game.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "setup/dialogs.h"
#include "shell/app.h"
#include "shell/board.h"

int32_t lastPickedStyle = 0;

using namespace SelectDiceIds;
static_assert(DICE_STYLE_CHOICES == DICE_STYLE_COUNT, "a radio and a picture for every style");

intptr_t DiceStyleDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            plat::checkButton(dlg, ID_STYLE0 + clampDiceStyle(lastPickedStyle), true);
            return 1;
        case plat::MSG_COMMAND:
            // Esc asks for Cancel, which this dialog does not have: it stays open.
            if (wParam != ID_OK_BUTTON) return 0;
            for (int i = 0; i < DICE_STYLE_COUNT; ++i) {
                if (!plat::isButtonChecked(dlg, ID_STYLE0 + i)) continue;
                LoadDieFaces(i);
                lastPickedStyle = i;
                if (PlayerEntry* p = currentPlayer()) p->diceStyle = i;
                DrawDiceAreas();
                break;
            }
            plat::endDialog(dlg, plat::ID_OK);
            return 1;
        case plat::MSG_SYSCOMMAND:
            if ((wParam & 0xFFF0) == plat::SYSCMD_CLOSE) {
                plat::endDialog(dlg, plat::ID_CANCEL);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void RunDiceStyleDialog() {
    const plat::DialogTemplate* t = findDialogTemplate(TEMPLATE);
    if (t) plat::dialogBox(*t, mainWindow, DiceStyleDlgProc);
}
