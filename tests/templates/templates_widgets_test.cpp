// Builds every dialog template with the real widgets and checks that each control is there by id
// with its text, pixel geometry and initial state, and that the radio groups behave as groups.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "resources/resources.h"

using namespace plat;
using K = ControlKind;
namespace NG = NewGameIds;
namespace GS = GameSoundsIds;
namespace SD = SelectDiceIds;
namespace GR = GameResultsIds;

namespace {

const char* const allTemplates[] = {"NewGame",  "GameSounds", "SELECTDICE",  "GameScore",
                                    "GameChat", "NextPlayer", "GameResults", "Awards"};

intptr_t quietProc(WindowHandle, unsigned msg, intptr_t, intptr_t) {
    return msg == MSG_INITDIALOG ? 1 : 0;
}

// A modeless build of a template, destroyed with the test.
class Built {
public:
    explicit Built(const char* name) : t_(findDialogTemplate(name)) {
        if (t_ != nullptr) dlg_ = createDialog(*t_, nullptr, quietProc);
    }
    ~Built() {
        if (dlg_ != nullptr && isWindow(dlg_)) destroyWindow(dlg_);
        processPendingMessages();
    }
    Built(const Built&) = delete;
    Built& operator=(const Built&) = delete;
    const DialogTemplate* t() const { return t_; }
    WindowHandle dlg() const { return dlg_; }

private:
    const DialogTemplate* t_ = nullptr;
    WindowHandle dlg_ = nullptr;
};

int width(const Rect& r) {
    return r.right - r.left;
}
int height(const Rect& r) {
    return r.bottom - r.top;
}

// The kinds whose window text is the template text as given.
bool showsTemplateText(ControlKind k) {
    return k == K::Static || k == K::Button || k == K::CheckBox || k == K::RadioButton ||
           k == K::GroupBox || k == K::Edit;
}

class TemplatesWidgets : public ::testing::TestWithParam<const char*> {};

TEST_P(TemplatesWidgets, EveryControlIsBuiltWithItsTextAndGeometry) {
    Built b(GetParam());
    ASSERT_NE(b.t(), nullptr);
    ASSERT_NE(b.dlg(), nullptr) << "the template could not be built";
    const DialogTemplate& t = *b.t();
    EXPECT_EQ(windowText(b.dlg()), t.caption);
    EXPECT_EQ(isVisible(b.dlg()), (t.style & DS_VISIBLE) != 0);

    const DialogBaseUnits units = dialogBaseUnits(t.fontName, t.fontPoints);
    ASSERT_GT(units.cx, 0);
    ASSERT_GT(units.cy, 0);

    // Screen positions depend on where the dialog went; the client origin is worked out from the
    // first control and every other control must sit at its own offset from it.
    bool haveOrigin = false;
    int originX = 0, originY = 0;
    for (int i = 0; i < t.controlCount; ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.id == -1) continue;
        SCOPED_TRACE(std::string("control id ") + std::to_string(c.id));
        WindowHandle w = dialogItem(b.dlg(), c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(controlId(w), c.id);
        if (showsTemplateText(c.kind)) {
            EXPECT_EQ(windowText(w), c.text);
        }
        EXPECT_EQ(isEnabled(w), (c.style & DISABLED) == 0);

        const Rect want = dialogUnitsToPixels(units, c.x, c.y, c.cx, c.cy);
        const Rect got = windowRect(w);
        if (!haveOrigin) {
            originX = got.left - want.left;
            originY = got.top - want.top;
            haveOrigin = true;
        }
        EXPECT_EQ(got.left - originX, want.left);
        EXPECT_EQ(got.top - originY, want.top);
        // Pictures take the size of their bitmap; a drop-down list's template height is that
        // of its opened list.
        if (c.kind != K::BitmapStatic) {
            EXPECT_EQ(width(got), width(want));
        }
        if (c.kind != K::BitmapStatic && c.kind != K::ComboList) {
            EXPECT_EQ(height(got), height(want));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTemplates, TemplatesWidgets, ::testing::ValuesIn(allTemplates));

TEST(TemplatesWidgetsGroups, NewGameRowsAreSeparateGroups) {
    Built b("NewGame");
    ASSERT_NE(b.dlg(), nullptr);
    for (int r = 0; r < SEAT_ROWS; ++r) clickItem(b.dlg(), NG::ID_NONE0 + r);
    clickItem(b.dlg(), NG::ID_PLAY_HERE);
    clickItem(b.dlg(), NG::ID_10000);

    clickItem(b.dlg(), NG::ID_COMPUTER0 + 2);  // Computer in row 2
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_COMPUTER0 + 2));
    EXPECT_FALSE(isButtonChecked(b.dlg(), NG::ID_NONE0 + 2));
    for (int r : {0, 1, 3, 4, 5})
        EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_NONE0 + r)) << "row " << r;
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_PLAY_HERE));
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_10000));

    clickItem(b.dlg(), NG::ID_LOCAL0 + 5);  // Local in the last row
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_LOCAL0 + 5));
    EXPECT_FALSE(isButtonChecked(b.dlg(), NG::ID_NONE0 + 5));
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_COMPUTER0 + 2));

    clickItem(b.dlg(), NG::ID_CONNECT);
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_CONNECT));
    EXPECT_FALSE(isButtonChecked(b.dlg(), NG::ID_PLAY_HERE));
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_10000));
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_LOCAL0 + 5));

    clickItem(b.dlg(), NG::ID_5000);
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_5000));
    EXPECT_FALSE(isButtonChecked(b.dlg(), NG::ID_10000));
    EXPECT_FALSE(isButtonChecked(b.dlg(), NG::ID_20000));
    EXPECT_TRUE(isButtonChecked(b.dlg(), NG::ID_CONNECT));
}

TEST(TemplatesWidgetsGroups, DiceStylesAreOneGroupAcrossThePictures) {
    Built b("SELECTDICE");
    ASSERT_NE(b.dlg(), nullptr);
    clickItem(b.dlg(), SD::ID_STYLE0);
    clickItem(b.dlg(), SD::ID_STYLE0 + 8);  // the last radio, after three pictures in between
    EXPECT_TRUE(isButtonChecked(b.dlg(), SD::ID_STYLE0 + 8));
    for (int id = SD::ID_STYLE0; id < SD::ID_STYLE0 + 8; ++id)
        EXPECT_FALSE(isButtonChecked(b.dlg(), id)) << id;
    clickItem(b.dlg(), SD::ID_STYLE0 + 4);
    EXPECT_FALSE(isButtonChecked(b.dlg(), SD::ID_STYLE0 + 8));
    EXPECT_TRUE(isButtonChecked(b.dlg(), SD::ID_STYLE0 + 4));
}

TEST(TemplatesWidgetsState, ResultsAwardsButtonStartsDisabled) {
    Built b("GameResults");
    ASSERT_NE(b.dlg(), nullptr);
    EXPECT_FALSE(isEnabled(dialogItem(b.dlg(), GR::ID_AWARDS_BUTTON)));
    enableItem(b.dlg(), GR::ID_AWARDS_BUTTON, true);
    EXPECT_TRUE(isEnabled(dialogItem(b.dlg(), GR::ID_AWARDS_BUTTON)));
}

TEST(TemplatesWidgetsState, SoundListsTakeTheirEntries) {
    Built b("GameSounds");
    ASSERT_NE(b.dlg(), nullptr);
    for (int id : {GS::ID_LOCAL_LEVEL, GS::ID_COMPUTER_LEVEL, GS::ID_NETWORK_LEVEL}) {
        listReset(b.dlg(), id);
        EXPECT_EQ(listAdd(b.dlg(), id, "Some Sounds"), 0);
        EXPECT_EQ(listAdd(b.dlg(), id, "Full Sounds"), 1);
        listSetSelection(b.dlg(), id, 1);
        EXPECT_EQ(listSelection(b.dlg(), id), 1);
        EXPECT_EQ(listText(b.dlg(), id, 0), "Some Sounds");
    }
}

}  // namespace

int main(int argc, char** argv) {
    installProgramResources();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no widgets, and may run where no display can be opened.
    if (!GTEST_FLAG_GET(list_tests) && !plat::init(argc, argv)) {
        fprintf(stderr, "no display for the widget tests\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
