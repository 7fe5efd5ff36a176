// The numbers that tie the windows' code to the templates, the menu and the accelerator table:
// menu and key commands, the accelerator table, window timers, and each dialog's control ids.
// The templates, the menu, the dialog procedures and the tests all take them from here.
#pragma once

#include "platform/platform.h"

// Commands of the main window: the menu's items, the keys of the accelerator table and the Roll
// and Stay buttons. The help topics' commands double as the contexts of their help pages.
enum Command : int {
    CMD_DICE = 8,
    CMD_NEW = 11,
    CMD_SOUNDS = 12,
    CMD_SCORE = 13,
    CMD_EXIT = 14,
    CMD_EXPERT = 15,  // "&Expert Computer Players", a check item
    CMD_AWARDS = 17,
    CMD_RESET_AWARDS = 19,
    CMD_HELP_CONTENTS = 21,
    CMD_HELP_HOW_TO_PLAY = 22,
    CMD_ABOUT = 23,
    CMD_HELP_THANKS = 26,
    CMD_HELP_SCORING = 28,
    CMD_HELP_NEW_PLAYER = 31,
    CMD_ROLL = 300,
    CMD_STAY = 301,
    CMD_SLOT_FIRST = 302,  // keys 1..6: the die in that slot, rolled or held
    CMD_SLOT_LAST = 307,
    CMD_HOLD_ALL_BACK = 308,  // "N": every held die back to the roll area
    CMD_HOLD_ALL = 309,       // "A": every rolled die into the hold area
};

// The help window's own contents page; the topics' contexts are their commands above.
constexpr int HELP_CONTENTS = 0;

// The main window's accelerator table.
constexpr int GAME_ACCELERATORS = 108;

// The About box's Continue button, built by the banner itself; as the OK id, Enter presses it.
constexpr int ABOUT_CONTINUE = plat::ID_OK;

// Window timers: the main window's game tick and the Awards window's flash.
enum : int { GAME_TIMER = 1, AWARDS_FLASH_TIMER = 12123 };

// ---------------------------------------------------------------------------------------------
// The rows the dialogs give the seats, the award records and the dice styles; the code that
// fills them checks these against the game's own counts.
constexpr int SEAT_ROWS = 6;
constexpr int AWARD_ROWS = 7;
constexpr int DICE_STYLE_CHOICES = 9;

// Dialog controls. Each dialog's controls are listed once, as X(name, id, kind, count): the list
// makes the names the code uses and the table the tests check the template against, so a name
// cannot go unchecked. count > 1 is a family of consecutive ids, one per seat, style or award.

// A control a dialog procedure addresses, and the kind of control it expects there.
struct ControlUse {
    const char* name;
    int id;
    plat::ControlKind kind;
    int count;
};

struct DialogControls {
    const char* templateName;
    const ControlUse* controls;
    int count;
};

#define QD_CONTROL_ID(name, id, kind, count) name = (id),
#define QD_CONTROL_USE(name, id, kind, count) {#name, (id), plat::ControlKind::kind, (count)},
#define QD_DIALOG_IDS(space, templateText, LIST)                                   \
    namespace space {                                                              \
    inline constexpr const char* TEMPLATE = templateText;                          \
    enum : int { LIST(QD_CONTROL_ID) };                                            \
    inline constexpr ControlUse controls[] = {LIST(QD_CONTROL_USE)};               \
    inline constexpr DialogControls table = {                                      \
        TEMPLATE, controls, static_cast<int>(sizeof controls / sizeof *controls)}; \
    }

// New Game: a row per seat (label, name, the four kind radios, the die picture), the two modes
// with the host name, the Two's Rule, the target scores and this machine's address.
#define QD_NEW_GAME_CONTROLS(X)                     \
    X(ID_LABEL0, 100, Static, SEAT_ROWS)            \
    X(ID_NAME0, 110, Edit, SEAT_ROWS)               \
    X(ID_NONE0, 120, RadioButton, SEAT_ROWS)        \
    X(ID_COMPUTER0, 130, RadioButton, SEAT_ROWS)    \
    X(ID_LOCAL0, 140, RadioButton, SEAT_ROWS)       \
    X(ID_REMOTE0, 150, RadioButton, SEAT_ROWS)      \
    X(ID_START, plat::ID_OK, Button, 1)             \
    X(ID_CANCEL_BUTTON, plat::ID_CANCEL, Button, 1) \
    X(ID_PLAY_HERE, 160, RadioButton, 1)            \
    X(ID_CONNECT, 161, RadioButton, 1)              \
    X(ID_HOST_NAME, 163, Edit, 1)                   \
    X(ID_TWOS, 1008, CheckBox, 1)                   \
    X(ID_20000, 1009, RadioButton, 1)               \
    X(ID_10000, 1010, RadioButton, 1)               \
    X(ID_5000, 1011, RadioButton, 1)                \
    X(ID_ADDRESS, 1015, Static, 1)                  \
    X(ID_DIE0, 1152, BitmapStatic, SEAT_ROWS)
QD_DIALOG_IDS(NewGameIds, "NewGame", QD_NEW_GAME_CONTROLS)

// Sounds: a level list per kind of player and the master switch.
#define QD_GAME_SOUNDS_CONTROLS(X)           \
    X(ID_OK_BUTTON, plat::ID_OK, Button, 1)  \
    X(ID_LOCAL_LEVEL, 1000, ComboList, 1)    \
    X(ID_COMPUTER_LEVEL, 1001, ComboList, 1) \
    X(ID_NETWORK_LEVEL, 1002, ComboList, 1)  \
    X(ID_SOUNDS_ON, 1042, CheckBox, 1)
QD_DIALOG_IDS(GameSoundsIds, "GameSounds", QD_GAME_SOUNDS_CONTROLS)

// Dice style: face 6 of each style and its radio, both numbered in the order of the styles.
#define QD_SELECT_DICE_CONTROLS(X)                         \
    X(ID_OK_BUTTON, plat::ID_OK, Button, 1)                \
    X(ID_PICTURE0, 1070, BitmapStatic, DICE_STYLE_CHOICES) \
    X(ID_STYLE0, 1080, RadioButton, DICE_STYLE_CHOICES)
QD_DIALOG_IDS(SelectDiceIds, "SELECTDICE", QD_SELECT_DICE_CONTROLS)

// Score board: the two header lines, then a name and a score per seat.
#define QD_GAME_SCORE_CONTROLS(X)       \
    X(ID_TARGET, 1012, Static, 1)       \
    X(ID_TWOS, 1013, Static, 1)         \
    X(ID_NAME0, 170, Static, SEAT_ROWS) \
    X(ID_SCORE0, 180, Static, SEAT_ROWS)
QD_DIALOG_IDS(GameScoreIds, "GameScore", QD_GAME_SCORE_CONTROLS)

// Chat: Send is the dialog's OK button, so Enter sends.
#define QD_GAME_CHAT_CONTROLS(X)      \
    X(ID_CHAT_LIST, 1016, ListBox, 1) \
    X(ID_CHAT_LINE, 1017, Edit, 1)    \
    X(ID_SEND, plat::ID_OK, Button, 1)
QD_DIALOG_IDS(GameChatIds, "GameChat", QD_GAME_CHAT_CONTROLS)

// Between turns: two lines of text and OK.
#define QD_NEXT_PLAYER_CONTROLS(X) \
    X(ID_LINE1, 200, Static, 1)    \
    X(ID_LINE2, 201, Static, 1)    \
    X(ID_OK_BUTTON, plat::ID_OK, Button, 1)
QD_DIALOG_IDS(NextPlayerIds, "NextPlayer", QD_NEXT_PLAYER_CONTROLS)

// Results: per seat its name, its score and the winner mark or busted-at column; the buttons.
// Done and Play Again also end the dialog with their own ids.
#define QD_GAME_RESULTS_CONTROLS(X)       \
    X(ID_NAME0, 170, Static, SEAT_ROWS)   \
    X(ID_SCORE0, 180, Static, SEAT_ROWS)  \
    X(ID_COLUMN0, 190, Static, SEAT_ROWS) \
    X(ID_AWARDS_BUTTON, 1040, Button, 1)  \
    X(ID_DONE, 2025, Button, 1)           \
    X(ID_PLAY_AGAIN, 2026, Button, 1)
QD_DIALOG_IDS(GameResultsIds, "GameResults", QD_GAME_RESULTS_CONTROLS)

// Awards: per award (in the order of its index) the holder's box and the value's box.
#define QD_AWARDS_CONTROLS(X)             \
    X(ID_HOLDER0, 1021, Edit, AWARD_ROWS) \
    X(ID_VALUE0, 1030, Edit, AWARD_ROWS)
QD_DIALOG_IDS(AwardsIds, "Awards", QD_AWARDS_CONTROLS)

#undef QD_NEW_GAME_CONTROLS
#undef QD_GAME_SOUNDS_CONTROLS
#undef QD_SELECT_DICE_CONTROLS
#undef QD_GAME_SCORE_CONTROLS
#undef QD_GAME_CHAT_CONTROLS
#undef QD_NEXT_PLAYER_CONTROLS
#undef QD_GAME_RESULTS_CONTROLS
#undef QD_AWARDS_CONTROLS
#undef QD_CONTROL_ID
#undef QD_CONTROL_USE
#undef QD_DIALOG_IDS

// Every dialog's controls, for the checks that hold for all of them.
inline constexpr DialogControls allDialogControls[] = {
    NewGameIds::table,  GameSoundsIds::table, SelectDiceIds::table,  GameScoreIds::table,
    GameChatIds::table, NextPlayerIds::table, GameResultsIds::table, AwardsIds::table,
};
