// Checks the dialog templates, the menu and the accelerator table as data: every id the dialog
// procedures address is in its template with the kind they expect, the texts and style bits
// that matter, the layouts, the radio groups, and the lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "resources/resources.h"

using namespace plat;
using K = ControlKind;
namespace NG = NewGameIds;
namespace GS = GameSoundsIds;
namespace SD = SelectDiceIds;
namespace SC = GameScoreIds;
namespace CH = GameChatIds;
namespace NP = NextPlayerIds;
namespace GR = GameResultsIds;
namespace AW = AwardsIds;

namespace {

// The expected header of one template. The place is signed because a dialog can start left of or
// above its origin: NewGame has x -25 and GameScore has y -19.
struct Dlg {
    const char* name;
    const char* caption;
    const char* font;
    int points;
    int x, y, cx, cy;
    uint32_t style;
};

// Gives failure messages a readable kind, since a ControlKind has no text of its own. The switch
// has no default, so a compiler that warns about unhandled enumerators can point at a kind added
// later; until it gets a case, such a kind reads as "?".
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

// Compares a whole header, place and size included. The ASSERT leaves this function and not the
// calling test, so a template that is not found fails once and the caller goes on to the next
// dialog.
void expectDialog(const Dlg& want) {
    SCOPED_TRACE(want.name);
    const DialogTemplate* t = findDialogTemplate(want.name);
    ASSERT_NE(t, nullptr);
    // The lookup ignores case, so finding the template does not prove its spelling; this
    // comparison does.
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

// The radio groups as the dialog builds them: a control with GROUP starts a new group, and
// every radio belongs to the group that was open when it came.
std::vector<std::set<int>> radioGroups(const DialogTemplate& t) {
    std::vector<std::set<int>> groups;
    // No group is open yet. A radio that came before the first GROUP control would be collected
    // under -1 and show up as an extra group at the front.
    int current = -1;
    std::map<int, std::set<int>> byGroup;
    for (int i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        // The count moves before the radio is stored, so a radio that carries GROUP itself lands
        // in the group it starts. A GROUP control of another kind also closes the group before it,
        // but leaves no entry unless radios follow it.
        if (c.style & GROUP) ++current;
        if (c.kind == K::RadioButton) byGroup[current].insert(c.id);
    }
    // The map is ordered by group number, so the result is in template order, and numbers under
    // which no radio came are simply absent.
    for (auto& [g, ids] : byGroup) groups.push_back(ids);
    return groups;
}

// Styles are compared for equality and not by mask, so a template with one bit more or less than
// this fails. GameSounds spells its style out because it lacks DS_SYSMENU.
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
    // Each call reports under its own dialog's name, so one run can show the mismatches of several
    // dialogs.
    for (const Dlg& d : dialogs) expectDialog(d);
}

// Checks what expectDialog checks except place and size, which may be changed here without
// breaking the test. NextPlayer is the exception: its size is held near a fixed one.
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
        // This ASSERT stands in the test body, so a missing template ends the whole test. The use
        // of next after the loop relies on that.
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->caption, f.caption);
        EXPECT_STREQ(t->fontName, "MS Sans Serif");
        EXPECT_EQ(t->fontPoints, 8);
        EXPECT_EQ(t->style, f.style);
    }
    const DialogTemplate* next = findDialogTemplate("NextPlayer");
    // The tolerance is inclusive: widths from 170 to 190 and heights from 60 to 80 pass.
    EXPECT_NEAR(next->cx, 180, 10);
    EXPECT_NEAR(next->cy, 70, 10);
}

// Every control a dialog procedure addresses by name is in that dialog's template, once, and of
// the kind the procedure treats it as; a family has one such control per member.
TEST(TemplatesData, EveryNamedIdIsInItsTemplateWithItsKind) {
    for (const DialogControls& d : allDialogControls) {
        SCOPED_TRACE(d.templateName);
        const DialogTemplate* t = findDialogTemplate(d.templateName);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->name, d.templateName);
        // Started afresh for each dialog, because ids need to differ only within one dialog.
        std::set<int> named;
        for (int u = 0; u < d.count; ++u) {
            const ControlUse& use = d.controls[u];
            // A count of zero would make the loop below check nothing and let the entry pass
            // unnoticed.
            ASSERT_GE(use.count, 1) << use.name;
            for (int k = 0; k < use.count; ++k) {
                // The members of a family have consecutive ids. A use with id 100 and count 6
                // stands for 100 to 105, and each of them is looked for separately.
                const int id = use.id + k;
                SCOPED_TRACE(std::string(use.name) + " + " + std::to_string(k) + " (id " +
                             std::to_string(id) + ")");
                // The insert fails when an earlier use in this dialog already covered the id,
                // which also catches a family whose count runs into the next name.
                EXPECT_TRUE(named.insert(id).second) << "two names reach this id";
                // Gathers every match instead of stopping at the first, so that a missing control
                // (size 0) and a doubled one (size 2) both fail below.
                std::vector<const ControlTemplate*> found;
                for (int i = 0; i < t->controlCount; ++i)
                    if (t->controls[i].id == id) found.push_back(&t->controls[i]);
                // Has to be an ASSERT, because the next check reads found[0].
                ASSERT_EQ(found.size(), 1u) << "not in the template exactly once";
                EXPECT_EQ(found[0]->kind, use.kind)
                    << kindName(found[0]->kind) << " instead of " << kindName(use.kind);
            }
        }
    }
}

// And the other way round: a template control with an id that no name reaches is a stale or
// mistyped id (the program could never address it).
TEST(TemplatesData, EveryTemplateIdHasAName) {
    for (const DialogControls& d : allDialogControls) {
        SCOPED_TRACE(d.templateName);
        const DialogTemplate* t = findDialogTemplate(d.templateName);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->controlCount; ++i) {
            const int id = t->controls[i].id;
            // -1 marks a control that is not addressed by id, such as a fixed label. Many controls
            // may share it, so it needs no name.
            if (id == -1) continue;
            bool covered = false;
            for (int u = 0; u < d.count; ++u) {
                const ControlUse& use = d.controls[u];
                // The range is half open: id 100 with count 6 covers 105 but not 106. Raising a
                // family's count in the table is therefore enough to cover a new last member.
                covered = covered || (id >= use.id && id < use.id + use.count);
            }
            EXPECT_TRUE(covered) << "control #" << i << " has id " << id << " and no name";
        }
    }
}

// The two tests above walk allDialogControls, so a dialog without a table there would go unchecked
// in silence. This list of names closes that gap, and a new dialog has to be added to it by hand.
TEST(TemplatesData, EveryTemplateHasItsIdTable) {
    for (const char* name : {"NewGame", "GameSounds", "SELECTDICE", "GameScore", "GameChat",
                             "NextPlayer", "GameResults", "Awards"}) {
        int tables = 0;
        for (const DialogControls& d : allDialogControls)
            if (std::strcmp(d.templateName, name) == 0) ++tables;
        // The comparison is case-sensitive, unlike the lookup, so a table must spell the name as
        // the list above does. Two tables for one dialog fail as well.
        EXPECT_EQ(tables, 1) << name;
    }
}

// The texts the player reads on the controls, and the style bits that change what a control
// does: the default button Enter presses, a name box that does not scroll (so a name never
// grows wider than its box), pictures that report clicks, read-only award boxes.
struct Fixed {
    // One expected control, found by dialog and id. Style bits named in neither mask are left
    // open, so a row pins down just the bits that matter.
    const char* dialog;
    int id;
    const char* text;  // nullptr: not checked
    uint32_t mustHave;
    uint32_t mustNotHave;
};

// Returns the first control with the id, or nullptr when there is none. The answer is unambiguous
// for real ids because IdsAreUniqueWithinADialog holds them unique; -1 would give whichever
// unnamed control comes first. The pointer refers into the template itself.
const ControlTemplate* controlById(const DialogTemplate& t, int id) {
    for (int i = 0; i < t.controlCount; ++i)
        if (t.controls[i].id == id) return &t.controls[i];
    return nullptr;
}

// Collects the expectations first, families from loops and single controls from a table, then runs
// one loop of checks over all of them. A new expectation is one more row, with no checking code of
// its own.
TEST(TemplatesData, FixedTextsAndBehaviourStyles) {
    // The index is the offset from the family's first id, so the order matters: row 2 is ID_LABEL0
    // + 2, "Player Three:". If SEAT_ROWS grew without a new string here, the added element would
    // be nullptr, which means "not checked" below, and its text would no longer be tested.
    const char* seatLabels[SEAT_ROWS] = {"Player One:",  "Player Two:",  "Player Three:",
                                         "Player Four:", "Player Five:", "Player Six:"};
    const char* styleNames[DICE_STYLE_CHOICES] = {"White", "Red",  "Blue",    "Green",    "Purple",
                                                  "Black", "Grey", "Red LED", "Green LED"};
    // Runs parallel to styleNames: entry i of both belongs to style i, so the two lists must be
    // reordered together.
    const char* stylePictures[DICE_STYLE_CHOICES] = {
        "WHITE_DIE_6", "RED_DIE_6",  "BLUE_DIE_6",   "GREEN_DIE_6",   "PURPLE_DIE_6",
        "BLACK_DIE_6", "GREY_DIE_6", "REDLED_DIE_6", "GREENLED_DIE_6"};
    // NOTIFY is what makes the picture report clicks; the other two bits are its edge.
    const uint32_t die = BORDER | SUNKEN | NOTIFY;
    std::vector<Fixed> want;
    for (int r = 0; r < SEAT_ROWS; ++r) {
        want.push_back({"NewGame", NG::ID_LABEL0 + r, seatLabels[r], ALIGN_RIGHT, 0});
        want.push_back({"NewGame", NG::ID_NAME0 + r, "", BORDER | TABSTOP, AUTO_HSCROLL});
        // GROUP on "None", and its absence on the three kinds after it, makes the four radios of a
        // seat one group. Were GROUP missing here, the seat's radios would join the group open
        // before them and choosing for one seat would clear another.
        want.push_back({"NewGame", NG::ID_NONE0 + r, "None", GROUP, TABSTOP});
        want.push_back({"NewGame", NG::ID_COMPUTER0 + r, "Computer", 0, GROUP | TABSTOP});
        want.push_back({"NewGame", NG::ID_LOCAL0 + r, "Local", 0, GROUP | TABSTOP});
        want.push_back({"NewGame", NG::ID_REMOTE0 + r, "Remote", 0, GROUP | TABSTOP});
        want.push_back({"NewGame", NG::ID_DIE0 + r, "WHITE_DIE_SM", die, 0});
    }
    for (int i = 0; i < DICE_STYLE_CHOICES; ++i) {
        // The first style opens the group and the others must not, so the masks swap after i = 0:
        // GROUP is required there and forbidden from i = 1 on. That keeps the styles one single
        // choice.
        want.push_back({"SELECTDICE", SD::ID_STYLE0 + i, styleNames[i], i == 0 ? GROUP : 0u,
                        i == 0 ? 0u : GROUP});
        // A picture with GROUP would open a new group too, and any style radio after it would be
        // cut off from those before it.
        want.push_back({"SELECTDICE", SD::ID_PICTURE0 + i, stylePictures[i], 0, GROUP});
    }
    for (int i = 0; i < SEAT_ROWS; ++i) {
        want.push_back({"GameScore", SC::ID_NAME0 + i, "", ALIGN_RIGHT, 0});
        want.push_back({"GameScore", SC::ID_SCORE0 + i, "", ALIGN_LEFT, 0});
    }
    for (int i = 0; i < AWARD_ROWS; ++i) {
        want.push_back({"Awards", AW::ID_HOLDER0 + i, "", BORDER | READONLY | ALIGN_CENTER, 0});
        want.push_back({"Awards", AW::ID_VALUE0 + i, "", BORDER | READONLY | ALIGN_CENTER, 0});
    }
    const Fixed single[] = {
        {"NewGame", NG::ID_START, "&Start", DEFAULT_BUTTON | TABSTOP, 0},
        {"NewGame", NG::ID_CANCEL_BUTTON, "&Cancel", TABSTOP, DEFAULT_BUTTON},
        {"NewGame", NG::ID_PLAY_HERE,
         "Play a Local Game or Host a Network Game on  IP:", GROUP | TABSTOP, 0},
        {"NewGame", NG::ID_CONNECT, "Connect to a Remote Game on", TABSTOP, GROUP},
        // A host name can be longer than its box.
        {"NewGame", NG::ID_HOST_NAME, "", BORDER | TABSTOP | AUTO_HSCROLL, 0},
        {"NewGame", NG::ID_TWOS, "Use &Two's Rule (Three 2's = 0 points)", TABSTOP, 0},
        {"NewGame", NG::ID_20000, "&20,000 pts", GROUP, 0},
        {"NewGame", NG::ID_10000, "&10,000 pts", 0, GROUP},
        {"NewGame", NG::ID_5000, "&5,000 pts", 0, GROUP},
        {"NewGame", NG::ID_ADDRESS, "###.###.###.###", ALIGN_LEFT, 0},
        // No Cancel button and no default button: Esc and Enter are the dialog's own.
        {"GameSounds", GS::ID_OK_BUTTON, "Ok", TABSTOP, DEFAULT_BUTTON},
        {"GameSounds", GS::ID_LOCAL_LEVEL, "", VSCROLL | TABSTOP, 0},
        {"GameSounds", GS::ID_COMPUTER_LEVEL, "", VSCROLL | TABSTOP, 0},
        {"GameSounds", GS::ID_NETWORK_LEVEL, "", VSCROLL | TABSTOP, 0},
        {"GameSounds", GS::ID_SOUNDS_ON, "Game Sounds On", TABSTOP, 0},
        {"SELECTDICE", SD::ID_OK_BUTTON, "OK", DEFAULT_BUTTON | TABSTOP, 0},
        {"GameScore", SC::ID_TARGET, "XX,XXX Point Game", ALIGN_CENTER, 0},
        {"GameScore", SC::ID_TWOS, "Three 2's = XXX points", ALIGN_CENTER, 0},
        {"GameChat", CH::ID_CHAT_LIST, "", BORDER | VSCROLL | TABSTOP, 0},
        {"GameChat", CH::ID_CHAT_LINE, "", BORDER | AUTO_HSCROLL | TABSTOP, 0},
        {"GameChat", CH::ID_SEND, "Send", DEFAULT_BUTTON | TABSTOP, 0},
        {"NextPlayer", NP::ID_LINE1, "", ALIGN_CENTER, 0},
        {"NextPlayer", NP::ID_LINE2, "", ALIGN_CENTER, 0},
        {"NextPlayer", NP::ID_OK_BUTTON, "OK", DEFAULT_BUTTON | TABSTOP, 0},
        {"GameResults", GR::ID_AWARDS_BUTTON, "&Awards", VERTICAL_TEXT | DISABLED | TABSTOP,
         DEFAULT_BUTTON},
        {"GameResults", GR::ID_PLAY_AGAIN, "&Play Again", TABSTOP, DEFAULT_BUTTON},
        {"GameResults", GR::ID_DONE, "&Done For Now", DEFAULT_BUTTON | TABSTOP, 0},
    };
    // The rows are copied into want; their strings are literals, so the copied pointers stay
    // valid.
    want.insert(want.end(), std::begin(single), std::end(single));
    for (int i = 0; i < SEAT_ROWS; ++i) {
        want.push_back({"GameResults", GR::ID_NAME0 + i, "", ALIGN_LEFT, 0});
        want.push_back({"GameResults", GR::ID_SCORE0 + i, "", ALIGN_RIGHT, 0});
        want.push_back({"GameResults", GR::ID_COLUMN0 + i, "", ALIGN_RIGHT, 0});
    }
    for (const Fixed& f : want) {
        SCOPED_TRACE(std::string(f.dialog) + " id " + std::to_string(f.id));
        const DialogTemplate* t = findDialogTemplate(f.dialog);
        ASSERT_NE(t, nullptr);
        const ControlTemplate* c = controlById(*t, f.id);
        ASSERT_NE(c, nullptr);
        // Controls without text must hold an empty string and not a null pointer, and this applies
        // even where the row leaves the text unchecked.
        ASSERT_NE(c->text, nullptr);
        if (f.text) {
            EXPECT_STREQ(c->text, f.text);
        }
        // All the bits of the mask must be set, not just one of them. With mustHave 0 both sides
        // are 0 and the check passes whatever the style.
        EXPECT_EQ(c->style & f.mustHave, f.mustHave) << std::hex << "0x" << c->style;
        EXPECT_EQ(c->style & f.mustNotHave, 0u) << std::hex << "0x" << c->style;
    }
}

// The labels without ids, which only the player reads.
TEST(TemplatesData, UnnamedLabels) {
    const std::pair<const char*, std::vector<std::string>> want[] = {
        {"GameSounds",
         {"Local Human Player Sounds", "Computer Player Sounds", "Network Player Sounds"}},
        {"GameResults", {"Player", "Score", "Busted at"}},
        {"Awards",
         {"The Highest Total Score:", "The Highest Single Turn Score:",
          "The Most Rolls in One Turn:", "The Biggest Come From Behind:",
          "The Highest Breakout Turn Score:", "The Biggest Margin of Victory:",
          "The Most Points Lost in a Bust:"}},
    };
    for (const auto& [name, texts] : want) {
        SCOPED_TRACE(name);
        const DialogTemplate* t = findDialogTemplate(name);
        ASSERT_NE(t, nullptr);
        std::vector<std::string> got;
        // Takes the labels in template order and leaves out unnamed controls of other kinds, such
        // as frames.
        for (int i = 0; i < t->controlCount; ++i)
            if (t->controls[i].id == -1 && t->controls[i].kind == K::Static)
                got.push_back(t->controls[i].text);
        // Compares whole lists of strings, so a label that is missing, added, reworded or out of
        // order fails.
        EXPECT_EQ(got, texts);
    }
}

// The New Game rows in tab order: each seat's label, name, four kinds, then the next seat; the
// rows are 16 units apart, the label a unit lower and the last row's picture a unit higher.
// Start and Cancel come right after the rows; the frame spans the rows.
TEST(TemplatesData, NewGameSeatRows) {
    const DialogTemplate* t = findDialogTemplate(NG::TEMPLATE);
    ASSERT_NE(t, nullptr);
    // Guards the direct indexing below, whose highest index is 6 * SEAT_ROWS + 1. With six seats
    // that is index 37, so at least 38 controls are needed.
    ASSERT_GE(t->controlCount, 6 * SEAT_ROWS + 2);
    // The columns in tab order; rowX gives the x of the same column, so the two arrays must stay
    // in step.
    const int rowIds[6] = {NG::ID_LABEL0,    NG::ID_NAME0,  NG::ID_NONE0,
                           NG::ID_COMPUTER0, NG::ID_LOCAL0, NG::ID_REMOTE0};
    const int rowX[6] = {1, 47, 125, 158, 205, 238};
    for (int r = 0; r < SEAT_ROWS; ++r) {
        // Row 0 is at 41 and row 5 at 121. With six rows, the last label is then expected at 122
        // and the last picture at 120.
        const int y = 41 + 16 * r;
        for (int k = 0; k < 6; ++k) {
            // Indexed by position and not by id, because the position is the tab order under test.
            // Row 2, control 3 is index 15 and must be ID_COMPUTER0 + 2.
            const ControlTemplate& c = t->controls[6 * r + k];
            SCOPED_TRACE("row " + std::to_string(r) + " control " + std::to_string(k));
            EXPECT_EQ(c.id, rowIds[k] + r);
            EXPECT_EQ(c.x, rowX[k]);
            EXPECT_EQ(c.y, k == 0 ? y + 1 : y);
        }
        // The picture is not among the six controls of its row, so it is found by id and its place
        // in the tab order stays open.
        const ControlTemplate* picture = controlById(*t, NG::ID_DIE0 + r);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->x, 106);
        EXPECT_EQ(picture->y, r == SEAT_ROWS - 1 ? y - 1 : y);
    }
    EXPECT_EQ(t->controls[6 * SEAT_ROWS].id, NG::ID_START);
    EXPECT_EQ(t->controls[6 * SEAT_ROWS + 1].id, NG::ID_CANCEL_BUTTON);
}

TEST(TemplatesData, GameResultsLayout) {
    // The three headings stand over their columns, and the Awards button is narrow and as tall
    // as the six rows beside it.
    const DialogTemplate* t = findDialogTemplate("GameResults");
    // Unnamed controls are keyed by their text and the others by id, so the checks below do not
    // depend on the template's order.
    std::map<std::string, const ControlTemplate*> heading;
    std::map<int, const ControlTemplate*> byId;
    for (int i = 0; i < t->controlCount; ++i) {
        const ControlTemplate& c = t->controls[i];
        if (c.id == -1)
            heading[c.text] = &c;
        else
            byId[c.id] = &c;
    }
    // Every unnamed control counts here, whatever its kind, so adding one with a new text breaks
    // this test as well as changing a heading would.
    ASSERT_EQ(heading.size(), 3u);
    const std::pair<const char*, int> columns[] = {
        {"Player", GR::ID_NAME0}, {"Score", GR::ID_SCORE0}, {"Busted at", GR::ID_COLUMN0}};
    for (auto [text, firstId] : columns) {
        // Asked before the lookup, because operator[] on a map would insert a null pointer for a
        // heading that is not there.
        ASSERT_TRUE(heading.count(text)) << text;
        const ControlTemplate* h = heading[text];
        EXPECT_EQ(h->x, byId[firstId]->x) << text;
        EXPECT_EQ(h->cx, byId[firstId]->cx) << text;
        // Means that the heading ends at or above the first row: with the row at y 20, a bottom
        // edge of 20 passes and 21 fails.
        EXPECT_LT(h->y + h->cy, byId[firstId]->y + 1) << text;
        // The rows of a column have consecutive ids, so the five after the first must share its x.
        for (int i = 1; i < 6; ++i) {
            EXPECT_EQ(byId[firstId + i]->x, byId[firstId]->x);
        }
    }
    const ControlTemplate* awards = byId[GR::ID_AWARDS_BUTTON];
    const ControlTemplate* first = byId[GR::ID_NAME0];
    const ControlTemplate* last = byId[GR::ID_NAME0 + SEAT_ROWS - 1];
    EXPECT_LT(awards->cx, 20);
    // Together with the next check this makes the button span the rows from the top of the first
    // to the bottom of the last; it may reach beyond them.
    EXPECT_LE(awards->y, first->y);
    EXPECT_GE(awards->y + awards->cy, last->y + last->cy);
    // Strictly less, so at least one unit stays free between the button and the names.
    EXPECT_LT(awards->x + awards->cx, first->x);
}

TEST(TemplatesData, AwardsControls) {
    const char* labels[7] = {"The Highest Total Score:",         "The Highest Single Turn Score:",
                             "The Most Rolls in One Turn:",      "The Biggest Come From Behind:",
                             "The Highest Breakout Turn Score:", "The Biggest Margin of Victory:",
                             "The Most Points Lost in a Bust:"};
    const DialogTemplate* t = findDialogTemplate("Awards");
    ASSERT_NE(t, nullptr);
    // Seven awards of three controls each: label, holder, value. An exact count is needed because
    // the loop reads fixed positions, and it also means that nothing else may be added to this
    // dialog.
    ASSERT_EQ(t->controlCount, 21);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("award " + std::to_string(i));
        // Award 2, for example, is controls 6, 7 and 8. The label has no id, so its position is
        // what ties it to its two boxes.
        const ControlTemplate& label = t->controls[3 * i];
        const ControlTemplate& holder = t->controls[3 * i + 1];
        const ControlTemplate& value = t->controls[3 * i + 2];
        EXPECT_EQ(label.id, -1);
        EXPECT_EQ(label.kind, K::Static);
        EXPECT_STREQ(label.text, labels[i]);
        const std::pair<const ControlTemplate*, int> boxes[] = {{&holder, AW::ID_HOLDER0 + i},
                                                                {&value, AW::ID_VALUE0 + i}};
        for (auto [box, id] : boxes) {
            EXPECT_EQ(box->id, id);
            EXPECT_EQ(box->kind, K::Edit);
            EXPECT_STREQ(box->text, "");
            EXPECT_EQ(box->style & (READONLY | ALIGN_CENTER), READONLY | ALIGN_CENTER);
            // A box may touch its label's lower edge but not rise above it.
            EXPECT_GE(box->y, label.y + label.cy) << "the label stands above its boxes";
        }
        EXPECT_EQ(holder.y, value.y);
        // The holder is on the left, with at least one unit between it and the value.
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
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (int j = i + 1; j < t->controlCount; ++j) {
                const ControlTemplate& b = t->controls[j];
                // Two rectangles are apart when one ends before the other begins, in x or in y.
                // Touching edges count as apart: a control from x 10 to 30 and one starting at 30
                // pass.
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
            // Controls are placed relative to their dialog, so the bounds are 0 and the dialog's
            // size, and its own x and y play no part.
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

// Looks at the templates alone, without the id tables, so it also catches a doubled id that has no
// name. controlById depends on this rule.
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
    // Listed in the order the groups appear in the template: one per seat, then where to play,
    // then the winning score. Six seats make eight groups.
    std::vector<std::set<int>> newGame;
    for (int r = 0; r < SEAT_ROWS; ++r)
        newGame.push_back(
            {NG::ID_NONE0 + r, NG::ID_COMPUTER0 + r, NG::ID_LOCAL0 + r, NG::ID_REMOTE0 + r});
    newGame.push_back({NG::ID_PLAY_HERE, NG::ID_CONNECT});
    newGame.push_back({NG::ID_20000, NG::ID_10000, NG::ID_5000});
    std::set<int> styles;
    for (int i = 0; i < DICE_STYLE_CHOICES; ++i) styles.insert(SD::ID_STYLE0 + i);
    const Case cases[] = {
        {"NewGame", newGame},
        {"SELECTDICE", {styles}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogTemplate* t = findDialogTemplate(c.name);
        ASSERT_NE(t, nullptr);
        // The order of the groups counts, but the order of the radios within one does not, since
        // each is a set. A stray or missing GROUP bit splits or merges groups and shows up here.
        EXPECT_EQ(radioGroups(*t), c.groups);
    }
}

TEST(TemplatesData, LookupIgnoresCaseAndRefusesUnknownNames) {
    // Compares pointers: both spellings must lead to the same template object, not to an equal
    // copy.
    EXPECT_EQ(findDialogTemplate("selectdice"), findDialogTemplate("SELECTDICE"));
    EXPECT_EQ(findDialogTemplate("NEWGAME"), findDialogTemplate("NewGame"));
    EXPECT_NE(findDialogTemplate("gamechat"), nullptr);
    // One letter short and one too many: the whole name has to match, not a prefix in either
    // direction.
    EXPECT_EQ(findDialogTemplate("NewGam"), nullptr);
    EXPECT_EQ(findDialogTemplate("NewGameX"), nullptr);
    EXPECT_EQ(findDialogTemplate(""), nullptr);
    // The lookups take a null name and answer it like an unknown one, so callers need no check
    // before the call.
    EXPECT_EQ(findDialogTemplate(nullptr), nullptr);
    EXPECT_EQ(findMenu("Quorvan"), findMenu("QUORVAN"));
    EXPECT_NE(findMenu("Quorvan"), nullptr);
    EXPECT_EQ(findMenu("Quorvane"), nullptr);
    EXPECT_EQ(findMenu(nullptr), nullptr);
    EXPECT_NE(findAccelerators(GAME_ACCELERATORS), nullptr);
    // Ids must match exactly; a neighbouring number finds nothing.
    EXPECT_EQ(findAccelerators(GAME_ACCELERATORS - 1), nullptr);
    EXPECT_EQ(findAccelerators(0), nullptr);
}

// ---------------------------------------------------------------------------------------------

TEST(TemplatesData, Menu) {
    struct Item {
        const char* text;  // nullptr: separator
        // 0 for a separator, which sends no command.
        int id;
    };
    struct Popup {
        const char* text;
        std::vector<Item> items;
    };
    const Popup want[] = {
        {"&Game",
         {{"&New...", CMD_NEW},
          {nullptr, 0},
          {"So&und...", CMD_SOUNDS},
          {"&Dice", CMD_DICE},
          {"&Expert Computer Players", CMD_EXPERT},
          {nullptr, 0},
          {"E&xit", CMD_EXIT}}},
        {"&Score", {{"&Toggle View", CMD_SCORE}}},
        {"&Awards", {{"&Toggle View", CMD_AWARDS}, {"&Reset Awards", CMD_RESET_AWARDS}}},
        {"&Help",
         {{"&Contents...", CMD_HELP_CONTENTS},
          {"&For the New Player", CMD_HELP_NEW_PLAYER},
          {"&How to Play...", CMD_HELP_HOW_TO_PLAY},
          {"&Scoring...", CMD_HELP_SCORING},
          {"&Thanks...", CMD_HELP_THANKS},
          {nullptr, 0},
          {"&About Quorvane...", CMD_ABOUT}}},
    };
    const MenuTemplate* m = findMenu("Quorvan");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->name, "Quorvan");
    // The loop below indexes want up to 3, so the count must be exact before it starts.
    ASSERT_EQ(m->count, 4);
    for (int p = 0; p < 4; ++p) {
        const MenuItem& popup = m->items[p];
        SCOPED_TRACE(want[p].text);
        EXPECT_STREQ(popup.text, want[p].text);
        // A top-level entry just opens its popup, so it carries no command of its own.
        EXPECT_EQ(popup.id, 0);
        ASSERT_NE(popup.popupItems, nullptr);
        // Keeps want[p].items[i] in range in the loop below, and makes an added or removed item,
        // separators included, fail here.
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
            // The entries of a popup open no further menus; the menu is two levels deep.
            EXPECT_EQ(item.popupItems, nullptr);
            EXPECT_EQ(item.popupCount, 0);
        }
    }
}

TEST(TemplatesData, Accelerators) {
    // Letters appear in both cases because an entry matches one exact character, so R and r each
    // need their own.
    std::vector<AcceleratorEntry> want = {
        {'R', 0, CMD_ROLL}, {'r', 0, CMD_ROLL}, {'S', 0, CMD_STAY}, {'s', 0, CMD_STAY}};
    // The digits follow the slots: '1' gives CMD_SLOT_FIRST and '3' gives CMD_SLOT_FIRST + 2. The
    // cast is needed because '1' + i is an int, which braces do not narrow to char.
    for (int i = 0; i < 6; ++i) want.push_back({static_cast<char>('1' + i), 0, CMD_SLOT_FIRST + i});
    want.insert(want.end(), {{'N', 0, CMD_HOLD_ALL_BACK},
                             {'n', 0, CMD_HOLD_ALL_BACK},
                             {'A', 0, CMD_HOLD_ALL},
                             {'a', 0, CMD_HOLD_ALL},
                             {'/', ACCEL_ALT, CMD_ABOUT},
                             {'?', ACCEL_ALT, CMD_ABOUT}});
    const AcceleratorTable* a = findAccelerators(GAME_ACCELERATORS);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, GAME_ACCELERATORS);
    // Sixteen entries. Equal counts, no key twice and every wanted key found together prove that
    // the table holds nothing beyond this list.
    ASSERT_EQ(a->count, static_cast<int>(want.size()));
    // The order does not matter to the translation; each key must map once and exactly.
    std::map<std::pair<char, uint32_t>, int> got;
    for (int i = 0; i < a->count; ++i) {
        // The modifiers are part of the key, so the same character with and without ACCEL_ALT
        // would be two different entries and not a duplicate.
        auto key = std::make_pair(a->entries[i].key, a->entries[i].modifiers);
        EXPECT_FALSE(got.count(key)) << "key '" << key.first << "' twice";
        got[key] = a->entries[i].command;
    }
    for (const AcceleratorEntry& w : want) {
        // Uses find, because operator[] would add a missing key with command 0 and hide that it
        // was absent.
        auto it = got.find({w.key, w.modifiers});
        ASSERT_NE(it, got.end()) << "key '" << w.key << "'";
        EXPECT_EQ(it->second, w.command) << "key '" << w.key << "'";
    }
}

}  // namespace
