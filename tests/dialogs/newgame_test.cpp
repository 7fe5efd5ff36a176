// The New Game dialog: openings, seat choices, die pictures, Start, Cancel and the system close.
#include <cstring>
#include <set>
#include <string>

#include "core/computer.h"
#include "core/layout.h"
#include "core/random.h"
#include "core/text.h"
#include "fixture.h"
#include "program/shell.h"
#include "resources/ids.h"
#include "setup/dialogs.h"
#include "shell/board.h"

namespace {

using namespace NewGameIds;

// Folds only the letters A to Z, so "ORVO" equals "orvo", while the bytes of accented or Greek
// letters must match exactly. The sizes are compared first, which keeps b[i] inside b in the loop.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The buffer is far larger than a name field, so when a test finds a name cut to nineteen letters,
// the cut was made by the dialog and not here.
std::string itemText(plat::WindowHandle dlg, int id) {
    char text[100];
    plat::itemText(dlg, id, text, sizeof text);
    return text;
}

// Each test passes runNewGame a script that acts inside the open dialog. Checks in the script see
// the dialog at work; checks after the call see what it left in the global game state and the
// settings.
class NewGameTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A fixed seed makes the seat shuffle and the computer names come out the same on each
        // run. A test that needs other draws seeds again itself.
        seedRandom(7);
        CreateScoreBoardWindow();
        CreateAwardsWindow();
    }

    // Opens the dialog and runs the script inside it; a script that leaves the dialog open has it
    // ended afterwards, so the test always finishes.
    intptr_t runNewGame(const DialogScript& script) {
        // The script is copied into the stored function, but what it captured by reference still
        // belongs to the test, so those variables must outlive the dialog.
        scripts["NewGame"] = [script](plat::WindowHandle dlg) {
            script(dlg);
            // The script may already have ended the dialog, so isWindow is asked before isVisible.
            // The result -3 marks a dialog that was ended from here, which lets a test tell it
            // from one that Start ended.
            if (plat::isWindow(dlg) && plat::isVisible(dlg)) plat::endDialog(dlg, -3);
        };
        return RunNewGameDialog();
    }

    // The radio ids of one kind run on by row, so row 3 with ID_COMPUTER0 clicks ID_COMPUTER0 + 3.
    // The name is written after the click, so it replaces whatever the click put in the box.
    // Without a name the box keeps what the dialog chose, which is how the tests get computer
    // names.
    static void chooseRow(plat::WindowHandle dlg, int row, int kindBase,
                          const char* name = nullptr) {
        plat::clickItem(dlg, kindBase + row);
        if (name) plat::setItemText(dlg, ID_NAME0 + row, name);
    }
    // Gives a script a known start: afterwards only the rows it chooses itself become seats,
    // whatever the dialog opened with.
    static void allRowsNone(plat::WindowHandle dlg) {
        for (int r = 0; r < MAX_SEATS; ++r) plat::clickItem(dlg, ID_NONE0 + r);
    }
};

TEST_F(NewGameTest, FirstOpeningHidesTheScoreBoardLaterOnesLeaveIt) {
    // Shown first, so that finding it hidden inside the dialog proves the opening hid it.
    plat::showWindow(scoreBoardWindow, plat::SHOW_NORMAL);
    bool hiddenInside = false;
    runNewGame([&](plat::WindowHandle) { hiddenInside = !plat::isVisible(scoreBoardWindow); });
    EXPECT_TRUE(hiddenInside);
    EXPECT_EQ(scoreBoardVisible, 0);

    // A later opening keeps the board as it is, and empties its rows.
    firstNewGame = 0;
    // The first opening left the window hidden and the flag at 0, so both are set again to stand
    // for a board in use.
    plat::showWindow(scoreBoardWindow, plat::SHOW_NORMAL);
    scoreBoardVisible = 1;
    seatCount = 1;
    copyText(players[0].name, sizeof players[0].name, "Alice");
    // Puts Alice on the board, so that the empty row read inside the dialog can only come from the
    // opening clearing it.
    UpdateScoreBoard();
    bool visibleInside = false;
    // Starts as a text the board would not show, so a script that never ran cannot pass the check
    // for an empty row.
    std::string rowText = "?";
    runNewGame([&](plat::WindowHandle) {
        visibleInside = plat::isVisible(scoreBoardWindow);
        // The id is qualified because the New Game dialog has an ID_NAME0 of its own, which the
        // using directive brings in.
        rowText = itemText(scoreBoardWindow, GameScoreIds::ID_NAME0);
    });
    EXPECT_TRUE(visibleInside);
    EXPECT_EQ(scoreBoardVisible, 1);
    EXPECT_EQ(rowText, "");
    EXPECT_TRUE(unexpectedDialogs.empty());
}

TEST_F(NewGameTest, OpeningShowsStoredOptionsAndDisablesNetworkControls) {
    WriteSetting(MainKey, Game, "5000");
    WriteSetting(MainKey, UseTwos, "1");
    for (int available : {1, 0}) {
        networkAvailable = available;
        runNewGame([&](plat::WindowHandle dlg) {
            // Joining is offered only when the network is there.
            EXPECT_EQ(plat::isEnabled(plat::dialogItem(dlg, ID_CONNECT)), available == 1);
            endWith(dlg, plat::ID_CANCEL);
        });
    }
    // This opening runs with networkAvailable still 0 from the last pass of the loop.
    runNewGame([&](plat::WindowHandle dlg) {
        EXPECT_EQ(plat::windowText(dlg), "New Game of Quorvane Dice");
        EXPECT_TRUE(plat::isButtonChecked(dlg, ID_5000));
        EXPECT_FALSE(plat::isButtonChecked(dlg, ID_10000));
        EXPECT_TRUE(plat::isButtonChecked(dlg, ID_TWOS));
        EXPECT_TRUE(plat::isButtonChecked(dlg, ID_PLAY_HERE));
        EXPECT_FALSE(plat::isEnabled(plat::dialogItem(dlg, ID_HOST_NAME)));
        for (int r = 0; r < MAX_SEATS; ++r)
            EXPECT_FALSE(plat::isEnabled(plat::dialogItem(dlg, ID_REMOTE0 + r)));
        // Default names count from 1 while rows count from 0, so row 2 shows Player3.
        EXPECT_EQ(itemText(dlg, ID_NAME0 + 2), "Player3");
    });
    // The options were loaded by the opening itself. They are still there because the dialog was
    // ended with -3 and not by its Cancel button, which would have put the earlier ones back.
    EXPECT_EQ(gameOptions.targetScore, 5000);
    EXPECT_EQ(gameOptions.twosRule, 1);
    EXPECT_STREQ(statusText, "Select Players for a new game of Quorvane.");
}

TEST_F(NewGameTest, StoredTargetOfAnotherNumberChecksNoScoreRadio) {
    WriteSetting(MainKey, Game, "7500");
    runNewGame([&](plat::WindowHandle dlg) {
        for (int id : {ID_20000, ID_10000, ID_5000})
            EXPECT_FALSE(plat::isButtonChecked(dlg, id)) << id;
        // One seat is needed, as Start refuses a table without players.
        chooseRow(dlg, 0, ID_LOCAL0, "Alice");
        plat::clickItem(dlg, ID_START);
    });
    EXPECT_EQ(gameOptions.targetScore, 7500);
    EXPECT_EQ(stored(Game), "7500");  // as stored before: Start writes no Game value
}

TEST_F(NewGameTest, StartWithNoSeatAsksAboutComputersThenRefusesZeroPlayers) {
    // Yes leads past the first question, so that the refusal for zero players is reached as well.
    // An empty table gets that question at all because CollectSeats counts no seats as
    // computersOnly.
    yesNoAnswer = plat::ID_YES;
    bool stillOpen = false;
    bool tableKept = false;
    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        PlayerEntry before[MAX_SEATS];
        // Copied after the rows were set to None and just before Start, so a difference can come
        // only from Start. The comparison covers whole records, including die styles and machine
        // names and not just the visible seats.
        std::memcpy(before, players, sizeof before);
        const int32_t seatsBefore = seatCount;
        plat::clickItem(dlg, ID_START);
        stillOpen = plat::isWindow(dlg) && plat::isVisible(dlg);
        tableKept = std::memcmp(before, players, sizeof before) == 0 && seatCount == seatsBefore;
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(tableKept) << "the refused Start puts the table back";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Play with all computer players?");
    EXPECT_EQ(boxes[0].caption, "Are you sure?");
    EXPECT_EQ(boxes[1].text, "You have selected ZERO players!");
    EXPECT_EQ(boxes[1].caption, "Warning!");
    EXPECT_EQ(firstNewGame, 1);
    // A refused Start must leave the settings alone too: no player name was written.
    EXPECT_EQ(stored(Player), "<none>");
}

TEST_F(NewGameTest, AnsweringNoToAllComputersKeepsTheDialogUnchanged) {
    yesNoAnswer = plat::ID_NO;
    bool stillOpen = false;
    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        chooseRow(dlg, 0, ID_COMPUTER0);
        plat::clickItem(dlg, ID_START);
        stillOpen = plat::isWindow(dlg) && plat::isVisible(dlg);
    });
    EXPECT_TRUE(stillOpen);
    // Only the question appears. One computer is seated, so the zero players warning has no cause,
    // and No ends the attempt before options are stored or a game begins.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Are you sure?");
    EXPECT_EQ(firstNewGame, 1);
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(stored(UseTwos), "<none>");
}

TEST_F(NewGameTest, CollectSeatsPacksChosenRowsInDialogOrder) {
    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        chooseRow(dlg, 1, ID_LOCAL0, "Bea");
        chooseRow(dlg, 3, ID_COMPUTER0);
        // With nothing stored, the click moves row 3 from style 0 to 1, so its style can be told
        // from the one seat 1 held before packing.
        plat::clickItem(dlg, ID_DIE0 + 3);  // row 3's style goes with its player
        const int32_t rowThreeStyle = players[3].diceStyle;
        // Read before collecting, because the dialog picks the computer's name and the test does
        // not fix it.
        const std::string computerName = itemText(dlg, ID_NAME0 + 3);
        // So do its connection and machine; a Local seat is always this machine's.
        players[3].connection = 7;
        copyText(players[3].machineName, NAME_SIZE, "\\\\far");
        // A wrong machine name is planted in the Local row, so the check on seat 0 shows that
        // CollectSeats writes localMachineName over it and does not merely keep what was there.
        copyText(players[1].machineName, NAME_SIZE, "\\\\elsewhere");
        copyText(localMachineName, NAME_SIZE, "\\\\here");
        CollectSeats(dlg);
        EXPECT_EQ(seatCount, 2);
        EXPECT_EQ(computerCount, 1);
        EXPECT_EQ(computersOnly, 0);
        // Row 1 becomes seat 0 and row 3 becomes seat 1. The gaps close, but the order of the rows
        // stays.
        EXPECT_STREQ(players[0].name, "Bea");
        EXPECT_EQ(players[0].kind, Local);
        EXPECT_STREQ(players[0].machineName, localMachineName);
        EXPECT_EQ(players[1].name, computerName);
        EXPECT_EQ(players[1].kind, Computer);
        EXPECT_EQ(players[1].diceStyle, rowThreeStyle);
        EXPECT_EQ(players[1].connection, 7);
        EXPECT_STREQ(players[1].machineName, "\\\\far");
        // Row 3 is among these: its player has moved to seat 1, and the old place must not keep a
        // second copy of the seat.
        for (int r = 2; r < MAX_SEATS; ++r) EXPECT_EQ(players[r].kind, None) << r;
    });
}

TEST_F(NewGameTest, CollectSeatsWithComputersOnlyOrNobody) {
    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        CollectSeats(dlg);
        EXPECT_EQ(seatCount, 0);
        // Nobody at the table also counts as computers only, since the flag says that no Local or
        // Remote seat was found.
        EXPECT_EQ(computersOnly, 1);
        // Rows 4 and 5 become seats 0 and 1.
        chooseRow(dlg, 4, ID_COMPUTER0);
        chooseRow(dlg, 5, ID_COMPUTER0);
        CollectSeats(dlg);
        EXPECT_EQ(seatCount, 2);
        EXPECT_EQ(computerCount, 2);
        EXPECT_EQ(computersOnly, 1);
        // Fewer seats the next time: the rows left over are empty again.
        chooseRow(dlg, 4, ID_NONE0);
        // The rows are read from the dialog again, so the computer of row 5 moves from seat 1 to
        // seat 0, and seat 1 has to be emptied.
        CollectSeats(dlg);
        EXPECT_EQ(seatCount, 1);
        EXPECT_EQ(players[0].kind, Computer);
        EXPECT_EQ(players[1].kind, None);
    });
}

TEST_F(NewGameTest, ARemoteSeatIsNoComputerAndMakesANetworkGame) {
    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        chooseRow(dlg, 0, ID_COMPUTER0);
        // The Remote radios are disabled until network play comes; set one as mail would.
        plat::checkButton(dlg, ID_NONE0 + 2, false);
        // Setting a check mark is not a click, so None was cleared by hand first; the row must
        // show one kind only.
        plat::checkButton(dlg, ID_REMOTE0 + 2, true);
        plat::setItemText(dlg, ID_NAME0 + 2, "Faraway");
        CollectSeats(dlg);
        EXPECT_EQ(seatCount, 2);
        EXPECT_EQ(players[1].kind, Remote);
        EXPECT_STREQ(players[1].name, "Faraway");
        EXPECT_EQ(computerCount, 1);
        // A remote player is a person for this flag, so the Start below does not ask about a table
        // of computers.
        EXPECT_EQ(computersOnly, 0);
        plat::clickItem(dlg, ID_START);
    });
    EXPECT_EQ(networkGame, 1);
}

TEST_F(NewGameTest, ComputerNamesStartWithTheSpecialOneThenDiffer) {
    runNewGame([&](plat::WindowHandle dlg) {
        chooseRow(dlg, 0, ID_COMPUTER0);
        EXPECT_EQ(itemText(dlg, ID_NAME0), "Orvo Lenk");
        std::set<std::string> seen{"Orvo Lenk"};
        // Row 0 already holds the special name, so each click on row 1 has to draw another. Four
        // rounds give a clash with another row more than one chance to show.
        for (int round = 0; round < 4; ++round) {
            chooseRow(dlg, 1, ID_COMPUTER0);
            const std::string name = itemText(dlg, ID_NAME0 + 1);
            EXPECT_NE(name, "Orvo Lenk");
            EXPECT_NE(name, "-computer-");
            // Never the name of another row, ignoring case.
            for (int r = 0; r < MAX_SEATS; ++r) {
                // Row 1 is skipped because it would match itself.
                if (r != 1) {
                    EXPECT_FALSE(sameIgnoringCase(name, itemText(dlg, ID_NAME0 + r))) << r;
                }
            }
        }
    });
}

TEST_F(NewGameTest, DiePicturesCycleThroughEveryStyle) {
    // The setting names count from 1, so DieColor3 belongs to row 2, DieColor4 to row 3 and
    // DieColor5 to row 4.
    WriteSetting(MainKey, DieColor3, "8");
    WriteSetting(MainKey, DieColor4, "57");  // a style the game does not have
    WriteSetting(MainKey, DieColor5, "x");   // unreadable: the style stays as it was
    runNewGame([&](plat::WindowHandle dlg) {
        EXPECT_EQ(players[2].diceStyle, 8);
        EXPECT_EQ(players[3].diceStyle, 0);
        EXPECT_EQ(players[4].diceStyle, 0);
        plat::clickItem(dlg, ID_DIE0 + 2);
        // Style 8 is the last one, so the click wraps round to 0; the next click gives 1.
        EXPECT_EQ(players[2].diceStyle, 0);
        plat::clickItem(dlg, ID_DIE0 + 2);
        EXPECT_EQ(players[2].diceStyle, 1);
        plat::clickItem(dlg, ID_DIE0 + 3);  // a row set to None cycles too
        EXPECT_EQ(players[3].diceStyle, 1);
    });
}

TEST_F(NewGameTest, StartStoresChoicesAndBeginsTheGame) {
    isClient = 1;  // left from an earlier network game
    intptr_t result = runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        chooseRow(dlg, 0, ID_LOCAL0, "Alice");
        chooseRow(dlg, 2, ID_COMPUTER0);
        plat::clickItem(dlg, ID_DIE0 + 2);
        plat::clickItem(dlg, ID_TWOS);
        plat::clickItem(dlg, ID_20000);
        plat::clickItem(dlg, ID_START);
    });
    // The helper would have returned -3 had the dialog still been open after the script.
    EXPECT_NE(result, -3);  // Start ended the dialog itself
    EXPECT_EQ(firstNewGame, 0);
    EXPECT_EQ(stored(Player), "Alice");
    EXPECT_EQ(stored(UseTwos), "1");
    // A score radio was clicked here, so Game is stored. In the 7500 test no radio was touched and
    // the stored value stayed.
    EXPECT_EQ(stored(Game), "20000");
    EXPECT_EQ(stored(DieColor1), "0");
    EXPECT_EQ(stored(DieColor2), "1");  // the computer's style, packed into row 1
    EXPECT_EQ(gameOptions.targetScore, 20000);
    EXPECT_EQ(gameOptions.twosRule, 1);
    EXPECT_EQ(runsGame, 1);
    EXPECT_EQ(isClient, 0);
    EXPECT_EQ(networkGame, 0);
    EXPECT_EQ(seatCount, 2);
    // lastStartedPlayers keeps the seats in the order they were collected, so fixed positions can
    // be checked here. The players table is shuffled for play and cannot be checked this way.
    EXPECT_STREQ(lastStartedPlayers[0].name, "Alice");
    EXPECT_STREQ(lastStartedPlayers[1].name, "Orvo Lenk");
    EXPECT_EQ(scoreBoardVisible, 1);
    EXPECT_TRUE(plat::isVisible(scoreBoardWindow));
    EXPECT_EQ(awardsVisible, 1);
    EXPECT_TRUE(plat::isVisible(awardsWindow));
    char expected[STATUS_SIZE];
    // The name comes from players[currentSeat] because the shuffle decides whether Alice or the
    // computer goes first.
    formatText(expected, sizeof expected, "%s you are up.", players[currentSeat].name);
    EXPECT_STREQ(statusText, expected);
}

TEST_F(NewGameTest, StartShufflesTheSeatsItCollected) {
    // Six seats come out in the dialog's order once in 720 starts; three starts in that order
    // would mean the seats are not shuffled at all.
    int shuffled = 0;
    // If each order is equally likely, all three starts keeping the dialog's order has a chance of
    // 1 in 720 * 720 * 720, about 373 million. The seeds are fixed, so the result does not change
    // from run to run.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        seedRandom(seed);
        runNewGame([&](plat::WindowHandle dlg) {
            for (int r = 0; r < MAX_SEATS; ++r) {
                char name[NAME_SIZE];
                formatText(name, sizeof name, "Seat %d", r);
                chooseRow(dlg, r, ID_LOCAL0, name);
            }
            plat::clickItem(dlg, ID_START);
        });
        ASSERT_EQ(seatCount, MAX_SEATS);
        // Multisets ignore order but count repeats, so a shuffle that lost one player and doubled
        // another would be noticed.
        std::multiset<std::string> started, playing;
        bool inOrder = true;
        for (int r = 0; r < MAX_SEATS; ++r) {
            started.insert(lastStartedPlayers[r].name);
            playing.insert(players[r].name);
            // One seat out of place is enough to call this start shuffled.
            if (std::strcmp(players[r].name, lastStartedPlayers[r].name) != 0) inOrder = false;
        }
        EXPECT_EQ(started, playing) << "the same players, in some order";
        if (!inOrder) ++shuffled;
    }
    EXPECT_GT(shuffled, 0);
}

TEST_F(NewGameTest, PlayerNameIsStoredOnlyAtTheFirstStart) {
    runNewGame([&](plat::WindowHandle dlg) {
        chooseRow(dlg, 0, ID_LOCAL0, "Alice");
        plat::clickItem(dlg, ID_START);
    });
    // The rest of the test means nothing unless the first Start stored the name, so it stops here
    // otherwise.
    ASSERT_EQ(stored(Player), "Alice");
    bool shownAgain = false;
    runNewGame([&](plat::WindowHandle dlg) {
        // The second opening shows the seats as collected, not as shuffled.
        shownAgain = itemText(dlg, ID_NAME0) == "Alice" && plat::isButtonChecked(dlg, ID_LOCAL0);
        chooseRow(dlg, 0, ID_LOCAL0, "Bob");
        plat::clickItem(dlg, ID_START);
    });
    EXPECT_TRUE(shownAgain);
    // Bob did take the seat, so the unchanged setting below is not the result of a Start that
    // failed.
    EXPECT_STREQ(lastStartedPlayers[0].name, "Bob");
    EXPECT_EQ(stored(Player), "Alice");
}

// A name box takes the 19 letters a name field keeps, wide ones too, and no more.
TEST_F(NewGameTest, NameBoxesTakeNineteenLettersWhateverTheirWidth) {
    std::string shown;
    runNewGame([&](plat::WindowHandle dlg) {
        // The box is emptied first, so the typed letters are all it holds.
        chooseRow(dlg, 0, ID_LOCAL0, "");
        plat::setFocus(plat::dialogItem(dlg, ID_NAME0));
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXY"))
            plat::testSendKey(plat::dialogItem(dlg, ID_NAME0), c);
        shown = itemText(dlg, ID_NAME0);
        plat::clickItem(dlg, ID_START);
    });
    // Of the 25 letters A to Y sent, S is the nineteenth; T to Y are dropped.
    EXPECT_EQ(shown, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_STREQ(lastStartedPlayers[0].name, "ABCDEFGHIJKLMNOPQRS");
}

// A name in any script keeps its bytes from the name box to the player table, the settings
// store and the score board.
TEST_F(NewGameTest, ANameInAnyScriptIsKeptAndShownAsTyped) {
    // In UTF-8 this is nine bytes for five characters, which fits the name field without a cut.
    const char* greek = "\xCE\x96\xCF\x89\xCE\xAE \xCE\xA9";  // Zoe Omega, in Greek letters
    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        chooseRow(dlg, 0, ID_LOCAL0, greek);
        chooseRow(dlg, 1, ID_LOCAL0, "Bea");
        plat::clickItem(dlg, ID_START);
    });
    EXPECT_EQ(stored(Player), greek);
    EXPECT_STREQ(lastStartedPlayers[0].name, greek);
    UpdateScoreBoard();
    // The two seats may have been shuffled, so the Greek name is in seat 0 or 1. The check on
    // players[row] below confirms the row before the board is read.
    const int row = std::strcmp(players[0].name, greek) == 0 ? 0 : 1;
    EXPECT_STREQ(players[row].name, greek);
    EXPECT_EQ(plat::testShownText(plat::dialogItem(scoreBoardWindow, GameScoreIds::ID_NAME0 + row)),
              greek);
}

TEST_F(NewGameTest, CancelEndsTheProgramAndRestoresTheOptions) {
    // The running options differ from the stored 5000 that the opening loads, and the script
    // switches the twos rule as well. Finding 10000 and 0 again afterwards therefore shows a
    // restore and not just untouched values.
    gameOptions.targetScore = 10000;
    gameOptions.twosRule = 0;
    WriteSetting(MainKey, Game, "5000");
    runNewGame([&](plat::WindowHandle dlg) {
        plat::clickItem(dlg, ID_TWOS);
        plat::clickItem(dlg, ID_CANCEL_BUTTON);
    });
    EXPECT_TRUE(mainDestroyed);
    EXPECT_FALSE(plat::isWindow(mainWindow));
    EXPECT_EQ(gameOptions.targetScore, 10000);
    EXPECT_EQ(gameOptions.twosRule, 0);
    EXPECT_EQ(stored(UseTwos), "<none>");
}

TEST_F(NewGameTest, SystemCloseKeepsSeatsOrEndsTheProgramWithNoSeat) {
    runNewGame([&](plat::WindowHandle dlg) {
        chooseRow(dlg, 0, ID_LOCAL0, "Alice");
        plat::sendMessage(dlg, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE);
    });
    EXPECT_FALSE(mainDestroyed);
    // Closing collects the seats but starts nothing: Alice is seated, yet firstNewGame stays 1 and
    // her name is not stored.
    EXPECT_EQ(seatCount, 1);
    EXPECT_EQ(firstNewGame, 1);
    EXPECT_EQ(stored(Player), "<none>");
    EXPECT_TRUE(boxes.empty());

    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        // The close box: the procedure refuses, and the close goes on as Cancel.
        if (plat::sendMessage(dlg, plat::MSG_SYSCOMMAND, plat::SYSCMD_CLOSE) == 0)
            plat::sendMessage(dlg, plat::MSG_COMMAND, plat::ID_CANCEL);
    });
    // The first close showed no box, so this one belongs to the second. Unlike Start, the close
    // does not ask about computers before it complains about zero players.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You have selected ZERO players!");
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_TRUE(mainDestroyed);
}

TEST_F(NewGameTest, RefusedStartLeavesEachRowItsOwnDieStyle) {
    WriteSetting(MainKey, DieColor1, "2");
    WriteSetting(MainKey, DieColor2, "5");
    yesNoAnswer = plat::ID_NO;
    // No style has the value -1. An ASSERT in the script leaves only the script, so the value
    // would remain and fail the check below.
    int32_t rowZeroAfterClick = -1;
    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        chooseRow(dlg, 1, ID_COMPUTER0);
        plat::clickItem(dlg, ID_START);  // computers only, and the answer is No
        ASSERT_TRUE(plat::isVisible(dlg));
        // Row 0 still cycles from its own style, not from the computer's that was packed above it.
        plat::clickItem(dlg, ID_DIE0);
        // Row 0 has style 2 of its own, so the click gives 3. Had the refused Start left the
        // packed seats in place, row 0 would hold the computer's 5 and the click would give 6.
        rowZeroAfterClick = players[0].diceStyle;
        chooseRow(dlg, 0, ID_LOCAL0, "Alice");
        plat::clickItem(dlg, ID_START);
    });
    EXPECT_EQ(rowZeroAfterClick, 3);
    ASSERT_EQ(seatCount, 2);
    EXPECT_STREQ(lastStartedPlayers[0].name, "Alice");
    EXPECT_EQ(lastStartedPlayers[0].diceStyle, 3);
    // The computer's style 5 is still with it after two collections, first as seat 0 and now as
    // seat 1.
    EXPECT_EQ(lastStartedPlayers[1].kind, Computer);
    EXPECT_EQ(lastStartedPlayers[1].diceStyle, 5);
    EXPECT_EQ(stored(DieColor1), "3");
    EXPECT_EQ(stored(DieColor2), "5");
}

TEST_F(NewGameTest, UnterminatedNameShowsCutToNineteenCharacters) {
    // Fills the whole field and leaves no terminating zero, so the opening has to stop at the size
    // of the field by itself.
    std::memset(players[0].name, 'Q', sizeof players[0].name);
    players[0].kind = Local;
    std::string shown;
    runNewGame([&](plat::WindowHandle dlg) { shown = itemText(dlg, ID_NAME0); });
    EXPECT_EQ(shown, std::string(NAME_SIZE - 1, 'Q'));
}

// A second game, begun from the Game menu in the middle of a game or by Play Again after the
// results, starts from a clean board whatever the first game left behind.
enum class SecondStart { FromMenu, ByPlayAgain };

// Runs the same test once for each way into a second game, with the New Game helpers inherited.
class SecondGameTest : public NewGameTest, public ::testing::WithParamInterface<SecondStart> {
protected:
    // Leaves the records as a game in full swing would.
    static void dirtyTheGame() {
        for (DiceArea* a : {&turnState.rolledDice, &turnState.rollArea, &turnState.holdArea,
                            &turnState.setAside}) {
            // Gives 0, 5, 0, 5, 0, 5: three dice, which agrees with the count of 3.
            for (int i = 0; i < 6; ++i) a->dice[i] = i % 2 ? 5 : 0;
            a->count = 3;
        }
        turnState.setRollNumber = 3;
        turnState.turnRollCount = 4;
        turnState.carryFace = 2;
        turnState.carryCount = 2;
        turnState.bankedPoints = 350;
        turnState.setPoints = 200;
        turnState.standingTotal = 7350;
        for (int i = 0; i < MAX_SEATS; ++i) {
            // All values set here differ from those of a fresh game, so a field that the second
            // start forgot to reset shows up in the checks.
            players[i].score = 7000 + i;
            finalTotals[i] = 10500;
        }
        beatScore = 10500;
        currentSeat = 1;
        // The whole queue is filled although the count says 5, so entries left behind past the
        // count are found too.
        for (int32_t& a : computerActions) a = CA_CLICK0 + 2;
        computerActionCount = 5;
        gameInProgress = 1;
    }
};

TEST_P(SecondGameTest, StartsFromACleanBoard) {
    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        chooseRow(dlg, 0, ID_LOCAL0, "Alice");
        chooseRow(dlg, 1, ID_COMPUTER0);
        plat::clickItem(dlg, ID_START);
    });
    ASSERT_EQ(firstNewGame, 0);
    // Done after the first Start, which would otherwise clear it all again.
    dirtyTheGame();

    int shownEmpty = -1;
    // Stored directly and not through runNewGame, because with Play Again the dialog is opened
    // from within HandleGameOver. Both ways then meet the same script.
    scripts["NewGame"] = [&](plat::WindowHandle dlg) {
        // Read before Start is clicked: the dice areas must already be empty when the dialog
        // opens.
        shownEmpty = turnState.rollArea.count == 0 && turnState.holdArea.count == 0 &&
                     turnState.setAside.count == 0;
        // No row is chosen here, so the two seats counted later are those the dialog kept from the
        // first game.
        plat::clickItem(dlg, ID_START);
        endWith(dlg, -3);
    };
    if (GetParam() == SecondStart::FromMenu) {
        RunNewGameDialog();
    } else {
        // Only this way in comes from a finished game, so only here does the later check for 0
        // prove a reset.
        gameFinished = 1;
        scripts["GameResults"] = [](plat::WindowHandle dlg) {
            plat::clickItem(dlg, GameResultsIds::ID_PLAY_AGAIN);
        };
        HandleGameOver();
    }
    EXPECT_EQ(shownEmpty, 1);
    EXPECT_FALSE(mainDestroyed);
    EXPECT_TRUE(unexpectedDialogs.empty());
    ASSERT_EQ(seatCount, 2);
    EXPECT_EQ(computersOnly, 0);
    EXPECT_EQ(networkGame, 0);
    EXPECT_EQ(runsGame, 1);
    EXPECT_EQ(isClient, 0);
    EXPECT_EQ(gameFinished, 0);
    // The reset value is 500, not 0, as the score to beat does not begin at nothing.
    EXPECT_EQ(beatScore, 500);
    EXPECT_EQ(currentSeat, 0);
    for (const DiceArea* a :
         {&turnState.rolledDice, &turnState.rollArea, &turnState.holdArea, &turnState.setAside}) {
        EXPECT_EQ(a->count, 0);
        for (int d : a->dice) EXPECT_EQ(d, 0);
    }
    EXPECT_EQ(turnState.setRollNumber, 0);
    EXPECT_EQ(turnState.turnRollCount, 0);
    EXPECT_EQ(turnState.bankedPoints, 0);
    EXPECT_EQ(turnState.setPoints, 0);
    EXPECT_EQ(turnState.standingTotal, 0);
    for (int i = 0; i < MAX_SEATS; ++i) {
        EXPECT_EQ(players[i].score, 0) << i;
        // An unset final total is -1, which keeps it apart from a total of 0.
        EXPECT_EQ(finalTotals[i], -1) << i;
    }
    // A computer in seat 0 starts with exactly one roll; nothing of the old queue is left.
    const int expectedActions = players[0].kind == Computer ? 1 : 0;
    // The shuffle may seat Alice or the computer first, so the expected count is taken from the
    // seat itself.
    EXPECT_EQ(computerActionCount, expectedActions);
    for (int i = 0; i < COMPUTER_QUEUE_SIZE; ++i)
        EXPECT_EQ(computerActions[i], i < expectedActions ? CA_ROLL : CA_EMPTY) << i;
}

// The last argument names the two cases in the test output; without it they would be numbered 0
// and 1.
INSTANTIATE_TEST_SUITE_P(, SecondGameTest,
                         ::testing::Values(SecondStart::FromMenu, SecondStart::ByPlayAgain),
                         [](const ::testing::TestParamInfo<SecondStart>& info) {
                             return std::string(
                                 info.param == SecondStart::FromMenu ? "FromMenu" : "ByPlayAgain");
                         });

// The welcome of a second game is shown over a score panel that already starts from 0, not over
// the numbers the first game left on it.
std::string panelShown[5];      // five places per line, '.' for a blank place
std::string panelAtWelcome[5];  // the panel as the welcome dialog opened over it

// Makes up a distinct handle for each picture, for example 0x2030 for n = 3. They serve only to be
// compared in recordPanel and must not reach the real drawing function.
plat::BitmapHandle fakeDigit(int n) {
    return reinterpret_cast<plat::BitmapHandle>(static_cast<uintptr_t>(0x2000 + n * 16));
}

// Stands in for the drawing function and turns each picture back into text. Places are 17 apart,
// so a digit drawn at the line's x + 34 lands in place 2. Drawing at other positions is ignored.
void recordPanel(plat::WindowHandle, int x, int y, plat::BitmapHandle b) {
    for (int line = 0; line < 5; ++line) {
        if (y != scoreLinePos[line].y) continue;
        const int k = (x - scoreLinePos[line].x) / 17;
        // The division rounds toward zero, so an x slightly left of the line would also give place
        // 0; the first test rejects it. The last one rejects an x between two places.
        if (x < scoreLinePos[line].x || k > 4 || x != scoreLinePos[line].x + 17 * k) continue;
        // Picture 10 covers the whole line, four blanks and a 0, so it replaces all five places at
        // once.
        if (b == fakeDigit(10)) {
            panelShown[line] = "....0";
        } else {
            for (int d = 0; d < 10; ++d)
                if (b == fakeDigit(d)) panelShown[line][k] = static_cast<char>('0' + d);
        }
    }
}

void notePanelAtWelcome() {
    for (int line = 0; line < 5; ++line) panelAtWelcome[line] = panelShown[line];
}

TEST_F(NewGameTest, SecondGameWelcomesOverAnEmptyScorePanel) {
    plat::BitmapHandle saved[11];
    for (int i = 0; i < 11; ++i) {
        // The pictures are global, so they are kept here and put back once the dialog has closed.
        saved[i] = scoreDigitBitmaps[i];
        scoreDigitBitmaps[i] = fakeDigit(i);
    }
    drawBitmapFn = recordPanel;
    for (int line = 0; line < 5; ++line) {
        // Must come before the drawing: recordPanel writes single places and needs a string of
        // five characters to write into.
        panelShown[line] = "?????";
        panelAtWelcome[line].clear();
        // The lines get 4850, 4900, 4950, 5000 and 5050. None is 0, so a line that reads "....0"
        // later must have been redrawn.
        DrawScoreNumber(line, 4850 + 50 * line);  // what the last game left on the panel
    }
    GameHooks hooks{};
    // The copy is taken at the moment of the welcome. Looking at the panel only after the dialog
    // returned could not tell whether it was cleared before or after the welcome.
    hooks.showNextPlayer = notePanelAtWelcome;
    installHooks(hooks);

    runNewGame([&](plat::WindowHandle dlg) {
        allRowsNone(dlg);
        chooseRow(dlg, 0, ID_LOCAL0, "Alice");
        chooseRow(dlg, 1, ID_LOCAL0, "Bert");
        plat::clickItem(dlg, ID_START);
    });

    drawBitmapFn = plat::drawBitmap;
    for (int i = 0; i < 11; ++i) scoreDigitBitmaps[i] = saved[i];
    // panelAtWelcome was emptied before the start, so this also fails if the hook was never
    // called.
    for (int line = 0; line < 5; ++line) EXPECT_EQ(panelAtWelcome[line], "....0") << line;
}

}  // namespace
