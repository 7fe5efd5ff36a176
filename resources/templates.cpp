// The program's dialog templates as data: controls in tab order, geometry in dialog units.
// Every backend builds its dialogs from these tables; findDialogTemplate looks them up by name.

#include "platform/names.h"
#include "resources/resources.h"

namespace {

using namespace plat;  // the template types and their style bits

constexpr ControlKind STATIC = ControlKind::Static;
constexpr ControlKind FRAME = ControlKind::Frame;
constexpr ControlKind GROUPBOX = ControlKind::GroupBox;
constexpr ControlKind BUTTON = ControlKind::Button;
constexpr ControlKind CHECKBOX = ControlKind::CheckBox;
constexpr ControlKind RADIO = ControlKind::RadioButton;
constexpr ControlKind EDIT = ControlKind::Edit;
constexpr ControlKind LISTBOX = ControlKind::ListBox;
constexpr ControlKind COMBOLIST = ControlKind::ComboList;
constexpr ControlKind PICTURE = ControlKind::BitmapStatic;

// Modal dialogs are shown by the dialog loop anyway; the visible bit keeps a modeless build of
// them (tests, other backends) showing the same way.
constexpr uint32_t MODAL_DIALOG = DS_POPUP | DS_CAPTION | DS_SYSMENU | DS_MODAL_FRAME | DS_VISIBLE;

// ---------------------------------------------------------------------------------------------
// New Game. Each seat row is 16 units below the one above; the name boxes do not scroll, so a
// name cannot grow wider than its box.

const ControlTemplate newGameControls[] = {
    {100, STATIC, "Player One:", 1, 42, 45, 11, ALIGN_RIGHT},
    {110, EDIT, "", 47, 41, 53, 12, BORDER | TABSTOP},
    {120, RADIO, "None", 125, 41, 29, 11, GROUP},
    {130, RADIO, "Computer", 158, 41, 43, 11, 0},
    {140, RADIO, "Local", 205, 41, 28, 11, 0},
    {150, RADIO, "Remote", 238, 41, 35, 11, 0},
    {101, STATIC, "Player Two:", 1, 58, 45, 11, ALIGN_RIGHT},
    {111, EDIT, "", 47, 57, 53, 12, BORDER | TABSTOP},
    {121, RADIO, "None", 125, 57, 29, 11, GROUP},
    {131, RADIO, "Computer", 158, 57, 43, 11, 0},
    {141, RADIO, "Local", 205, 57, 28, 11, 0},
    {151, RADIO, "Remote", 238, 57, 35, 11, 0},
    {102, STATIC, "Player Three:", 1, 74, 45, 11, ALIGN_RIGHT},
    {112, EDIT, "", 47, 73, 53, 12, BORDER | TABSTOP},
    {122, RADIO, "None", 125, 73, 29, 11, GROUP},
    {132, RADIO, "Computer", 158, 73, 43, 11, 0},
    {142, RADIO, "Local", 205, 73, 28, 11, 0},
    {152, RADIO, "Remote", 238, 73, 35, 11, 0},
    {103, STATIC, "Player Four:", 1, 90, 45, 11, ALIGN_RIGHT},
    {113, EDIT, "", 47, 89, 53, 12, BORDER | TABSTOP},
    {123, RADIO, "None", 125, 89, 29, 11, GROUP},
    {133, RADIO, "Computer", 158, 89, 43, 11, 0},
    {143, RADIO, "Local", 205, 89, 28, 11, 0},
    {153, RADIO, "Remote", 238, 89, 35, 11, 0},
    {104, STATIC, "Player Five:", 1, 106, 45, 11, ALIGN_RIGHT},
    {114, EDIT, "", 47, 105, 53, 12, BORDER | TABSTOP},
    {124, RADIO, "None", 125, 105, 29, 11, GROUP},
    {134, RADIO, "Computer", 158, 105, 43, 11, 0},
    {144, RADIO, "Local", 205, 105, 28, 11, 0},
    {154, RADIO, "Remote", 238, 105, 35, 11, 0},
    {105, STATIC, "Player Six:", 1, 122, 45, 11, ALIGN_RIGHT},
    {115, EDIT, "", 47, 121, 53, 12, BORDER | TABSTOP},
    {125, RADIO, "None", 125, 121, 29, 11, GROUP},
    {135, RADIO, "Computer", 158, 121, 43, 11, 0},
    {145, RADIO, "Local", 205, 121, 28, 11, 0},
    {155, RADIO, "Remote", 238, 121, 35, 11, 0},
    {1, BUTTON, "&Start", 180, 142, 32, 15, DEFAULT_BUTTON | TABSTOP},
    {2, BUTTON, "&Cancel", 217, 142, 32, 15, TABSTOP},
    {160, RADIO, "Play a Local Game or Host a Network Game on  IP:", 2, 6, 173, 12,
     GROUP | TABSTOP},
    {161, RADIO, "Connect to a Remote Game on", 2, 20, 112, 12, TABSTOP},
    // A host name can be longer than the box.
    {163, EDIT, "", 116, 20, 83, 12, BORDER | TABSTOP | AUTO_HSCROLL},
    {-1, GROUPBOX, "", 0, 31, 275, 104, 0},
    {1008, CHECKBOX, "Use &Two's Rule (Three 2's = 0 points)", 11, 138, 138, 10, TABSTOP},
    {1009, RADIO, "&20,000 pts", 10, 148, 45, 10, GROUP},
    {1010, RADIO, "&10,000 pts", 57, 148, 46, 10, 0},
    {1011, RADIO, "&5,000 pts", 103, 148, 46, 10, 0},
    {1015, STATIC, "###.###.###.###", 177, 8, 55, 8, ALIGN_LEFT},
    // The pictures start as the white small die; the dialog shows each row's own style. The last
    // one sits a unit higher than the row's other controls.
    {1152, PICTURE, "WHITE_DIE_SM", 106, 41, 13, 13, BORDER | SUNKEN | NOTIFY},
    {1153, PICTURE, "WHITE_DIE_SM", 106, 57, 13, 13, BORDER | SUNKEN | NOTIFY},
    {1154, PICTURE, "WHITE_DIE_SM", 106, 73, 13, 13, BORDER | SUNKEN | NOTIFY},
    {1155, PICTURE, "WHITE_DIE_SM", 106, 89, 13, 13, BORDER | SUNKEN | NOTIFY},
    {1156, PICTURE, "WHITE_DIE_SM", 106, 105, 13, 13, BORDER | SUNKEN | NOTIFY},
    {1157, PICTURE, "WHITE_DIE_SM", 106, 120, 13, 13, BORDER | SUNKEN | NOTIFY},
};

// ---------------------------------------------------------------------------------------------
// Sounds: three level lists and the master switch. There is no Cancel button; Esc cancels.

const ControlTemplate gameSoundsControls[] = {
    {1, BUTTON, "Ok", 16, 133, 95, 14, TABSTOP},
    {1000, COMBOLIST, "", 16, 21, 94, 90, VSCROLL | TABSTOP},
    {-1, STATIC, "Local Human Player Sounds", 16, 9, 93, 8, ALIGN_LEFT},
    {1001, COMBOLIST, "", 16, 56, 94, 90, VSCROLL | TABSTOP},
    {-1, STATIC, "Computer Player Sounds", 16, 44, 93, 8, ALIGN_LEFT},
    {1002, COMBOLIST, "", 16, 93, 94, 90, VSCROLL | TABSTOP},
    {-1, STATIC, "Network Player Sounds", 16, 81, 93, 8, ALIGN_LEFT},
    {1042, CHECKBOX, "Game Sounds On", 16, 114, 92, 10, TABSTOP},
};

// ---------------------------------------------------------------------------------------------
// Dice style: face 6 of each style beside its radio; the nine radios are one group, so the
// pictures between them must not start a group of their own.

const ControlTemplate selectDiceControls[] = {
    {1, BUTTON, "OK", 93, 273, 50, 14, DEFAULT_BUTTON | TABSTOP},
    {1070, PICTURE, "WHITE_DIE_6", 7, 7, 20, 20, 0},
    {1071, PICTURE, "RED_DIE_6", 7, 67, 20, 20, 0},
    {1072, PICTURE, "BLUE_DIE_6", 7, 130, 20, 20, 0},
    {1073, PICTURE, "GREEN_DIE_6", 142, 7, 15, 13, 0},
    {1074, PICTURE, "PURPLE_DIE_6", 141, 67, 15, 13, 0},
    {1075, PICTURE, "BLACK_DIE_6", 141, 133, 15, 13, 0},
    {1080, RADIO, "White", 55, 7, 35, 10, GROUP},
    {1081, RADIO, "Red", 55, 67, 29, 10, 0},
    {1082, RADIO, "Blue", 57, 136, 30, 10, 0},
    {1083, RADIO, "Green", 187, 7, 35, 10, 0},
    {1084, RADIO, "Purple", 187, 67, 36, 10, 0},
    {1085, RADIO, "Black", 187, 133, 34, 10, 0},
    {1076, PICTURE, "GREY_DIE_6", 7, 188, 20, 20, 0},
    {1077, PICTURE, "REDLED_DIE_6", 141, 192, 15, 13, 0},
    {1086, RADIO, "Grey", 57, 195, 31, 10, 0},
    {1087, RADIO, "Red LED", 187, 192, 45, 10, 0},
    {1078, PICTURE, "GREENLED_DIE_6", 7, 247, 15, 13, 0},
    {1088, RADIO, "Green LED", 53, 247, 51, 10, 0},
};

// ---------------------------------------------------------------------------------------------
// Score board: two header lines, a rule, then the seats' names and scores.

const ControlTemplate gameScoreControls[] = {
    {1012, STATIC, "XX,XXX Point Game", 8, 1, 81, 8, ALIGN_CENTER},
    {1013, STATIC, "Three 2's = XXX points", 10, 11, 76, 9, ALIGN_CENTER},
    {-1, FRAME, "", 3, 21, 91, 1, 0},
    {170, STATIC, "", 2, 25, 54, 12, ALIGN_RIGHT},
    {171, STATIC, "", 2, 36, 54, 12, ALIGN_RIGHT},
    {172, STATIC, "", 2, 47, 54, 12, ALIGN_RIGHT},
    {173, STATIC, "", 2, 58, 54, 12, ALIGN_RIGHT},
    {174, STATIC, "", 2, 69, 54, 12, ALIGN_RIGHT},
    {175, STATIC, "", 2, 80, 54, 12, ALIGN_RIGHT},
    {180, STATIC, "", 58, 25, 33, 12, ALIGN_LEFT},
    {181, STATIC, "", 58, 36, 33, 12, ALIGN_LEFT},
    {182, STATIC, "", 58, 47, 33, 12, ALIGN_LEFT},
    {183, STATIC, "", 58, 58, 33, 12, ALIGN_LEFT},
    {184, STATIC, "", 58, 69, 33, 12, ALIGN_LEFT},
    {185, STATIC, "", 58, 80, 33, 12, ALIGN_LEFT},
};

// ---------------------------------------------------------------------------------------------
// Chat: the lines in arrival order, the line being typed and Send (also Enter).

const ControlTemplate gameChatControls[] = {
    {1016, LISTBOX, "", 3, 4, 136, 85, BORDER | VSCROLL | TABSTOP},
    {1017, EDIT, "", 3, 94, 110, 14, BORDER | AUTO_HSCROLL | TABSTOP},
    {1, BUTTON, "Send", 112, 94, 27, 14, DEFAULT_BUTTON | TABSTOP},
};

// ---------------------------------------------------------------------------------------------
// Between turns: the caption and both lines are filled in by the program.

const ControlTemplate nextPlayerControls[] = {
    {200, STATIC, "", 5, 12, 170, 10, ALIGN_CENTER},
    {201, STATIC, "", 5, 26, 170, 10, ALIGN_CENTER},
    {1, BUTTON, "OK", 65, 46, 50, 14, DEFAULT_BUTTON | TABSTOP},
};

// ---------------------------------------------------------------------------------------------
// Results: a row per seat with its name, its score and the winner mark or the total it busted
// at. The narrow Awards button stands to the left of the rows and stays disabled until the
// dialog has decided the margin award.

const ControlTemplate gameResultsControls[] = {
    {-1, STATIC, "Player", 26, 6, 80, 9, ALIGN_LEFT},
    {-1, STATIC, "Score", 110, 6, 40, 9, ALIGN_RIGHT},
    {-1, STATIC, "Busted at", 156, 6, 52, 9, ALIGN_RIGHT},
    {170, STATIC, "", 26, 20, 80, 10, ALIGN_LEFT},
    {180, STATIC, "", 110, 20, 40, 10, ALIGN_RIGHT},
    {190, STATIC, "", 156, 20, 52, 10, ALIGN_RIGHT},
    {171, STATIC, "", 26, 32, 80, 10, ALIGN_LEFT},
    {181, STATIC, "", 110, 32, 40, 10, ALIGN_RIGHT},
    {191, STATIC, "", 156, 32, 52, 10, ALIGN_RIGHT},
    {172, STATIC, "", 26, 44, 80, 10, ALIGN_LEFT},
    {182, STATIC, "", 110, 44, 40, 10, ALIGN_RIGHT},
    {192, STATIC, "", 156, 44, 52, 10, ALIGN_RIGHT},
    {173, STATIC, "", 26, 56, 80, 10, ALIGN_LEFT},
    {183, STATIC, "", 110, 56, 40, 10, ALIGN_RIGHT},
    {193, STATIC, "", 156, 56, 52, 10, ALIGN_RIGHT},
    {174, STATIC, "", 26, 68, 80, 10, ALIGN_LEFT},
    {184, STATIC, "", 110, 68, 40, 10, ALIGN_RIGHT},
    {194, STATIC, "", 156, 68, 52, 10, ALIGN_RIGHT},
    {175, STATIC, "", 26, 80, 80, 10, ALIGN_LEFT},
    {185, STATIC, "", 110, 80, 40, 10, ALIGN_RIGHT},
    {195, STATIC, "", 156, 80, 52, 10, ALIGN_RIGHT},
    {1040, BUTTON, "&Awards", 6, 20, 14, 70, VERTICAL_TEXT | DISABLED | TABSTOP},
    {2026, BUTTON, "&Play Again", 43, 98, 60, 14, TABSTOP},
    {2025, BUTTON, "&Done For Now", 111, 98, 60, 14, DEFAULT_BUTTON | TABSTOP},
};

// ---------------------------------------------------------------------------------------------
// Awards: per record a label above the holder's box and the value's box. The boxes are made
// editable for a few seconds to flash a new record, so they are edit boxes, read-only at rest.

const ControlTemplate awardsControls[] = {
    {-1, STATIC, "The Highest Total Score:", 4, 4, 142, 8, ALIGN_LEFT},
    {1021, EDIT, "", 4, 13, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {1030, EDIT, "", 104, 13, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Highest Single Turn Score:", 4, 27, 142, 8, ALIGN_LEFT},
    {1022, EDIT, "", 4, 36, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {1031, EDIT, "", 104, 36, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Most Rolls in One Turn:", 4, 50, 142, 8, ALIGN_LEFT},
    {1023, EDIT, "", 4, 59, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {1032, EDIT, "", 104, 59, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Biggest Come From Behind:", 4, 73, 142, 8, ALIGN_LEFT},
    {1024, EDIT, "", 4, 82, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {1033, EDIT, "", 104, 82, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Highest Breakout Turn Score:", 4, 96, 142, 8, ALIGN_LEFT},
    {1025, EDIT, "", 4, 105, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {1034, EDIT, "", 104, 105, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Biggest Margin of Victory:", 4, 119, 142, 8, ALIGN_LEFT},
    {1026, EDIT, "", 4, 128, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {1035, EDIT, "", 104, 128, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Most Points Lost in a Bust:", 4, 142, 142, 8, ALIGN_LEFT},
    {1027, EDIT, "", 4, 151, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {1036, EDIT, "", 104, 151, 42, 12, BORDER | READONLY | ALIGN_CENTER},
};

template <size_t N>
constexpr int countOf(const ControlTemplate (&)[N]) {
    return static_cast<int>(N);
}

// The modeless windows (score board, chat, awards) are created hidden and shown when a game
// needs them. The awards window sits left of the main window, clear of the score board and
// the chat window on its right.
const DialogTemplate dialogTemplates[] = {
    {"NewGame", "New Game of Quorvane Dice", "System", 8, -25, 16, 275, 163, MODAL_DIALOG,
     newGameControls, countOf(newGameControls)},
    {"GameSounds", "Game Sounds", "MS Sans Serif", 8, 33, 20, 127, 153,
     DS_POPUP | DS_CAPTION | DS_MODAL_FRAME | DS_VISIBLE, gameSoundsControls,
     countOf(gameSoundsControls)},
    {"SELECTDICE", "Select your style of dice", "MS Sans Serif", 8, 0, 0, 237, 294, MODAL_DIALOG,
     selectDiceControls, countOf(selectDiceControls)},
    {"GameScore", "Score Board", "Arial Black", 10, 183, -19, 96, 94, DS_POPUP | DS_CAPTION,
     gameScoreControls, countOf(gameScoreControls)},
    {"GameChat", "Quorvane Dice Chat", "MS Sans Serif", 8, 275, 137, 143, 114,
     DS_POPUP | DS_CAPTION, gameChatControls, countOf(gameChatControls)},
    {"NextPlayer", "Next Player", "MS Sans Serif", 8, 35, 100, 180, 70, MODAL_DIALOG,
     nextPlayerControls, countOf(nextPlayerControls)},
    {"GameResults", "And The Winner is ...", "MS Sans Serif", 8, 18, 76, 214, 118, MODAL_DIALOG,
     gameResultsControls, countOf(gameResultsControls)},
    {"Awards", "Quorvane Dice Awards", "MS Sans Serif", 8, -158, 0, 150, 168,
     DS_POPUP | DS_CAPTION | DS_SYSMENU, awardsControls, countOf(awardsControls)},
};

}  // namespace

const plat::DialogTemplate* findDialogTemplate(const char* name) {
    if (name == nullptr) return nullptr;
    for (const DialogTemplate& t : dialogTemplates) {
        if (sameResourceName(t.name, name)) return &t;
    }
    return nullptr;
}
