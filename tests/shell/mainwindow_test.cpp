// The main window's input: the timer tick and its guard against nested ticks, the command table's
// conditions for the dice keys, and the mouse that a Computer seat's turn refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "boxes.h"
#include "core/awards.h"
#include "core/computer.h"
#include "core/engine.h"
#include "core/expert.h"
#include "core/game.h"
#include "core/hooks.h"
#include "core/layout.h"
#include "core/text.h"
#include "net/mail.h"
#include "platform/testing.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "shell/app.h"
#include "shell/board.h"
#include "support/testenv.h"

namespace {

// What the stubbed poll reports to a tick. With 1 the tick leaves pendingAcks alone; with 0 it
// goes on to the acks, as the table of tick cases shows.
int pollAnswer = 1;
int ticks = 0;
// Stands in for PollMail through pollMailFn, so a test picks the tick's branch without any network
// state.
int pollMailStub() {
    return pollAnswer;
}
void countTick() {
    ++ticks;
}

// Calls the window procedure directly, so the command has been carried out by the time this
// returns and no message loop is needed. CommandTest opens no window of its own.
void command(int id) {
    MainWndProc(mainWindow, plat::MSG_COMMAND, id, 0);
}
// Aims 20 pixels in from the slot's top left corner, well inside a die picture: a slot at (100,
// 50) is clicked at (120, 70).
void click(unsigned msg, const BoardRect& slot) {
    MainWndProc(mainWindow, msg, 0, plat::packPoint(slot.left + 20, slot.top + 20));
}

// Fills the slots in order and sets count to the number of nonzero dice: {5, 1, 0, 4, 6, 2} gives
// a count of 5. Pass one value for each slot, since the length of the list is not checked.
void setArea(DiceArea& area, std::initializer_list<int> dice) {
    int i = 0;
    area.count = 0;
    for (int d : dice) {
        area.dice[i++] = d;
        area.count += d ? 1 : 0;
    }
}
// One digit for each slot with '0' for an empty one, so a comparison checks where a die lies as
// well as its value.
std::string areaText(const DiceArea& a) {
    std::string s;
    for (int d : a.dice) s += static_cast<char>('0' + d);
    return s;
}

// The poll and the computer step are reached through function pointers, which are global to the
// process. SetUp puts the stubs in and TearDown puts the real functions back, so a test may
// replace computerTickFn without restoring it.
class TickTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGameRecords();
        resetHooks();
        pollMailFn = pollMailStub;
        computerTickFn = countTick;
        ticks = 0;
        // The guard is a global too, and the tests expect it to read 0 between ticks, so each one
        // starts from that.
        timerBusy = 0;
        pendingAcks = 0;
    }
    void TearDown() override {
        pollMailFn = PollMail;
        computerTickFn = computerTick;
        // Otherwise the hook of the dialog test would also close dialogs opened by later tests.
        plat::setModalHook(nullptr);
    }
};

// The five inputs are the poll's answer, then runsGame, playEnabled, networkGame and pendingAcks.
// The expectations are the computer steps taken and the acks left after one tick.
struct TickCase {
    const char* what;
    int poll, runs, play, network, acks;
    int expectTicks, expectAcks;
};

// After a poll of 1, the step needs only runs and play. After a poll of 0, play off ends the tick
// before the acks are touched; a local game clears them, while a network game with acks
// outstanding waits. So {0, 1, 1, 0, 3} steps once and leaves 0 acks, but {0, 1, 1, 1, 2} takes no
// step and keeps its 2.
const TickCase tickCases[] = {
    {"polled, running, play on", 1, 1, 1, 0, 0, 1, 0},
    {"polled, another machine runs the game", 1, 0, 1, 0, 0, 0, 0},
    {"polled, play off", 1, 1, 0, 0, 0, 0, 0},
    {"polled leaves the acks alone", 1, 1, 1, 1, 3, 1, 3},
    {"local game: the acks are cleared", 0, 1, 1, 0, 3, 1, 0},
    {"local game, play off: nothing", 0, 1, 0, 0, 3, 0, 3},
    {"network game waiting for acks", 0, 1, 1, 1, 2, 0, 2},
    {"network game, no acks outstanding", 0, 1, 1, 1, 0, 1, 0},
    {"cleared acks, not running the game", 0, 0, 1, 0, 5, 0, 0},
};

}  // namespace

TEST_F(TickTest, StepsOfOneTick) {
    for (const TickCase& c : tickCases) {
        SCOPED_TRACE(c.what);
        ticks = 0;
        pollAnswer = c.poll;
        runsGame = c.runs;
        playEnabled = c.play;
        networkGame = c.network;
        // Set again for each row because the tick itself may clear it.
        pendingAcks = c.acks;
        MainWndProc(nullptr, plat::MSG_TIMER, 1, 0);
        EXPECT_EQ(ticks, c.expectTicks);
        EXPECT_EQ(pendingAcks, c.expectAcks);
        // The guard has to be released on the paths that take no step as well, or the following
        // ticks would be lost.
        EXPECT_EQ(timerBusy, 0);
    }
}

// The settings carry over from one check to the next. During a game with the network available the
// answer follows networkGame; without the network it is 0 even for a network game. With no game in
// progress it is 1, although the network is still off.
TEST_F(TickTest, PollAnswersByGameState) {
    pollMailFn = PollMail;
    networkAvailable = 1;
    gameInProgress = 1;
    networkGame = 0;
    EXPECT_EQ(PollMail(), 0);
    networkGame = 1;
    EXPECT_EQ(PollMail(), 1);
    networkAvailable = 0;
    EXPECT_EQ(PollMail(), 0);
    gameInProgress = 0;
    EXPECT_EQ(PollMail(), 1);
}

// A modal dialog opened by a computer step runs its own loop; the ticks it dispatches do nothing.
TEST_F(TickTest, ModalDialogInsideATickStopsNestedTicks) {
    plat::MainWindowSpec spec{"QuorvanTick", "Quorvane Dice",      0,       0,       414,
                              474,           plat::rgb(0, 128, 0), nullptr, nullptr, MainWndProc};
    // Real timer messages need a real window to go to, unlike the other tick tests, which call the
    // procedure with a null handle.
    mainWindow = plat::createMainWindow(spec);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(plat::setTimer(mainWindow, GAME_TIMER, 125));
    pollAnswer = 1;
    runsGame = 1;
    playEnabled = 1;

    // Static so that the lambdas can use them without a capture. They are set again below because
    // statics outlive one run of the test, and -1 makes the later checks fail if the hook did not
    // run.
    static int ticksWhileOpen = -1;
    static int ticksAtOpen = -1;
    ticksWhileOpen = ticksAtOpen = -1;
    // Runs while the dialog is open, inside the first computer step. At 125 ms a period, 700 ms
    // leaves room for about five ticks, and the count must stay at 1 through them.
    plat::setModalHook([](plat::WindowHandle dlg, const char*) {
        ticksAtOpen = ticks;
        plat::processPendingMessages(700);  // several timer periods
        ticksWhileOpen = ticks;
        // The dialog's procedure answers 0 to everything and closes nothing, so without this call
        // dialogBox would not return.
        plat::endDialog(dlg, 1);
    });
    static const plat::DialogTemplate pause{
        "TickPause", "Pause", nullptr, 8, 0, 0, 80, 40, plat::DS_POPUP | plat::DS_CAPTION,
        nullptr,     0};
    // Only the first step opens the dialog. Later ones just count, which shows whether ticking
    // resumes.
    computerTickFn = [] {
        ++ticks;
        if (ticks == 1)
            plat::dialogBox(
                pause, mainWindow,
                [](plat::WindowHandle, unsigned, intptr_t, intptr_t) -> intptr_t { return 0; });
    };
    // Stops at the third tick or after 40 rounds, so a timer that has died fails the check below
    // instead of hanging the test. The dialog's whole life falls inside one of these rounds.
    for (int i = 0; i < 40 && ticks < 3; ++i) plat::processPendingMessages(100);
    EXPECT_EQ(ticksAtOpen, 1);
    EXPECT_EQ(ticksWhileOpen, 1);
    EXPECT_GE(ticks, 3);  // ticks go on once the dialog has closed
    EXPECT_EQ(timerBusy, 0);
    plat::killTimer(mainWindow, GAME_TIMER);
    plat::destroyWindow(mainWindow);
    // Later tests share this global and must not find a destroyed window in it.
    mainWindow = nullptr;
}

// The step sends the timer message again from inside itself. Only the guard ends this: without it
// each tick would start another until the stack ran out.
TEST_F(TickTest, NestedTickDoesNothing) {
    pollAnswer = 1;
    runsGame = 1;
    playEnabled = 1;
    computerTickFn = [] {
        ++ticks;
        MainWndProc(nullptr, plat::MSG_TIMER, 1, 0);
    };
    MainWndProc(nullptr, plat::MSG_TIMER, 1, 0);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timerBusy, 0);
}

// The dice keys and the mouse, on the engine's records.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGameRecords();
        resetHooks();
        // The same name goes into the seat's machineName below, and that match is what makes the
        // seat playable from here.
        copyText(localMachineName, sizeof localMachineName, "\\\\here");
        seatCount = 1;
        currentSeat = 0;
        copyText(players[0].name, NAME_SIZE, "Ada");
        copyText(players[0].machineName, NAME_SIZE, "\\\\here");
        players[0].kind = Local;
        runsGame = 1;
        gameInProgress = 1;
        playEnabled = 1;
        // Six different values, so the text of an area tells exactly which die moved and from
        // where.
        setArea(turnState.rollArea, {5, 1, 3, 4, 6, 2});
        setArea(turnState.holdArea, {0, 0, 0, 0, 0, 0});
    }
    // The tests' hooks hold a reference to a vector local to the test, so the hook must go before
    // another box can be raised.
    void TearDown() override { plat::setMessageBoxHook(nullptr); }
};

// A die keeps its slot number when it changes areas: the 5 leaves roll slot 0 for hold slot 0 and
// returns to the same place.
TEST_F(CommandTest, SlotKeyFallsBackToTheHoldSlot) {
    command(CMD_SLOT_FIRST);  // "1": the die in roll slot 0 goes to hold
    EXPECT_EQ(areaText(turnState.rollArea), "013462");
    EXPECT_EQ(areaText(turnState.holdArea), "500000");
    command(CMD_SLOT_FIRST);  // roll slot 0 is empty now: the held die comes back
    EXPECT_EQ(areaText(turnState.rollArea), "513462");
    EXPECT_EQ(areaText(turnState.holdArea), "000000");
}

TEST_F(CommandTest, SlotKeyWithBothSlotsEmptyDoesNothing) {
    setArea(turnState.rollArea, {5, 1, 0, 4, 6, 2});
    // The slot commands have consecutive ids, so adding 2 addresses slot 2, which is empty in both
    // areas here.
    command(CMD_SLOT_FIRST + 2);  // "3"
    EXPECT_EQ(areaText(turnState.rollArea), "510462");
    EXPECT_EQ(areaText(turnState.holdArea), "000000");
}

TEST_F(CommandTest, AllAndNoneKeys) {
    command(CMD_HOLD_ALL_BACK);  // "N" with an empty hold area
    EXPECT_EQ(areaText(turnState.rollArea), "513462");
    command(CMD_HOLD_ALL);  // "A"
    EXPECT_EQ(areaText(turnState.rollArea), "000000");
    EXPECT_EQ(areaText(turnState.holdArea), "513462");
    command(CMD_HOLD_ALL);  // "A" with an empty roll area
    // Moving an empty row must not copy its zeros over the dice already held.
    EXPECT_EQ(areaText(turnState.holdArea), "513462");
    command(CMD_HOLD_ALL_BACK);
    EXPECT_EQ(areaText(turnState.rollArea), "513462");
    EXPECT_EQ(areaText(turnState.holdArea), "000000");
}

// The refusal belongs to the mouse alone: both buttons leave the row as it was, while the key for
// slot 1 still moves its die to hold.
TEST_F(CommandTest, ComputerSeatRefusesTheMouseButNotTheKeys) {
    players[0].kind = Computer;
    click(plat::MSG_LBUTTONDOWN, rollAreaSlots[0]);
    click(plat::MSG_RBUTTONDOWN, rollAreaSlots[1]);
    EXPECT_EQ(areaText(turnState.rollArea), "513462");
    command(CMD_SLOT_FIRST + 1);  // "2"
    EXPECT_EQ(areaText(turnState.rollArea), "503462");
    EXPECT_EQ(areaText(turnState.holdArea), "010000");
}

TEST_F(CommandTest, MouseOnALocalSeat) {
    click(plat::MSG_LBUTTONDOWN, rollAreaSlots[2]);
    EXPECT_EQ(areaText(turnState.rollArea), "510462");
    click(plat::MSG_RBUTTONDOWN, rollAreaSlots[0]);  // the right button moves the whole row
    EXPECT_EQ(areaText(turnState.rollArea), "000000");
    // The flag must read 0 once the click has been handled, so that it does not carry over into
    // the next one.
    EXPECT_EQ(selectAllClick, 0);
}

TEST_F(CommandTest, SeatPlayedElsewhereIgnoresKeysAndMouse) {
    // Kind stays Local and runsGame stays 1, so the machine name alone decides the refusal.
    copyText(players[0].machineName, NAME_SIZE, "\\\\there");
    command(CMD_SLOT_FIRST);
    command(CMD_HOLD_ALL);
    click(plat::MSG_LBUTTONDOWN, rollAreaSlots[0]);
    EXPECT_EQ(areaText(turnState.rollArea), "513462");
    EXPECT_EQ(areaText(turnState.holdArea), "000000");
}

TEST_F(CommandTest, RollAndStayDoNothingWhilePlayIsOff) {
    playEnabled = 0;
    // A copy, taken before the commands so that there is something unchanged to compare with.
    const TurnState before = turnState;
    command(CMD_ROLL);
    command(CMD_STAY);
    EXPECT_EQ(areaText(turnState.rollArea), areaText(before.rollArea));
    EXPECT_EQ(turnState.rollPoints, before.rollPoints);
    EXPECT_EQ(players[0].score, 0);
}

// With runsGame 0 and isClient 1, a roll or stay is sent as mail through the sendBoardMail hook.
// The stub's 0 means the send failed, and each command must then raise its own box.
TEST_F(CommandTest, ClientSendFailureIsReported) {
    runsGame = 0;
    isClient = 1;
    networkGame = 1;
    GameHooks h{};
    h.sendBoardMail = [](int, int) { return 0; };
    installHooks(h);
    std::vector<std::string> boxes;
    plat::setMessageBoxHook([&boxes](const char* text, const char* caption, unsigned) {
        boxes.push_back(std::string(caption) + "|" + text);
        return static_cast<int>(plat::ID_OK);
    });
    command(CMD_ROLL);
    command(CMD_STAY);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "SENDMAIL ERROR|Can not send mail [ROLL]. (client)");
    EXPECT_EQ(boxes[1], "SENDMAIL ERROR|Can not send mail [STAY]. (client)");
}

namespace {

int panelDraws = 0;
// Counts whole boards by their first picture, which is drawn at (5, 5); the other pictures are
// ignored.
void countPanel(plat::WindowHandle, int x, int y, plat::BitmapHandle) {
    if (x == 5 && y == 5) ++panelDraws;  // the score panel opens every full board
}

}  // namespace

// Shown and painted at once at start-up; the paint the showing queued adds no second board.
TEST(StartupWindow, BoardIsPaintedOnceWhenShown) {
    initGameRecords();
    ASSERT_EQ(CreateMainWindow(), 1);
    ASSERT_EQ(LoadBoardBitmaps(), 1);
    panelDraws = 0;
    // In place before the window is shown, because the first board is painted inside
    // ShowMainWindow, before any message is processed.
    drawBitmapFn = countPanel;
    ShowMainWindow();
    EXPECT_EQ(panelDraws, 1);
    // Lets the queued paint arrive; the count must still be 1 afterwards.
    plat::processPendingMessages(0);
    EXPECT_EQ(panelDraws, 1);
    EXPECT_TRUE(plat::isVisible(rollButton));
    EXPECT_TRUE(plat::isVisible(stayButton));
    drawBitmapFn = plat::drawBitmap;
    plat::destroyWindow(mainWindow);
    // Here the destruction itself must clear the global; the test does not do it.
    EXPECT_EQ(mainWindow, nullptr);
}

// The menu's questions, answered No, and the help topics by command id.
TEST_F(CommandTest, QuestionsAndHelpTopics) {
    std::vector<std::string> boxes;
    // Answers No to each box and adds "|yn" when it offered Yes and No, so the checks also cover
    // the kind of question asked.
    plat::setMessageBoxHook([&boxes](const char* text, const char* caption, unsigned flags) {
        boxes.push_back(std::string(caption) + "|" + text +
                        (flags & plat::MsgBox::YesNo ? "|yn" : ""));
        return static_cast<int>(plat::ID_NO);
    });
    // A marker value: if the reset went ahead despite the No, it would be gone.
    awards[0].value = 12345;
    command(CMD_NEW);           // New while a game is in progress: No keeps the game
    command(CMD_RESET_AWARDS);  // Reset Awards: No keeps the records
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Are you sure?|Quit the current game and start a new one?|yn");
    EXPECT_EQ(boxes[1], "Are you sure?|Do you want to reset all the award holders and values?|yn");
    EXPECT_EQ(awards[0].value, 12345);
    EXPECT_EQ(gameInProgress, 1);

    const struct {
        int id;
        const char* page;
    } topics[] = {{CMD_HELP_CONTENTS, "contents.html"},
                  {CMD_HELP_NEW_PLAYER, "topic31.html"},
                  {CMD_HELP_HOW_TO_PLAY, "topic22.html"},
                  {CMD_HELP_SCORING, "topic28.html"},
                  {CMD_HELP_THANKS, "topic26.html"}};
    for (const auto& t : topics) {
        command(t.id);
        EXPECT_EQ(plat::testHelpPage(), t.page) << t.id;
    }
}

TEST_F(CommandTest, ScoreCommandWithoutAScoreBoardDoesNothing) {
    scoreBoardWindow = nullptr;
    // Starts at 1 so that a command which toggled or cleared the flag would show up as 0.
    scoreBoardVisible = 1;
    command(CMD_SCORE);
    EXPECT_EQ(scoreBoardVisible, 1);
}

// A write that failed during play is told in one warning box on the next tick, naming where the
// settings were to go.
TEST(StoreProblemBox, AFailedWriteIsToldOnceOnATick) {
    const std::string fresh = testenv::freshSettings("shell-store");
    const testenv::SettingsOverride blocked(testenv::unwritableSettings(fresh));
    // Problems are told once a run, so whatever earlier tests met has to be forgotten first.
    plat::testForgetStoreProblems();
    std::vector<std::string> boxes;
    recordBoxes(boxes);

    EXPECT_EQ(WriteSetting(MainKey, Build, "1027"), 0);
    // With no mail, no game run here and play off, the tick has nothing else to do. The box must
    // come even so.
    pollMailFn = [] { return 0; };
    runsGame = 0;
    playEnabled = 0;
    MainWndProc(nullptr, plat::MSG_TIMER, 1, 0);
    MainWndProc(nullptr, plat::MSG_TIMER, 1, 0);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the caption comes
    // first.
    EXPECT_EQ(boxes[0].rfind("Warning!|", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("could not be saved in \"" + plat::storePath()), std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("|warning"), std::string::npos);
    // Once a run: later failures are not told again, until a fresh run (as the aid makes it).
    EXPECT_EQ(WriteSetting(MainKey, Build, "1028"), 0);
    MainWndProc(nullptr, plat::MSG_TIMER, 1, 0);
    EXPECT_EQ(boxes.size(), 1u);
    plat::testForgetStoreProblems();
    EXPECT_EQ(WriteSetting(MainKey, Build, "1029"), 0);
    MainWndProc(nullptr, plat::MSG_TIMER, 1, 0);
    EXPECT_EQ(boxes.size(), 2u);

    pollMailFn = PollMail;
    // The hook refers to the local vector of boxes, which ends with this test.
    plat::setMessageBoxHook(nullptr);
    plat::testForgetStoreProblems();
    testenv::removeSettings(fresh);
}

namespace {
// The Game menu's check item and the stored choice go together: the item shows what is stored,
// its command flips both, and a fresh read finds what was written; a file written before the
// choice existed, or holding anything but 1, reads as off.
TEST(ExpertChoice, MenuItemAndSettingRoundTrip) {
    plat::MainWindowSpec spec{
        "QuorvanExpert",      "Quorvane Dice",     0,       0,          414, 474,
        plat::rgb(0, 128, 0), findMenu("Quorvan"), nullptr, MainWndProc};
    mainWindow = plat::createMainWindow(spec);
    ASSERT_NE(mainWindow, nullptr);
    char text[16];

    initGameRecords();
    ApplyExpertSetting();  // nothing stored yet
    EXPECT_EQ(expertComputerPlayers, 0);
    EXPECT_EQ(plat::menuItemChecked(mainWindow, CMD_EXPERT), 0);

    ASSERT_EQ(WriteSetting(MainKey, ExpertComputers, "1"), 1);
    ApplyExpertSetting();
    EXPECT_EQ(expertComputerPlayers, 1);
    EXPECT_EQ(plat::menuItemChecked(mainWindow, CMD_EXPERT), 1);

    command(CMD_EXPERT);
    EXPECT_EQ(expertComputerPlayers, 0);
    EXPECT_EQ(plat::menuItemChecked(mainWindow, CMD_EXPERT), 0);
    ReadSetting(MainKey, ExpertComputers, text, sizeof text, "?");
    EXPECT_STREQ(text, "0");

    command(CMD_EXPERT);
    EXPECT_EQ(expertComputerPlayers, 1);
    EXPECT_EQ(plat::menuItemChecked(mainWindow, CMD_EXPERT), 1);
    ReadSetting(MainKey, ExpertComputers, text, sizeof text, "?");
    EXPECT_STREQ(text, "1");
    expertComputerPlayers = 0;
    EXPECT_EQ(ReadExpertSetting(), 1);

    for (const char* stored : {"0", "yes", "2", "", "-1"}) {
        ASSERT_EQ(WriteSetting(MainKey, ExpertComputers, stored), 1);
        ApplyExpertSetting();
        EXPECT_EQ(expertComputerPlayers, 0) << stored;
        EXPECT_EQ(plat::menuItemChecked(mainWindow, CMD_EXPERT), 0) << stored;
    }
    // Other items carry no check mark; an unknown id is no item.
    EXPECT_EQ(plat::menuItemChecked(mainWindow, CMD_NEW), 0);
    EXPECT_EQ(plat::menuItemChecked(mainWindow, 99), -1);
    EXPECT_FALSE(plat::checkMenuItem(mainWindow, 99, true));
    plat::destroyWindow(mainWindow);
    EXPECT_EQ(plat::menuItemChecked(mainWindow, CMD_EXPERT), -1);
    mainWindow = nullptr;
    initGameRecords();
}

// The start-up trace's age counts from the start time its starter gave, when that is a plain
// number of nanoseconds in the hour up to now, and from the system's record otherwise.
TEST(StartupAgeTest, CountsFromAGivenStartOnlyWhenItIsPlausible) {
    const double now = 1767225600000.0;  // milliseconds since 1970
    const double early = 1000.0;         // a clock a second after 1970: short counts are plausible
    const double fromSystem = 12.0;
    struct Case {
        const char* origin;
        double now, age;
    } cases[] = {
        {"1767225599987500000", now, 12.5},  // 12.5 ms before now
        {"1767225600000000000", now, 0.0},   // now itself
        {"987500000", early, 12.5},
        {"1767222000001000000", now, 3599999.0},   // a millisecond under an hour before
        {"1767222000000000000", now, fromSystem},  // an hour before: not this start
        {"1767225600001000000", now, fromSystem},  // a millisecond after now
        {"1767225600000001000", now, fromSystem},  // a microsecond after now
        {"0", now, fromSystem},
        {nullptr, now, fromSystem},
        {"", now, fromSystem},
        {"-1767225599987500000", now, fromSystem},
        {"+987500000", early, fromSystem},
        {"-987500000", early, fromSystem},
        {"987500000 ", early, fromSystem},
        {"987500000x", early, fromSystem},
        {" 987500000", early, fromSystem},
        {"987.5", early, fromSystem},
        {"1767225599987500000 ", now, fromSystem},
        {"17672255999875000000", now, fromSystem},  // too long for the count
        {"99999999999999999999999", now, fromSystem},
        {"abc", now, fromSystem},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StartupAgeMs(c.origin, c.now, fromSystem), c.age, 1e-3)
            << (c.origin ? c.origin : "(unset)");
}
}  // namespace
