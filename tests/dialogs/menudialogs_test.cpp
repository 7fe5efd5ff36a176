// The Game menu's Sounds and Dice dialogs: what Ok stores, what Esc and the close box leave alone.
#include <string>

#include "fixture.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "shell/sound.h"

namespace {

using MenuDialogsTest = DialogTest;

// The starting values are mixed so that each control proves something: local goes from 1 to 0,
// computer from 0 to 1, network stays at 1 untouched, and the sounds switch goes from 1 to 0. All
// four are then compared both in memory and in the settings.
TEST_F(MenuDialogsTest, SoundsOkStoresAllFourAsZeroOrOne) {
    soundsOn = 1;
    soundLevelLocal = 1;
    soundLevelComputer = 0;
    soundLevelNetwork = 1;
    WriteSetting(MainKey, SoundsComputer, "2");  // whatever was stored before is replaced
    // What the dialog showed on opening is gathered here, before the script changes the controls,
    // and checked once the dialog has closed.
    bool shownAsRead = false;
    scripts["GameSounds"] = [&](plat::WindowHandle dlg) {
        shownAsRead = plat::isButtonChecked(dlg, GameSoundsIds::ID_SOUNDS_ON) &&
                      plat::listSelection(dlg, GameSoundsIds::ID_LOCAL_LEVEL) == 1 &&
                      plat::listSelection(dlg, GameSoundsIds::ID_COMPUTER_LEVEL) == 0 &&
                      plat::listSelection(dlg, GameSoundsIds::ID_NETWORK_LEVEL) == 1 &&
                      plat::listCount(dlg, GameSoundsIds::ID_COMPUTER_LEVEL) == 2 &&
                      plat::listText(dlg, GameSoundsIds::ID_COMPUTER_LEVEL, 0) == "Some Sounds" &&
                      plat::listText(dlg, GameSoundsIds::ID_COMPUTER_LEVEL, 1) == "Full Sounds";
        plat::listSetSelection(dlg, GameSoundsIds::ID_LOCAL_LEVEL, 0);
        plat::listSetSelection(dlg, GameSoundsIds::ID_COMPUTER_LEVEL, 1);
        // The box starts checked, so one click clears it and Ok stores 0.
        plat::clickItem(dlg, GameSoundsIds::ID_SOUNDS_ON);
        plat::clickItem(dlg, GameSoundsIds::ID_OK_BUTTON);
    };
    RunSoundsDialog();
    EXPECT_TRUE(shownAsRead);
    EXPECT_EQ(soundLevelLocal, 0);
    EXPECT_EQ(soundLevelComputer, 1);
    EXPECT_EQ(soundLevelNetwork, 1);
    EXPECT_EQ(soundsOn, 0);
    EXPECT_EQ(stored(SoundsLocal), "0");
    EXPECT_EQ(stored(SoundsComputer), "1");
    EXPECT_EQ(stored(SoundsNetwork), "1");
    EXPECT_EQ(stored(SoundsOn), "0");
}

// Both ways out run against the same starting values. The script first moves the local level to 1
// and flips the switch, so a dialog that applied its controls on leaving would be caught.
TEST_F(MenuDialogsTest, SoundsEscAndCloseChangeNothing) {
    soundsOn = 1;
    soundLevelLocal = 0;
    for (unsigned msg : {plat::MSG_COMMAND, plat::MSG_SYSCOMMAND}) {
        bool ended = false;
        scripts["GameSounds"] = [&](plat::WindowHandle dlg) {
            plat::listSetSelection(dlg, GameSoundsIds::ID_LOCAL_LEVEL, 1);
            plat::clickItem(dlg, GameSoundsIds::ID_SOUNDS_ON);
            // Esc reaches a dialog as a command with the cancel id, and the close box as a system
            // command.
            plat::sendMessage(dlg, msg,
                              msg == plat::MSG_COMMAND ? intptr_t{plat::ID_CANCEL}
                                                       : intptr_t{plat::SYSCMD_CLOSE});
            // This has to be read before endWith, which would end a dialog that had ignored the
            // message and hide the failure.
            ended = !plat::isWindow(dlg) || !plat::isVisible(dlg);
            endWith(dlg, -3);
        };
        RunSoundsDialog();
        EXPECT_TRUE(ended) << msg;
        EXPECT_EQ(soundsOn, 1);
        EXPECT_EQ(soundLevelLocal, 0);
        // The settings file is new for this test, so a stored value could only come from the
        // dialog.
        for (SettingValue v : {SoundsLocal, SoundsComputer, SoundsNetwork, SoundsOn})
            EXPECT_EQ(stored(v), "<none>");
    }
}

// The seat's own style is 3 and the last pick is 5, so a checked button 5 shows which of the two
// the dialog preselects.
TEST_F(MenuDialogsTest, DiceDialogPreselectsTheLastPickAndAppliesTheChoice) {
    seatCount = 3;
    currentSeat = 2;
    players[2].diceStyle = 3;
    lastPickedStyle = 5;
    int checked = -1;
    bool stayedAfterEsc = false;
    scripts["SELECTDICE"] = [&](plat::WindowHandle dlg) {
        for (int i = 0; i < DICE_STYLE_CHOICES; ++i) {
            // The style buttons have consecutive ids, so the offset is the style number. If no
            // button is checked, the result stays at -1.
            if (plat::isButtonChecked(dlg, SelectDiceIds::ID_STYLE0 + i)) checked = i;
        }
        plat::sendMessage(dlg, plat::MSG_COMMAND, plat::ID_CANCEL);  // Esc does nothing here
        // Taken before Ok is clicked, since that click closes the dialog.
        stayedAfterEsc = plat::isWindow(dlg) && plat::isVisible(dlg);
        plat::clickItem(dlg, SelectDiceIds::ID_STYLE0 + 7);
        plat::clickItem(dlg, SelectDiceIds::ID_OK_BUTTON);
    };
    RunDiceStyleDialog();
    EXPECT_EQ(checked, 5);
    EXPECT_TRUE(stayedAfterEsc);
    EXPECT_EQ(lastPickedStyle, 7);
    EXPECT_EQ(players[2].diceStyle, 7);
    EXPECT_EQ(stored(DieColor3), "<none>");  // a pick here lasts for this game only
}

// The clicked style 4 differs from both the last pick 0 and the seat's style 2, so applying it to
// either one would show.
TEST_F(MenuDialogsTest, DiceDialogCloseBoxChangesNothing) {
    currentSeat = 0;
    players[0].diceStyle = 2;
    lastPickedStyle = 0;
    scripts["SELECTDICE"] = [&](plat::WindowHandle dlg) {
        plat::clickItem(dlg, SelectDiceIds::ID_STYLE0 + 4);
        plat::sendMessage(dlg, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
        endWith(dlg, -3);
    };
    RunDiceStyleDialog();
    EXPECT_EQ(lastPickedStyle, 0);
    EXPECT_EQ(players[0].diceStyle, 2);
}

}  // namespace
