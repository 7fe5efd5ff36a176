// The computer player: which dice it holds, when it rolls on or stays, its queue and tick, its
// names, and a computer-only game played to the end.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "recording.h"

namespace {
class Computer_ : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        startLocalGame({{"R2D2", Computer}, {"HAL", Computer}});
    }
    static std::vector<int> pickedSlots(const ComputerHold& h) {
        std::vector<int> slots;
        for (int i = 0; i < 6; ++i) {
            if (h.picked[i]) slots.push_back(i);
        }
        return slots;
    }
    // Lays a throw in the roll area as the engine would have, scored in best mode.
    static void lay(std::vector<int> faces) {
        rollFaces(faces);
        ASSERT_EQ(turnState.bustFlag, 0);
    }
};

struct HoldCase {
    const char* what;
    std::vector<int> dice;
    std::vector<int> picked;
    int left;  // dice left to throw as the planner counts them
};

class ComputerHolds : public Computer_, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ComputerHolds, AtTheStartOfASet) {
    lay(GetParam().dice);
    ComputerHold h = planComputerHold(turnState.rollArea);
    EXPECT_EQ(pickedSlots(h), GetParam().picked) << GetParam().what;
    EXPECT_EQ(static_cast<int>(GetParam().dice.size()) - h.used, GetParam().left)
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Throws, ComputerHolds,
    ::testing::Values(
        HoldCase{"a single 1 is chased alone", {1, 3, 4, 4, 6, 6}, {0}, 5},
        HoldCase{"the 5's, not the 1", {5, 5, 5, 1, 2, 3}, {0, 1, 2}, 2},
        HoldCase{"a straight is held whole", {3, 1, 4, 6, 5, 2}, {0, 1, 2, 3, 4, 5}, 0},
        HoldCase{"three pairs are held whole", {2, 3, 3, 2, 4, 4}, {0, 1, 2, 3, 4, 5}, 0},
        HoldCase{"one 5 when nothing else scores", {3, 5, 4, 5, 6, 2}, {1}, 4},
        HoldCase{"both kinds", {4, 4, 4, 6, 6, 6}, {0, 1, 2, 3, 4, 5}, 0}));

TEST_F(Computer_, WithThreeDiceLeftItHoldsOnesAndFives) {
    lay({4, 4, 4, 2, 3, 6});
    clickRoll(0);
    lay({1, 5, 2});
    ComputerHold h = planComputerHold(turnState.rollArea);
    EXPECT_EQ(pickedSlots(h), (std::vector<int>{0, 1}));
    EXPECT_EQ(3 - h.used, 1);
    EXPECT_EQ(h.chasing, 0);
}

TEST_F(Computer_, ARollDecisionQueuesPausesThenClicks) {
    lay({5, 5, 5, 1, 2, 3});
    turnState.standingTotal = 400;  // below the opening minimum: it must roll
    const int p = planComputerMove(turnState.rollArea);
    ASSERT_EQ(p, 5);
    EXPECT_EQ(std::vector<int>(computerActions, computerActions + 5),
              (std::vector<int>{CA_PAUSE, CA_PAUSE, 0, 1, 2}));
}

TEST_F(Computer_, FinalRoundKeepsRollingUntilInTheLeadEvenWithHotDice) {
    gameOptions.targetScore = 10000;
    players[1].score = 10000;
    finalTotals[1] = 10000;
    beatScore = 10000;
    players[0].score = 8000;
    for (int i = 0; i < 50; ++i) {
        resetTurn();
        lay({2, 2, 3, 3, 4, 4});  // 8750 standing; hot dice
        EXPECT_GT(planComputerMove(turnState.rollArea), 0);
    }
    resetTurn();
    players[0].score = 9500;
    lay({2, 2, 3, 3, 4, 4});  // 10250: in the lead, and hot dice do not tempt it
    for (int i = 0; i < 50; ++i) EXPECT_EQ(planComputerMove(turnState.rollArea), 0);
}

TEST_F(Computer_, HotDiceOutsideTheFinalRoundAlwaysRollOn) {
    lay({3, 1, 4, 6, 5, 2});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(planComputerMove(turnState.rollArea), 8);
}

TEST_F(Computer_, BigTotalsStay) {
    players[0].score = 3000;
    lay({1, 1, 1, 5, 2, 3});
    turnState.bankedPoints = 1200;  // T = 2250: above every tier
    for (int i = 0; i < 50; ++i) EXPECT_EQ(planComputerMove(turnState.rollArea), 0);
}

TEST_F(Computer_, TickCarriesOutOneActionAtATime) {
    // Nearly every opening throw scores: take the first seed whose throw does, whatever the dice.
    for (uint32_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 50u) << "no opening throw scored";
        seedRandom(seed);
        startLocalGame({{"R2D2", Computer}, {"HAL", Computer}});
        ASSERT_EQ(computerActionCount, 1);
        computerTick();  // the roll
        EXPECT_EQ(turnState.turnRollCount, currentSeat == 0 ? 1 : 0);
        if (currentSeat == 0) break;
    }
    const int pending = computerActionCount;
    ASSERT_GT(pending, 0);
    EXPECT_LE(pending, COMPUTER_QUEUE_SIZE);
    if (computerActions[pending - 1] == CA_ROLL) {
        EXPECT_EQ(computerActions[pending - 2], CA_PAUSE);
        EXPECT_EQ(computerActions[pending - 3], CA_PAUSE);
        EXPECT_EQ(computerActions[0], CA_PAUSE);
        EXPECT_EQ(computerActions[1], CA_PAUSE);
    } else {
        EXPECT_EQ(std::vector<int>(computerActions, computerActions + 4),
                  (std::vector<int>{CA_PAUSE, CA_PAUSE, CA_PAUSE, CA_STAY}));
    }
    computerTick();
    EXPECT_EQ(computerActionCount, pending - 1);
    EXPECT_EQ(computerActions[pending - 1], CA_EMPTY);
}

TEST_F(Computer_, TickWaitsForTheGameAndTheRunningMachine) {
    gameInProgress = 0;
    computerTick();
    EXPECT_EQ(turnState.turnRollCount, 0);
    gameInProgress = 1;
    runsGame = 0;
    computerTick();
    EXPECT_EQ(turnState.turnRollCount, 0);
    EXPECT_EQ(computerActionCount, 1);
}

TEST_F(Computer_, NetworkGameTellsTheOthersOfEveryRollAndStay) {
    networkGame = 1;
    for (int i = 0; i < 200 && rec.gameOvers == 0 && rec.mails.size() < 6; ++i) computerTick();
    ASSERT_FALSE(rec.mails.empty());
    // Its throws and stays are applied here at once, so they go to the others only; its clicks
    // travel like anybody's.
    for (auto [type, toOthers] : rec.mails) {
        if (type == NMT_HOLD) {
            EXPECT_EQ(toOthers, 0);
        } else {
            EXPECT_TRUE(type == NMT_ROLLED || type == NMT_STAYED) << type;
            EXPECT_EQ(toOthers, 1);
        }
    }
    EXPECT_EQ(rec.mails.front().first, NMT_ROLLED);
}

TEST_F(Computer_, AComputerOnlyGamePlaysToTheEnd) {
    long ticks = 0;
    while (rec.gameOvers == 0 && computerActionCount > 0 && ticks < 2000000) {
        computerTick();
        ++ticks;
    }
    ASSERT_EQ(rec.gameOvers, 1) << "after " << ticks << " ticks";
    EXPECT_TRUE(allSeatsFinished());
    EXPECT_TRUE(rec.nextPlayerTexts.empty()) << "no NextPlayer dialog with computers only";
    int top = std::max(players[0].score, players[1].score);
    EXPECT_GE(top, gameOptions.targetScore);
    EXPECT_EQ(beatScore, top);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(players[i].score == 0 || players[i].score >= 500);
}

TEST_F(Computer_, ThirtyEntriesHoldTheLongestPlan) {
    // Six clicks, two pauses in front and pause, pause, roll behind.
    lay({3, 1, 4, 6, 5, 2});
    computerActionCount = 1;
    computerActions[0] = CA_ROLL;
    const int before = turnState.turnRollCount;
    // Click everything to HOLD so the roll is taken with hot dice.
    rightClickRoll(0);
    computerTick();
    EXPECT_EQ(turnState.turnRollCount, before + 1);
    EXPECT_LE(computerActionCount, 11);
    EXPECT_LE(computerActionCount, COMPUTER_QUEUE_SIZE);
}

TEST(ComputerNames, TheTableInOrder) {
    EXPECT_STREQ(computerNames[0], "R2D2");
    EXPECT_STREQ(computerNames[9], "Computer");
    EXPECT_STREQ(computerNames[12], "Max Headroom");
    EXPECT_STREQ(computerNames[17], "Colossus");
    EXPECT_STREQ(computerNames[18], "Orvo Lenk");
}

TEST_F(CoreTest, FirstComputerNameIsOrvoLenkThenDistinctOnes) {
    offerSpecialName = 1;
    pickComputerName(players[1].name);
    EXPECT_STREQ(players[1].name, "Orvo Lenk");
    EXPECT_EQ(offerSpecialName, 0);
    std::set<std::string> seen{"orvo lenk", "player1"};
    for (int i = 2; i < 6; ++i) {
        pickComputerName(players[i].name);
        std::string n = players[i].name;
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(seen.insert(n).second) << n;
    }
}

TEST_F(CoreTest, NoOrvoLenkWhenARowAlreadyNamesHim) {
    copyText(players[3].name, NAME_SIZE, "orvo fan");
    offerSpecialName = 1;
    char name[NAME_SIZE];
    pickComputerName(name);
    EXPECT_STRNE(name, "Orvo Lenk");
    EXPECT_EQ(offerSpecialName, 0);
}

TEST_F(CoreTest, ComputerNamesAvoidTakenNamesIgnoringCase) {
    offerSpecialName = 0;
    // Fill five rows with names from the table in other cases; the picks must avoid them all.
    const char* taken[6] = {"r2d2", "C3P0", "JOSHUA", "data", "m5", "hal"};
    for (int i = 0; i < 6; ++i) copyText(players[i].name, NAME_SIZE, taken[i]);
    for (int round = 0; round < 100; ++round) {
        char name[NAME_SIZE];
        pickComputerName(name);
        for (const char* t : taken) EXPECT_STRCASENE(name, t);
    }
}
// How many random numbers a decision consumes: none when it must roll or has hot dice; with
// three or more dice left every tier is reached and draws (two, two, one, one), and the last
// step draws only with one die or none left.
struct DrawCase {
    const char* what;
    std::vector<int> dice;
    int score;           // the computer's score before the turn
    int banked;          // bankedPoints of earlier sets in the turn
    int forcedStanding;  // -1: as the throw left it
    int draws;
    bool rolls;
};

class DecisionDraws : public Computer_, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DecisionDraws, NumbersConsumed) {
    const DrawCase& c = GetParam();
    players[0].score = c.score;
    turnState.bankedPoints = c.banked;
    lay(c.dice);
    if (c.forcedStanding >= 0) turnState.standingTotal = c.forcedStanding;
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        seedRandom(seed);
        const int p = planComputerMove(turnState.rollArea);
        const int next = randomNumber();
        seedRandom(seed);
        for (int i = 0; i < c.draws; ++i) randomNumber();
        EXPECT_EQ(next, randomNumber()) << c.what << " seed " << seed;
        EXPECT_EQ(p > 0, c.rolls) << c.what << " seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decisions, DecisionDraws,
    ::testing::Values(
        DrawCase{"below the opening minimum", {5, 5, 5, 1, 2, 3}, 0, 0, 400, 0, true},
        DrawCase{"hot dice", {3, 1, 4, 6, 5, 2}, 0, 0, -1, 0, true},
        DrawCase{"above every tier", {1, 1, 1, 2, 3, 4}, 0, 1200, -1, 6, false},
        DrawCase{"below every tier, five dice left", {5, 2, 3, 4, 6, 6}, 1000, 0, -1, 6, true}));
}  // namespace
