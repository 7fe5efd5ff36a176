// The end of a game (NextPlayer and results dialogs), the score board's leader highlight, the
// Awards window's flashing and the chat window's close.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/awards.h"
#include "core/text.h"
#include "fixture.h"
#include "net/hooks.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

namespace NG = NewGameIds;
namespace SC = GameScoreIds;
namespace CH = GameChatIds;
namespace NP = NextPlayerIds;
namespace GR = GameResultsIds;
namespace AW = AwardsIds;

// The text comes back as a std::string so that EXPECT_EQ compares characters and nothing points
// into the local buffer afterwards. The buffer holds 100 bytes including the terminator, so
// expected texts must be shorter than that.
std::string itemText(plat::WindowHandle dlg, int id) {
    char text[100];
    plat::itemText(dlg, id, text, sizeof text);
    return text;
}

// Fills one seat in the two global tables, players and finalTotals. It leaves seatCount alone, so
// a test must set that itself, or the seat may not count as taken. Without the last two arguments
// the seat is a local player with a final total of 0.
void seat(int i, const char* name, int32_t score, int32_t finalTotal = 0, int32_t kind = Local) {
    copyText(players[i].name, sizeof players[i].name, name);
    players[i].score = score;
    players[i].kind = kind;
    finalTotals[i] = finalTotal;
}

// What a colour request for a control of a window would be answered with.
plat::ColorRequest askColour(plat::WindowHandle w, int id) {
    // The window procedure writes its answer into this local object through the pointer in the
    // first message argument. The message is therefore sent, not posted: the answer must be there
    // when the call returns.
    plat::ColorRequest request;
    request.controlId = id;
    plat::sendMessage(w, plat::MSG_CTLCOLOR, reinterpret_cast<intptr_t>(&request),
                      reinterpret_cast<intptr_t>(plat::dialogItem(w, id)));
    return request;
}

// A case's description as a test name: letters and digits only.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    // GoogleTest takes no spaces or hyphens in a parameter name, so "two-digit name" becomes
    // "twodigitname". Names must stay distinct within a suite after this stripping, so two
    // descriptions may not differ in punctuation alone.
    std::string name;
    for (const char* p = info.param.what; *p; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))
            name += *p;
    }
    return name;
}

using WindowsTest = DialogTest;

// The script runs while the dialog is open and only records what it sees; the checks follow once
// showNextPlayerDialog has returned. The script holds references to this function's locals, which
// is sound because the click on Ok ends the dialog within that call.
TEST_F(WindowsTest, NextPlayerShowsTheTextsAndResumesPlayWhenClosed) {
    copyText(nextPlayerCaption, sizeof nextPlayerCaption, "Welcome to Quorvane Dice!");
    copyText(nextPlayerLine1, sizeof nextPlayerLine1, "Alice you are up.");
    copyText(nextPlayerLine2, sizeof nextPlayerLine2, "Press Ok to begin the game.");
    int openFlag = 0;
    std::string caption, line1, line2;
    scripts["NextPlayer"] = [&](plat::WindowHandle dlg) {
        openFlag = nextPlayerDialogOpen;
        caption = plat::windowText(dlg);
        line1 = itemText(dlg, NP::ID_LINE1);
        line2 = itemText(dlg, NP::ID_LINE2);
        plat::clickItem(dlg, NP::ID_OK_BUTTON);
    };
    // Cleared first, so that the 1 checked at the end can only come from the dialog's run.
    gameInProgress = 0;
    showNextPlayerDialog();
    EXPECT_EQ(openFlag, 1);
    EXPECT_EQ(caption, "Welcome to Quorvane Dice!");
    EXPECT_EQ(line1, "Alice you are up.");
    EXPECT_EQ(line2, "Press Ok to begin the game.");
    EXPECT_EQ(nextPlayerDialogOpen, 0);
    EXPECT_EQ(gameInProgress, 1);
}

// One finished game and what the results dialog should show for it. Only the first `seats` entries
// of each array are used; the rest are fillers. The margin award follows the scores, while the
// third column follows the final totals.
struct ResultsCase {
    const char* what;
    int32_t scores[3];
    int32_t finals[3];
    int seats;
    const char* columns[3];
    int32_t marginAward;  // award 5's value afterwards
};

// GoogleTest finds this overload by argument type and prints the description when a case fails.
// Without it the struct would be printed as raw bytes.
void PrintTo(const ResultsCase& c, std::ostream* os) {
    *os << c.what;
}

// The parameter comes from WithParamInterface and not TestWithParam, because DialogTest already
// brings in the GoogleTest base class and a second copy of it would make the test ambiguous.
class ResultsTest : public DialogTest, public ::testing::WithParamInterface<ResultsCase> {};

TEST_P(ResultsTest, ColumnsAndMarginAward) {
    const ResultsCase& c = GetParam();
    static const char* names[3] = {"Alice", "Bea", "Cid"};
    seatCount = c.seats;
    for (int i = 0; i < c.seats; ++i) seat(i, names[i], c.scores[i], c.finals[i]);
    gameFinished = 1;
    // The window has to exist before the game ends, as the script below clicks the Awards button
    // and expects this window to appear.
    CreateAwardsWindow();
    std::string caption;
    // Six rows of name, score and last column, one for each row of the dialog, whatever the number
    // of seats. The rows past the last seat are checked for an empty name.
    std::string texts[6][3];
    bool awardsEnabled = false;
    scripts["GameResults"] = [&](plat::WindowHandle dlg) {
        caption = plat::windowText(dlg);
        awardsEnabled = plat::isEnabled(plat::dialogItem(dlg, GR::ID_AWARDS_BUTTON));
        for (int i = 0; i < 6; ++i) {
            texts[i][0] = itemText(dlg, GR::ID_NAME0 + i);
            texts[i][1] = itemText(dlg, GR::ID_SCORE0 + i);
            texts[i][2] = itemText(dlg, GR::ID_COLUMN0 + i);
        }
        // The texts are read before this click, and the close command comes last, since
        // HandleGameOver returns only after the dialog has ended.
        plat::clickItem(dlg, GR::ID_AWARDS_BUTTON);
        EXPECT_TRUE(plat::isVisible(awardsWindow));
        plat::sendMessage(dlg, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    };
    HandleGameOver();

    char expectedCaption[STATUS_SIZE];
    // No test line sets winnerSeat, so this check only shows that the caption agrees with it.
    // Which seat has won is pinned by the "Winner" entry in the expected columns: seat 0 in each
    // case, also in the tie.
    formatText(expectedCaption, sizeof expectedCaption, "And the winner is %s",
               players[winnerSeat].name);
    EXPECT_EQ(caption, expectedCaption) << c.what;
    EXPECT_TRUE(awardsEnabled);
    for (int i = 0; i < c.seats; ++i) {
        EXPECT_EQ(texts[i][0], names[i]) << c.what;
        EXPECT_EQ(texts[i][1], std::to_string(c.scores[i])) << c.what;
        EXPECT_EQ(texts[i][2], c.columns[i]) << c.what << " row " << i;
    }
    for (int i = c.seats; i < 6; ++i) EXPECT_EQ(texts[i][0], "") << c.what;
    EXPECT_EQ(awards[5].value, c.marginAward) << c.what;
    // When the award is expected to keep its default value, nobody has earned it in this game, so
    // the holder is compared only for a value that differs.
    if (c.marginAward != awardDefaults[5]) {
        EXPECT_STREQ(awards[5].holder, players[winnerSeat].name);
    }
    // The close command ends the program like "Done For Now".
    EXPECT_TRUE(mainDestroyed);
    // The script saw this window visible, so finding it hidden here shows that ending the program
    // put it away.
    EXPECT_FALSE(plat::isVisible(awardsWindow));
}

// In "clear winner" the margin is 10250 - 9600 = 650, from the second best score; Bea's final
// total of 9800 would give 450. Cid's final total of 0 makes the column fall back to the score,
// "(9600)". A lone seat wins by its whole score, 5200. The tie (margin 0) and "small margin"
// (10100 - 10000 = 100) both leave the award at 200.
INSTANTIATE_TEST_SUITE_P(
    EndOfGame, ResultsTest,
    ::testing::Values(ResultsCase{"clear winner",
                                  {10250, 8000, 9600},
                                  {10250, 9800, 0},
                                  3,
                                  {"Winner", "(9800)", "(9600)"},
                                  650},
                      ResultsCase{"tie at the top",
                                  {10000, 10000, 500},
                                  {10000, 10000, 700},
                                  3,
                                  {"Winner", "(10000)", "(700)"},
                                  200},
                      ResultsCase{
                          "one seat", {5200, 0, 0}, {5200, 0, 0}, 1, {"Winner", "", ""}, 5200},
                      ResultsCase{"small margin",
                                  {10100, 10000, 0},
                                  {10100, 10000, 0},
                                  2,
                                  {"Winner", "(10000)", ""},
                                  200}),
    caseName<ResultsCase>);

TEST_F(WindowsTest, PlayAgainKeepsTheProgramAndOpensNewGame) {
    seatCount = 2;
    seat(0, "Alice", 10300, 10300);
    // A remote seat, so that the New Game dialog has someone from the finished game who must not
    // be carried over.
    seat(1, "Ghost", 9000, 9000, Remote);
    gameFinished = 1;
    CreateScoreBoardWindow();
    bool newGameOpened = false;
    scripts["GameResults"] = [&](plat::WindowHandle dlg) {
        plat::clickItem(dlg, GR::ID_PLAY_AGAIN);
    };
    scripts["NewGame"] = [&](plat::WindowHandle dlg) {
        newGameOpened = true;
        // The remote player of the finished game is offered as nobody.
        EXPECT_TRUE(plat::isButtonChecked(dlg, NG::ID_NONE0 + 1));
        // Seat 0 is made local explicitly, so the start has at least one player once the remote
        // seat is offered as nobody.
        plat::clickItem(dlg, NG::ID_LOCAL0);
        plat::clickItem(dlg, NG::ID_START);
    };
    HandleGameOver();
    EXPECT_TRUE(newGameOpened);
    EXPECT_FALSE(mainDestroyed);
    EXPECT_EQ(gameFinished, 0);
    EXPECT_STREQ(statusText, " ");
    EXPECT_EQ(currentSeat, 0);
    EXPECT_TRUE(plat::isVisible(scoreBoardWindow));
}

// A guard against a hanging test. If nobody has asked the message loop to end, the timer does so
// with code 99, which cannot be mistaken for the expected 0.
intptr_t quitAfterTimeout(plat::WindowHandle, unsigned msg, intptr_t, intptr_t) {
    if (msg == plat::MSG_TIMER) plat::postQuit(99);
    return 0;
}

TEST_F(WindowsTest, DoneForNowHidesTheAwardsAndEndsTheProgram) {
    seatCount = 2;
    seat(0, "Alice", 10300, 10300);
    seat(1, "Bea", 9000, 9000);
    gameFinished = 1;
    ASSERT_NE(CreateAwardsWindow(), nullptr);
    // Window and flag are set together by hand, because the test later checks separately that both
    // are reset.
    plat::showWindow(awardsWindow, plat::SHOW_NORMAL);
    awardsVisible = 1;
    scripts["GameResults"] = [&](plat::WindowHandle dlg) { plat::clickItem(dlg, GR::ID_DONE); };
    HandleGameOver();
    EXPECT_FALSE(plat::isVisible(awardsWindow));
    EXPECT_EQ(awardsVisible, 0);
    EXPECT_TRUE(mainDestroyed);
    // The quit is already asked for, so the loop ends at once with code 0, not at the guard.
    plat::WindowHandle guard = plat::createEmptyDialog(nullptr, quitAfterTimeout);
    ASSERT_NE(guard, nullptr);
    // Three seconds is only the upper limit for a failing run; with the quit already queued the
    // loop returns before this timer fires.
    plat::setTimer(guard, 1, 3000);
    EXPECT_EQ(plat::runMessageLoop(), 0);
    plat::killTimer(guard, 1);
    plat::destroyWindow(guard);
}

TEST_F(WindowsTest, AwardsButtonAfterTheAwardsWindowHasGoneDoesNothing) {
    seatCount = 1;
    seat(0, "Alice", 5200, 5200);
    gameFinished = 1;
    ASSERT_NE(CreateAwardsWindow(), nullptr);
    plat::sendMessage(awardsWindow, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    ASSERT_EQ(awardsWindow, nullptr);
    // Reset by hand so that a 1 seen after the click could only have been set by the button.
    awardsVisible = 0;
    // Starts at -1 to tell a script that never ran from one that saw the flag at 0.
    int shownFlag = -1;
    scripts["GameResults"] = [&](plat::WindowHandle dlg) {
        plat::clickItem(dlg, GR::ID_AWARDS_BUTTON);
        shownFlag = awardsVisible;
        plat::sendMessage(dlg, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    };
    HandleGameOver();
    EXPECT_EQ(shownFlag, 0);
    EXPECT_EQ(awardsWindow, nullptr);
}

// What "Play Again" leads to, in order, as the hooks see it.
std::vector<std::string> playAgainSteps;

TEST_F(WindowsTest, PlayAgainShowsTheScoreBoardBeforeDrawing) {
    seatCount = 2;
    seat(0, "Alice", 10300, 10300);
    seat(1, "Bea", 9000, 9000);
    gameFinished = 1;
    ASSERT_NE(CreateScoreBoardWindow(), nullptr);
    // The hooks below are lambdas without captures, so they can reach only a variable at namespace
    // scope. It outlives the test and must be emptied before use.
    playAgainSteps.clear();
    GameHooks hooks{};
    // Calls the real update before recording the step, so the score board still works as in the
    // program.
    hooks.updateScoreBoard = [] {
        UpdateScoreBoard();
        playAgainSteps.push_back("score board");
    };
    hooks.drawStatusLine = [] {
        // Visibility is sampled at the moment of drawing. A check after HandleGameOver would see
        // the board shown even if it had appeared too late.
        playAgainSteps.push_back(plat::isVisible(scoreBoardWindow) ? "status, board shown"
                                                                   : "status, board hidden");
    };
    hooks.drawBoard = [] { playAgainSteps.push_back("board"); };
    installHooks(hooks);
    scripts["GameResults"] = [&](plat::WindowHandle dlg) {
        plat::clickItem(dlg, GR::ID_PLAY_AGAIN);
    };
    scripts["NewGame"] = [&](plat::WindowHandle dlg) {
        plat::clickItem(dlg, NG::ID_START);
        // Hidden again after the start, so only Play Again's own step can show it.
        plat::showWindow(scoreBoardWindow, plat::SHOW_HIDE);
        scoreBoardVisible = 0;
        // Starting the game may already have drawn something. Emptying the list here leaves only
        // the steps that follow the New Game dialog.
        playAgainSteps.clear();
    };
    // Starting the new game leads to this dialog, which needs a script to dismiss it.
    scripts["NextPlayer"] = [&](plat::WindowHandle dlg) { plat::clickItem(dlg, NP::ID_OK_BUTTON); };
    HandleGameOver();
    const std::vector<std::string> expected = {"score board", "status, board shown", "board"};
    EXPECT_EQ(playAgainSteps, expected);
    EXPECT_EQ(scoreBoardVisible, 1);
    EXPECT_STREQ(statusText, " ");
}

// A name from another machine may fill its field without a terminator.
TEST_F(WindowsTest, UnterminatedNamesAreCutToNineteenCharacters) {
    seatCount = 2;
    seat(0, "", 10300, 10300);
    // Done after seat(), which writes the name itself. Every byte of the field is now 'N', so code
    // that looks for a terminator inside it would read on into the next member.
    std::memset(players[0].name, 'N', sizeof players[0].name);
    seat(1, "Bea", 9000, 9000);
    const std::string cut(19, 'N');
    ASSERT_NE(CreateScoreBoardWindow(), nullptr);
    UpdateScoreBoard();
    EXPECT_EQ(itemText(scoreBoardWindow, SC::ID_NAME0), cut);
    // The leader test has to apply the same cut to the stored name as the display does; otherwise
    // the shown text would not match and the row would stay dark.
    EXPECT_EQ(IsLeaderControl(plat::dialogItem(scoreBoardWindow, SC::ID_NAME0)), 1);
    gameFinished = 1;
    std::string shown;
    scripts["GameResults"] = [&](plat::WindowHandle dlg) {
        shown = itemText(dlg, GR::ID_NAME0);
        plat::sendMessage(dlg, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    };
    HandleGameOver();
    EXPECT_EQ(shown, cut);
}

// Name and score have separate expectations because a control is judged by its own text, so the
// two cells of one row can differ.
struct LeaderCase {
    const char* what;
    const char* names[3];
    int32_t scores[3];
    int nameLit[3];
    int scoreLit[3];
};

void PrintTo(const LeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class LeaderTest : public DialogTest, public ::testing::WithParamInterface<LeaderCase> {};

// Each score cell is asked twice, through IsLeaderControl and through a colour request to the
// window, and both answers must agree. Seats are numbered as the controls are, so row i belongs to
// seat i.
TEST_P(LeaderTest, HighlightsEveryControlOfTheTopScore) {
    const LeaderCase& c = GetParam();
    seatCount = 3;
    for (int i = 0; i < 3; ++i) seat(i, c.names[i], c.scores[i]);
    ASSERT_NE(CreateScoreBoardWindow(), nullptr);
    UpdateScoreBoard();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(IsLeaderControl(plat::dialogItem(scoreBoardWindow, SC::ID_NAME0 + i)),
                  c.nameLit[i])
            << c.what << " name " << i;
        EXPECT_EQ(IsLeaderControl(plat::dialogItem(scoreBoardWindow, SC::ID_SCORE0 + i)),
                  c.scoreLit[i])
            << c.what << " score " << i;
        const plat::ColorRequest colour = askColour(scoreBoardWindow, SC::ID_SCORE0 + i);
        EXPECT_EQ(colour.handled, c.scoreLit[i]) << c.what;
        // The text colour means something only when the window has answered the request, so unlit
        // cells are not checked for one.
        if (colour.handled) {
            EXPECT_EQ(colour.text, plat::rgb(0, 0, 191));
        }
    }
}

// A text that starts with digits is read as a number. "42nd Street" counts as 42, not 700, so the
// leader's name stays dark while the score is lit. A player called "700" is lit by name although
// the score is 0. With all scores at zero there is no leader, so nothing is lit.
INSTANTIATE_TEST_SUITE_P(
    ScoreBoard, LeaderTest,
    ::testing::Values(
        LeaderCase{"single leader", {"Alice", "Bea", "Cid"}, {900, 3050, 50}, {0, 1, 0}, {0, 1, 0}},
        LeaderCase{"tie", {"Alice", "Bea", "Cid"}, {3050, 3050, 50}, {1, 1, 0}, {1, 1, 0}},
        LeaderCase{"all zero", {"Alice", "Bea", "Cid"}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        LeaderCase{
            "two-digit name", {"42nd Street", "Bea", "Cid"}, {700, 650, 0}, {0, 0, 0}, {1, 0, 0}},
        LeaderCase{"name read as the top score",
                   {"Alice", "700", "Cid"},
                   {700, 0, 0},
                   {1, 1, 0},
                   {1, 0, 0}}),
    caseName<LeaderCase>);

// Colour requests the score board's controls made, counted by control id, for a board built
// with the real procedure behind a counting one.
int colourAsks[200];
// Counts the request and then passes every message on, so the board behaves as usual. The
// request's address travels in wParam; ids outside the array are not counted but still reach the
// real procedure.
intptr_t countingScoreBoardProc(plat::WindowHandle dlg, unsigned msg, intptr_t wParam,
                                intptr_t lParam) {
    if (msg == plat::MSG_CTLCOLOR && wParam) {
        const int id = reinterpret_cast<plat::ColorRequest*>(wParam)->controlId;
        if (id >= 0 && id < 200) ++colourAsks[id];
    }
    return ScoreBoardDlgProc(dlg, msg, wParam, lParam);
}

// The highlight of a row depends on every seat's score, so a refresh must repaint rows whose
// own text stays the same: here the leader's name, and the name and score of the seat that
// loses the lead.
TEST_F(WindowsTest, ScoreBoardRefreshRepaintsRowsWhoseTextIsUnchanged) {
    const plat::DialogTemplate* t = findDialogTemplate("GameScore");
    ASSERT_NE(t, nullptr);
    // Created by hand, since CreateScoreBoardWindow offers no way to pass the counting procedure.
    // The global must hold the handle because UpdateScoreBoard works on that window.
    scoreBoardWindow = plat::createDialog(*t, mainWindow, countingScoreBoardProc);
    ASSERT_NE(scoreBoardWindow, nullptr);
    seatCount = 2;
    seat(0, "Alice", 500);
    seat(1, "Bea", 0);
    UpdateScoreBoard();
    plat::showWindow(scoreBoardWindow, plat::SHOW_NORMAL);
    // Lets the first painting finish before the counters are cleared; otherwise its requests would
    // be counted as part of the refresh.
    plat::processPendingMessages(50);
    for (int& n : colourAsks) n = 0;

    players[1].score = 1000;  // Bea takes the lead; Alice's texts do not change
    UpdateScoreBoard();
    // Repainting happens while messages are processed, so the counters may still be zero directly
    // after the update.
    plat::processPendingMessages(50);
    EXPECT_GT(colourAsks[SC::ID_NAME0], 0) << "Alice's name, no longer the leader's";
    EXPECT_GT(colourAsks[SC::ID_SCORE0], 0) << "Alice's score, no longer the top";
    EXPECT_GT(colourAsks[SC::ID_NAME0 + 1], 0) << "Bea's name, now the leader's";
    EXPECT_GT(colourAsks[SC::ID_SCORE0 + 1], 0);
}

TEST_F(WindowsTest, ScoreBoardHeadersFollowTheOptions) {
    ASSERT_NE(CreateScoreBoardWindow(), nullptr);
    // A twosRule of 0 gives 200 points, while 1 and 3 both give 0. The targets cover numbers
    // without a separator (500), the largest 32-bit value and a negative one, where the sign must
    // not upset the grouping.
    struct {
        int32_t target, twos;
        const char *line1, *line2;
    } cases[] = {{5000, 0, "5,000 point game", "Three 2's = 200 points"},
                 {20000, 3, "20,000 point game", "Three 2's = 0 points"},
                 // Any other stored target is the one the game is played to.
                 {7500, 0, "7,500 point game", "Three 2's = 200 points"},
                 {500, 0, "500 point game", "Three 2's = 200 points"},
                 {2147483647, 0, "2,147,483,647 point game", "Three 2's = 200 points"},
                 {-1000, 0, "-1,000 point game", "Three 2's = 200 points"},
                 {10000, 1, "10,000 point game", "Three 2's = 0 points"}};
    for (const auto& c : cases) {
        gameOptions.targetScore = c.target;
        gameOptions.twosRule = c.twos;
        // The same window serves every case, so each update must also replace the text left by the
        // one before.
        UpdateScoreBoard();
        EXPECT_EQ(itemText(scoreBoardWindow, SC::ID_TARGET), c.line1) << c.target;
        EXPECT_EQ(itemText(scoreBoardWindow, SC::ID_TWOS), c.line2) << c.target;
    }
}

// A window manager's close hides the score board; the Score command shows it again.
TEST_F(WindowsTest, ClosingTheScoreBoardHidesItForTheScoreCommand) {
    ASSERT_NE(CreateScoreBoardWindow(), nullptr);
    // Kept to show that the same window survives the close, unlike the awards and chat windows,
    // whose close destroys them.
    plat::WindowHandle board = scoreBoardWindow;
    plat::showWindow(board, plat::SHOW_NORMAL);
    scoreBoardVisible = 1;
    plat::testCloseBox(board);
    EXPECT_EQ(scoreBoardWindow, board);
    EXPECT_TRUE(plat::isWindow(board));
    EXPECT_FALSE(plat::isVisible(board));
    EXPECT_EQ(scoreBoardVisible, 0);
    MainWndProc(mainWindow, plat::MSG_COMMAND, CMD_SCORE, 0);
    EXPECT_TRUE(plat::isVisible(board));
    EXPECT_EQ(scoreBoardVisible, 1);
}

// Timer messages are sent directly, so each call is exactly one tick and no real time passes. The
// window itself is never shown here: the awardsVisible flag alone decides whether a tick counts
// and whether a flashing row is coloured.
TEST_F(WindowsTest, AwardsFlashOnlyWhileShown) {
    ASSERT_NE(CreateAwardsWindow(), nullptr);
    EXPECT_EQ(itemText(awardsWindow, AW::ID_HOLDER0), awards[0].holder);
    awards[2].flashCountdown = 10;
    awardsVisible = 0;
    plat::sendMessage(awardsWindow, plat::MSG_TIMER, AWARDS_FLASH_TIMER);
    EXPECT_EQ(awards[2].flashCountdown, 10);
    EXPECT_EQ(askColour(awardsWindow, AW::ID_HOLDER0 + 2).handled, 0);

    awardsVisible = 1;
    plat::sendMessage(awardsWindow, plat::MSG_TIMER, AWARDS_FLASH_TIMER);
    EXPECT_EQ(awards[2].flashCountdown, 9);
    plat::ColorRequest colour = askColour(awardsWindow, AW::ID_VALUE0 + 2);
    EXPECT_EQ(colour.handled, 1);
    EXPECT_EQ(colour.text, plat::rgb(255, 255, 255));
    EXPECT_EQ(colour.background, plat::rgb(0, 0, 255));
    // The neighbouring row has no countdown running, so it must keep its normal colours.
    EXPECT_EQ(askColour(awardsWindow, AW::ID_HOLDER0 + 3).handled, 0);

    // One tick has already taken the countdown from 10 to 9, so nine more bring it to exactly 0,
    // where the colouring ends.
    for (int tick = 0; tick < 9; ++tick)
        plat::sendMessage(awardsWindow, plat::MSG_TIMER, AWARDS_FLASH_TIMER);
    EXPECT_EQ(awards[2].flashCountdown, 0);
    EXPECT_EQ(askColour(awardsWindow, AW::ID_HOLDER0 + 2).handled, 0);

    // The close sets awardsWindow to null, so the handle is copied first to check that the window
    // itself is gone.
    plat::WindowHandle window = awardsWindow;
    plat::sendMessage(window, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    EXPECT_EQ(awardsWindow, nullptr);
    EXPECT_FALSE(plat::isWindow(window));
    fillAwardsWindow();  // a closed window is not filled again
}

// The flash timer runs only while the window shows. The flag alone, set while the window stays
// hidden, shows whether a timer runs: a running one would count the flash down.
TEST_F(WindowsTest, AwardsFlashTimerRunsOnlyWhileTheWindowShows) {
    ASSERT_NE(CreateAwardsWindow(), nullptr);
    awards[4].flashCountdown = 10;
    awardsVisible = 1;
    // The wait has to be long enough for one tick of the real timer and too short for two: further
    // down, the same wait must take the countdown from 10 to 9, not 8.
    plat::processPendingMessages(1150);
    EXPECT_EQ(awards[4].flashCountdown, 10) << "a hidden window's timer ticked";

    ShowAwardsWindow(1);
    EXPECT_TRUE(plat::isVisible(awardsWindow));
    EXPECT_EQ(awardsVisible, 1);
    plat::processPendingMessages(1150);
    EXPECT_EQ(awards[4].flashCountdown, 9);

    ShowAwardsWindow(0);
    EXPECT_FALSE(plat::isVisible(awardsWindow));
    EXPECT_EQ(awardsVisible, 0);
    // Hiding has just cleared the flag, and with the flag at 0 a tick changes nothing. It is set
    // again so that a timer still running would show up as a countdown of 8.
    awardsVisible = 1;
    plat::processPendingMessages(1150);
    EXPECT_EQ(awards[4].flashCountdown, 9) << "the timer ran on after the window was hidden";
    plat::sendMessage(awardsWindow, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    ShowAwardsWindow(1);  // a closed window stays gone
    EXPECT_EQ(awardsWindow, nullptr);
}

TEST_F(WindowsTest, ChatWindowStartsHiddenAndCloseDestroysIt) {
    ASSERT_NE(CreateChatWindow(), nullptr);
    EXPECT_FALSE(plat::isVisible(chatWindow));
    plat::setItemText(chatWindow, CH::ID_CHAT_LINE, "hello");
    // Clicking item 1 takes the typed line, which is why the input field is expected to be empty
    // afterwards.
    plat::clickItem(chatWindow, 1);
    EXPECT_EQ(itemText(chatWindow, CH::ID_CHAT_LINE), "");
    plat::WindowHandle window = chatWindow;
    plat::sendMessage(window, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    EXPECT_EQ(chatWindow, nullptr);
    EXPECT_FALSE(plat::isWindow(window));
}

// The network code reaches the window only through its own hook table, which the program fills.
TEST_F(WindowsTest, NetworkHooksReachTheChatWindowAndTheNextPlayerDialog) {
    netHooks.addChatLine("before the window");  // the defaults do nothing
    netHooks.seatJoined(0);
    netHooks.showNextPlayer();

    ASSERT_NE(CreateChatWindow(), nullptr);
    InstallShellHooks();
    EXPECT_EQ(netHooks.showNextPlayer, &showNextPlayerDialog);
    netHooks.addChatLine("one");
    netHooks.addChatLine("two");
    // An ASSERT, because the next two lines read entries 0 and 1 and make sense only if both
    // exist.
    ASSERT_EQ(plat::listCount(chatWindow, 1016), 2);
    EXPECT_EQ(plat::listText(chatWindow, 1016, 0), "one");
    EXPECT_EQ(plat::listText(chatWindow, 1016, 1), "two");
    // A null line is ignored rather than added as an empty entry, so the count stays at 2.
    netHooks.addChatLine(nullptr);
    EXPECT_EQ(plat::listCount(chatWindow, 1016), 2);

    plat::sendMessage(chatWindow, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    netHooks.addChatLine("after the window");  // no window: nothing to add to

    NetHooks partial{};
    // Only this entry is filled in. The two calls after the install would jump through null
    // pointers if the gaps were copied as they are.
    partial.addChatLine = AddChatLine;
    installNetHooks(partial);  // the gaps are no-ops again
    netHooks.seatJoined(1);
    netHooks.showNextPlayer();
    EXPECT_EQ(netHooks.addChatLine, &AddChatLine);
    // Takes AddChatLine out of the shared table again, so tests that run later do not start with
    // it.
    resetNetHooks();
    EXPECT_NE(netHooks.addChatLine, &AddChatLine);
}

}  // namespace

// Every one-line text of every dialog fits its control in the font the dialog maps its template
// face to: the dialogs' units and texts were laid out for a face as wide as that one. (The New
// Game dialog's address label shows "###.###.###.###" until the machine's address is known.)
TEST(DialogTexts, NoTemplateTextIsCut) {
    const char* const names[] = {NewGameIds::TEMPLATE,     GameSoundsIds::TEMPLATE,
                                 SelectDiceIds::TEMPLATE,  GameScoreIds::TEMPLATE,
                                 GameChatIds::TEMPLATE,    NextPlayerIds::TEMPLATE,
                                 GameResultsIds::TEMPLATE, AwardsIds::TEMPLATE};
    for (const char* name : names) {
        // Adds the template's name to any failure in this pass, since the checks below do not
        // mention it.
        SCOPED_TRACE(name);
        const plat::DialogTemplate* t = findDialogTemplate(name);
        ASSERT_NE(t, nullptr);
        plat::WindowHandle d = plat::createDialog(
            *t, nullptr, [](plat::WindowHandle, unsigned msg, intptr_t, intptr_t) -> intptr_t {
                // A stand-alone procedure that only accepts initialisation. None of the program's
                // own dialog code runs, so the controls keep the texts from the template.
                return msg == plat::MSG_INITDIALOG ? 1 : 0;
            });
        ASSERT_NE(d, nullptr);
        // Comparing with an empty list, and not just testing for emptiness, makes a failure print
        // the texts that were cut.
        EXPECT_EQ(plat::testCutTexts(d), std::vector<std::string>{});
        plat::destroyWindow(d);
    }
    // Works off what creating and destroying the dialogs has left in the queue, so that it does
    // not spill into another test.
    plat::processPendingMessages(10);
}
