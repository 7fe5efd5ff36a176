// The main window's menu bar and its keyboard accelerators, as data shared by every backend.

#include "platform/names.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

using plat::AcceleratorEntry;
using plat::AcceleratorTable;
using plat::MenuItem;
using plat::MenuTemplate;

constexpr MenuItem SEPARATOR = {nullptr, 0, nullptr, 0};

const MenuItem gameItems[] = {
    {"&New...", CMD_NEW, nullptr, 0},
    SEPARATOR,
    {"So&und...", CMD_SOUNDS, nullptr, 0},
    {"&Dice", CMD_DICE, nullptr, 0},
    {"&Expert Computer Players", CMD_EXPERT, nullptr, 0},
    SEPARATOR,
    {"E&xit", CMD_EXIT, nullptr, 0},
};
const MenuItem scoreItems[] = {
    {"&Toggle View", CMD_SCORE, nullptr, 0},
};
const MenuItem awardsItems[] = {
    {"&Toggle View", CMD_AWARDS, nullptr, 0},
    {"&Reset Awards", CMD_RESET_AWARDS, nullptr, 0},
};
// The topic commands double as the help contexts of their pages.
const MenuItem helpItems[] = {
    {"&Contents...", CMD_HELP_CONTENTS, nullptr, 0},
    {"&For the New Player", CMD_HELP_NEW_PLAYER, nullptr, 0},
    {"&How to Play...", CMD_HELP_HOW_TO_PLAY, nullptr, 0},
    {"&Scoring...", CMD_HELP_SCORING, nullptr, 0},
    {"&Thanks...", CMD_HELP_THANKS, nullptr, 0},
    SEPARATOR,
    {"&About Quorvane...", CMD_ABOUT, nullptr, 0},
};

template <typename T, size_t N>
constexpr int countOf(const T (&)[N]) {
    return static_cast<int>(N);
}

const MenuItem menuBar[] = {
    {"&Game", 0, gameItems, countOf(gameItems)},
    {"&Score", 0, scoreItems, countOf(scoreItems)},
    {"&Awards", 0, awardsItems, countOf(awardsItems)},
    {"&Help", 0, helpItems, countOf(helpItems)},
};

const MenuTemplate mainMenu = {"Quorvan", menuBar, countOf(menuBar)};

// Character keys, case-sensitive, so both cases are listed. Alt+"?" is the same key as Alt+"/"
// with Shift held; both open the About box.
const AcceleratorEntry gameKeys[] = {
    {'R', 0, CMD_ROLL},
    {'r', 0, CMD_ROLL},
    {'S', 0, CMD_STAY},
    {'s', 0, CMD_STAY},
    {'1', 0, CMD_SLOT_FIRST},
    {'2', 0, CMD_SLOT_FIRST + 1},
    {'3', 0, CMD_SLOT_FIRST + 2},
    {'4', 0, CMD_SLOT_FIRST + 3},
    {'5', 0, CMD_SLOT_FIRST + 4},
    {'6', 0, CMD_SLOT_FIRST + 5},
    {'N', 0, CMD_HOLD_ALL_BACK},
    {'n', 0, CMD_HOLD_ALL_BACK},
    {'A', 0, CMD_HOLD_ALL},
    {'a', 0, CMD_HOLD_ALL},
    {'/', plat::ACCEL_ALT, CMD_ABOUT},
    {'?', plat::ACCEL_ALT, CMD_ABOUT},
};

const AcceleratorTable gameAccelerators = {GAME_ACCELERATORS, gameKeys, countOf(gameKeys)};

}  // namespace

const plat::MenuTemplate* findMenu(const char* name) {
    if (name == nullptr || !sameResourceName(name, mainMenu.name)) return nullptr;
    return &mainMenu;
}

const plat::AcceleratorTable* findAccelerators(int id) {
    return id == gameAccelerators.id ? &gameAccelerators : nullptr;
}
