// Dialogs from templates: unit conversion, the controls built, radio groups, the keyboard and
// close-box conventions, colour requests, modal loops and the message box hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"

using namespace plat;

namespace {

// One message as RecordingDlgProc received it. For a colour request wParam holds the control's id
// instead of the request pointer, so a test can compare ids after the request itself is over.
struct Msg {
    unsigned msg;
    intptr_t wParam;
    intptr_t lParam;
};
// Filled in order of arrival, so seen.front() is the first message since the last clear. Dialogs
// run by RecordingDlgProc share it, which is why tests clear it just before the action they check.
std::vector<Msg> seen;
// What RecordingDlgProc returns for MSG_SYSCOMMAND. With 0 the close box goes on to send
// ID_CANCEL; with 1 it stops there.
intptr_t sysCloseAnswer = 0;

// Logs what comes in and answers colour requests, but never ends or destroys the dialog. A dialog
// using it therefore stays up after ID_OK or ID_CANCEL until the test itself removes it.
intptr_t RecordingDlgProc(WindowHandle, unsigned msg, intptr_t wParam, intptr_t lParam) {
    if (msg == MSG_CTLCOLOR) {
        auto* req = reinterpret_cast<ColorRequest*>(wParam);
        seen.push_back({msg, req->controlId, lParam});
        // Controls 30 and 32 get white on blue. Another control's request is logged but left
        // unanswered, which gives the colour test control 31 to compare with.
        if (req->controlId == 30 || req->controlId == 32) {
            req->handled = 1;
            req->text = rgb(255, 255, 255);
            req->background = rgb(0, 0, 255);
        }
        return 1;
    }
    seen.push_back({msg, wParam, lParam});
    if (msg == MSG_SYSCOMMAND) return sysCloseAnswer;
    return msg == MSG_INITDIALOG ? 1 : 0;
}

// Compares the whole wParam, so a notification code in the high word must be part of the value
// sought: plain 109 for a click on control 109, but (NOTIFY_EDIT_CHANGE << 16) | 101 for a change
// in box 101.
bool sawCommand(intptr_t wParam) {
    for (const Msg& m : seen)
        if (m.msg == MSG_COMMAND && m.wParam == wParam) return true;
    return false;
}

// The four numbers after each text are x, y, width and height in dialog units, not pixels. Ids 111
// and 112 are there for the hidden and disabled states. The tests look controls up by these ids,
// so they must stay unique.
const ControlTemplate kAllKinds[] = {
    {100, ControlKind::Static, "&Name:", 4, 4, 40, 8, ALIGN_LEFT},
    {101, ControlKind::Edit, "Player1", 48, 4, 60, 12, BORDER | TABSTOP | AUTO_HSCROLL},
    {102, ControlKind::Frame, "", 4, 20, 120, 1, 0},
    {103, ControlKind::GroupBox, "Seats", 4, 24, 120, 40, 0},
    {104, ControlKind::Button, "OK", 8, 70, 40, 14, DEFAULT_BUTTON | TABSTOP},
    {105, ControlKind::CheckBox, "Two's Rule", 8, 88, 60, 10, TABSTOP},
    {106, ControlKind::RadioButton, "5,000", 8, 100, 40, 10, GROUP | TABSTOP},
    {107, ControlKind::ListBox, "", 70, 70, 50, 40, BORDER | VSCROLL},
    {108, ControlKind::ComboList, "", 70, 112, 50, 60, TABSTOP},
    {109, ControlKind::BitmapStatic, "testpic", 130, 4, 20, 20, NOTIFY},
    {110, ControlKind::Button, "Chat", 130, 30, 10, 50, VERTICAL_TEXT},
    {111, ControlKind::Static, "hidden", 130, 90, 20, 8, HIDDEN},
    {112, ControlKind::Button, "off", 130, 100, 20, 12, DISABLED},
};
// Placed at 10, 10 and sized 160 by 130 dialog units. The control count is taken from the array,
// so a control added to kAllKinds is built and checked for position without a change here.
const DialogTemplate kAllKindsDlg = {"AllKinds",
                                     "All Kinds",
                                     "MS Sans Serif",
                                     8,
                                     10,
                                     10,
                                     160,
                                     130,
                                     DS_CAPTION | DS_SYSMENU | DS_MODAL_FRAME,
                                     kAllKinds,
                                     static_cast<int>(std::size(kAllKinds))};

class DialogTest : public ::testing::Test {
protected:
    // The recorder is global and outlives a test, so messages or a close answer left by the
    // previous one would otherwise be taken for this test's own.
    void SetUp() override {
        seen.clear();
        sysCloseAnswer = 0;
    }
    // Handles are not removed from the list when a test destroys a dialog itself, so destroyWindow
    // must accept one that has already gone. The queue is then drained so that nothing left over
    // is delivered during the next test.
    void TearDown() override {
        for (WindowHandle w : made) destroyWindow(w);
        processPendingMessages();
    }
    // Creates the dialog without an owner and notes it for TearDown. MSG_INITDIALOG has been
    // delivered by the time this returns, so a test that wants only later messages must clear the
    // log afterwards.
    WindowHandle make(const DialogTemplate& t) {
        WindowHandle d = createDialog(t, nullptr, RecordingDlgProc);
        made.push_back(d);
        return d;
    }
    std::vector<WindowHandle> made;
};

}  // namespace

// Horizontal values scale by a quarter of the base width and vertical ones by an eighth of the
// base height, each rounded to the nearest pixel.
TEST(DialogUnits, ConvertsWithRoundingAsDialogLayoutsExpect) {
    struct Case {
        DialogBaseUnits u;
        int x, y, cx, cy;
        Rect want;
    };
    // In the first case 4 * 6 / 4 = 6 and 8 * 13 / 8 = 13; the size is 60 by 26, so the far corner
    // is 66, 39. In the second the height is rounded by itself and then added: 8 + 2 = 10, where
    // converting the bottom edge at 5 units would give 9.375 and so 9. The last case shows
    // negative positions scaling the same way.
    const Case cases[] = {
        {{6, 13}, 4, 8, 40, 16, {6, 13, 66, 39}},
        {{7, 15}, 3, 4, 2, 1, {5, 8, 9, 10}},  // 5.25 -> 5, 7.5 -> 8, 3.5 -> 4, 1.875 -> 2
        {{7, 15}, 0, 0, 0, 0, {0, 0, 0, 0}},
        {{8, 16}, -2, -4, 10, 10, {-4, -8, 16, 12}},
    };
    for (const Case& c : cases) {
        const Rect r = dialogUnitsToPixels(c.u, c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(r.left, c.want.left) << c.x;
        EXPECT_EQ(r.top, c.want.top) << c.y;
        EXPECT_EQ(r.right, c.want.right) << c.cx;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.cy;
    }
}

// The fonts found differ between machines, so the test checks ranges and how faces compare with
// one another instead of exact pixel sizes.
TEST(DialogUnits, BaseUnitsFollowTheMappedFonts) {
    const DialogBaseUnits sans = dialogBaseUnits("MS Sans Serif", 8);
    EXPECT_GT(sans.cx, 3);
    EXPECT_LT(sans.cx, 12);
    EXPECT_GT(sans.cy, 8);
    EXPECT_LT(sans.cy, 20);
    // A face the machine lacks still lays a dialog out, in the face that stands in for it.
    const DialogBaseUnits unknown = dialogBaseUnits("No Such Face", 8);
    EXPECT_GT(unknown.cx, 3);
    EXPECT_LT(unknown.cx, 12);
    EXPECT_GT(unknown.cy, 8);
    EXPECT_LT(unknown.cy, 20);
    // The System face is bold, wider than the plain dialog face; Arial Black is no narrower.
    const DialogBaseUnits system = dialogBaseUnits("System", 8);
    const DialogBaseUnits black = dialogBaseUnits("Arial Black", 8);
    // Only the width must be strictly greater. The height may be equal, since a bold face need not
    // be taller.
    EXPECT_GT(system.cx, sans.cx);
    EXPECT_GE(system.cy, sans.cy);
    EXPECT_GE(black.cx, sans.cx);
    // Twice the point size must raise both units, which shows that the size asked for reaches the
    // font and not just the face name.
    const DialogBaseUnits big = dialogBaseUnits("MS Sans Serif", 16);
    EXPECT_GT(big.cy, sans.cy);
    EXPECT_GT(big.cx, sans.cx);
}

TEST_F(DialogTest, TemplateBuildsEveryControlKindInPlace) {
    WindowHandle d = make(kAllKindsDlg);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(windowText(d), "All Kinds");
    EXPECT_FALSE(isVisible(d));  // no DS_VISIBLE
    ASSERT_FALSE(seen.empty());
    // The procedure must hear of the dialog's start before anything else, since dialog procedures
    // do their set-up in this message.
    EXPECT_EQ(seen.front().msg, MSG_INITDIALOG);

    const DialogBaseUnits u = dialogBaseUnits("MS Sans Serif", 8);
    const Rect client = dialogUnitsToPixels(u, 0, 0, 160, 130);
    const Rect outer = testGeometry(d);
    // The template asks for a caption, yet the reported geometry is exactly the converted 160 by
    // 130 units, so the title bar is not counted in it.
    EXPECT_EQ(outer.right - outer.left, client.right);
    EXPECT_EQ(outer.bottom - outer.top, client.bottom);

    EXPECT_EQ(testShownKind(d), ShownKind::Dialog);
    // The expected kinds are written out by hand instead of being derived from kAllKinds, so a
    // wrong mapping from ControlKind to ShownKind cannot pass unnoticed.
    struct Want {
        int id;
        ShownKind kind;
        const char* text;
    };
    const Want wants[] = {
        {100, ShownKind::Static, "&Name:"},
        {101, ShownKind::Edit, "Player1"},
        {102, ShownKind::Frame, ""},
        {103, ShownKind::GroupBox, "Seats"},
        {104, ShownKind::Button, "OK"},
        {105, ShownKind::CheckBox, "Two's Rule"},
        {106, ShownKind::RadioButton, "5,000"},
        {107, ShownKind::ListBox, ""},
        {108, ShownKind::ComboList, ""},
        {109, ShownKind::BitmapStatic, "testpic"},
        {110, ShownKind::Button, "Chat"},
        {111, ShownKind::Static, "hidden"},
        {112, ShownKind::Button, "off"},
    };
    for (const Want& w : wants) {
        WindowHandle c = dialogItem(d, w.id);
        // Stops the test here, because the checks below would otherwise work on a null handle.
        ASSERT_NE(c, nullptr) << w.id;
        EXPECT_EQ(controlId(c), w.id);
        EXPECT_EQ(testShownKind(c), w.kind) << w.id;
        // The text comes back as the template gave it, so the & that marks the shortcut letter in
        // "&Name:" is still there.
        EXPECT_EQ(windowText(c), w.text) << w.id;
    }
    EXPECT_EQ(dialogItem(d, 999), nullptr);

    // Positions and sizes in pixels, except where the control sizes itself.
    for (const ControlTemplate& ct : kAllKinds) {
        // The expected rectangle is computed from the same base units as the dialog, so the check
        // holds whatever font the machine supplies.
        const Rect want = dialogUnitsToPixels(u, ct.x, ct.y, ct.cx, ct.cy);
        const Rect got = testGeometry(dialogItem(d, ct.id));
        EXPECT_EQ(got.left, want.left) << ct.id;
        EXPECT_EQ(got.top, want.top) << ct.id;
        if (ct.kind == ControlKind::BitmapStatic) {
            EXPECT_EQ(got.right - got.left, 5);  // the picture's own size
            EXPECT_EQ(got.bottom - got.top, 4);
        } else if (ct.kind == ControlKind::ComboList) {
            EXPECT_EQ(got.right, want.right);
            // For a drop-down list the template height is an upper limit, since the closed box may
            // be lower than the space set aside for it. Its width must still match.
            EXPECT_LE(got.bottom, want.bottom);
        } else {
            EXPECT_EQ(got.right, want.right) << ct.id;
            EXPECT_EQ(got.bottom, want.bottom) << ct.id;
        }
    }
    // The dialog was made hidden, so it is shown first; after that control 100 and control 111
    // differ only through the HIDDEN style.
    showWindow(d, SHOW_NORMAL);
    EXPECT_TRUE(isVisible(dialogItem(d, 100)));
    EXPECT_FALSE(isVisible(dialogItem(d, 111)));
    EXPECT_FALSE(isEnabled(dialogItem(d, 112)));
    EXPECT_TRUE(isEnabled(dialogItem(d, 104)));

    // Picture clicks report their id; texts round-trip through the item functions.
    seen.clear();
    clickItem(d, 109);
    EXPECT_TRUE(sawCommand(109));
    // "-42" needs three characters and a terminator, which fills the four-byte buffer exactly. The
    // call also raises the edit change notification, just as typing would.
    setItemInt(d, 101, -42);
    char buffer[4];
    EXPECT_EQ(itemText(d, 101, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "-42");
    EXPECT_TRUE(sawCommand((NOTIFY_EDIT_CHANGE << 16) | 101));
    char small[3];
    // Three bytes leave room for two characters, so the result is "-4". The return value is the
    // length copied, 2, and not the full length of the text.
    EXPECT_EQ(itemText(d, 101, small, sizeof small), 2);
    EXPECT_STREQ(small, "-4");
    // An id that does not exist gives length 0 and also empties the buffer, which still held "-4"
    // from the call before.
    EXPECT_EQ(itemText(d, 999, small, sizeof small), 0);
    EXPECT_STREQ(small, "");
}

TEST_F(DialogTest, ListsAndDropDownListsKeepEntriesAndSelection) {
    WindowHandle d = make(kAllKindsDlg);
    // List boxes and drop-down lists must behave alike, so both run through the same steps.
    for (int id : {107, 108}) {
        EXPECT_EQ(listAdd(d, id, "Local"), 0);
        // The result is the new entry's index. "Computer" gets 1 although it sorts before "Local",
        // so entries keep the order in which they were added.
        EXPECT_EQ(listAdd(d, id, "Computer"), 1);
        EXPECT_EQ(listAdd(d, id, "None"), 2);
        EXPECT_EQ(listCount(d, id), 3);
        // Adding entries selects none of them; until a selection is set the answer is LIST_ERR.
        EXPECT_EQ(listSelection(d, id), LIST_ERR);
        listSetSelection(d, id, 1);
        EXPECT_EQ(listSelection(d, id), 1);
        EXPECT_EQ(listText(d, id, 2), "None");
        // Valid indexes are 0 to 2 here, and one past the end gives an empty text.
        EXPECT_EQ(listText(d, id, 3), "");
        // The result is the number of entries left, 3 - 1 = 2, and not the index deleted.
        EXPECT_EQ(listDelete(d, id, 0), 2);
        EXPECT_EQ(listDelete(d, id, 5), LIST_ERR);
        listReset(d, id);
        EXPECT_EQ(listCount(d, id), 0);
    }
    // Control 101 is an edit box, so the list functions must turn it down instead of treating it
    // as a list.
    EXPECT_EQ(listAdd(d, 101, "not a list"), LIST_ERR);
}

TEST_F(DialogTest, RadioGroupsAreExclusiveWithinTheirGroupOnly) {
    // A control with GROUP starts a group that runs up to the next one that has it. That makes 10
    // to 12 one group, 13 its own, and 20 to 21 another; the flag on 13 is what closes the first.
    const ControlTemplate controls[] = {
        {10, ControlKind::RadioButton, "a", 4, 4, 30, 10, GROUP},
        {11, ControlKind::RadioButton, "b", 4, 16, 30, 10, 0},
        {12, ControlKind::RadioButton, "c", 4, 28, 30, 10, 0},
        {13, ControlKind::CheckBox, "box", 4, 40, 30, 10, GROUP},
        {20, ControlKind::RadioButton, "x", 50, 4, 30, 10, GROUP},
        {21, ControlKind::RadioButton, "y", 50, 16, 30, 10, 0},
    };
    const DialogTemplate t = {"Radios", "", "MS Sans Serif", 8, 0, 0, 100, 60, 0, controls, 6};
    WindowHandle d = make(t);
    checkButton(d, 10, true);
    // Both groups now have a checked button, so the click on 11 can show that 10 is cleared while
    // 20 is left alone.
    checkButton(d, 20, true);
    clickItem(d, 11);
    EXPECT_FALSE(isButtonChecked(d, 10));
    EXPECT_TRUE(isButtonChecked(d, 11));
    EXPECT_FALSE(isButtonChecked(d, 12));
    EXPECT_TRUE(isButtonChecked(d, 20));
    EXPECT_TRUE(sawCommand(11));
    clickItem(d, 11);  // clicking the checked one keeps it checked
    EXPECT_TRUE(isButtonChecked(d, 11));
    checkButton(d, 11, false);  // a group may be left with none checked
    EXPECT_FALSE(isButtonChecked(d, 10) || isButtonChecked(d, 11) || isButtonChecked(d, 12));
    // A check box turns over with each click: on after the first, off after the second, with no
    // effect on the radio groups either side of it.
    clickItem(d, 13);
    EXPECT_TRUE(isButtonChecked(d, 13));
    clickItem(d, 13);
    EXPECT_FALSE(isButtonChecked(d, 13));
    EXPECT_TRUE(isButtonChecked(d, 20));
}

// Enter reports the default button if there is one, here 7, and otherwise 1. The close box reports
// MSG_SYSCOMMAND first and ID_CANCEL only if the procedure answered 0. The two cases vary both
// settings at once, as neither affects the other.
TEST_F(DialogTest, EnterEscapeAndTheCloseBoxSendTheUsualCommands) {
    struct Case {
        bool markDefault;
        intptr_t sysCloseAnswer;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        const ControlTemplate controls[] = {
            {5, ControlKind::Edit, "", 4, 4, 60, 12, BORDER | TABSTOP},
            {1, ControlKind::Button, "OK", 4, 20, 40, 14, TABSTOP},
            {7, ControlKind::Button, "Start", 50, 20, 40, 14,
             TABSTOP | (c.markDefault ? DEFAULT_BUTTON : 0u)},
            {2, ControlKind::Button, "Cancel", 50, 40, 40, 14, TABSTOP},
        };
        const DialogTemplate t = {"Keys",   "Keys", "MS Sans Serif",
                                  8,        0,      0,
                                  100,      60,     DS_CAPTION | DS_SYSMENU | DS_VISIBLE,
                                  controls, 4};
        seen.clear();
        sysCloseAnswer = c.sysCloseAnswer;
        WindowHandle d = make(t);
        // The key goes to the edit box and not to a button, so the command that follows must come
        // from the dialog's own handling of Enter.
        setFocus(dialogItem(d, 5));
        testSendKey(dialogItem(d, 5), '\r');
        EXPECT_TRUE(sawCommand(c.markDefault ? 7 : 1));
        EXPECT_FALSE(sawCommand(c.markDefault ? 1 : 7));

        seen.clear();
        // 27 is the Escape character. The Cancel button does not have the focus, so the command
        // cannot come from pressing it.
        testSendKey(dialogItem(d, 5), 27);
        EXPECT_TRUE(sawCommand(ID_CANCEL));
        EXPECT_TRUE(isWindow(d));  // the procedure decides
        EXPECT_TRUE(isVisible(d));

        seen.clear();
        testCloseBox(d);
        ASSERT_FALSE(seen.empty());
        // The order matters: the procedure must have its say on the close before the cancel
        // command is sent, or its answer could not hold that command back.
        EXPECT_EQ(seen.front().msg, MSG_SYSCOMMAND);
        EXPECT_EQ(seen.front().wParam, SYSCMD_CLOSE);
        EXPECT_EQ(sawCommand(ID_CANCEL), c.sysCloseAnswer == 0);
        EXPECT_TRUE(isWindow(d));
    }
}

// A box with a limit takes that many bytes of typing whatever the letters' widths, and scrolls
// to show them; a box without one takes every key. What the program puts in is not cut.
TEST_F(DialogTest, ABoxTakesTypingUpToItsLimitWhateverTheLettersWidths) {
    // Both boxes are equally narrow. Box 40 has no scrolling style and is given a limit below,
    // while box 41 scrolls and has none, so width and limit are tested apart.
    const ControlTemplate controls[] = {
        {40, ControlKind::Edit, "", 4, 4, 53, 12, BORDER | TABSTOP},
        {41, ControlKind::Edit, "", 4, 20, 53, 12, BORDER | TABSTOP | AUTO_HSCROLL},
    };
    const DialogTemplate t = {"Names", "", "MS Sans Serif", 8,        0, 0,
                              100,     40, DS_VISIBLE,      controls, 2};
    WindowHandle d = make(t);
    setItemTextLimit(d, 40, 19);
    processPendingMessages(20);
    // Nine wide letters and nine narrow ones make 18, so the M is the nineteenth and last to fit
    // the limit; the five after it must be refused. The letters are ASCII, so bytes and letters
    // count the same.
    const std::string typed = "WWWWWWWWWiiiiiiiiiMWWWWW";  // 24 letters, wide and narrow
    for (int id : {40, 41}) {
        setFocus(dialogItem(d, id));
        for (char c : typed) testSendKey(dialogItem(d, id), c);
    }
    char text[64];
    itemText(d, 40, text, sizeof text);
    EXPECT_EQ(std::string(text), typed.substr(0, 19)) << "the first 19 letters, none dropped";
    itemText(d, 41, text, sizeof text);
    EXPECT_EQ(std::string(text), typed);
    // 25 letters go into the box limited to 19, and all 25 must come back, since the limit applies
    // to typing only.
    setItemText(d, 40, "WWWWWWWWWWWWWWWWWWWWWWWWW");
    itemText(d, 40, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(25, 'W'));
}

// The game's texts are UTF-8 and show as the letters they spell in every kind of control and
// caption; a byte that spells no letter (a name from an older build) shows as Latin-1. A text
// read back into a short buffer ends before a letter it cannot hold whole.
TEST_F(DialogTest, TextsInAnyLanguageShowAsTheirLetters) {
    const ControlTemplate controls[] = {
        {50, ControlKind::Static, "", 4, 4, 80, 10, 0},
        {51, ControlKind::Edit, "", 4, 16, 80, 12, BORDER | AUTO_HSCROLL},
        {52, ControlKind::Button, "", 4, 30, 80, 14, 0},
    };
    const DialogTemplate t = {"Texts", "", "MS Sans Serif", 8,        0, 0,
                              100,     50, DS_VISIBLE,      controls, 3};
    WindowHandle d = make(t);
    // Here text is what the program sets and shown is the UTF-8 of the letters that should appear.
    // For well-formed text the two are equal; a stray byte such as E9 becomes its two-byte form C3
    // A9.
    struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"\xCE\x96\xCF\x89\xCE\xAE", "\xCE\x96\xCF\x89\xCE\xAE"},  // Greek
        {"\xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\x8E\xB2",
         "\xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\x8E\xB2"},  // CJK, a die
        {"Jos\xE9", "Jos\xC3\xA9"},                     // Latin-1 byte
        {"\xCE\x96\xCF", "\xCE\x96\xC3\x8F"},           // a cut letter: its byte alone, as Latin-1
    };
    for (const auto& c : cases) {
        // The caption is checked along with the three kinds of control, so that all of them are
        // held to the same rule for broken text.
        setWindowText(d, c.text);
        EXPECT_EQ(testShownText(d), c.shown);
        for (int id : {50, 51, 52}) {
            setItemText(d, id, c.text);
            EXPECT_EQ(testShownText(dialogItem(d, id)), c.shown) << id;
        }
    }
    // Three letters of two bytes each need seven bytes with the terminator. The buffer has six, so
    // five could be filled, but that would split the third letter; the copy stops after four.
    setItemText(d, 51, "\xCE\xB1\xCE\xB2\xCE\xB3");
    char small[6];
    itemText(d, 51, small, sizeof small);
    EXPECT_STREQ(small, "\xCE\xB1\xCE\xB2");
}

TEST_F(DialogTest, StaticsAndEditBoxesAskForTheirColours) {
    const ControlTemplate controls[] = {
        {30, ControlKind::Static, "Leader", 4, 4, 60, 10, 0},
        {31, ControlKind::Static, "Other", 4, 16, 60, 10, 0},
        {32, ControlKind::Edit, "", 4, 28, 60, 12, READONLY},
    };
    const DialogTemplate t = {"Colours", "", "MS Sans Serif", 8,        0, 0,
                              100,       60, DS_VISIBLE,      controls, 3};
    WindowHandle d = make(t);
    processPendingMessages(20);
    // The first paint has already asked for colours. Clearing the log here means the request
    // looked for below has to come from the pixel reads that follow.
    seen.clear();
    EXPECT_EQ(testPixel(dialogItem(d, 30), 1, 1), rgb(0, 0, 255));
    EXPECT_NE(testPixel(dialogItem(d, 31), 1, 1), rgb(0, 0, 255));
    const Rect edit = testGeometry(dialogItem(d, 32));
    // The box is empty, so a point near its right edge at mid height shows plain background, clear
    // of the left end where text and caret would be.
    EXPECT_EQ(
        testPixel(dialogItem(d, 32), (edit.right - edit.left) - 2, (edit.bottom - edit.top) / 2),
        rgb(0, 0, 255));
    bool asked30 = false;
    // Besides the id, lParam must be the handle of the control that asks. Each matching request
    // overwrites the flag, so the last one decides.
    for (const Msg& m : seen)
        if (m.msg == MSG_CTLCOLOR && m.wParam == 30)
            asked30 = m.lParam == reinterpret_cast<intptr_t>(dialogItem(d, 30));
    EXPECT_TRUE(asked30);
    // A change of read-only state paints the box again, asking once more.
    seen.clear();
    // The box was created with READONLY, so this is a real change of state and not a call that
    // finds nothing to do.
    setItemReadOnly(d, 32, false);
    processPendingMessages(20);
    bool asked32 = false;
    for (const Msg& m : seen) asked32 = asked32 || (m.msg == MSG_CTLCOLOR && m.wParam == 32);
    EXPECT_TRUE(asked32);
}

TEST_F(DialogTest, DestroyingSendsDestroyAndLeavesNoLiveHandle) {
    WindowHandle d = make(kAllKindsDlg);
    // Fetched while the dialog still lives, because once it has gone dialogItem finds nothing and
    // the child's stale handle could not be tested.
    WindowHandle edit = dialogItem(d, 101);
    seen.clear();
    destroyWindow(d);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().msg, MSG_DESTROY);
    EXPECT_FALSE(isWindow(d));
    // The controls go with their dialog; nothing destroys the edit box separately.
    EXPECT_FALSE(isWindow(edit));
    EXPECT_EQ(dialogItem(d, 101), nullptr);
    // Stale handles are harmless everywhere.
    setItemText(d, 101, "x");
    EXPECT_EQ(windowText(edit), "");
    EXPECT_EQ(sendMessage(d, MSG_USER), 0);
    destroyWindow(d);
    processPendingMessages();
}

TEST(DialogBuild, BadTemplatesAreRefused) {
    // Claims three controls but has no array. The modal call reports this as -1 and the modeless
    // one as a null handle.
    const DialogTemplate noControls = {"Bad", "", "MS Sans Serif", 8, 0, 0, 50, 50, 0, nullptr, 3};
    EXPECT_EQ(dialogBox(noControls, nullptr, RecordingDlgProc), -1);
    EXPECT_EQ(createDialog(noControls, nullptr, RecordingDlgProc), nullptr);
    // A null array is fine when the count is 0, as with kModal below. The refusal that follows is
    // therefore due to the missing procedure alone.
    const DialogTemplate ok = {"Ok", "", "MS Sans Serif", 8, 0, 0, 50, 50, 0, nullptr, 0};
    EXPECT_EQ(dialogBox(ok, nullptr, nullptr), -1);
}

TEST(MessageBoxHook, AnswersInsteadOfShowing) {
    std::string text, caption;
    unsigned flags = 0;
    // The hook takes the place of the box and its return value becomes the answer. It refers to
    // this test's local variables, so it must be taken off again before they go out of scope.
    setMessageBoxHook([&](const char* t, const char* c, unsigned f) {
        text = t;
        caption = c;
        flags = f;
        return ID_NO;
    });
    EXPECT_EQ(
        messageBox(nullptr, "Play with all computer players?", "Are you sure?", MsgBox::YesNo),
        ID_NO);
    EXPECT_EQ(text, "Play with all computer players?");
    EXPECT_EQ(caption, "Are you sure?");
    EXPECT_EQ(flags, static_cast<unsigned>(MsgBox::YesNo));
    setMessageBoxHook(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Modal loops

namespace {

WindowHandle tickWindow = nullptr;
// Counts timer 1 of the main window. Tests look at how far it rises while a dialog is up, which
// shows whether a modal loop still delivers the owner's timers.
int mainTicks = 0;
// Set while a dialog opened from a tick is running. Ticks keep arriving inside that dialog's loop,
// and without this flag each could open one more.
bool tickBusy = false;
bool mainOpensDialog = false;
// The result of the dialog a tick opened. Tests set it to 0 first and read 0 as not finished yet,
// so such a dialog has to end with another value.
intptr_t tickDialogResult = 0;
// Lacks DS_VISIBLE, yet the hook finds the dialog visible, so dialogBox shows it by itself.
const DialogTemplate kModal = {"NextPlayer", "Next", "MS Sans Serif", 8,       0, 0,
                               80,           40,     DS_CAPTION,      nullptr, 0};
const DialogTemplate kOuter = {"Outer", "Outer", "MS Sans Serif", 8,       0, 0,
                               80,      40,      DS_CAPTION,      nullptr, 0};

// Serves both the outer and the inner dialog and tells them apart by title: only "Outer" starts
// timer 5. Its tick opens the inner dialog, waits for it to end, keeps its result and then ends
// the outer one with 9.
intptr_t QuietDlgProc(WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_INITDIALOG && std::string(windowText(dlg)) == "Outer") setTimer(dlg, 5, 15);
    if (msg == MSG_TIMER && wParam == 5 && !tickBusy) {
        // a tick inside the outer modal dialog opens another modal dialog
        tickBusy = true;
        // Does not return until the inner dialog has ended. Meanwhile the outer dialog's further
        // ticks come into this same procedure and are stopped by tickBusy.
        tickDialogResult = dialogBox(kModal, dlg, QuietDlgProc);
        tickBusy = false;
        endDialog(dlg, 9);
    }
    return msg == MSG_INITDIALOG ? 1 : 0;
}

intptr_t TickWndProc(WindowHandle w, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_TIMER && wParam == 1) {
        ++mainTicks;
        // Only the first tick opens the dialog. The call blocks inside this handler, so later
        // ticks re-enter the procedure and still reach the counter above.
        if (mainOpensDialog && !tickBusy && mainTicks == 1) {
            tickBusy = true;
            tickDialogResult = dialogBox(kModal, w, QuietDlgProc);
            tickBusy = false;
        }
    }
    return 0;
}

// Waits, boundedly, until the main window has ticked `more` times, then ends the dialog.
void waitForTicksThenEnd(WindowHandle dlg, int more, intptr_t result, int* ticksSeen) {
    const int start = mainTicks;
    // Pumps messages itself, since ticks are delivered from here while the hook runs. If none
    // come, it gives up after 200 rounds and the caller's check on ticksSeen fails instead of the
    // test hanging.
    for (int i = 0; i < 200 && mainTicks - start < more; ++i) processPendingMessages(10);
    *ticksSeen = mainTicks - start;
    endDialog(dlg, result);
}

MainWindowSpec tickSpec() {
    return MainWindowSpec{"Quorvan", "Ticks",        0,       0,       200,
                          150,       rgb(0, 128, 0), nullptr, nullptr, TickWndProc};
}

}  // namespace

// The first tick calls dialogBox, which calls the modal hook once the dialog is up. The hook waits
// for three more ticks and ends the dialog with 42, and that value travels back through dialogBox
// into tickDialogResult.
TEST(ModalLoop, DialogOpenedFromATickKeepsTheTicksComing) {
    mainTicks = 0;
    tickBusy = false;
    mainOpensDialog = true;
    tickDialogResult = 0;
    tickWindow = createMainWindow(tickSpec());
    ASSERT_NE(tickWindow, nullptr);
    int ticksSeen = 0;
    std::string hookName;
    setModalHook([&](WindowHandle dlg, const char* name) {
        hookName = name;
        EXPECT_TRUE(isVisible(dlg));
        waitForTicksThenEnd(dlg, 3, 42, &ticksSeen);
    });
    ASSERT_TRUE(setTimer(tickWindow, 1, 10));
    // The whole life of the dialog passes inside one of these calls, because the tick that opens
    // it is delivered from here. The bound matters only if no tick ever arrives.
    for (int i = 0; i < 300 && tickDialogResult == 0; ++i) processPendingMessages(10);
    // The hook holds references to locals of this test, so it is removed before they go.
    setModalHook(nullptr);
    killTimer(tickWindow, 1);
    EXPECT_EQ(hookName, "NextPlayer");
    EXPECT_EQ(tickDialogResult, 42);
    EXPECT_GE(ticksSeen, 3);
    destroyWindow(tickWindow);
    processPendingMessages();
}

// The outer dialog's tick opens the inner one. The hook then answers a message box over it, waits
// for main window ticks and ends it with 5, after which QuietDlgProc ends the outer dialog with 9.
TEST(ModalLoop, NestedModalDialogsFromTicksAndMessageBoxes) {
    mainTicks = 0;
    tickBusy = false;
    mainOpensDialog = false;  // the main window only counts its ticks
    tickDialogResult = 0;
    tickWindow = createMainWindow(tickSpec());
    ASSERT_TRUE(setTimer(tickWindow, 1, 10));
    int ticksSeen = 0;
    int boxAnswer = 0;
    std::vector<std::string> opened;
    setMessageBoxHook([](const char*, const char*, unsigned) { return ID_YES; });
    setModalHook([&](WindowHandle dlg, const char* name) {
        opened.push_back(name);
        // Returning without ending the dialog leaves its modal loop running, and that loop is what
        // delivers timer 5.
        if (opened.size() == 1) return;  // the outer dialog's own tick opens the inner one
        boxAnswer = messageBox(dlg, "Sure?", "Are you sure?", MsgBox::YesNo);
        waitForTicksThenEnd(dlg, 3, 5, &ticksSeen);
    });
    const intptr_t outer = dialogBox(kOuter, tickWindow, QuietDlgProc);
    setModalHook(nullptr);
    setMessageBoxHook(nullptr);
    killTimer(tickWindow, 1);
    EXPECT_EQ(outer, 9);
    EXPECT_EQ(tickDialogResult, 5);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "Outer");
    EXPECT_EQ(opened[1], "NextPlayer");
    EXPECT_EQ(boxAnswer, ID_YES);
    // Counted while two modal dialogs were open, so the main window's timer must get through both
    // loops.
    EXPECT_GE(ticksSeen, 3);
    destroyWindow(tickWindow);
    processPendingMessages();
}

// The first Enter on a NextPlayer-like dialog closes it, though the board hands its button the
// focus while the dialog is up, or the window manager activates the board all the same: the
// board is held up, and the activation goes on to the dialog.
namespace {
const ControlTemplate kNextOk[] = {
    {1, ControlKind::Button, "OK", 20, 20, 40, 14, DEFAULT_BUTTON | TABSTOP}};
const DialogTemplate kNextT = {"NextPlayer", "Next", "MS Sans Serif", 8,       0, 0,
                               80,           40,     DS_CAPTION,      kNextOk, 1};
std::vector<intptr_t> boardClicks;
// Ends the dialog with 77 on the command of button 1 and in no other way, so a result of 77 proves
// that Enter reached that button.
intptr_t NextDlgProc(WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_COMMAND && wParam == 1) endDialog(dlg, 77);
    return msg == MSG_INITDIALOG ? 1 : 0;
}
intptr_t ClickBoardProc(WindowHandle, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_COMMAND) boardClicks.push_back(wParam);
    return 0;
}
}  // namespace

TEST(ModalFocus, TheFirstEnterClosesTheDialogWhateverActivatesItsOwner) {
    // Three runs: nothing interferes, the program gives the board's button the focus, or the
    // window manager activates the board.
    enum class Steal { None, FocusToBoardButton, ActivateBoard };
    for (Steal steal : {Steal::None, Steal::FocusToBoardButton, Steal::ActivateBoard}) {
        SCOPED_TRACE(static_cast<int>(steal));
        boardClicks.clear();
        MainWindowSpec spec{"Quorvan", "Board", 0,       0,       200,
                            150,       0,       nullptr, nullptr, ClickBoardProc};
        WindowHandle board = createMainWindow(spec);
        ASSERT_NE(board, nullptr);
        showWindow(board, SHOW_NORMAL);
        WindowHandle roll = createButton(board, "Roll", 500, 10, 10, 60, 20, true);
        ASSERT_NE(roll, nullptr);
        // The button has the focus before the dialog opens, so an Enter that went astray would
        // press it and show up in boardClicks.
        setFocus(roll);
        processPendingMessages(30);
        bool enterSent = false;
        bool focusInDialog = false;
        setModalHook([&](WindowHandle dlg, const char*) {
            processPendingMessages(30);
            if (steal == Steal::FocusToBoardButton) {
                setFocus(roll);
                // The board never becomes active, even for a moment.
                for (int i = 0; i < 10; ++i) {
                    // Looked at in every round, as a brief switch to the board and back would
                    // escape a single check at the end.
                    EXPECT_NE(focusWindow(), roll) << i;
                    processPendingMessages(0);
                }
            }
            if (steal == Steal::ActivateBoard) testActivateAsWindowManager(board);
            processPendingMessages(30);
            WindowHandle f = focusWindow();
            // The focus may be on the dialog itself or on its OK button; Enter works from either.
            focusInDialog = f == dlg || (f && dialogItem(dlg, 1) == f);
            // One Enter where the keys go now.
            if (f) {
                testSendKey(f, '\r');
                enterSent = true;
            }
            processPendingMessages(10);
            // A way out if Enter failed to close the dialog: without it the modal loop would run
            // on for ever. The result is then -5, so the check for 77 fails.
            if (isWindow(dlg) && isVisible(dlg)) endDialog(dlg, -5);
        });
        const intptr_t result = dialogBox(kNextT, board, NextDlgProc);
        setModalHook(nullptr);
        EXPECT_TRUE(enterSent);
        EXPECT_TRUE(focusInDialog);
        EXPECT_EQ(result, 77);
        EXPECT_TRUE(boardClicks.empty());
        destroyWindow(board);
        processPendingMessages(20);
    }
}

// ---------------------------------------------------------------------------------------------
// Keys of modeless dialogs, colour requests that draw, and modal loops ending out of order.

namespace {
std::vector<intptr_t> boardCommands;
intptr_t BoardProc(WindowHandle, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_COMMAND) boardCommands.push_back(wParam);
    return 0;
}
// While the table is installed, 'r' gives the board command 300 and '1' gives 302.
const AcceleratorEntry kGameKeys[] = {{'r', 0, 300}, {'1', 0, 302}};
const AcceleratorTable kGameTable = {108, kGameKeys, 2};
// Read-only, so a key that gets as far as a box does not alter its text between cases.
const ControlTemplate kOneEdit[] = {
    {1021, ControlKind::Edit, "Orvo Lenk", 2, 2, 60, 12, BORDER | READONLY | TABSTOP},
    {1030, ControlKind::Edit, "5000", 2, 16, 60, 12, BORDER | READONLY | TABSTOP}};
}  // namespace

// Two modeless dialogs with the same controls differ only in setDialogKeys. With it off, letters
// go to the board's accelerators and Enter and Escape do nothing; with it on, the dialog keeps its
// keys and turns Enter into ID_OK and Escape into ID_CANCEL, though it has no buttons.
TEST_F(DialogTest, AModelessDialogOutsideTheDialogHandlingLeavesItsKeysToTheBoard) {
    MainWindowSpec spec{"Quorvan", "Board", 0, 0, 100, 100, 0, nullptr, nullptr, BoardProc};
    WindowHandle board = createMainWindow(spec);
    ASSERT_TRUE(installAccelerators(board, &kGameTable));
    const DialogTemplate awardsT = {"Awards", "Awards", "MS Sans Serif", 8,        0, 0,
                                    80,       40,       DS_VISIBLE,      kOneEdit, 2};
    const DialogTemplate scoreT = {"GameScore", "Score", "MS Sans Serif", 8,        0, 0,
                                   80,          40,      DS_VISIBLE,      kOneEdit, 2};
    WindowHandle awardsDlg = make(awardsT);
    WindowHandle scoreDlg = make(scoreT);
    setDialogKeys(awardsDlg, false);
    struct Case {
        WindowHandle dlg;
        char key;
        intptr_t boardCommand;   // -1: none
        intptr_t dialogCommand;  // -1: none
    };
    const Case cases[] = {
        {awardsDlg, 'r', 300, -1},     {awardsDlg, '1', 302, -1}, {awardsDlg, '\r', -1, -1},
        {awardsDlg, 27, -1, -1},       {scoreDlg, 'r', -1, -1},   {scoreDlg, '\r', -1, ID_OK},
        {scoreDlg, 27, -1, ID_CANCEL},
    };
    for (const Case& c : cases) {
        boardCommands.clear();
        seen.clear();
        setFocus(dialogItem(c.dlg, 1021));
        testSendKey(dialogItem(c.dlg, 1021), c.key);
        if (c.boardCommand >= 0) {
            // Exactly one command is required, so a key handled twice fails as well. The assertion
            // also protects the index used next.
            ASSERT_EQ(boardCommands.size(), 1u) << c.key;
            EXPECT_EQ(boardCommands[0], c.boardCommand);
        } else {
            EXPECT_TRUE(boardCommands.empty()) << c.key;
        }
        // Both commands are compared for each key, so one that should not have been sent fails as
        // surely as one that is missing.
        EXPECT_EQ(sawCommand(ID_OK), c.dialogCommand == ID_OK) << c.key;
        EXPECT_EQ(sawCommand(ID_CANCEL), c.dialogCommand == ID_CANCEL) << c.key;
    }

    // While a modal dialog runs, its loop alone sees keys: nothing reaches the board.
    boardCommands.clear();
    setModalHook([&](WindowHandle dlg, const char*) {
        // The same key to the same dialog gave command 300 in the first case above, so the running
        // modal loop is the only thing that has changed.
        testSendKey(dialogItem(awardsDlg, 1021), 'r');
        endDialog(dlg, 1);
    });
    const DialogTemplate modalT = {"Sounds", "Sounds", "MS Sans Serif", 8,       0, 0,
                                   40,       20,       DS_CAPTION,      nullptr, 0};
    EXPECT_EQ(dialogBox(modalT, board, RecordingDlgProc), 1);
    setModalHook(nullptr);
    EXPECT_TRUE(boardCommands.empty());
    // The table is taken off while the board still exists, ahead of its destruction.
    installAccelerators(board, nullptr);
    destroyWindow(board);
}

namespace {
int drawingColourRequests = 0;
// Answers each colour request like RecordingDlgProc does for control 30, but first fills and
// repaints the dialog. Since that repaint could lead to another request, this is the procedure
// that would expose an endless loop.
intptr_t DrawingColourProc(WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg != MSG_CTLCOLOR) return msg == MSG_INITDIALOG ? 1 : 0;
    ++drawingColourRequests;
    // Drawing on the dialog while its control asks for colours.
    fillRect(dlg, Rect{0, 0, 200, 200}, rgb(0, 128, 0));
    repaintWindow(dlg);
    auto* req = reinterpret_cast<ColorRequest*>(wParam);
    req->handled = 1;
    req->text = rgb(255, 255, 255);
    req->background = rgb(0, 0, 255);
    return 1;
}
}  // namespace

TEST(ColourRequests, AnsweringSettlesEvenWhenTheAnswerDraws) {
    const ControlTemplate controls[] = {{30, ControlKind::Static, "Leader", 4, 4, 60, 10, 0},
                                        {32, ControlKind::Edit, "", 4, 20, 60, 12, BORDER}};
    const DialogTemplate t = {"GameScore", "", "MS Sans Serif", 8,        0, 0,
                              100,         60, DS_VISIBLE,      controls, 2};
    // Adds up both ways of counting. One procedure runs per pass and both counts start from zero,
    // so the sum is the number of requests whichever is in use.
    auto requests = [] {
        int n = drawingColourRequests;
        for (const Msg& m : seen) n += m.msg == MSG_CTLCOLOR;
        return n;
    };
    for (const WindowProc proc : {WindowProc{RecordingDlgProc}, WindowProc{DrawingColourProc}}) {
        drawingColourRequests = 0;
        seen.clear();
        WindowHandle d = createDialog(t, nullptr, proc);
        ASSERT_NE(d, nullptr);
        processPendingMessages(30);
        EXPECT_EQ(testPixel(dialogItem(d, 30), 1, 1), rgb(0, 0, 255));
        if (proc == DrawingColourProc) {
            EXPECT_EQ(testPixel(d, 90, 50), rgb(0, 128, 0));  // drawn, shown with the next paint
        }
        // Idle, nobody asks again: setting the colours or drawing starts no paint loop.
        const int settled = requests();
        processPendingMessages(100);
        EXPECT_EQ(requests() - settled, 0);
        destroyWindow(d);
        processPendingMessages();
    }
}

namespace {
// Kept after the dialog has gone, so the test can check that the stale handle is dead and that
// ending it again does nothing.
WindowHandle outerDlg = nullptr;
intptr_t innerResult = 0;
const DialogTemplate kInnerT = {"NextPlayer", "Inner", "MS Sans Serif", 8,       0, 0,
                                40,           20,      DS_CAPTION,      nullptr, 0};
// Timer 3 opens the inner dialog from within the outer one's loop. The timer is killed first,
// because it would go on ticking in the inner loop and each tick would open another dialog.
intptr_t OuterProc(WindowHandle dlg, unsigned msg, intptr_t wParam, intptr_t) {
    if (msg == MSG_INITDIALOG) {
        outerDlg = dlg;
        setTimer(dlg, 3, 10);
        return 1;
    }
    if (msg == MSG_TIMER && wParam == 3) {
        killTimer(dlg, 3);
        innerResult = dialogBox(kInnerT, dlg, RecordingDlgProc);
    }
    return 0;
}
}  // namespace

// The inner loop runs inside the outer one, so the outer dialogBox cannot return first. Ending the
// outer dialog early hides it and stores its result, and the window itself stays until the inner
// dialog is finished.
TEST(ModalLoop, AnOuterDialogEndedFirstWaitsForTheInnerOne) {
    innerResult = 0;
    outerDlg = nullptr;
    bool innerStillUp = false, outerHidden = false;
    setModalHook([&](WindowHandle dlg, const char* name) {
        // The hook is called for both dialogs. The outer one is left running so that its timer can
        // open the inner one.
        if (std::string(name) != "NextPlayer") return;
        endDialog(outerDlg, 3);
        endDialog(outerDlg, 5);  // ending it again only changes the result
        processPendingMessages(20);
        // Sampled after messages have been pumped, so a close that was merely queued by ending the
        // outer dialog would have shown itself by now.
        innerStillUp = isWindow(dlg) && isVisible(dlg);
        outerHidden = isWindow(outerDlg) && !isVisible(outerDlg);
        endDialog(dlg, 4);
        // A second call replaces the first result here too: the inner dialog gives 6, not 4, just
        // as the outer one gives 5, not 3.
        endDialog(dlg, 6);
    });
    const DialogTemplate outerT = {"NewGame", "Outer", "MS Sans Serif", 8,       0, 0,
                                   60,        30,      DS_CAPTION,      nullptr, 0};
    const intptr_t outer = dialogBox(outerT, nullptr, OuterProc);
    setModalHook(nullptr);
    EXPECT_EQ(outer, 5);
    EXPECT_EQ(innerResult, 6);
    EXPECT_TRUE(innerStillUp);
    EXPECT_TRUE(outerHidden);
    EXPECT_FALSE(isWindow(outerDlg));
    endDialog(outerDlg, 1);  // a dialog that has gone is left alone
    processPendingMessages();
}
