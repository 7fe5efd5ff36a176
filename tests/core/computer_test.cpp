// The computer player: which dice it holds, when it rolls on or stays, its queue and tick, its
// names, and a computer-only game played to the end.
#include <gtest/gtest.h>

#include <algorithm>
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
    // The set so far: dice set aside, holds of single 1's, the kind being collected.
    int setAside = 0;
    int singleOneHolds = 0;
    int carryFace = -1;
    int carryCount = 0;
};

class ComputerHolds : public Computer_, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ComputerHolds, PickedFromTheThrow) {
    const HoldCase& c = GetParam();
    resetTurn();
    turnState.setAside.count = c.setAside;
    turnState.singleOneHolds = c.singleOneHolds;
    turnState.carryFace = c.carryFace;
    turnState.carryCount = c.carryCount;
    DiceArea area{};
    for (size_t i = 0; i < c.dice.size(); ++i) area.dice[i] = c.dice[i];
    area.count = static_cast<int32_t>(c.dice.size());
    ComputerHold h = planComputerHold(area);
    EXPECT_EQ(pickedSlots(h), c.picked) << c.what;
    EXPECT_EQ(static_cast<int>(c.dice.size()) - h.used, c.left) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Throws, ComputerHolds,
    ::testing::Values(
        HoldCase{"a single 1 is chased alone", {1, 3, 4, 4, 6, 6}, {0}, 5},
        HoldCase{"the 5's, not the 1", {5, 5, 5, 1, 2, 3}, {0, 1, 2}, 2},
        HoldCase{"a straight is held whole", {3, 1, 4, 6, 5, 2}, {0, 1, 2, 3, 4, 5}, 0},
        HoldCase{"three pairs are held whole", {2, 3, 3, 2, 4, 4}, {0, 1, 2, 3, 4, 5}, 0},
        HoldCase{"one 5 when nothing else scores", {3, 5, 4, 5, 6, 2}, {1}, 4},
        HoldCase{"both kinds", {4, 4, 4, 6, 6, 6}, {0, 1, 2, 3, 4, 5}, 0},
        HoldCase{"a chased 1 counts alone, with another 1", {1, 3, 1, 4, 6, 6}, {0}, 5},
        HoldCase{"a chased 1 leaves the 5's", {1, 5, 3, 4, 6, 6}, {0}, 5},
        HoldCase{"a kind below 750 with a pair: held as pairs",
                 {3, 3, 6, 3, 6, 3},
                 {0, 1, 2, 3, 4, 5},
                 0},
        HoldCase{"a kind worth more than the pairs: the kind alone",
                 {4, 4, 1, 4, 1, 4},
                 {0, 1, 3, 5},
                 1},
        HoldCase{"still chasing with three dice: the 1 alone", {2, 5, 1}, {2}, 2, 3, 3},
        HoldCase{"chasing ended: the 1 and the 5", {2, 5, 1}, {1, 2}, 1, 3, 2},
        HoldCase{"faces out of range are none: the 1 alone", {7, 1, 0, -3, 5, 9}, {1}, 5},
        HoldCase{"three dice, one out of range: the 5 and the 1", {5, 8, 1}, {0, 2}, 1, 3, 2},
        HoldCase{"more of the collected kind, and the last three dice's 1",
                 {4, 1, 3},
                 {0, 1},
                 1,
                 3,
                 0,
                 3,
                 3}));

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
    for (int32_t& a : computerActions) a = 77;
    const int p = planComputerMove(turnState.rollArea);
    ASSERT_EQ(p, 5);
    EXPECT_EQ(std::vector<int>(computerActions, computerActions + 5),
              (std::vector<int>{CA_PAUSE, CA_PAUSE, 0, 1, 2}));
    // Nothing past the clicks is written.
    for (int i = p; i < COMPUTER_QUEUE_SIZE; ++i) EXPECT_EQ(computerActions[i], 77) << i;

    // A shorter plan leaves the longer one's later clicks where they were.
    resetTurn();
    lay({1, 2, 5, 3, 4, 1});  // chasing single 1's: the first 1 alone
    const int q = planComputerMove(turnState.rollArea);
    ASSERT_EQ(q, 3);
    EXPECT_EQ(std::vector<int>(computerActions, computerActions + 6),
              (std::vector<int>{CA_PAUSE, CA_PAUSE, 0, 1, 2, 77}));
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

// A pause moves the pending entries up by one and empties the last; entries past the count keep
// whatever they hold, at every count up to the whole queue.
TEST_F(Computer_, APauseMovesOnlyThePendingEntries) {
    for (int count : {1, 2, 5, 11, 12, 13, 14, 20, 29, 30}) {
        for (int i = 0; i < COMPUTER_QUEUE_SIZE; ++i) computerActions[i] = 100 + i;
        computerActions[0] = CA_PAUSE;
        computerActionCount = count;
        computerTick();
        ASSERT_EQ(computerActionCount, count - 1);
        for (int i = 0; i < COMPUTER_QUEUE_SIZE; ++i) {
            const int expected = i < count - 1 ? 100 + i + 1 : i == count - 1 ? CA_EMPTY : 100 + i;
            EXPECT_EQ(computerActions[i], expected) << "count " << count << " entry " << i;
        }
    }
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
// The numbers a decision will draw, as a condition on the first seven; each case seeds the
// generator with the first seed whose numbers meet it, so it holds whatever the generator gives.
using DrawsMeet = bool (*)(const int* n);
bool everyChanceFails(const int* n) {  // no number divisible by 2, 3 or 4
    for (int i = 0; i < 7; ++i) {
        if (n[i] % 2 == 0 || n[i] % 3 == 0) return false;
    }
    return true;
}
bool allDivisibleBy3(const int* n) {
    for (int i = 0; i < 7; ++i) {
        if (n[i] % 3 != 0) return false;
    }
    return true;
}
bool firstDivisibleBy4(const int* n) {  // the first tier with fewer than three dice left
    return n[0] % 4 == 0;
}
bool secondDivisibleBy3(const int* n) {  // the first tier with three or more left
    return n[1] % 3 == 0;
}
bool fourthEven(const int* n) {  // the second tier with three or more left
    return n[3] % 2 == 0;
}
bool fifthEven(const int* n) {  // the third tier, after two tiers of two draws
    return n[4] % 2 == 0;
}

struct DecisionCase {
    const char* what;
    std::vector<int> dice;  // the roll area the planner sees (fresh set memory)
    int32_t T;              // what a stay would add
    int32_t standing;
    int32_t beat;    // beatScore; the target is 10,000
    int32_t leader;  // the other seat's score; the computer's own is 1,000
    DrawsMeet draws;
    bool rolls;
};

class Decisions : public Computer_, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(Decisions, RollOrStay) {
    const DecisionCase& c = GetParam();
    gameOptions.targetScore = 10000;
    beatScore = c.beat;
    currentSeat = 0;
    players[0].score = 1000;
    players[1].score = c.leader;
    resetTurn();
    turnState.bankedPoints = c.T;
    turnState.standingTotal = c.standing;
    DiceArea area{};
    for (size_t i = 0; i < c.dice.size(); ++i) area.dice[i] = c.dice[i];
    area.count = static_cast<int32_t>(c.dice.size());
    uint32_t seed = 1;
    for (;; ++seed) {
        ASSERT_LT(seed, 1000000u) << c.what;
        seedRandom(seed);
        int n[7];
        for (int& v : n) v = randomNumber();
        if (c.draws(n)) break;
    }
    seedRandom(seed);
    EXPECT_EQ(planComputerMove(area) > 0, c.rolls) << c.what;
}

// Two dice left: {1, 1, 1, 5, 2, 3}. Three left: {4, 4, 4, 2, 3, 6}. Four left: {5, 5, 2, 3, 4, 6}.
INSTANTIATE_TEST_SUITE_P(
    Edges, Decisions,
    ::testing::Values(
        DecisionCase{
            "standing 499 must roll", {4, 4, 4, 2, 3, 6}, 500, 499, 500, 0, everyChanceFails, true},
        DecisionCase{
            "standing 500 may stay", {4, 4, 4, 2, 3, 6}, 500, 500, 500, 0, everyChanceFails, false},
        DecisionCase{"final round, level with the leader",
                     {4, 4, 4, 2, 3, 6},
                     2500,
                     10000,
                     10000,
                     10000,
                     everyChanceFails,
                     true},
        DecisionCase{"final round, past the leader",
                     {4, 4, 4, 2, 3, 6},
                     2500,
                     10050,
                     10000,
                     10000,
                     allDivisibleBy3,
                     false},
        DecisionCase{"final round, past the leader, T < 300",
                     {5, 5, 2, 3, 4, 6},
                     100,
                     10050,
                     10000,
                     10000,
                     everyChanceFails,
                     false},
        DecisionCase{"tier 1 starts at 1550",
                     {1, 1, 1, 5, 2, 3},
                     1550,
                     2550,
                     500,
                     0,
                     firstDivisibleBy4,
                     true},
        DecisionCase{"tier 1 ends below 2050",
                     {1, 1, 1, 5, 2, 3},
                     2049,
                     3049,
                     500,
                     0,
                     firstDivisibleBy4,
                     true},
        DecisionCase{"2050 is above every tier",
                     {1, 1, 1, 5, 2, 3},
                     2050,
                     3050,
                     500,
                     0,
                     firstDivisibleBy4,
                     false},
        DecisionCase{"tier 1, three dice left",
                     {4, 4, 4, 2, 3, 6},
                     1600,
                     2600,
                     500,
                     0,
                     secondDivisibleBy3,
                     true},
        DecisionCase{
            "tier 2 starts at 900", {4, 4, 4, 2, 3, 6}, 900, 1900, 500, 0, fourthEven, true},
        DecisionCase{
            "tier 3 starts at 650", {4, 4, 4, 2, 3, 6}, 650, 1650, 500, 0, fifthEven, true},
        DecisionCase{"tier 3, leader 1001 ahead",
                     {4, 4, 4, 2, 3, 6},
                     700,
                     1700,
                     500,
                     2001,
                     everyChanceFails,
                     true},
        DecisionCase{"tier 3, leader 1000 ahead",
                     {4, 4, 4, 2, 3, 6},
                     700,
                     1700,
                     500,
                     2000,
                     everyChanceFails,
                     false},
        DecisionCase{"tier 4 from 300, four dice left",
                     {5, 5, 2, 3, 4, 6},
                     300,
                     1300,
                     500,
                     0,
                     everyChanceFails,
                     true},
        DecisionCase{"tier 4, three dice left",
                     {4, 4, 4, 2, 3, 6},
                     300,
                     1300,
                     500,
                     0,
                     everyChanceFails,
                     false},
        DecisionCase{
            "below 300 it rolls on", {4, 4, 4, 2, 3, 6}, 299, 1299, 500, 0, everyChanceFails, true},
        DecisionCase{
            "below 300, one die left, a third", {5, 3}, 50, 1050, 500, 0, allDivisibleBy3, false},
        DecisionCase{
            "below 300, one die left, no third", {5, 3}, 50, 1050, 500, 0, everyChanceFails, true},
        DecisionCase{
            "below 300, two dice left", {5, 3, 3}, 50, 1050, 500, 0, allDivisibleBy3, true}));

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

// The roll-or-stay tiers as the rules give them, each number drawn when its test is reached: the
// planner's decision must match it, answer and numbers drawn, wherever in the generator's block
// of words the decision falls (the planner reads its numbers ahead while the block has enough).
bool rollsOnByTheRules(int32_t T, int R, int32_t lead, bool final) {
    struct Tier {
        int32_t low, high;
    };
    const Tier tiers[4] = {{1550, 2050}, {900, 1550}, {650, 900}, {300, 650}};
    for (int k = 0; k < 4; ++k) {
        bool applies = false;
        if (k < 2) {
            const int first = randomNumber();
            applies = R < 3 && first % (k == 0 ? 4 : 3) == 0;
            if (!applies) applies = randomNumber() % (k == 0 ? 3 : 2) == 0 && R >= 3;
        } else {
            applies = randomNumber() % 2 == 0 || (k == 2 ? lead > 1000 : R > 3);
        }
        if (!final && applies && T >= tiers[k].low && T < tiers[k].high) return true;
    }
    if (T >= 300) return false;
    if (R <= 1 && randomNumber() % 3 == 0) return false;
    return !final;
}

TEST_F(Computer_, DecisionsMatchTheRulesAtEveryPlaceInTheBlock) {
    struct Left {
        std::vector<int> dice;
        int R;
    };
    // Hot dice ({3, 1, 4, 6, 5, 2}) reach the tiers only in the final round.
    const Left lefts[] = {{{3, 1, 4, 6, 5, 2}, 0}, {{5, 3}, 1},
                          {{1, 1, 1, 5, 2, 3}, 2}, {{4, 4, 4, 2, 3, 6}, 3},
                          {{5, 5, 2, 3, 4, 6}, 4}, {{5, 2, 3, 4, 6, 6}, 5}};
    const int32_t stakes[] = {0, 299, 300, 649, 650, 899, 900, 1549, 1550, 2049, 2050, 4000};
    std::vector<int> places;
    for (int p = 0; p < 12; ++p) places.push_back(p);
    for (int p = 300; p < 310; ++p) places.push_back(p);
    for (int p = 606; p < 640; ++p) places.push_back(p);  // the block ends after 624 words
    gameOptions.targetScore = 10000;
    currentSeat = 0;
    for (const bool final : {false, true}) {
        for (const int32_t leader : {1000, 2001}) {
            for (const Left& left : lefts) {
                if (left.R == 0 && !final) continue;  // hot dice roll on without a draw
                for (const int32_t T : stakes) {
                    beatScore = final ? 10000 : 500;
                    players[0].score = 1000;
                    players[1].score = final ? std::max(leader, 10000) : leader;
                    resetTurn();
                    turnState.bankedPoints = T;
                    turnState.standingTotal = final ? 10050 : 1000 + T + 500;
                    DiceArea area{};
                    for (size_t i = 0; i < left.dice.size(); ++i) area.dice[i] = left.dice[i];
                    area.count = static_cast<int32_t>(left.dice.size());
                    ASSERT_EQ(area.count - planComputerHold(area).used, left.R);
                    const int32_t lead = players[1].score - players[0].score;
                    for (const int place : places) {
                        seedRandom(11u);
                        for (int i = 0; i < place; ++i) randomWord();
                        const bool rolls = planComputerMove(area) > 0;
                        const uint32_t after = randomWord();
                        seedRandom(11u);
                        for (int i = 0; i < place; ++i) randomWord();
                        const bool expected = rollsOnByTheRules(T, left.R, lead, final);
                        ASSERT_EQ(rolls, expected) << "T " << T << " R " << left.R << " lead "
                                                   << lead << " final " << final << " at " << place;
                        ASSERT_EQ(after, randomWord())
                            << "T " << T << " R " << left.R << " lead " << lead << " final "
                            << final << " at " << place;
                    }
                }
            }
        }
    }
}
}  // namespace

// A run that reads no texts may leave them unformatted: the game it plays is the same, and any
// hook that shows the texts still sees every one of them, word for word.
struct TextRun {
    std::vector<std::string> statusLines;
    std::vector<int> sounds;
    int scores[2] = {0, 0};
    std::string statusAfter;
};

TextRun playSeededGame(bool unreadTexts, bool statusHook) {
    TextRun run;
    Recorder rec;
    recorder = &rec;
    GameHooks h = recordingHooks();
    if (!statusHook) {
        h.drawStatusLine = nullptr;
        h.showNextPlayer = nullptr;  // a game of computers only opens no NextPlayer dialog
    }
    initGameRecords();
    installHooks(h);
    leaveUnreadTextsUnformatted(unreadTexts ? 1 : 0);
    seedRandom(77u);
    seatCount = 2;
    for (int i = 0; i < 2; ++i) {
        copyText(players[i].name, NAME_SIZE, i == 0 ? "R2D2" : "HAL");
        players[i].kind = Computer;
    }
    computerCount = 2;
    computersOnly = 1;
    runsGame = 1;
    startPlay();
    copyText(statusText, STATUS_SIZE, "before");
    for (long ticks = 0; rec.gameOvers == 0 && computerActionCount > 0 && ticks < 2000000; ++ticks)
        computerTick();
    run.statusLines = rec.statusLines;
    run.sounds = rec.sounds;
    run.scores[0] = players[0].score;
    run.scores[1] = players[1].score;
    run.statusAfter = statusText;
    leaveUnreadTextsUnformatted(0);
    resetHooks();
    recorder = nullptr;
    return run;
}

TEST(UnreadTexts, TheSameGameAndEveryShownTextUnchanged) {
    const TextRun formatted = playSeededGame(false, true);
    ASSERT_GT(formatted.statusLines.size(), 20u);
    ASSERT_TRUE(formatted.scores[0] >= 10000 || formatted.scores[1] >= 10000);

    const TextRun shown = playSeededGame(true, true);
    EXPECT_EQ(shown.statusLines, formatted.statusLines) << "a status hook keeps every text";
    EXPECT_EQ(shown.statusAfter, formatted.statusAfter);

    const TextRun unread = playSeededGame(true, false);
    EXPECT_EQ(unread.sounds, formatted.sounds);
    EXPECT_EQ(unread.scores[0], formatted.scores[0]);
    EXPECT_EQ(unread.scores[1], formatted.scores[1]);
    EXPECT_EQ(unread.statusAfter, "before") << "nothing formatted the texts nobody reads";

    const TextRun notAsked = playSeededGame(false, false);
    EXPECT_EQ(notAsked.statusAfter, formatted.statusAfter) << "formatted unless asked not to";
}
