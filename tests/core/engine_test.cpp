// Scripted turns with fixed dice through the turn engine's entry points: clicks, throws,
// refusals, busts, hot dice, stays, the final round, awards and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "recording.h"

namespace {
// Drives the turn engine through its entry points with scripted dice and checks what it leaves in
// its global state and what it reported. The fixture opens a two-seat local game, Alice in seat 0
// and Bob in seat 1. A typical test throws given faces, clicks dice into HOLD, then throws again
// or stays, and compares turnState, players, finalTotals and beatScore with worked values.
// Drawings, sounds, mails and dialogs are read from rec, which clearRecords empties so that just
// the step under test is seen. Parameterised tables cover throw sounds and award order, and seeded
// computer games are folded into one digest.
class Turn : public CoreTest {
protected:
    // The game is opened after the base fixture's SetUp, and the opening dialog is closed along
    // the way, so a test starts with Alice to throw and nothing held.
    void SetUp() override {
        CoreTest::SetUp();
        startLocalGame({{"Alice", Local}, {"Bob", Local}});
    }
    // Bob's turn in the final round: Alice reached the target with `aliceScore`.
    void finalRoundForBob(int aliceScore, int bobScore) {
        players[0].score = aliceScore;
        players[1].score = bobScore;
        // A seat that has not finished holds -1 in finalTotals, so a real total here marks Alice
        // as done and leaves Bob as the last to play. These globals are set before passTurn, so
        // Bob's turn begins with the final round already in force.
        finalTotals[0] = aliceScore;
        beatScore = aliceScore;
        passTurn();
        clearRecords();
    }
    // Copies the six slots in place, with 0 for an empty one, so a comparison checks which column
    // a die sits in as well as its face.
    static std::vector<int> faces(const DiceArea& a) {
        return std::vector<int>(a.dice, a.dice + 6);
    }
};

TEST_F(Turn, StartPlayOpensWithSeatZero) {
    EXPECT_EQ(currentSeat, 0);
    EXPECT_EQ(gameInProgress, 1) << "closing the opening NextPlayer dialog starts play";
    EXPECT_STREQ(statusText, "Alice you are up.");
    EXPECT_STREQ(nextPlayerCaption, "Welcome to Quorvane Dice!");
    EXPECT_STREQ(nextPlayerLine1, "Alice you are up.");
    EXPECT_STREQ(nextPlayerLine2, "Press Ok to begin the game.");
    EXPECT_EQ(rec.playButtons, 1);
    EXPECT_EQ(computerActionCount, 0);
}

TEST_F(Turn, ClickOnOneOfAKindMovesTheGroupAndSinglesMoveAlone) {
    ASSERT_EQ(rollFaces({5, 2, 5, 5, 3, 1}), 1);
    // Three 5s give 500 and the single 1 gives 100; the 2 and the 3 add nothing.
    EXPECT_EQ(turnState.rollPoints, 600);

    // Slot 0 shows a 5, so the 5s in slots 0, 2 and 3 go together, and each keeps its column in
    // the HOLD area.
    EXPECT_EQ(clickRoll(0), 1);
    EXPECT_EQ(faces(turnState.holdArea), (std::vector<int>{5, 0, 5, 5, 0, 0}));
    EXPECT_EQ(faces(turnState.rollArea), (std::vector<int>{0, 2, 0, 0, 3, 1}));
    EXPECT_EQ(turnState.holdArea.count, 3);
    EXPECT_EQ(turnState.rollArea.count, 3);

    EXPECT_EQ(clickRoll(5), 1);
    EXPECT_EQ(turnState.holdArea.dice[5], 1);
    EXPECT_EQ(turnState.holdArea.count, 4);

    EXPECT_EQ(clickHold(2), 1) << "dice go back one at a time";
    EXPECT_EQ(faces(turnState.holdArea), (std::vector<int>{5, 0, 0, 5, 0, 1}));
    EXPECT_EQ(turnState.rollArea.dice[2], 5);
    EXPECT_EQ(turnState.rollArea.count, 3);
}

TEST_F(Turn, ClicksThatHitNoDieMoveNothing) {
    rollFaces({5, 2, 5, 5, 3, 1});
    clickRoll(0);
    // Halfway between the right edge of slot 0 and the left edge of slot 1, so the point lies on
    // neither die.
    const int gapX = (rollAreaSlots[0].right + rollAreaSlots[1].left) / 2;
    EXPECT_EQ(
        selectDieAt(static_cast<int16_t>(gapX), static_cast<int16_t>(rollAreaSlots[0].top + 10)),
        0);
    // The earlier click took all three 5s, so slot 0 is empty here although its rectangle is still
    // hit.
    EXPECT_EQ(clickRoll(0), 0) << "an empty roll slot";
    EXPECT_EQ(clickHold(1), 0) << "an empty hold slot";
    EXPECT_EQ(selectDieAt(static_cast<int16_t>(rollAreaSlots[0].left),
                          static_cast<int16_t>(rollAreaSlots[0].top + 10)),
              0)
        << "edges are outside";
    EXPECT_EQ(selectDieAt(200, 5), 0);
    EXPECT_EQ(turnState.holdArea.count, 3);
}

// The die under the pointer does not matter: a right click on the 3 in slot 4 moves all six,
// including the 2 and the 3 that score nothing, and another in the HOLD area brings them back to
// the same columns.
TEST_F(Turn, RightButtonMovesWholeAreas) {
    rollFaces({5, 2, 5, 5, 3, 1});
    EXPECT_EQ(rightClickRoll(4), 1);
    EXPECT_EQ(turnState.holdArea.count, 6);
    EXPECT_EQ(turnState.rollArea.count, 0);
    EXPECT_EQ(faces(turnState.holdArea), (std::vector<int>{5, 2, 5, 5, 3, 1}));

    EXPECT_EQ(rightClickHold(0), 1);
    EXPECT_EQ(turnState.holdArea.count, 0);
    EXPECT_EQ(faces(turnState.rollArea), (std::vector<int>{5, 2, 5, 5, 3, 1}));
}

TEST_F(Turn, TwosRuleMakesEveryTwoMoveAlone) {
    gameOptions.twosRule = 1;
    rollFaces({2, 2, 2, 1, 3, 4});
    clickRoll(0);
    EXPECT_EQ(turnState.holdArea.count, 1);

    // Without the reset the second throw would follow a held 2 from the first half instead of
    // opening a new turn.
    resetTurn();
    gameOptions.twosRule = 0;
    rollFaces({2, 2, 2, 1, 3, 4});
    clickRoll(0);
    EXPECT_EQ(turnState.holdArea.count, 3);
}

TEST_F(Turn, ClicksSendHoldAndUnholdMailInANetworkGame) {
    rollFaces({5, 2, 5, 5, 3, 1});
    // Switched on after the throw, so the clicks alone run as network play. The 1 in slot 5 goes
    // out and comes back, then the 2 in slot 1 goes out, which gives three mails in that order.
    networkGame = 1;
    clickRoll(5);
    clickHold(5);
    clickRoll(1);
    EXPECT_EQ(rec.mails,
              (std::vector<std::pair<int, int>>{{NMT_HOLD, 0}, {NMT_UNHOLD, 0}, {NMT_HOLD, 0}}));
}

// Held dice are not thrown again: with three 1s moved to HOLD, 6 - 3 = 3 dice remain.
TEST_F(Turn, DiceToThrowCountsWhatIsLeft) {
    EXPECT_EQ(diceToThrow(), 6);
    rollFaces({1, 1, 1, 2, 3, 4});
    clickRoll(0);
    EXPECT_EQ(diceToThrow(), 3);
}

// The faces are random, so their range is checked rather than their values. The dice thrown fill
// the slots from 0 upwards and the remaining slots must be cleared to 0, or faces of a larger
// earlier throw would linger.
TEST_F(Turn, ThrowDiceGivesFacesOneToSix) {
    for (int n = 0; n <= 6; ++n) {
        throwDice(n);
        EXPECT_EQ(turnState.rolledDice.count, n);
        for (int i = 0; i < 6; ++i) {
            if (i < n) {
                EXPECT_GE(turnState.rolledDice.dice[i], 1);
                EXPECT_LE(turnState.rolledDice.dice[i], 6);
            } else {
                EXPECT_EQ(turnState.rolledDice.dice[i], 0);
            }
        }
    }
    // Counts outside 0 to 6 are clamped to the nearer end, which keeps the six-slot array from
    // being overrun.
    throwDice(99);
    EXPECT_EQ(turnState.rolledDice.count, 6);
    throwDice(-3);
    EXPECT_EQ(turnState.rolledDice.count, 0);
}

// A refused roll returns 0, leaves the previous throw on the table and does not raise
// turnRollCount, so the player can still hold a die and try again.
TEST_F(Turn, RollWithEmptyHoldIsRefused) {
    rollFaces({1, 3, 4, 4, 6, 2});
    clearRecords();
    EXPECT_EQ(rollFaces({2, 2, 2, 2, 2}), 0);
    EXPECT_EQ(lastStatus(), "YOU CAN'T ROLL: There are no dice in HOLD area!");
    EXPECT_EQ(rec.sounds, std::vector<int>{SOUND_REFUSED});
    EXPECT_EQ(faces(turnState.rollArea), (std::vector<int>{1, 3, 4, 4, 6, 2})) << "never shown";
    EXPECT_EQ(turnState.turnRollCount, 1);
}

// The held 1 scores but the held 3 does not, and one idle die is enough to refuse the whole roll.
// The check comes before anything is set aside, so setAside and carryFace keep their starting
// values.
TEST_F(Turn, RollWithNonScoringHoldIsRefused) {
    rollFaces({1, 3, 4, 4, 6, 2});
    clickRoll(0);
    clickRoll(1);
    clearRecords();
    EXPECT_EQ(rollFaces({5, 5, 5, 5}), 0);
    EXPECT_EQ(lastStatus(), "YOU CAN'T ROLL: Non-scoring dice in HOLD area!");
    EXPECT_EQ(rec.sounds, std::vector<int>{SOUND_REFUSED});
    EXPECT_EQ(turnState.setAside.count, 0);
    EXPECT_EQ(turnState.carryFace, -1);
}

TEST_F(Turn, RefusalsForASeatPlayedElsewhereAreSilent) {
    // A differing machine name makes Alice someone else's player. The roll is refused for its
    // empty HOLD area and the stay for its 100 points, yet both just return 0 with no text or
    // sound here.
    copyText(players[0].machineName, NAME_SIZE, "\\\\elsewhere");
    rollFaces({1, 3, 4, 4, 6, 2});
    clearRecords();
    EXPECT_EQ(rollFaces({2, 2, 2, 2, 2}), 0);
    EXPECT_EQ(doStay(), 0);
    EXPECT_TRUE(rec.statusLines.empty());
    EXPECT_TRUE(rec.sounds.empty());
}

TEST_F(Turn, StayBeforeRollingIsRefused) {
    EXPECT_EQ(doStay(), 0);
    EXPECT_EQ(lastStatus(), "YOU CAN'T STAY: You have to roll first!");
    EXPECT_EQ(rec.sounds, std::vector<int>{SOUND_REFUSED});
}

TEST_F(Turn, OpeningNeeds500) {
    rollFaces({1, 1, 5, 5, 2, 3});
    clickRoll(0);
    clickRoll(1);
    clickRoll(2);
    clickRoll(3);
    // The four held dice make 100 + 100 + 50 + 50 = 300 and this throw adds 150, so the standing
    // total is 450, one 5 short of the opening minimum.
    rollFaces({1, 5});
    EXPECT_EQ(turnState.standingTotal, 450);
    EXPECT_EQ(lastStatus(), "Alice you need 500 points to stay.");
    clearRecords();
    EXPECT_EQ(doStay(), 0);
    EXPECT_EQ(lastStatus(), "YOU CAN'T STAY: You need more than 500 points to stay!");
    EXPECT_EQ(rec.sounds, std::vector<int>{SOUND_REFUSED});
    EXPECT_EQ(players[0].score, 0);
}

// No die is clicked before the stay: scoring dice still in the roll area count too, so 5, 5, 5 is
// worth 500 at once. An opening of exactly 500 is accepted.
TEST_F(Turn, StayWithExactly500) {
    rollFaces({5, 5, 5, 2, 3, 4});
    EXPECT_EQ(lastStatus(), "If you roll again, you will be risking 500 points.");
    EXPECT_EQ(rec.scoreNumbers[0], 500);
    EXPECT_EQ(rec.scoreNumbers[4], 500);
    clearRecords();
    EXPECT_EQ(doStay(), 1);
    EXPECT_EQ(players[0].score, 500);
    EXPECT_EQ(turnState.turnPoints, 500);
    ASSERT_GE(rec.statusLines.size(), 2u);
    EXPECT_EQ(rec.statusLines[0], "Alice has decided to stay gaining 500 points.");
    EXPECT_EQ(lastStatus(), "Bob you are up.");
    EXPECT_EQ(rec.nextPlayerTexts,
              std::vector<std::string>{"Next up Bob | Alice has decided to stay, | and is now 500 "
                                       "points closer to winning the game."});
    EXPECT_EQ(rec.soundCount(SOUND_AWARD), 0) << "500 only equals the breakout record";
    EXPECT_EQ(currentSeat, 1);
    EXPECT_EQ(rec.scoreNumbers[3], 0);
    EXPECT_EQ(rec.scoreNumbers[4], 0);
    // Outside the final round beatScore also follows the stay, while finalTotals stays at -1
    // because Alice has not reached the target and will play again.
    EXPECT_EQ(beatScore, 500);
    EXPECT_EQ(finalTotals[0], -1);
}

TEST_F(Turn, RiskTextNamesAPlayerAtAnotherMachine) {
    copyText(players[0].machineName, NAME_SIZE, "\\\\elsewhere");
    rollFaces({5, 5, 5, 2, 3, 4});
    EXPECT_EQ(lastStatus(), "If Alice rolls again, 500 points will be at risk.");
}

// The held 1 puts 100 points at risk, and 2, 3, 4, 6, 6 scores nothing, so those 100 are lost. The
// engine passes the turn within the same call, which is why the bust text has to be searched for:
// the last status line is already Bob's.
TEST_F(Turn, BustPassesTheTurn) {
    rollFaces({1, 2, 3, 4, 6, 6});
    clickRoll(0);
    clearRecords();
    EXPECT_EQ(rollFaces({2, 3, 4, 6, 6}), 1);
    EXPECT_EQ(rec.sounds, (std::vector<int>{SOUND_DICE_THROWN, SOUND_BUST}));
    EXPECT_NE(std::find(rec.statusLines.begin(), rec.statusLines.end(), "Sorry Alice you busted!"),
              rec.statusLines.end());
    EXPECT_EQ(
        rec.nextPlayerTexts,
        std::vector<std::string>{"Next up Bob | Alice has busted, | and has lost 100 points."});
    EXPECT_EQ(lastStatus(), "Bob you are up.");
    EXPECT_EQ(currentSeat, 1);
    EXPECT_EQ(players[0].score, 0);
    EXPECT_EQ(finalTotals[0], -1);
    EXPECT_EQ(turnState.rollArea.count, 0);
    EXPECT_EQ(rec.scoreNumbers[0], 0);
    EXPECT_EQ(rec.scoreNumbers[1], 0);
    EXPECT_EQ(rec.scoreNumbers[2], 0);
    EXPECT_EQ(rec.gameOvers, 0);
}

// A bust with all six dice adds a third sound after the ordinary bust sound; the five-dice bust
// above has just two.
TEST_F(Turn, BustWithSixDiceOnTheOpening) {
    rollFaces({2, 3, 4, 6, 6, 3});
    EXPECT_EQ(rec.sounds, (std::vector<int>{SOUND_DICE_THROWN, SOUND_BUST, SOUND_SIX_DICE_BUST}));
}

// Seat 1 is the last of two, so the next name has to wrap round to seat 0. Both ways of ending a
// turn are tried, the bust first and then the stay. A result of 0 from rfind with position 0 means
// the text starts with that name.
TEST_F(Turn, LastSeatsNextUpNamesSeatZero) {
    passTurn();
    clearRecords();
    rollFaces({2, 3, 4, 6, 6, 3});
    ASSERT_EQ(rec.nextPlayerTexts.size(), 1u);
    EXPECT_EQ(rec.nextPlayerTexts[0].rfind("Next up Alice |", 0), 0u);
    EXPECT_EQ(currentSeat, 0);

    passTurn();
    rollFaces({5, 5, 5, 2, 3, 4});
    clearRecords();
    doStay();
    ASSERT_EQ(rec.nextPlayerTexts.size(), 1u);
    EXPECT_EQ(rec.nextPlayerTexts[0].rfind("Next up Alice |", 0), 0u);
}

// Three 1s give 1000 and three 5s give 500, and with all six dice used the next throw takes six
// again. That throw moves 1500 to bankedPoints, empties setAside and restarts setRollNumber at 1,
// while turnRollCount goes on to 3. The new 1 brings the standing total to 1500 + 100 = 1600.
TEST_F(Turn, HotDiceBanksTheSetAndThrowsSixAgain) {
    rollFaces({1, 1, 1, 2, 3, 4});
    clickRoll(0);
    rollFaces({5, 5, 5});
    EXPECT_EQ(turnState.setPoints, 1000);
    EXPECT_EQ(turnState.standingTotal, 1500);
    clickRoll(0);
    EXPECT_EQ(diceToThrow(), 6);
    EXPECT_EQ(rollFaces({2, 3, 4, 6, 6, 1}), 1);
    EXPECT_EQ(turnState.bankedPoints, 1500);
    EXPECT_EQ(turnState.setPoints, 0);
    EXPECT_EQ(turnState.setAside.count, 0);
    EXPECT_EQ(turnState.setRollNumber, 1);
    EXPECT_EQ(turnState.turnRollCount, 3);
    EXPECT_EQ(turnState.rollArea.count, 6);
    EXPECT_EQ(turnState.rollPoints, 100);
    EXPECT_EQ(turnState.standingTotal, 1600);
    EXPECT_EQ(turnState.carryFace, -1);
}

// The 5 in slot 3 is clicked before the 1 in slot 1, yet the row reads 1, 5: dice are taken in
// slot order, not click order, and packed from the left. turnPoints is 100 + 50 and leaves out the
// 1 just thrown.
TEST_F(Turn, HeldDiceAreSetAsideInOrder) {
    rollFaces({3, 1, 4, 5, 6, 6});
    clickRoll(3);
    clickRoll(1);
    rollFaces({4, 4, 1, 6});
    EXPECT_EQ(faces(turnState.setAside), (std::vector<int>{1, 5, 0, 0, 0, 0}));
    EXPECT_EQ(turnState.setAside.count, 2);
    EXPECT_EQ(turnState.setPoints, 150);
    EXPECT_EQ(turnState.turnPoints, 150);
}

// 9000 + 1000 only ties Alice's 10000. The last round needs a strictly higher total, and 50 is the
// worth of a single 5, hence "50 more points".
TEST_F(Turn, FinalRoundStayAtBeatScoreIsRefused) {
    finalRoundForBob(10000, 9000);
    rollFaces({1, 1, 1, 2, 3, 4});
    EXPECT_EQ(turnState.standingTotal, 10000);
    EXPECT_EQ(lastStatus(), "Bob you need 50 more points to take the lead.");
    clearRecords();
    EXPECT_EQ(doStay(), 0);
    EXPECT_EQ(lastStatus(), "YOU CAN'T STAY: You need more than 10000 points to stay!");
}

// The extra 5 makes 9000 + 1000 + 50 = 10050, one step past the tie refused above. Three awards
// change hands but share one award sound, after the overtaking sound. Bob is the last seat without
// a final total, so the game ends here.
TEST_F(Turn, FinalRoundStayBy50TakesTheLeadAndEndsTheGame) {
    finalRoundForBob(10000, 9000);
    rollFaces({1, 1, 1, 5, 2, 3});
    EXPECT_EQ(lastStatus(), "Bob you're in the lead by 50 points.");
    clearRecords();
    EXPECT_EQ(doStay(), 1);
    EXPECT_EQ(players[1].score, 10050);
    EXPECT_EQ(beatScore, 10050);
    EXPECT_EQ(finalTotals[1], 10050);
    EXPECT_EQ(rec.sounds, (std::vector<int>{SOUND_LEADER_OVERTAKEN, SOUND_AWARD}));
    EXPECT_EQ(std::string(awards[AWARD_COME_FROM_BEHIND].holder), "Bob");
    EXPECT_EQ(awards[AWARD_COME_FROM_BEHIND].value, 1050);
    EXPECT_EQ(awards[AWARD_HIGH_SCORE].value, 10050);
    EXPECT_EQ(awards[AWARD_SINGLE_TURN].value, 1050);
    EXPECT_EQ(rec.gameOvers, 1);
    // gameFinished must already be 1 when the gameOver hook runs, not set after it returns.
    EXPECT_EQ(rec.gameFinishedAtGameOver, 1) << "the results' close box must end the program";
    EXPECT_TRUE(rec.nextPlayerTexts.empty());
    EXPECT_EQ(currentSeat, 1) << "the game ended without passing the turn";
}

// 9500 + 1000 = 10500 passes the target. That fixes Alice's final total and the score to beat, but
// Bob still has -1 in finalTotals, so he gets his turn and the game is not over.
TEST_F(Turn, FirstToTheTargetSetsTheScoreToBeat) {
    players[0].score = 9500;
    rollFaces({1, 1, 1, 2, 3, 4});
    clearRecords();
    EXPECT_EQ(doStay(), 1);
    EXPECT_EQ(rec.sounds.front(), SOUND_TARGET_REACHED);
    EXPECT_EQ(beatScore, 10500);
    EXPECT_EQ(finalTotals[0], 10500);
    EXPECT_EQ(finalTotals[1], -1);
    EXPECT_EQ(rec.gameOvers, 0);
    EXPECT_EQ(currentSeat, 1);
}

// Bob held 1000 on top of his 3000 before throwing 2, 3, 4, and the 4000 he had reached is
// recorded as his final total even though he busted.
TEST_F(Turn, BustInTheFinalRoundFinishesWithTheTotalReached) {
    finalRoundForBob(10000, 3000);
    rollFaces({1, 1, 1, 2, 3, 4});
    clickRoll(0);
    clearRecords();
    rollFaces({2, 3, 4});
    EXPECT_EQ(rec.sounds,
              (std::vector<int>{SOUND_DICE_THROWN, SOUND_BUST, SOUND_FINAL_ROUND_BUST}));
    EXPECT_EQ(finalTotals[1], 4000);
    EXPECT_EQ(rec.gameOvers, 1);
    EXPECT_EQ(rec.gameFinishedAtGameOver, 1) << "the results' close box must end the program";
    EXPECT_TRUE(rec.nextPlayerTexts.empty());
}

// Nothing was held before the bust, so the final total is 0, unlike the 4000 above. The results
// column nevertheless shows 3000, in brackets.
TEST_F(Turn, BustOnTheFirstFinalRoundThrowFinishesWithZero) {
    finalRoundForBob(10000, 3000);
    rollFaces({2, 3, 4, 6, 6, 3});
    EXPECT_EQ(finalTotals[1], 0);
    chooseWinner();
    char column[16];
    resultColumnText(1, column, sizeof column);
    EXPECT_STREQ(column, "(3000)");
}

// The turn builds 1000 + 50, then another 50, and the last die is a 3, so 1100 points are lost.
// One award sound and one check entry must come of it.
TEST_F(Turn, BigBustTakesTheAwardWithOneSound) {
    rollFaces({1, 1, 1, 5, 2, 3});
    clickRoll(0);
    clickRoll(3);
    rollFaces({5, 2});
    clickRoll(0);
    clearRecords();
    rollFaces({3});
    EXPECT_EQ(turnState.turnPoints, 1100);
    EXPECT_EQ(rec.soundCount(SOUND_AWARD), 1);
    EXPECT_EQ(std::string(awards[AWARD_BIGGEST_BUST].holder), "Alice");
    EXPECT_EQ(awards[AWARD_BIGGEST_BUST].value, 1100);
    EXPECT_EQ(rec.awardChecks, (std::vector<std::pair<int, std::string>>{{6, "Alice"}}));
}

// Losing 1000 leaves the holder in place, while the 1100 above takes the award: a record has to be
// beaten, not matched.
TEST_F(Turn, EqualBustDoesNotTakeTheAward) {
    rollFaces({1, 1, 1, 2, 3, 4});
    clickRoll(0);
    clearRecords();
    rollFaces({2, 3, 4});
    EXPECT_EQ(turnState.turnPoints, 1000);
    EXPECT_EQ(rec.soundCount(SOUND_AWARD), 0);
    EXPECT_STREQ(awards[AWARD_BIGGEST_BUST].holder, "Orvo Lenk");
}

TEST_F(Turn, StayBreakingSeveralRecordsPlaysOneSound) {
    rollFaces({1, 1, 1, 1, 5, 5});  // 2100: breakout, single turn
    clearRecords();
    doStay();
    EXPECT_EQ(awards[AWARD_BREAKOUT].value, 2100);
    EXPECT_EQ(awards[AWARD_SINGLE_TURN].value, 2100);
    EXPECT_EQ(awards[AWARD_HIGH_SCORE].value, 5000) << "2100 does not beat the high score";
    EXPECT_EQ(rec.soundCount(SOUND_AWARD), 1);
    // One save for each award taken, breakout and single turn, although they share a sound.
    EXPECT_EQ(rec.awardSaves, 2);
}

struct BigThrow {
    std::vector<int> dice;
    int twos;
    // Compared by number in the test body: 11 means SOUND_BIG_THROW is expected and 4 means
    // SOUND_TOP_THROW.
    int sound;  // -1 none
};

class BigThrowSounds : public Turn, public ::testing::WithParamInterface<BigThrow> {};

TEST_P(BigThrowSounds, AfterTheThrow) {
    gameOptions.twosRule = GetParam().twos;
    rollFaces(GetParam().dice);
    const bool big = rec.soundCount(SOUND_BIG_THROW) > 0;
    const bool huge = rec.soundCount(SOUND_TOP_THROW) > 0;
    // Both sounds are tested as equalities, so a row with -1 fails if either is played, and a row
    // with 11 fails if the top sound comes along with it.
    EXPECT_EQ(big, GetParam().sound == 11);
    EXPECT_EQ(huge, GetParam().sound == 4);
}

// In these rows the sound goes with four 1s or with five or more of a face from 3 to 6. Three 1s,
// four 5s, four 6s and five or six 2s stay quiet. Some rows throw fewer than six dice to show that
// the number thrown is not what decides.
INSTANTIATE_TEST_SUITE_P(
    Throws, BigThrowSounds,
    ::testing::Values(BigThrow{{1, 1, 1, 1, 2, 3}, 1, 11}, BigThrow{{6, 6, 6, 6, 6, 2}, 1, 11},
                      BigThrow{{3, 3, 3, 3, 3, 1}, 1, 11}, BigThrow{{2, 2, 2, 2, 2, 3}, 0, -1},
                      BigThrow{{1, 1, 1, 2, 3, 4}, 1, -1}, BigThrow{{4, 4, 4, 4, 4, 4}, 1, 11},
                      BigThrow{{5, 5, 5, 5, 5, 2}, 1, 11}, BigThrow{{4, 4, 4, 4, 4}, 0, 11},
                      BigThrow{{5, 5, 5, 5, 1, 2}, 1, -1}, BigThrow{{2, 2, 2, 2, 2, 2}, 0, -1},
                      BigThrow{{6, 6, 6, 6, 1}, 1, -1}, BigThrow{{1, 1, 1, 1}, 1, 11}));

TEST_F(Turn, Throw4500PlaysItsOwnSound) {
    // Planted before the throw so that one more 1 is worth 4500 instead of its usual 100; the top
    // sound then replaces the big-throw sound rather than joining it.
    turnState.singleOneHolds = 5;
    rollFaces({1});
    EXPECT_EQ(turnState.rollPoints, 4500);
    EXPECT_EQ(rec.soundCount(SOUND_TOP_THROW), 1);
    EXPECT_EQ(rec.soundCount(SOUND_BIG_THROW), 0);
}

// No faces are given here, so the test looks at the first sound alone; what follows it may depend
// on the dice.
TEST_F(Turn, RollCommandInALocalGameThrowsAndApplies) {
    EXPECT_EQ(rollCommand(), 1);
    EXPECT_EQ(turnState.turnRollCount, 1);
    EXPECT_EQ(rec.sounds.front(), SOUND_DICE_THROWN);
}

// The machine that runs the game throws the dice itself and mails the result as NMT_ROLLED, so
// rolledDice is filled while turnRollCount is still 0.
TEST_F(Turn, CommandsInANetworkGameGoOutAsMail) {
    networkGame = 1;
    EXPECT_EQ(rollCommand(), 1);
    EXPECT_EQ(turnState.turnRollCount, 0) << "applied when the mail comes back";
    EXPECT_EQ(turnState.rolledDice.count, 6);
    EXPECT_EQ(stayCommand(), 1);
    EXPECT_EQ(rec.mails, (std::vector<std::pair<int, int>>{{NMT_ROLLED, 0}, {NMT_STAYED, 0}}));

    // Now the same commands come from a client, which sends the requests NMT_ROLL and NMT_STAY
    // instead of results. With mailResult at 0 both commands return 0, so a failed send reaches
    // the caller.
    runsGame = 0;
    isClient = 1;
    rec.mails.clear();
    rec.mailResult = 0;
    EXPECT_EQ(rollCommand(), 0);
    EXPECT_EQ(stayCommand(), 0);
    EXPECT_EQ(rec.mails, (std::vector<std::pair<int, int>>{{NMT_ROLL, 0}, {NMT_STAY, 0}}));
}

// Both commands return 1 although nothing is thrown or stayed, so a caller cannot take 1 as proof
// that the turn moved on.
TEST_F(Turn, CommandsWaitWhilePlayIsDisabled) {
    playEnabled = 0;
    EXPECT_EQ(rollCommand(), 1);
    EXPECT_EQ(stayCommand(), 1);
    EXPECT_EQ(turnState.turnRollCount, 0);
    EXPECT_TRUE(rec.sounds.empty());
}

// The stay is carried out after play has been disabled, so the closing status is the waiting text
// instead of the next player's name.
TEST_F(Turn, StayStatusWaitsWhenPlayIsDisabled) {
    rollFaces({5, 5, 5, 2, 3, 4});
    playEnabled = 0;
    doStay();
    EXPECT_EQ(lastStatus(), "Waiting for other players.");
}

// Passing to a computer seat loads that seat's dice style, disables the play buttons and queues
// one roll. Passing back to a person must empty that queue, or the computer's roll would be played
// in Alice's turn.
TEST_F(Turn, PassTurnSelectsTheStyleAndTheButtons) {
    players[1].diceStyle = 7;
    players[1].kind = Computer;
    rollFaces({5, 5, 5, 2, 3, 4});
    passTurn();
    EXPECT_EQ(currentSeat, 1);
    EXPECT_EQ(rec.dieStyle, 7);
    EXPECT_EQ(rec.playButtons, 0);
    EXPECT_EQ(computerActionCount, 1);
    EXPECT_EQ(computerActions[0], CA_ROLL);
    EXPECT_EQ(turnState.rollArea.count, 0);

    passTurn();
    EXPECT_EQ(rec.playButtons, 1);
    EXPECT_EQ(computerActionCount, 0);
}

// Passing the turn to a computer twice (Play Again does) still leaves one roll action.
TEST_F(Turn, AComputerTurnStartsWithOneRollAction) {
    players[0].kind = Computer;
    // One past the last seat, so passTurn wraps to seat 0, the computer. Repeating it with a roll
    // already queued must not add a second.
    currentSeat = seatCount;
    passTurn();
    currentSeat = seatCount;
    passTurn();
    EXPECT_EQ(computerActionCount, 1);
}

TEST_F(CoreTest, ShuffleKeepsTheSeatsAndLeavesTheRestAlone) {
    const char* names[6] = {"Ann", "Ben", "Cat", "Dan", "Eve", "Fay"};
    for (int i = 0; i < 6; ++i) copyText(players[i].name, NAME_SIZE, names[i]);
    seatCount = 4;
    // A single shuffle may give back the order it started with, so a change is looked for over all
    // 20 rounds. Sorting the four names afterwards shows that none was lost or doubled, and seats
    // 4 and 5 lie beyond seatCount and must keep theirs.
    bool moved = false;
    for (int round = 0; round < 20; ++round) {
        shuffleSeats();
        std::vector<std::string> seats;
        for (int i = 0; i < 4; ++i) seats.emplace_back(players[i].name);
        moved = moved || seats != std::vector<std::string>{"Ann", "Ben", "Cat", "Dan"};
        std::sort(seats.begin(), seats.end());
        EXPECT_EQ(seats, (std::vector<std::string>{"Ann", "Ben", "Cat", "Dan"}));
        EXPECT_STREQ(players[4].name, "Eve");
        EXPECT_STREQ(players[5].name, "Fay");
    }
    EXPECT_TRUE(moved);
}

// With no person to press Ok, play is already under way and seat 0 has its roll queued when the
// setup returns.
TEST_F(CoreTest, StartPlayWithComputersOnlyNeedsNoDialog) {
    startLocalGame({{"R2D2", Computer}, {"HAL", Computer}});
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(computerActionCount, 1);
    EXPECT_EQ(computerActions[0], CA_ROLL);
}

TEST_F(CoreTest, StartPlayShowsTheOpeningDialogUnlessComputersOnly) {
    // Keeps the recorded dialog open, so the state between showing and closing it can be seen: the
    // text is out but gameInProgress is still 0. One person at the table is enough to bring the
    // dialog up.
    rec.closeNextPlayer = false;
    seatCount = 2;
    players[1].kind = Computer;
    runsGame = 1;
    startPlay();
    ASSERT_EQ(rec.nextPlayerTexts.size(), 1u);
    EXPECT_EQ(rec.nextPlayerTexts[0],
              "Welcome to Quorvane Dice! | Player1 you are up. | Press Ok to begin the game.");
    EXPECT_EQ(gameInProgress, 0) << "the dialog is still open";
}
// The big-throw sounds close every doRoll, also one whose throw is refused: the roll area still
// shows the last throw.
TEST_F(Turn, BigThrowSoundFollowsARefusedThrowToo) {
    rollFaces({1, 1, 1, 1, 2, 3});
    EXPECT_EQ(rec.soundCount(SOUND_BIG_THROW), 1);
    clearRecords();
    EXPECT_EQ(rollFaces({2, 3, 4, 6, 6}), 0) << "nothing in HOLD";
    EXPECT_EQ(rec.sounds, (std::vector<int>{SOUND_REFUSED, SOUND_BIG_THROW}));
}

// After a bust the next seat stands at its score, after a stay at 0; a first-throw bust in the
// final round finishes the seat with that standing total.
TEST_F(CoreTest, FinalRoundFirstThrowBustsFinishWithTheStandingTotal) {
    // Three seats are needed: Bob's turn follows Alice's stay and Cat's follows Bob's bust, so
    // both starting totals occur in one final round.
    startLocalGame({{"Alice", Local}, {"Bob", Local}, {"Cat", Local}});
    players[0].score = 9500;
    players[1].score = 3000;
    players[2].score = 4000;
    rollFaces({1, 1, 1, 2, 3, 4});
    ASSERT_EQ(doStay(), 1);
    ASSERT_EQ(beatScore, 10500);
    ASSERT_EQ(currentSeat, 1);

    rollFaces({2, 3, 4, 6, 6, 3});
    EXPECT_EQ(finalTotals[1], 0) << "the turn began after a stay";
    ASSERT_EQ(currentSeat, 2);
    EXPECT_EQ(turnState.standingTotal, 4000);

    rollFaces({2, 3, 4, 6, 6, 3});
    EXPECT_EQ(finalTotals[2], 4000) << "the turn began after a bust";
    EXPECT_EQ(rec.gameOvers, 1);
}

// The award tests of a stay run in a fixed order (seen in the order of the check entries):
// breakout or high score, single turn, most rolls, high score again, then come from behind.
struct StayAwards {
    const char* what;
    // Used when finalRound is false; otherwise Bob is the one who stays, starting from 9000.
    int aliceScore;
    bool finalRound;  // Alice reached 10000 and Bob plays his last turn
    std::vector<int> dice;
    int rolls;
    std::vector<int> order;
    std::vector<int> sounds;
};

class StayAwardOrder : public Turn, public ::testing::WithParamInterface<StayAwards> {};

TEST_P(StayAwardOrder, TestsInOrder) {
    const StayAwards& c = GetParam();
    if (c.finalRound) {
        finalRoundForBob(10000, 9000);
    } else {
        players[0].score = c.aliceScore;
    }
    rollFaces(c.dice);
    // Overwritten after the single scripted throw, so that throw counts as the end of a turn of
    // this many rolls: 6 takes the most-rolls award in the rows below, 2 does not.
    turnState.turnRollCount = c.rolls;
    clearRecords();
    ASSERT_EQ(doStay(), 1) << c.what;
    std::vector<int> order;
    for (const auto& check : rec.awardChecks) order.push_back(check.first);
    EXPECT_EQ(order, c.order) << c.what;
    std::vector<int> sounds = rec.sounds;
    EXPECT_EQ(sounds, c.sounds) << c.what;
}

// The fixture's high score is 5000. The ordinary stay reaches 4000 + 2000 = 6000 and takes it,
// while the last row stops at 4500 and takes nothing. In the lead row 9000 + 2100 = 11100 takes
// the high score first, and the later high-score test adds no second entry. Entries appear for
// awards taken, so an empty order means no record fell.
INSTANTIATE_TEST_SUITE_P(
    Stays, StayAwardOrder,
    ::testing::Values(
        StayAwards{"getting on the board",
                   0,
                   false,
                   {1, 1, 1, 1, 1, 1},
                   6,
                   {AWARD_BREAKOUT, AWARD_SINGLE_TURN, AWARD_MOST_ROLLS, AWARD_HIGH_SCORE},
                   {SOUND_AWARD}},
        StayAwards{"an ordinary stay",
                   4000,
                   false,
                   {1, 1, 1, 1, 2, 3},
                   6,
                   {AWARD_SINGLE_TURN, AWARD_MOST_ROLLS, AWARD_HIGH_SCORE},
                   {SOUND_AWARD}},
        StayAwards{"taking the lead",
                   0,
                   true,
                   {1, 1, 1, 1, 5, 5},
                   6,
                   {AWARD_HIGH_SCORE, AWARD_SINGLE_TURN, AWARD_MOST_ROLLS, AWARD_COME_FROM_BEHIND},
                   {SOUND_LEADER_OVERTAKEN, SOUND_AWARD}},
        StayAwards{"no record", 4000, false, {5, 5, 5, 2, 3, 4}, 2, {}, {}}));

// A die clicked between the areas never lands on a slot that is already taken, whatever the
// areas held when they arrived.
TEST_F(Turn, ClicksNeverDropADieOnAnother) {
    rollFaces({5, 2, 5, 5, 3, 1});
    turnState.holdArea.dice[1] = 4;  // broken column: slot 1 full in both areas
    turnState.holdArea.count = 1;
    clickRoll(1);
    EXPECT_EQ(turnState.holdArea.dice[1], 4);
    EXPECT_EQ(turnState.rollArea.dice[1], 2);
    // The five 5s, 3s and 1s with a free column move across and the 2 in slot 1 stays, blocked by
    // the planted 4. Six dice thrown plus that 4 make seven, and the counts must still add up to
    // seven after each move.
    rightClickRoll(0);
    EXPECT_EQ(faces(turnState.holdArea), (std::vector<int>{5, 4, 5, 5, 3, 1}));
    EXPECT_EQ(faces(turnState.rollArea), (std::vector<int>{0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(turnState.rollArea.count + turnState.holdArea.count, 7);
    rightClickHold(0);
    EXPECT_EQ(faces(turnState.holdArea), (std::vector<int>{0, 4, 0, 0, 0, 0}));
    EXPECT_EQ(turnState.rollArea.count + turnState.holdArea.count, 7);

    // A click on one of a kind moves the group, but not onto the full column.
    resetTurn();
    ASSERT_EQ(rollFaces({5, 5, 2, 5, 3, 1}), 1);
    turnState.holdArea.dice[1] = 4;
    turnState.holdArea.count = 1;
    // The 5s lie in slots 0, 1 and 3. Slot 1 is blocked, so two of them move: HOLD goes from 1 to
    // 3 dice and the roll area from 6 to 4.
    clickRoll(0);
    EXPECT_EQ(faces(turnState.holdArea), (std::vector<int>{5, 4, 0, 5, 0, 0}));
    EXPECT_EQ(faces(turnState.rollArea), (std::vector<int>{0, 5, 2, 0, 3, 1}));
    EXPECT_EQ(turnState.holdArea.count, 3);
    EXPECT_EQ(turnState.rollArea.count, 4);
}

// Setting the held dice aside, against the rule written out die by die: each held die, slot by
// slot, goes onto the end of the row while the row has room (a row from mail may be full or hold
// a nonsense count) and leaves the HOLD area either way.
TEST_F(Turn, HeldDiceGoOntoTheEndOfTheRowWhileItHasRoom) {
    // Covers an empty HOLD area, one die at either end, gaps between dice, a group and a full
    // area.
    const std::vector<std::vector<int>> holds = {
        {0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 1},
        {4, 4, 4, 0, 0, 0}, {0, 0, 0, 0, 0, 3}, {2, 3, 4, 5, 6, 1},
    };
    for (const std::vector<int>& held : holds) {
        for (int rowCount : {0, 1, 3, 5, 6, 7, -1}) {
            DiceArea hold{};
            for (int i = 0; i < 6; ++i) {
                hold.dice[i] = held[static_cast<size_t>(i)];
                hold.count += hold.dice[i] != 0 ? 1 : 0;
            }
            DiceArea row{};
            // The row reads 6, 5, 4 and so on, so a moved or overwritten die shows up. A count of
            // 7 fills all six slots and -1 fills none, and the odd count itself is stored on the
            // next line.
            for (int i = 0; i < 6; ++i) row.dice[i] = i < rowCount ? 6 - i : 0;
            row.count = rowCount;

            DiceArea expectedHold = hold;
            DiceArea expectedRow = row;
            for (int i = 0; i < 6; ++i) {
                if (expectedHold.dice[i] == 0) continue;
                // The expected result for HOLD 0, 1, 0, 1, 0, 1 and a row of five: the first 1
                // takes the last place, the other two are dropped, and HOLD ends empty with count
                // 0. With a count of -1 or 7 the row is left as it was, since appending would
                // write outside the array.
                if (expectedRow.count >= 0 && expectedRow.count < 6)
                    expectedRow.dice[expectedRow.count++] = expectedHold.dice[i];
                expectedHold.dice[i] = 0;
                --expectedHold.count;
            }

            turnState.holdArea = hold;
            turnState.setAside = row;
            setAsideHeldDice();
            EXPECT_EQ(faces(turnState.holdArea), faces(expectedHold)) << rowCount;
            EXPECT_EQ(turnState.holdArea.count, expectedHold.count) << rowCount;
            EXPECT_EQ(faces(turnState.setAside), faces(expectedRow)) << rowCount;
            EXPECT_EQ(turnState.setAside.count, expectedRow.count) << rowCount;
        }
    }
}

// Everything the engine asks of the program over whole seeded games of computers, as one digest:
// every hook with its arguments, the status line at each drawing, the NextPlayer texts, the
// sounds, the award checks and the final scores. The figures were taken from the engine as it
// stood before its bookkeeping was made faster; a change to what is drawn or heard changes them.
namespace everything {
uint64_t digest = 0;
// The multiplication after each xor makes the result depend on the order of the values as well as
// on the values; unsigned overflow simply wraps.
void add(int64_t v) {
    digest ^= static_cast<uint64_t>(v);
    digest *= 1099511628211ull;
}
void addText(const char* text) {
    for (size_t i = 0; i < STATUS_SIZE && text[i] != '\0'; ++i) add(text[i]);
    // Ends the text, so that "ab" followed by "c" does not add the same values as "a" followed by
    // "bc".
    add(-1);
}
// A hook first adds a number of its own and then its arguments, so a call that is missing, extra
// or out of order changes the digest. Renumbering the hooks would invalidate the stored figures.
GameHooks hooks() {
    GameHooks h{};
    h.drawRollArea = [] { add(1); };
    h.drawHoldArea = [] { add(2); };
    h.drawSetAsideArea = [] { add(3); };
    h.drawDiceAreas = [] { add(4); };
    h.drawNamePlate = [] { add(5); };
    h.drawStatusLine = [] {
        add(6);
        addText(statusText);
    };
    h.drawScoreNumber = [](int line, int value) {
        add(7);
        add(line);
        add(value);
    };
    h.drawScoreNumbers = [] { add(8); };
    h.drawBoard = [] { add(9); };
    h.loadDieFaces = [](int style) {
        add(10);
        add(style);
    };
    h.setPlayButtons = [](int enabled) {
        add(11);
        add(enabled);
    };
    h.updateScoreBoard = [] { add(12); };
    h.playSound = [](int code) {
        add(13);
        add(code);
    };
    h.showNextPlayer = [] {
        add(14);
        addText(nextPlayerCaption);
        addText(nextPlayerLine1);
        addText(nextPlayerLine2);
        // Closes the box at once from inside the hook, since no one is there to press Ok. The
        // texts are added before this, as closing it lets the engine carry on.
        nextPlayerClosed();
    };
    h.gameOver = [] { add(15); };
    h.saveAwards = [] { add(16); };
    h.writeAwardCheck = [](int index, const char* holder) {
        add(17);
        add(index);
        addText(holder);
    };
    h.fillAwardsWindow = [] { add(18); };
    return h;
}
}  // namespace everything

TEST(SeededGames, DrawAndSoundTheSameAsBefore) {
    struct Run {
        int seats;
        int twos;
        uint32_t seed;
        int games;
        bool nextPlayer;  // as if a person watched: the NextPlayer box opens at every turn
        // The expected value for the whole run, compared after its last game.
        uint64_t digest;
    };
    const Run runs[] = {
        {2, 1, 1u, 40, false, 0x89985e0bdd3f745dull},
        {3, 0, 2026u, 25, true, 0x4bd4b1f39d45a304ull},
        {6, 1, 4000000000u, 6, true, 0x7fa3b4abf36aed4aull},
    };
    for (const Run& r : runs) {
        everything::digest = 14695981039346656037ull;
        // Seeded once for the run, not for each game, so later games continue the same random
        // sequence and a changed number of draws in one shifts all that follow.
        seedRandom(r.seed);
        for (int g = 0; g < r.games; ++g) {
            // This test has no fixture to prepare the globals, so records, hooks, seats and
            // options are set again for every game.
            initGameRecords();
            installHooks(everything::hooks());
            seatCount = r.seats;
            computerCount = r.seats;
            gameOptions.twosRule = r.twos;
            for (int i = 0; i < r.seats; ++i) {
                players[i].kind = Computer;
                formatText(players[i].name, NAME_SIZE, "Computer %d", i + 1);
            }
            // All seats are computers in either case; clearing the flag makes the engine treat the
            // table as watched and open the NextPlayer box.
            computersOnly = r.nextPlayer ? 0 : 1;
            runsGame = 1;
            gameInProgress = 1;
            startPlay();
            // Stops when the game is finished, when no computer action is queued, or after a
            // million ticks, so a stalled game cannot hang the test; the assertion after the loop
            // reports the last two cases.
            for (long ticks = 0; gameFinished == 0 && computerActionCount > 0 && ticks < 1000000;
                 ++ticks)
                computerTick();
            ASSERT_EQ(gameFinished, 1) << "seed " << r.seed << " game " << g;
            for (int i = 0; i < r.seats; ++i) everything::add(players[i].score);
        }
        resetHooks();
        // Printed in hexadecimal, the same form as the table, so the two figures can be compared
        // directly.
        EXPECT_EQ(everything::digest, r.digest)
            << "seed " << r.seed << ": 0x" << std::hex << everything::digest;
    }
}
}  // namespace
