// The Game Sounds dialog: sounds on or off, and some or all of them for each kind of player;
// Ok stores the choice at once.
#include <cstdint>

#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "setup/dialogs.h"
#include "shell/app.h"
#include "shell/sound.h"

namespace {

using namespace GameSoundsIds;

// A stored level other than 1, say 7 or -1, selects entry 0, so a list opens on one of its two
// entries.
int levelEntry(int level) {
    return level == 1 ? 1 : 0;
}

// The order of the two adds matters: it makes "Some Sounds" index 0 and "Full Sounds" index 1, the
// same numbers the levels are stored as. The reset keeps a second fill from doubling the entries.
void fillLevelList(plat::WindowHandle dlg, int id, int level) {
    plat::listReset(dlg, id);
    plat::listAdd(dlg, id, "Some Sounds");
    plat::listAdd(dlg, id, "Full Sounds");
    plat::listSetSelection(dlg, id, levelEntry(level));
}

// The reverse of levelEntry: an index other than 1, no selection included, reads as level 0.
int32_t selectedLevel(plat::WindowHandle dlg, int id) {
    return plat::listSelection(dlg, id) == 1 ? 1 : 0;
}

}  // namespace

intptr_t SoundsDlgProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    switch (msg) {
        case plat::MSG_INITDIALOG:
            // A flag other than 1 shows as unticked, and Ok would then store it as 0.
            plat::checkButton(dlg, ID_SOUNDS_ON, soundsOn == 1);
            fillLevelList(dlg, ID_LOCAL_LEVEL, soundLevelLocal);
            fillLevelList(dlg, ID_COMPUTER_LEVEL, soundLevelComputer);
            fillLevelList(dlg, ID_NETWORK_LEVEL, soundLevelNetwork);
            return 1;
        case plat::MSG_COMMAND:
            if (wParam == ID_OK_BUTTON) {
                // The shared variables are set first because the WriteSetting calls below take
                // their text from them. The levels are stored even when sounds are switched off,
                // so they are there when sounds come back on.
                soundLevelLocal = selectedLevel(dlg, ID_LOCAL_LEVEL);
                soundLevelComputer = selectedLevel(dlg, ID_COMPUTER_LEVEL);
                soundLevelNetwork = selectedLevel(dlg, ID_NETWORK_LEVEL);
                soundsOn = plat::isButtonChecked(dlg, ID_SOUNDS_ON) ? 1 : 0;
                WriteSetting(MainKey, SoundsLocal, soundLevelLocal ? "1" : "0");
                WriteSetting(MainKey, SoundsComputer, soundLevelComputer ? "1" : "0");
                WriteSetting(MainKey, SoundsNetwork, soundLevelNetwork ? "1" : "0");
                WriteSetting(MainKey, SoundsOn, soundsOn ? "1" : "0");
                plat::endDialog(dlg, plat::ID_OK);
                return 1;
            }
            if (wParam == plat::ID_CANCEL) {
                plat::endDialog(dlg, plat::ID_CANCEL);
                return 1;
            }
            return 0;
        case plat::MSG_SYSCOMMAND:
            // Masking drops the low four bits before the comparison, so 0xF063 would compare as
            // 0xF060. Closing this way leaves the shared variables and the settings as they were.
            if ((wParam & 0xFFF0) == plat::SYSCMD_CLOSE) {
                plat::endDialog(dlg, plat::ID_CANCEL);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void RunSoundsDialog() {
    const plat::DialogTemplate* t = findDialogTemplate(TEMPLATE);
    if (t) plat::dialogBox(*t, mainWindow, SoundsDlgProc);
}
