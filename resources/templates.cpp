// The program's dialog templates as data: controls in tab order, geometry in dialog units.
// Every backend builds its dialogs from these tables; findDialogTemplate looks them up by name.

#include "platform/names.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

using namespace plat;  // the template types and their style bits

namespace NG = NewGameIds;
namespace GS = GameSoundsIds;
namespace SD = SelectDiceIds;
namespace SC = GameScoreIds;
namespace CH = GameChatIds;
namespace NP = NextPlayerIds;
namespace GR = GameResultsIds;
namespace AW = AwardsIds;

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
    {NG::ID_LABEL0, STATIC, "Player One:", 1, 42, 45, 11, ALIGN_RIGHT},
    {NG::ID_NAME0, EDIT, "", 47, 41, 53, 12, BORDER | TABSTOP},
    {NG::ID_NONE0, RADIO, "None", 125, 41, 29, 11, GROUP},
    {NG::ID_COMPUTER0, RADIO, "Computer", 158, 41, 43, 11, 0},
    {NG::ID_LOCAL0, RADIO, "Local", 205, 41, 28, 11, 0},
    {NG::ID_REMOTE0, RADIO, "Remote", 238, 41, 35, 11, 0},
    {NG::ID_LABEL0 + 1, STATIC, "Player Two:", 1, 58, 45, 11, ALIGN_RIGHT},
    {NG::ID_NAME0 + 1, EDIT, "", 47, 57, 53, 12, BORDER | TABSTOP},
    {NG::ID_NONE0 + 1, RADIO, "None", 125, 57, 29, 11, GROUP},
    {NG::ID_COMPUTER0 + 1, RADIO, "Computer", 158, 57, 43, 11, 0},
    {NG::ID_LOCAL0 + 1, RADIO, "Local", 205, 57, 28, 11, 0},
    {NG::ID_REMOTE0 + 1, RADIO, "Remote", 238, 57, 35, 11, 0},
    {NG::ID_LABEL0 + 2, STATIC, "Player Three:", 1, 74, 45, 11, ALIGN_RIGHT},
    {NG::ID_NAME0 + 2, EDIT, "", 47, 73, 53, 12, BORDER | TABSTOP},
    {NG::ID_NONE0 + 2, RADIO, "None", 125, 73, 29, 11, GROUP},
    {NG::ID_COMPUTER0 + 2, RADIO, "Computer", 158, 73, 43, 11, 0},
    {NG::ID_LOCAL0 + 2, RADIO, "Local", 205, 73, 28, 11, 0},
    {NG::ID_REMOTE0 + 2, RADIO, "Remote", 238, 73, 35, 11, 0},
    {NG::ID_LABEL0 + 3, STATIC, "Player Four:", 1, 90, 45, 11, ALIGN_RIGHT},
    {NG::ID_NAME0 + 3, EDIT, "", 47, 89, 53, 12, BORDER | TABSTOP},
    {NG::ID_NONE0 + 3, RADIO, "None", 125, 89, 29, 11, GROUP},
    {NG::ID_COMPUTER0 + 3, RADIO, "Computer", 158, 89, 43, 11, 0},
    {NG::ID_LOCAL0 + 3, RADIO, "Local", 205, 89, 28, 11, 0},
    {NG::ID_REMOTE0 + 3, RADIO, "Remote", 238, 89, 35, 11, 0},
    {NG::ID_LABEL0 + 4, STATIC, "Player Five:", 1, 106, 45, 11, ALIGN_RIGHT},
    {NG::ID_NAME0 + 4, EDIT, "", 47, 105, 53, 12, BORDER | TABSTOP},
    {NG::ID_NONE0 + 4, RADIO, "None", 125, 105, 29, 11, GROUP},
    {NG::ID_COMPUTER0 + 4, RADIO, "Computer", 158, 105, 43, 11, 0},
    {NG::ID_LOCAL0 + 4, RADIO, "Local", 205, 105, 28, 11, 0},
    {NG::ID_REMOTE0 + 4, RADIO, "Remote", 238, 105, 35, 11, 0},
    {NG::ID_LABEL0 + 5, STATIC, "Player Six:", 1, 122, 45, 11, ALIGN_RIGHT},
    {NG::ID_NAME0 + 5, EDIT, "", 47, 121, 53, 12, BORDER | TABSTOP},
    {NG::ID_NONE0 + 5, RADIO, "None", 125, 121, 29, 11, GROUP},
    {NG::ID_COMPUTER0 + 5, RADIO, "Computer", 158, 121, 43, 11, 0},
    {NG::ID_LOCAL0 + 5, RADIO, "Local", 205, 121, 28, 11, 0},
    {NG::ID_REMOTE0 + 5, RADIO, "Remote", 238, 121, 35, 11, 0},
    {NG::ID_START, BUTTON, "&Start", 180, 142, 32, 15, DEFAULT_BUTTON | TABSTOP},
    {NG::ID_CANCEL_BUTTON, BUTTON, "&Cancel", 217, 142, 32, 15, TABSTOP},
    {NG::ID_PLAY_HERE, RADIO, "Play a Local Game or Host a Network Game on  IP:", 2, 6, 173, 12,
     GROUP | TABSTOP},
    {NG::ID_CONNECT, RADIO, "Connect to a Remote Game on", 2, 20, 112, 12, TABSTOP},
    // A host name can be longer than the box.
    {NG::ID_HOST_NAME, EDIT, "", 116, 20, 83, 12, BORDER | TABSTOP | AUTO_HSCROLL},
    {-1, GROUPBOX, "", 0, 31, 275, 104, 0},
    {NG::ID_TWOS, CHECKBOX, "Use &Two's Rule (Three 2's = 0 points)", 11, 138, 138, 10, TABSTOP},
    {NG::ID_20000, RADIO, "&20,000 pts", 10, 148, 45, 10, GROUP},
    {NG::ID_10000, RADIO, "&10,000 pts", 57, 148, 46, 10, 0},
    {NG::ID_5000, RADIO, "&5,000 pts", 103, 148, 46, 10, 0},
    {NG::ID_ADDRESS, STATIC, "###.###.###.###", 177, 8, 55, 8, ALIGN_LEFT},
    // The pictures start as the white small die; the dialog shows each row's own style. The last
    // one sits a unit higher than the row's other controls.
    {NG::ID_DIE0, PICTURE, "WHITE_DIE_SM", 106, 41, 13, 13, BORDER | SUNKEN | NOTIFY},
    {NG::ID_DIE0 + 1, PICTURE, "WHITE_DIE_SM", 106, 57, 13, 13, BORDER | SUNKEN | NOTIFY},
    {NG::ID_DIE0 + 2, PICTURE, "WHITE_DIE_SM", 106, 73, 13, 13, BORDER | SUNKEN | NOTIFY},
    {NG::ID_DIE0 + 3, PICTURE, "WHITE_DIE_SM", 106, 89, 13, 13, BORDER | SUNKEN | NOTIFY},
    {NG::ID_DIE0 + 4, PICTURE, "WHITE_DIE_SM", 106, 105, 13, 13, BORDER | SUNKEN | NOTIFY},
    {NG::ID_DIE0 + 5, PICTURE, "WHITE_DIE_SM", 106, 120, 13, 13, BORDER | SUNKEN | NOTIFY},
};

// ---------------------------------------------------------------------------------------------
// Sounds: three level lists and the master switch. There is no Cancel button; Esc cancels.

const ControlTemplate gameSoundsControls[] = {
    {GS::ID_OK_BUTTON, BUTTON, "Ok", 16, 133, 95, 14, TABSTOP},
    {GS::ID_LOCAL_LEVEL, COMBOLIST, "", 16, 21, 94, 90, VSCROLL | TABSTOP},
    {-1, STATIC, "Local Human Player Sounds", 16, 9, 93, 8, ALIGN_LEFT},
    {GS::ID_COMPUTER_LEVEL, COMBOLIST, "", 16, 56, 94, 90, VSCROLL | TABSTOP},
    {-1, STATIC, "Computer Player Sounds", 16, 44, 93, 8, ALIGN_LEFT},
    {GS::ID_NETWORK_LEVEL, COMBOLIST, "", 16, 93, 94, 90, VSCROLL | TABSTOP},
    {-1, STATIC, "Network Player Sounds", 16, 81, 93, 8, ALIGN_LEFT},
    {GS::ID_SOUNDS_ON, CHECKBOX, "Game Sounds On", 16, 114, 92, 10, TABSTOP},
};

// ---------------------------------------------------------------------------------------------
// Dice style: face 6 of each style beside its radio; the nine radios are one group, so the
// pictures between them must not start a group of their own.

const ControlTemplate selectDiceControls[] = {
    {SD::ID_OK_BUTTON, BUTTON, "OK", 93, 273, 50, 14, DEFAULT_BUTTON | TABSTOP},
    {SD::ID_PICTURE0, PICTURE, "WHITE_DIE_6", 7, 7, 20, 20, 0},
    {SD::ID_PICTURE0 + 1, PICTURE, "RED_DIE_6", 7, 67, 20, 20, 0},
    {SD::ID_PICTURE0 + 2, PICTURE, "BLUE_DIE_6", 7, 130, 20, 20, 0},
    {SD::ID_PICTURE0 + 3, PICTURE, "GREEN_DIE_6", 142, 7, 15, 13, 0},
    {SD::ID_PICTURE0 + 4, PICTURE, "PURPLE_DIE_6", 141, 67, 15, 13, 0},
    {SD::ID_PICTURE0 + 5, PICTURE, "BLACK_DIE_6", 141, 133, 15, 13, 0},
    {SD::ID_STYLE0, RADIO, "White", 55, 7, 35, 10, GROUP},
    {SD::ID_STYLE0 + 1, RADIO, "Red", 55, 67, 29, 10, 0},
    {SD::ID_STYLE0 + 2, RADIO, "Blue", 57, 136, 30, 10, 0},
    {SD::ID_STYLE0 + 3, RADIO, "Green", 187, 7, 35, 10, 0},
    {SD::ID_STYLE0 + 4, RADIO, "Purple", 187, 67, 36, 10, 0},
    {SD::ID_STYLE0 + 5, RADIO, "Black", 187, 133, 34, 10, 0},
    {SD::ID_PICTURE0 + 6, PICTURE, "GREY_DIE_6", 7, 188, 20, 20, 0},
    {SD::ID_PICTURE0 + 7, PICTURE, "REDLED_DIE_6", 141, 192, 15, 13, 0},
    {SD::ID_STYLE0 + 6, RADIO, "Grey", 57, 195, 31, 10, 0},
    {SD::ID_STYLE0 + 7, RADIO, "Red LED", 187, 192, 45, 10, 0},
    {SD::ID_PICTURE0 + 8, PICTURE, "GREENLED_DIE_6", 7, 247, 15, 13, 0},
    {SD::ID_STYLE0 + 8, RADIO, "Green LED", 53, 247, 51, 10, 0},
};

// ---------------------------------------------------------------------------------------------
// Score board: two header lines, a rule, then the seats' names and scores.

const ControlTemplate gameScoreControls[] = {
    {SC::ID_TARGET, STATIC, "XX,XXX Point Game", 8, 1, 81, 8, ALIGN_CENTER},
    {SC::ID_TWOS, STATIC, "Three 2's = XXX points", 10, 11, 76, 9, ALIGN_CENTER},
    {-1, FRAME, "", 3, 21, 91, 1, 0},
    {SC::ID_NAME0, STATIC, "", 2, 25, 54, 12, ALIGN_RIGHT},
    {SC::ID_NAME0 + 1, STATIC, "", 2, 36, 54, 12, ALIGN_RIGHT},
    {SC::ID_NAME0 + 2, STATIC, "", 2, 47, 54, 12, ALIGN_RIGHT},
    {SC::ID_NAME0 + 3, STATIC, "", 2, 58, 54, 12, ALIGN_RIGHT},
    {SC::ID_NAME0 + 4, STATIC, "", 2, 69, 54, 12, ALIGN_RIGHT},
    {SC::ID_NAME0 + 5, STATIC, "", 2, 80, 54, 12, ALIGN_RIGHT},
    {SC::ID_SCORE0, STATIC, "", 58, 25, 33, 12, ALIGN_LEFT},
    {SC::ID_SCORE0 + 1, STATIC, "", 58, 36, 33, 12, ALIGN_LEFT},
    {SC::ID_SCORE0 + 2, STATIC, "", 58, 47, 33, 12, ALIGN_LEFT},
    {SC::ID_SCORE0 + 3, STATIC, "", 58, 58, 33, 12, ALIGN_LEFT},
    {SC::ID_SCORE0 + 4, STATIC, "", 58, 69, 33, 12, ALIGN_LEFT},
    {SC::ID_SCORE0 + 5, STATIC, "", 58, 80, 33, 12, ALIGN_LEFT},
};

// ---------------------------------------------------------------------------------------------
// Chat: the lines in arrival order, the line being typed and Send (also Enter).

const ControlTemplate gameChatControls[] = {
    {CH::ID_CHAT_LIST, LISTBOX, "", 3, 4, 136, 85, BORDER | VSCROLL | TABSTOP},
    {CH::ID_CHAT_LINE, EDIT, "", 3, 94, 110, 14, BORDER | AUTO_HSCROLL | TABSTOP},
    {CH::ID_SEND, BUTTON, "Send", 112, 94, 27, 14, DEFAULT_BUTTON | TABSTOP},
};

// ---------------------------------------------------------------------------------------------
// Between turns: the caption and both lines are filled in by the program.

const ControlTemplate nextPlayerControls[] = {
    {NP::ID_LINE1, STATIC, "", 5, 12, 170, 10, ALIGN_CENTER},
    {NP::ID_LINE2, STATIC, "", 5, 26, 170, 10, ALIGN_CENTER},
    {NP::ID_OK_BUTTON, BUTTON, "OK", 65, 46, 50, 14, DEFAULT_BUTTON | TABSTOP},
};

// ---------------------------------------------------------------------------------------------
// Results: a row per seat with its name, its score and the winner mark or the total it busted
// at. The narrow Awards button stands to the left of the rows and stays disabled until the
// dialog has decided the margin award.

const ControlTemplate gameResultsControls[] = {
    {-1, STATIC, "Player", 26, 6, 80, 9, ALIGN_LEFT},
    {-1, STATIC, "Score", 110, 6, 40, 9, ALIGN_RIGHT},
    {-1, STATIC, "Busted at", 156, 6, 52, 9, ALIGN_RIGHT},
    {GR::ID_NAME0, STATIC, "", 26, 20, 80, 10, ALIGN_LEFT},
    {GR::ID_SCORE0, STATIC, "", 110, 20, 40, 10, ALIGN_RIGHT},
    {GR::ID_COLUMN0, STATIC, "", 156, 20, 52, 10, ALIGN_RIGHT},
    {GR::ID_NAME0 + 1, STATIC, "", 26, 32, 80, 10, ALIGN_LEFT},
    {GR::ID_SCORE0 + 1, STATIC, "", 110, 32, 40, 10, ALIGN_RIGHT},
    {GR::ID_COLUMN0 + 1, STATIC, "", 156, 32, 52, 10, ALIGN_RIGHT},
    {GR::ID_NAME0 + 2, STATIC, "", 26, 44, 80, 10, ALIGN_LEFT},
    {GR::ID_SCORE0 + 2, STATIC, "", 110, 44, 40, 10, ALIGN_RIGHT},
    {GR::ID_COLUMN0 + 2, STATIC, "", 156, 44, 52, 10, ALIGN_RIGHT},
    {GR::ID_NAME0 + 3, STATIC, "", 26, 56, 80, 10, ALIGN_LEFT},
    {GR::ID_SCORE0 + 3, STATIC, "", 110, 56, 40, 10, ALIGN_RIGHT},
    {GR::ID_COLUMN0 + 3, STATIC, "", 156, 56, 52, 10, ALIGN_RIGHT},
    {GR::ID_NAME0 + 4, STATIC, "", 26, 68, 80, 10, ALIGN_LEFT},
    {GR::ID_SCORE0 + 4, STATIC, "", 110, 68, 40, 10, ALIGN_RIGHT},
    {GR::ID_COLUMN0 + 4, STATIC, "", 156, 68, 52, 10, ALIGN_RIGHT},
    {GR::ID_NAME0 + 5, STATIC, "", 26, 80, 80, 10, ALIGN_LEFT},
    {GR::ID_SCORE0 + 5, STATIC, "", 110, 80, 40, 10, ALIGN_RIGHT},
    {GR::ID_COLUMN0 + 5, STATIC, "", 156, 80, 52, 10, ALIGN_RIGHT},
    {GR::ID_AWARDS_BUTTON, BUTTON, "&Awards", 6, 20, 14, 70, VERTICAL_TEXT | DISABLED | TABSTOP},
    {GR::ID_PLAY_AGAIN, BUTTON, "&Play Again", 43, 98, 60, 14, TABSTOP},
    {GR::ID_DONE, BUTTON, "&Done For Now", 111, 98, 60, 14, DEFAULT_BUTTON | TABSTOP},
};

// ---------------------------------------------------------------------------------------------
// Awards: per record a label above the holder's box and the value's box. The boxes are made
// editable for a few seconds to flash a new record, so they are edit boxes, read-only at rest.

const ControlTemplate awardsControls[] = {
    {-1, STATIC, "The Highest Total Score:", 4, 4, 142, 8, ALIGN_LEFT},
    {AW::ID_HOLDER0, EDIT, "", 4, 13, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {AW::ID_VALUE0, EDIT, "", 104, 13, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Highest Single Turn Score:", 4, 27, 142, 8, ALIGN_LEFT},
    {AW::ID_HOLDER0 + 1, EDIT, "", 4, 36, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {AW::ID_VALUE0 + 1, EDIT, "", 104, 36, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Most Rolls in One Turn:", 4, 50, 142, 8, ALIGN_LEFT},
    {AW::ID_HOLDER0 + 2, EDIT, "", 4, 59, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {AW::ID_VALUE0 + 2, EDIT, "", 104, 59, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Biggest Come From Behind:", 4, 73, 142, 8, ALIGN_LEFT},
    {AW::ID_HOLDER0 + 3, EDIT, "", 4, 82, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {AW::ID_VALUE0 + 3, EDIT, "", 104, 82, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Highest Breakout Turn Score:", 4, 96, 142, 8, ALIGN_LEFT},
    {AW::ID_HOLDER0 + 4, EDIT, "", 4, 105, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {AW::ID_VALUE0 + 4, EDIT, "", 104, 105, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Biggest Margin of Victory:", 4, 119, 142, 8, ALIGN_LEFT},
    {AW::ID_HOLDER0 + 5, EDIT, "", 4, 128, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {AW::ID_VALUE0 + 5, EDIT, "", 104, 128, 42, 12, BORDER | READONLY | ALIGN_CENTER},
    {-1, STATIC, "The Most Points Lost in a Bust:", 4, 142, 142, 8, ALIGN_LEFT},
    {AW::ID_HOLDER0 + 6, EDIT, "", 4, 151, 96, 12, BORDER | READONLY | ALIGN_CENTER},
    {AW::ID_VALUE0 + 6, EDIT, "", 104, 151, 42, 12, BORDER | READONLY | ALIGN_CENTER},
};

template <size_t N>
constexpr int countOf(const ControlTemplate (&)[N]) {
    return static_cast<int>(N);
}

// The modeless windows (score board, chat, awards) are created hidden and shown when a game
// needs them. The awards window sits left of the main window, clear of the score board and
// the chat window on its right.
const DialogTemplate dialogTemplates[] = {
    {NG::TEMPLATE, "New Game of Quorvane Dice", "System", 8, -25, 16, 275, 163, MODAL_DIALOG,
     newGameControls, countOf(newGameControls)},
    {GS::TEMPLATE, "Game Sounds", "MS Sans Serif", 8, 33, 20, 127, 153,
     DS_POPUP | DS_CAPTION | DS_MODAL_FRAME | DS_VISIBLE, gameSoundsControls,
     countOf(gameSoundsControls)},
    {SD::TEMPLATE, "Select your style of dice", "MS Sans Serif", 8, 0, 0, 237, 294, MODAL_DIALOG,
     selectDiceControls, countOf(selectDiceControls)},
    {SC::TEMPLATE, "Score Board", "Arial Black", 10, 183, -19, 96, 94, DS_POPUP | DS_CAPTION,
     gameScoreControls, countOf(gameScoreControls)},
    {CH::TEMPLATE, "Quorvane Dice Chat", "MS Sans Serif", 8, 275, 137, 143, 114,
     DS_POPUP | DS_CAPTION, gameChatControls, countOf(gameChatControls)},
    {NP::TEMPLATE, "Next Player", "MS Sans Serif", 8, 35, 100, 180, 70, MODAL_DIALOG,
     nextPlayerControls, countOf(nextPlayerControls)},
    {GR::TEMPLATE, "And The Winner is ...", "MS Sans Serif", 8, 18, 76, 214, 118, MODAL_DIALOG,
     gameResultsControls, countOf(gameResultsControls)},
    {AW::TEMPLATE, "Quorvane Dice Awards", "MS Sans Serif", 8, -158, 0, 150, 168,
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
