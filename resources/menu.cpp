// The main window's menu bar and its keyboard accelerators, as data shared by every backend.

#include "platform/names.h"
#include "resources/resources.h"

namespace {

using plat::AcceleratorEntry;
using plat::AcceleratorTable;
using plat::MenuItem;
using plat::MenuTemplate;

constexpr MenuItem SEPARATOR = {nullptr, 0, nullptr, 0};

const MenuItem gameItems[] = {
    {"&New...", 11, nullptr, 0},
    SEPARATOR,
    {"So&und...", 12, nullptr, 0},
    {"&Dice", 8, nullptr, 0},
    {"&Expert Computer Players", 15, nullptr, 0},
    SEPARATOR,
    {"E&xit", 14, nullptr, 0},
};
const MenuItem scoreItems[] = {
    {"&Toggle View", 13, nullptr, 0},
};
const MenuItem awardsItems[] = {
    {"&Toggle View", 17, nullptr, 0},
    {"&Reset Awards", 19, nullptr, 0},
};
// The topic commands double as the help contexts of their pages.
const MenuItem helpItems[] = {
    {"&Contents...", 21, nullptr, 0},       {"&For the New Player", 31, nullptr, 0},
    {"&How to Play...", 22, nullptr, 0},    {"&Scoring...", 28, nullptr, 0},
    {"&Thanks...", 26, nullptr, 0},         SEPARATOR,
    {"&About Quorvane...", 23, nullptr, 0},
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
    {'R', 0, 300},
    {'r', 0, 300},
    {'S', 0, 301},
    {'s', 0, 301},
    {'1', 0, 302},
    {'2', 0, 303},
    {'3', 0, 304},
    {'4', 0, 305},
    {'5', 0, 306},
    {'6', 0, 307},
    {'N', 0, 308},
    {'n', 0, 308},
    {'A', 0, 309},
    {'a', 0, 309},
    {'/', plat::ACCEL_ALT, 23},
    {'?', plat::ACCEL_ALT, 23},
};

const AcceleratorTable gameAccelerators = {108, gameKeys, countOf(gameKeys)};

}  // namespace

const plat::MenuTemplate* findMenu(const char* name) {
    if (name == nullptr || !sameResourceName(name, mainMenu.name)) return nullptr;
    return &mainMenu;
}

const plat::AcceleratorTable* findAccelerators(int id) {
    return id == gameAccelerators.id ? &gameAccelerators : nullptr;
}
