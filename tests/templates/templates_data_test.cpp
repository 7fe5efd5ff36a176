// Checks the dialog templates, the menu and the accelerator table as data: every control with
// its id, kind, text, geometry and styles in tab order, the radio groups, and the lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/resources.h"

using namespace plat;
using K = ControlKind;

namespace {

struct Ctl {
    int id;
    ControlKind kind;
    std::string text;
    int x, y, cx, cy;
    uint32_t style;
};

struct Dlg {
    const char* name;
    const char* caption;
    const char* font;
    int points;
    int x, y, cx, cy;
    uint32_t style;
};

const char* kindName(ControlKind k) {
    switch (k) {
        case K::Static:
            return "Static";
        case K::Frame:
            return "Frame";
        case K::GroupBox:
            return "GroupBox";
        case K::Button:
            return "Button";
        case K::CheckBox:
            return "CheckBox";
        case K::RadioButton:
            return "RadioButton";
        case K::Edit:
            return "Edit";
        case K::ListBox:
            return "ListBox";
        case K::ComboList:
            return "ComboList";
        case K::BitmapStatic:
            return "BitmapStatic";
    }
    return "?";
}

void expectDialog(const Dlg& want) {
    SCOPED_TRACE(want.name);
    const DialogTemplate* t = findDialogTemplate(want.name);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, want.name);
    EXPECT_STREQ(t->caption, want.caption);
    EXPECT_STREQ(t->fontName, want.font);
    EXPECT_EQ(t->fontPoints, want.points);
    EXPECT_EQ(t->x, want.x);
    EXPECT_EQ(t->y, want.y);
    EXPECT_EQ(t->cx, want.cx);
    EXPECT_EQ(t->cy, want.cy);
    EXPECT_EQ(t->style, want.style);
}

void expectControls(const char* name, const std::vector<Ctl>& want) {
    SCOPED_TRACE(name);
    const DialogTemplate* t = findDialogTemplate(name);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->controlCount, static_cast<int>(want.size()));
    for (int i = 0; i < t->controlCount; ++i) {
        const ControlTemplate& c = t->controls[i];
        const Ctl& w = want[i];
        SCOPED_TRACE("control #" + std::to_string(i) + " id " + std::to_string(w.id));
        EXPECT_EQ(c.id, w.id);
        EXPECT_EQ(c.kind, w.kind) << kindName(c.kind) << " instead of " << kindName(w.kind);
        ASSERT_NE(c.text, nullptr);
        EXPECT_EQ(std::string(c.text), w.text);
        EXPECT_EQ(c.x, w.x);
        EXPECT_EQ(c.y, w.y);
        EXPECT_EQ(c.cx, w.cx);
        EXPECT_EQ(c.cy, w.cy);
        EXPECT_EQ(c.style, w.style) << std::hex << "0x" << c.style << " instead of 0x" << w.style;
    }
}

// The radio groups as the dialog builds them: a control with GROUP starts a new group, and
// every radio belongs to the group that was open when it came.
std::vector<std::set<int>> radioGroups(const DialogTemplate& t) {
    std::vector<std::set<int>> groups;
    int current = -1;
    std::map<int, std::set<int>> byGroup;
    for (int i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.style & GROUP) ++current;
        if (c.kind == K::RadioButton) byGroup[current].insert(c.id);
    }
    for (auto& [g, ids] : byGroup) groups.push_back(ids);
    return groups;
}

const uint32_t MODAL = DS_POPUP | DS_CAPTION | DS_SYSMENU | DS_MODAL_FRAME | DS_VISIBLE;

// ---------------------------------------------------------------------------------------------

TEST(TemplatesData, DialogHeaders) {
    const Dlg dialogs[] = {
        {"NewGame", "New Game of Quorvane Dice", "System", 8, -25, 16, 275, 163, MODAL},
        {"GameSounds", "Game Sounds", "MS Sans Serif", 8, 33, 20, 127, 153,
         DS_POPUP | DS_CAPTION | DS_MODAL_FRAME | DS_VISIBLE},
        {"SELECTDICE", "Select your style of dice", "MS Sans Serif", 8, 0, 0, 237, 294, MODAL},
        {"GameScore", "Score Board", "Arial Black", 10, 183, -19, 96, 94, DS_POPUP | DS_CAPTION},
        {"GameChat", "Quorvane Dice Chat", "MS Sans Serif", 8, 275, 137, 143, 114,
         DS_POPUP | DS_CAPTION},
    };
    for (const Dlg& d : dialogs) expectDialog(d);
}

TEST(TemplatesData, DesignedDialogHeaders) {
    // Sizes and places of these are ours; the rest is fixed.
    struct Fixed {
        const char* name;
        const char* caption;
        uint32_t style;
    } fixed[] = {
        {"NextPlayer", "Next Player", MODAL},
        {"GameResults", "And The Winner is ...", MODAL},
        {"Awards", "Quorvane Dice Awards", DS_POPUP | DS_CAPTION | DS_SYSMENU},
    };
    for (const Fixed& f : fixed) {
        SCOPED_TRACE(f.name);
        const DialogTemplate* t = findDialogTemplate(f.name);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, f.caption);
        EXPECT_STREQ(t->fontName, "MS Sans Serif");
        EXPECT_EQ(t->fontPoints, 8);
        EXPECT_EQ(t->style, f.style);
    }
    const DialogTemplate* next = findDialogTemplate("NextPlayer");
    EXPECT_NEAR(next->cx, 180, 10);
    EXPECT_NEAR(next->cy, 70, 10);
}

TEST(TemplatesData, NewGameControlsInTabOrder) {
    const char* labels[6] = {"Player One:",  "Player Two:",  "Player Three:",
                             "Player Four:", "Player Five:", "Player Six:"};
    std::vector<Ctl> want;
    for (int r = 0; r < 6; ++r) {
        const int y = 41 + 16 * r;
        want.push_back({100 + r, K::Static, labels[r], 1, 42 + 16 * r, 45, 11, ALIGN_RIGHT});
        want.push_back({110 + r, K::Edit, "", 47, y, 53, 12, BORDER | TABSTOP});
        want.push_back({120 + r, K::RadioButton, "None", 125, y, 29, 11, GROUP});
        want.push_back({130 + r, K::RadioButton, "Computer", 158, y, 43, 11, 0});
        want.push_back({140 + r, K::RadioButton, "Local", 205, y, 28, 11, 0});
        want.push_back({150 + r, K::RadioButton, "Remote", 238, y, 35, 11, 0});
    }
    want.push_back({1, K::Button, "&Start", 180, 142, 32, 15, DEFAULT_BUTTON | TABSTOP});
    want.push_back({2, K::Button, "&Cancel", 217, 142, 32, 15, TABSTOP});
    want.push_back({160, K::RadioButton, "Play a Local Game or Host a Network Game on  IP:", 2, 6,
                    173, 12, GROUP | TABSTOP});
    want.push_back({161, K::RadioButton, "Connect to a Remote Game on", 2, 20, 112, 12, TABSTOP});
    want.push_back({163, K::Edit, "", 116, 20, 83, 12, BORDER | TABSTOP | AUTO_HSCROLL});
    want.push_back({-1, K::GroupBox, "", 0, 31, 275, 104, 0});
    want.push_back(
        {1008, K::CheckBox, "Use &Two's Rule (Three 2's = 0 points)", 11, 138, 138, 10, TABSTOP});
    want.push_back({1009, K::RadioButton, "&20,000 pts", 10, 148, 45, 10, GROUP});
    want.push_back({1010, K::RadioButton, "&10,000 pts", 57, 148, 46, 10, 0});
    want.push_back({1011, K::RadioButton, "&5,000 pts", 103, 148, 46, 10, 0});
    want.push_back({1015, K::Static, "###.###.###.###", 177, 8, 55, 8, ALIGN_LEFT});
    for (int r = 0; r < 6; ++r) {
        want.push_back({1152 + r, K::BitmapStatic, "WHITE_DIE_SM", 106, r == 5 ? 120 : 41 + 16 * r,
                        13, 13, BORDER | SUNKEN | NOTIFY});
    }
    expectControls("NewGame", want);
}

TEST(TemplatesData, NewGameHostTextHasTwoBlanksBeforeIP) {
    const DialogTemplate* t = findDialogTemplate("NewGame");
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < t->controlCount; ++i) {
        if (t->controls[i].id == 160) {
            EXPECT_NE(std::strstr(t->controls[i].text, "on  IP:"), nullptr);
        }
    }
}

TEST(TemplatesData, GameSoundsControls) {
    const uint32_t list = VSCROLL | TABSTOP;
    expectControls("GameSounds",
                   {
                       {1, K::Button, "Ok", 16, 133, 95, 14, TABSTOP},
                       {1000, K::ComboList, "", 16, 21, 94, 90, list},
                       {-1, K::Static, "Local Human Player Sounds", 16, 9, 93, 8, ALIGN_LEFT},
                       {1001, K::ComboList, "", 16, 56, 94, 90, list},
                       {-1, K::Static, "Computer Player Sounds", 16, 44, 93, 8, ALIGN_LEFT},
                       {1002, K::ComboList, "", 16, 93, 94, 90, list},
                       {-1, K::Static, "Network Player Sounds", 16, 81, 93, 8, ALIGN_LEFT},
                       {1042, K::CheckBox, "Game Sounds On", 16, 114, 92, 10, TABSTOP},
                   });
}

TEST(TemplatesData, SelectDiceControls) {
    expectControls("SELECTDICE",
                   {
                       {1, K::Button, "OK", 93, 273, 50, 14, DEFAULT_BUTTON | TABSTOP},
                       {1070, K::BitmapStatic, "WHITE_DIE_6", 7, 7, 20, 20, 0},
                       {1071, K::BitmapStatic, "RED_DIE_6", 7, 67, 20, 20, 0},
                       {1072, K::BitmapStatic, "BLUE_DIE_6", 7, 130, 20, 20, 0},
                       {1073, K::BitmapStatic, "GREEN_DIE_6", 142, 7, 15, 13, 0},
                       {1074, K::BitmapStatic, "PURPLE_DIE_6", 141, 67, 15, 13, 0},
                       {1075, K::BitmapStatic, "BLACK_DIE_6", 141, 133, 15, 13, 0},
                       {1080, K::RadioButton, "White", 55, 7, 35, 10, GROUP},
                       {1081, K::RadioButton, "Red", 55, 67, 29, 10, 0},
                       {1082, K::RadioButton, "Blue", 57, 136, 30, 10, 0},
                       {1083, K::RadioButton, "Green", 187, 7, 35, 10, 0},
                       {1084, K::RadioButton, "Purple", 187, 67, 36, 10, 0},
                       {1085, K::RadioButton, "Black", 187, 133, 34, 10, 0},
                       {1076, K::BitmapStatic, "GREY_DIE_6", 7, 188, 20, 20, 0},
                       {1077, K::BitmapStatic, "REDLED_DIE_6", 141, 192, 15, 13, 0},
                       {1086, K::RadioButton, "Grey", 57, 195, 31, 10, 0},
                       {1087, K::RadioButton, "Red LED", 187, 192, 45, 10, 0},
                       {1078, K::BitmapStatic, "GREENLED_DIE_6", 7, 247, 15, 13, 0},
                       {1088, K::RadioButton, "Green LED", 53, 247, 51, 10, 0},
                   });
}

TEST(TemplatesData, GameScoreControls) {
    std::vector<Ctl> want = {
        {1012, K::Static, "XX,XXX Point Game", 8, 1, 81, 8, ALIGN_CENTER},
        {1013, K::Static, "Three 2's = XXX points", 10, 11, 76, 9, ALIGN_CENTER},
        {-1, K::Frame, "", 3, 21, 91, 1, 0},
    };
    for (int i = 0; i < 6; ++i)
        want.push_back({170 + i, K::Static, "", 2, 25 + 11 * i, 54, 12, ALIGN_RIGHT});
    for (int i = 0; i < 6; ++i)
        want.push_back({180 + i, K::Static, "", 58, 25 + 11 * i, 33, 12, ALIGN_LEFT});
    expectControls("GameScore", want);
}

TEST(TemplatesData, GameChatControls) {
    expectControls("GameChat",
                   {
                       {1016, K::ListBox, "", 3, 4, 136, 85, BORDER | VSCROLL | TABSTOP},
                       {1017, K::Edit, "", 3, 94, 110, 14, BORDER | AUTO_HSCROLL | TABSTOP},
                       {1, K::Button, "Send", 112, 94, 27, 14, DEFAULT_BUTTON | TABSTOP},
                   });
}

// For the dialogs whose layout is ours: the controls the program addresses, by id, kind, text
// and key style, in the order given.
struct Named {
    int id;
    ControlKind kind;
    const char* text;
    uint32_t mustHave;
    uint32_t mustNotHave;
};

void expectNamedControls(const char* name, const std::vector<Named>& want) {
    SCOPED_TRACE(name);
    const DialogTemplate* t = findDialogTemplate(name);
    ASSERT_NE(t, nullptr);
    std::vector<const ControlTemplate*> withId;
    for (int i = 0; i < t->controlCount; ++i) {
        if (t->controls[i].id != -1) withId.push_back(&t->controls[i]);
    }
    ASSERT_EQ(withId.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const ControlTemplate& c = *withId[i];
        SCOPED_TRACE("id " + std::to_string(want[i].id));
        EXPECT_EQ(c.id, want[i].id);
        EXPECT_EQ(c.kind, want[i].kind);
        EXPECT_STREQ(c.text, want[i].text);
        EXPECT_EQ(c.style & want[i].mustHave, want[i].mustHave);
        EXPECT_EQ(c.style & want[i].mustNotHave, 0u);
    }
}

TEST(TemplatesData, NextPlayerControls) {
    expectNamedControls("NextPlayer", {
                                          {200, K::Static, "", ALIGN_CENTER, 0},
                                          {201, K::Static, "", ALIGN_CENTER, 0},
                                          {1, K::Button, "OK", DEFAULT_BUTTON | TABSTOP, 0},
                                      });
}

TEST(TemplatesData, GameResultsControls) {
    std::vector<Named> want;
    for (int i = 0; i < 6; ++i) {
        want.push_back({170 + i, K::Static, "", 0, 0});
        want.push_back({180 + i, K::Static, "", 0, 0});
        want.push_back({190 + i, K::Static, "", 0, 0});
    }
    want.push_back({1040, K::Button, "&Awards", VERTICAL_TEXT | DISABLED, DEFAULT_BUTTON});
    want.push_back({2026, K::Button, "&Play Again", TABSTOP, DEFAULT_BUTTON});
    want.push_back({2025, K::Button, "&Done For Now", DEFAULT_BUTTON | TABSTOP, 0});
    expectNamedControls("GameResults", want);

    // The three headings stand over their columns, and the Awards button is narrow and as tall
    // as the six rows beside it.
    const DialogTemplate* t = findDialogTemplate("GameResults");
    std::map<std::string, const ControlTemplate*> heading;
    std::map<int, const ControlTemplate*> byId;
    for (int i = 0; i < t->controlCount; ++i) {
        const ControlTemplate& c = t->controls[i];
        if (c.id == -1)
            heading[c.text] = &c;
        else
            byId[c.id] = &c;
    }
    ASSERT_EQ(heading.size(), 3u);
    const std::pair<const char*, int> columns[] = {
        {"Player", 170}, {"Score", 180}, {"Busted at", 190}};
    for (auto [text, firstId] : columns) {
        ASSERT_TRUE(heading.count(text)) << text;
        const ControlTemplate* h = heading[text];
        EXPECT_EQ(h->x, byId[firstId]->x) << text;
        EXPECT_EQ(h->cx, byId[firstId]->cx) << text;
        EXPECT_LT(h->y + h->cy, byId[firstId]->y + 1) << text;
        for (int i = 1; i < 6; ++i) {
            EXPECT_EQ(byId[firstId + i]->x, byId[firstId]->x);
        }
    }
    const ControlTemplate* awards = byId[1040];
    EXPECT_LT(awards->cx, 20);
    EXPECT_LE(awards->y, byId[170]->y);
    EXPECT_GE(awards->y + awards->cy, byId[175]->y + byId[175]->cy);
    EXPECT_LT(awards->x + awards->cx, byId[170]->x);
}

TEST(TemplatesData, AwardsControls) {
    const char* labels[7] = {"The Highest Total Score:",         "The Highest Single Turn Score:",
                             "The Most Rolls in One Turn:",      "The Biggest Come From Behind:",
                             "The Highest Breakout Turn Score:", "The Biggest Margin of Victory:",
                             "The Most Points Lost in a Bust:"};
    const DialogTemplate* t = findDialogTemplate("Awards");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->controlCount, 21);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("award " + std::to_string(i));
        const ControlTemplate& label = t->controls[3 * i];
        const ControlTemplate& holder = t->controls[3 * i + 1];
        const ControlTemplate& value = t->controls[3 * i + 2];
        EXPECT_EQ(label.id, -1);
        EXPECT_EQ(label.kind, K::Static);
        EXPECT_STREQ(label.text, labels[i]);
        const std::pair<const ControlTemplate*, int> boxes[] = {{&holder, 1021 + i},
                                                                {&value, 1030 + i}};
        for (auto [box, id] : boxes) {
            EXPECT_EQ(box->id, id);
            EXPECT_EQ(box->kind, K::Edit);
            EXPECT_STREQ(box->text, "");
            EXPECT_EQ(box->style & (READONLY | ALIGN_CENTER), READONLY | ALIGN_CENTER);
            EXPECT_GE(box->y, label.y + label.cy) << "the label stands above its boxes";
        }
        EXPECT_EQ(holder.y, value.y);
        EXPECT_LT(holder.x + holder.cx, value.x);
    }
}

// Our own layouts stay tidy: nothing overlaps and everything lies inside the dialog.
TEST(TemplatesData, DesignedLayoutsDoNotOverlap) {
    for (const char* name : {"NextPlayer", "GameResults", "Awards"}) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = findDialogTemplate(name);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->controlCount; ++i) {
            const ControlTemplate& a = t->controls[i];
            for (int j = i + 1; j < t->controlCount; ++j) {
                const ControlTemplate& b = t->controls[j];
                const bool apart = a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y ||
                                   b.y + b.cy <= a.y;
                EXPECT_TRUE(apart) << "controls #" << i << " and #" << j;
            }
        }
    }
}

TEST(TemplatesData, EveryControlLiesInsideItsDialog) {
    for (const char* name : {"NewGame", "GameSounds", "SELECTDICE", "GameScore", "GameChat",
                             "NextPlayer", "GameResults", "Awards"}) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = findDialogTemplate(name);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->controlCount; ++i) {
            const ControlTemplate& c = t->controls[i];
            SCOPED_TRACE("control #" + std::to_string(i));
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            EXPECT_LE(c.x + c.cx, t->cx);
            // A drop-down list's height is that of its opened list, which may reach below.
            if (c.kind != K::ComboList) {
                EXPECT_LE(c.y + c.cy, t->cy);
            }
        }
    }
}

TEST(TemplatesData, IdsAreUniqueWithinADialog) {
    for (const char* name : {"NewGame", "GameSounds", "SELECTDICE", "GameScore", "GameChat",
                             "NextPlayer", "GameResults", "Awards"}) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = findDialogTemplate(name);
        ASSERT_NE(t, nullptr);
        std::set<int> seen;
        for (int i = 0; i < t->controlCount; ++i) {
            const int id = t->controls[i].id;
            if (id == -1) continue;
            EXPECT_TRUE(seen.insert(id).second) << "id " << id << " twice";
        }
    }
}

TEST(TemplatesData, RadioGroups) {
    struct Case {
        const char* name;
        std::vector<std::set<int>> groups;
    };
    std::vector<std::set<int>> newGame;
    for (int r = 0; r < 6; ++r) newGame.push_back({120 + r, 130 + r, 140 + r, 150 + r});
    newGame.push_back({160, 161});
    newGame.push_back({1009, 1010, 1011});
    const Case cases[] = {
        {"NewGame", newGame},
        {"SELECTDICE", {{1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogTemplate* t = findDialogTemplate(c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(radioGroups(*t), c.groups);
    }
}

TEST(TemplatesData, LookupIgnoresCaseAndRefusesUnknownNames) {
    EXPECT_EQ(findDialogTemplate("selectdice"), findDialogTemplate("SELECTDICE"));
    EXPECT_EQ(findDialogTemplate("NEWGAME"), findDialogTemplate("NewGame"));
    EXPECT_NE(findDialogTemplate("gamechat"), nullptr);
    EXPECT_EQ(findDialogTemplate("NewGam"), nullptr);
    EXPECT_EQ(findDialogTemplate("NewGameX"), nullptr);
    EXPECT_EQ(findDialogTemplate(""), nullptr);
    EXPECT_EQ(findDialogTemplate(nullptr), nullptr);
    EXPECT_EQ(findMenu("Quorvan"), findMenu("QUORVAN"));
    EXPECT_NE(findMenu("Quorvan"), nullptr);
    EXPECT_EQ(findMenu("Quorvane"), nullptr);
    EXPECT_EQ(findMenu(nullptr), nullptr);
    EXPECT_NE(findAccelerators(108), nullptr);
    EXPECT_EQ(findAccelerators(107), nullptr);
    EXPECT_EQ(findAccelerators(0), nullptr);
}

// ---------------------------------------------------------------------------------------------

TEST(TemplatesData, Menu) {
    struct Item {
        const char* text;  // nullptr: separator
        int id;
    };
    struct Popup {
        const char* text;
        std::vector<Item> items;
    };
    const Popup want[] = {
        {"&Game",
         {{"&New...", 11},
          {nullptr, 0},
          {"So&und...", 12},
          {"&Dice", 8},
          {"&Expert Computer Players", 15},
          {nullptr, 0},
          {"E&xit", 14}}},
        {"&Score", {{"&Toggle View", 13}}},
        {"&Awards", {{"&Toggle View", 17}, {"&Reset Awards", 19}}},
        {"&Help",
         {{"&Contents...", 21},
          {"&For the New Player", 31},
          {"&How to Play...", 22},
          {"&Scoring...", 28},
          {"&Thanks...", 26},
          {nullptr, 0},
          {"&About Quorvane...", 23}}},
    };
    const MenuTemplate* m = findMenu("Quorvan");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->name, "Quorvan");
    ASSERT_EQ(m->count, 4);
    for (int p = 0; p < 4; ++p) {
        const MenuItem& popup = m->items[p];
        SCOPED_TRACE(want[p].text);
        EXPECT_STREQ(popup.text, want[p].text);
        EXPECT_EQ(popup.id, 0);
        ASSERT_NE(popup.popupItems, nullptr);
        ASSERT_EQ(popup.popupCount, static_cast<int>(want[p].items.size()));
        for (int i = 0; i < popup.popupCount; ++i) {
            const MenuItem& item = popup.popupItems[i];
            SCOPED_TRACE("item " + std::to_string(i));
            if (want[p].items[i].text == nullptr) {
                EXPECT_EQ(item.text, nullptr);
            } else {
                EXPECT_STREQ(item.text, want[p].items[i].text);
            }
            EXPECT_EQ(item.id, want[p].items[i].id);
            EXPECT_EQ(item.popupItems, nullptr);
            EXPECT_EQ(item.popupCount, 0);
        }
    }
}

TEST(TemplatesData, Accelerators) {
    std::vector<AcceleratorEntry> want = {
        {'R', 0, 300}, {'r', 0, 300}, {'S', 0, 301}, {'s', 0, 301}};
    for (int i = 0; i < 6; ++i) want.push_back({static_cast<char>('1' + i), 0, 302 + i});
    want.insert(want.end(), {{'N', 0, 308},
                             {'n', 0, 308},
                             {'A', 0, 309},
                             {'a', 0, 309},
                             {'/', ACCEL_ALT, 23},
                             {'?', ACCEL_ALT, 23}});
    const AcceleratorTable* a = findAccelerators(108);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 108);
    ASSERT_EQ(a->count, static_cast<int>(want.size()));
    // The order does not matter to the translation; each key must map once and exactly.
    std::map<std::pair<char, uint32_t>, int> got;
    for (int i = 0; i < a->count; ++i) {
        auto key = std::make_pair(a->entries[i].key, a->entries[i].modifiers);
        EXPECT_FALSE(got.count(key)) << "key '" << key.first << "' twice";
        got[key] = a->entries[i].command;
    }
    for (const AcceleratorEntry& w : want) {
        auto it = got.find({w.key, w.modifiers});
        ASSERT_NE(it, got.end()) << "key '" << w.key << "'";
        EXPECT_EQ(it->second, w.command) << "key '" << w.key << "'";
    }
}

}  // namespace
