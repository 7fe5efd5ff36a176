// The program's dialog templates as data: controls in tab order, geometry in dialog units.
// Every backend builds its dialogs from these tables; findDialogTemplate looks them up by name.
#include "resources/resources.h"

#include <cctype>

namespace {

using plat::ControlKind;
using plat::ControlTemplate;
using plat::DialogTemplate;
using namespace plat;  // the style bits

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
constexpr uint32_t MODAL_DIALOG = DS_POPUP | DS_CAPTION | DS_SYSMENU | DS_MODALFRAME | DS_VISIBLE;

// ---------------------------------------------------------------------------------------------
// New Game. Each seat row is 16 units below the one above; the name boxes do not scroll, so a
// name cannot grow wider than its box.

constexpr int seatY(int r) { return 41 + 16 * r; }

#define SEAT_ROW(r, label)                                                                \
    {100 + (r), STATIC, label, 1, 42 + 16 * (r), 45, 11, ALIGN_RIGHT},                    \
        {110 + (r), EDIT, "", 47, seatY(r), 53, 12, BORDER | TABSTOP},                    \
        {120 + (r), RADIO, "None", 125, seatY(r), 29, 11, GROUP},                         \
        {130 + (r), RADIO, "Computer", 158, seatY(r), 43, 11, 0},                         \
        {140 + (r), RADIO, "Local", 205, seatY(r), 28, 11, 0},                            \
        {150 + (r), RADIO, "Remote", 238, seatY(r), 35, 11, 0}

// The pictures start as the white small die; the dialog shows each row's own style at opening.
#define SEAT_DIE(r, x) \
    {1152 + (r), PICTURE, "WHITE_DIE_SM", x, seatY(r), 13, 13, BORDER | SUNKEN | NOTIFY}

const ControlTemplate newGameControls[] = {
    SEAT_ROW(0, "Player One:"),
    SEAT_ROW(1, "Player Two:"),
    SEAT_ROW(2, "Player Three:"),
    SEAT_ROW(3, "Player Four:"),
    SEAT_ROW(4, "Player Five:"),
    SEAT_ROW(5, "Player Six:"),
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
    SEAT_DIE(0, 106),
    SEAT_DIE(1, 106),
    SEAT_DIE(2, 106),
    SEAT_DIE(3, 106),
    SEAT_DIE(4, 106),
    SEAT_DIE(5, 120),
};

#undef SEAT_ROW
#undef SEAT_DIE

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

#define SCORE_NAME(i) {170 + (i), STATIC, "", 2, 25 + 11 * (i), 54, 12, ALIGN_RIGHT}
#define SCORE_VALUE(i) {180 + (i), STATIC, "", 58, 25 + 11 * (i), 33, 12, ALIGN_LEFT}

const ControlTemplate gameScoreControls[] = {
    {1012, STATIC, "XX,XXX Point Game", 8, 1, 81, 8, ALIGN_CENTER},
    {1013, STATIC, "Three 2's = XXX points", 10, 11, 76, 9, ALIGN_CENTER},
    {-1, FRAME, "", 3, 21, 91, 1, 0},
    SCORE_NAME(0),
    SCORE_NAME(1),
    SCORE_NAME(2),
    SCORE_NAME(3),
    SCORE_NAME(4),
    SCORE_NAME(5),
    SCORE_VALUE(0),
    SCORE_VALUE(1),
    SCORE_VALUE(2),
    SCORE_VALUE(3),
    SCORE_VALUE(4),
    SCORE_VALUE(5),
};

#undef SCORE_NAME
#undef SCORE_VALUE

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

constexpr int resultY(int i) { return 20 + 12 * i; }

#define RESULT_ROW(i)                                                         \
    {170 + (i), STATIC, "", 26, resultY(i), 80, 10, ALIGN_LEFT},              \
        {180 + (i), STATIC, "", 110, resultY(i), 40, 10, ALIGN_RIGHT},        \
        {190 + (i), STATIC, "", 156, resultY(i), 52, 10, ALIGN_RIGHT}

const ControlTemplate gameResultsControls[] = {
    {-1, STATIC, "Player", 26, 6, 80, 9, ALIGN_LEFT},
    {-1, STATIC, "Score", 110, 6, 40, 9, ALIGN_RIGHT},
    {-1, STATIC, "Busted at", 156, 6, 52, 9, ALIGN_RIGHT},
    RESULT_ROW(0),
    RESULT_ROW(1),
    RESULT_ROW(2),
    RESULT_ROW(3),
    RESULT_ROW(4),
    RESULT_ROW(5),
    {1040, BUTTON, "&Awards", 6, resultY(0), 14, 70, VERTICAL_TEXT | DISABLED | TABSTOP},
    {2026, BUTTON, "&Play Again", 43, 98, 60, 14, TABSTOP},
    {2025, BUTTON, "&Done For Now", 111, 98, 60, 14, DEFAULT_BUTTON | TABSTOP},
};

#undef RESULT_ROW

// ---------------------------------------------------------------------------------------------
// Awards: per record a label above the holder's box and the value's box. The boxes are made
// editable for a few seconds to flash a new record, so they are edit boxes, read-only at rest.

constexpr int awardY(int i) { return 4 + 23 * i; }

#define AWARD_ROW(i, label)                                                                \
    {-1, STATIC, label, 4, awardY(i), 142, 8, ALIGN_LEFT},                                 \
        {1021 + (i), EDIT, "", 4, awardY(i) + 9, 96, 12, BORDER | READONLY | ALIGN_CENTER}, \
        {1030 + (i), EDIT, "", 104, awardY(i) + 9, 42, 12, BORDER | READONLY | ALIGN_CENTER}

const ControlTemplate awardsControls[] = {
    AWARD_ROW(0, "The Highest Total Score:"),
    AWARD_ROW(1, "The Highest Single Turn Score:"),
    AWARD_ROW(2, "The Most Rolls in One Turn:"),
    AWARD_ROW(3, "The Biggest Come From Behind:"),
    AWARD_ROW(4, "The Highest Breakout Turn Score:"),
    AWARD_ROW(5, "The Biggest Margin of Victory:"),
    AWARD_ROW(6, "The Most Points Lost in a Bust:"),
};

#undef AWARD_ROW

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
     DS_POPUP | DS_CAPTION | DS_MODALFRAME | DS_VISIBLE, gameSoundsControls,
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

int sameNameIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) return 0;
        if (ca == 0) return 1;
    }
}

}  // namespace

const plat::DialogTemplate* findDialogTemplate(const char* name) {
    if (name == nullptr) return nullptr;
    for (const DialogTemplate& t : dialogTemplates) {
        if (sameNameIgnoringCase(t.name, name)) return &t;
    }
    return nullptr;
}
