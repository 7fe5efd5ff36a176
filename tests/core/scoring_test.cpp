// The scoring rules as tables of dice and points, in both modes and under both Two's Rule
// settings, and the memory a set keeps from hold to hold.
#include "core/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "recording.h"

namespace {
enum Twos { Off = 0, On = 1, Either = 2 };

struct ScoreCase {
    std::vector<int> dice;
    Twos twos;
    int best;
    int hold;
};

std::string describe(const ScoreCase& c) {
    std::string s;
    for (int d : c.dice) s += std::to_string(d) + " ";
    return s + (c.twos == Either ? "(either)" : c.twos == On ? "(two's rule)" : "(no two's rule)");
}

const ScoreCase freshCases[] = {
    {{1}, Either, 100, 100},
    {{1, 1}, Either, 200, 200},
    {{1, 1, 1}, Either, 1000, 1000},
    {{2, 2, 2}, Off, 200, 200},
    {{2, 2, 2}, On, 0, 0},
    {{3, 3, 3, 3}, Either, 600, 600},
    {{3, 3, 3, 3, 3, 3}, Either, 2400, 2400},
    {{1, 1, 1, 1, 1, 1}, Either, 8000, 8000},
    {{1, 2, 3, 4, 5, 6}, Either, 1500, 1500},
    {{2, 2, 3, 3, 4, 4}, Either, 750, 750},
    {{1, 1, 5, 5, 3, 3}, Either, 750, 750},
    {{4, 4, 4, 4, 3, 3}, Either, 800, 750},
    {{6, 6, 6, 6, 3, 3}, Either, 1200, 750},
    {{4, 4, 4, 4, 2, 2}, Either, 800, 750},
    {{4, 4, 4, 4, 6, 6}, Either, 800, 750},
    {{6, 6, 6, 6, 4, 4}, Either, 1200, 750},
    {{3, 3, 3, 3, 5, 5}, Either, 750, 750},
    {{5, 5, 5, 5, 3, 3}, Either, 1000, 750},
    {{5, 5, 5, 5, 1, 1}, Either, 1200, 1200},
    {{1, 1, 1, 1, 5, 5}, Either, 2100, 2100},
    {{2, 2, 2, 2, 5, 5}, Either, 750, 750},
    {{2, 2, 2, 2, 2, 2}, Off, 1600, 1600},
    {{2, 2, 2, 2, 2, 2}, On, 750, 750},
    {{2, 2, 2, 3, 3, 3}, Off, 500, 500},
    {{2, 2, 2, 3, 3, 3}, On, 300, 0},
    {{2, 3, 4, 6, 6, 3}, Either, 0, 0},
    {{1, 3}, Either, 100, 0},
    {{5}, Either, 50, 50},
    {{5, 5}, Either, 100, 100},
    {{5, 5, 5}, Either, 500, 500},
    {{6, 6, 6, 1}, Either, 700, 700},
    {{4, 4, 4, 4, 4}, Either, 1600, 1600},
    {{}, Either, 0, 0},
};

class ScoringTable : public CoreTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoringTable, FreshDiceInBothModes) {
    const ScoreCase& c = GetParam();
    for (int twos = 0; twos <= 1; ++twos) {
        if (c.twos != Either && c.twos != twos) continue;
        gameOptions.twosRule = twos;
        for (int mode = 0; mode <= 1; ++mode) {
            resetTurn();
            const int expected = mode ? c.hold : c.best;
            EXPECT_EQ(scoreDice(area(c.dice), mode), expected)
                << describe(c) << " twos=" << twos << (mode ? " hold" : " best");
            EXPECT_EQ(turnState.bustFlag, expected > 0 ? 0 : 1) << describe(c);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ScoringTable, ::testing::ValuesIn(freshCases));

// Dice may lie in any slots of an area: the board keeps a die in its slot.
TEST_F(CoreTest, ScoringIgnoresEmptySlotsBetweenDice) {
    DiceArea a{};
    a.dice[1] = 5;
    a.dice[4] = 5;
    a.dice[5] = 5;
    a.count = 3;
    EXPECT_EQ(scoreDice(a, 1), 500);
}

TEST_F(CoreTest, HoldOfAKindIsRememberedForTheSet) {
    EXPECT_EQ(scoreDice(area({4, 4, 4}), 1), 400);
    EXPECT_EQ(turnState.carryFace, 3);
    EXPECT_EQ(turnState.carryCount, 3);

    EXPECT_EQ(scoreDice(area({4, 1, 3}), 0), 500) << "fourth 4 adds 400, the 1 adds 100";
    EXPECT_EQ(scoreDice(area({4, 4}), 1), 1200);
    EXPECT_EQ(turnState.carryCount, 5);
}

TEST_F(CoreTest, ThreeMoreOfTheCollectedKind) {
    scoreDice(area({4, 4, 4}), 1);
    EXPECT_EQ(scoreDice(area({4, 4, 4}), 0), 2800);
}

TEST_F(CoreTest, CollectedOnesAreNotSingles) {
    scoreDice(area({1, 1, 1}), 1);
    EXPECT_EQ(scoreDice(area({1, 5, 2}), 0), 1050);
}

TEST_F(CoreTest, BestModeAndRejectedHoldsLeaveTheMemory) {
    scoreDice(area({4, 4, 4}), 1);
    scoreDice(area({6, 6, 6}), 0);
    EXPECT_EQ(scoreDice(area({1, 3}), 1), 0);
    EXPECT_EQ(turnState.carryFace, 3);
    EXPECT_EQ(turnState.carryCount, 3);
    EXPECT_EQ(turnState.singleOneHolds, 0);
}

TEST_F(CoreTest, SixSingleOneHoldsScore4500) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scoreDice(area({1}), 1), 100);
    EXPECT_EQ(turnState.singleOneHolds, 5);
    EXPECT_EQ(scoreDice(area({1}), 0), 4500) << "the sixth throw's 1 already shows 4500";
    EXPECT_EQ(scoreDice(area({1}), 1), 4500);
}

TEST_F(CoreTest, EmptyHoldScoresNothingAndBusts) {
    EXPECT_EQ(scoreDice(DiceArea{}, 1), 0);
    EXPECT_EQ(turnState.bustFlag, 1);
}

// A set memory that arrived in mail with nonsense values scores as an empty memory.
TEST_F(CoreTest, NonsenseSetMemoryIsIgnored) {
    turnState.carryFace = 77;
    turnState.carryCount = 1000000;
    turnState.singleOneHolds = -4;
    EXPECT_EQ(scoreDice(area({4, 4, 4}), 0), 400);
    DiceArea odd = area({9, -3, 5});
    EXPECT_EQ(scoreDice(odd, 0), 50);
    // Seven single-1 holds cannot be: counted as none, so this hold is the first.
    turnState.singleOneHolds = 7;
    EXPECT_EQ(scoreDice(area({1}), 1), 100);
    EXPECT_EQ(turnState.singleOneHolds, 1);
}

// The table that scoreDice and the computer player read against the rules it is made from:
// every throw of one to six dice, under both Two's Rule settings, from every set memory (and
// memories out of range), in both modes. A memory's part of the table is made when first met,
// so each case also meets it fresh or made by an earlier one.
struct Memory {
    int face;
    int count;
    int singleOneHolds;
};

std::string describe(const DiceArea& d, const Memory& m, int twos) {
    std::string s;
    for (int v : d.dice) s += std::to_string(v) + " ";
    return s + "count " + std::to_string(d.count) + " memory " + std::to_string(m.face) + "/" +
           std::to_string(m.count) + "/" + std::to_string(m.singleOneHolds) +
           " twos=" + std::to_string(twos);
}

void setMemory(const Memory& m) {
    turnState.carryFace = m.face;
    turnState.carryCount = m.count;
    turnState.singleOneHolds = m.singleOneHolds;
}

// Compares the table with the rules for one group; false at the first difference.
bool sameAsTheRules(const DiceArea& d, const Memory& m, int twos) {
    gameOptions.twosRule = twos;
    setMemory(m);
    tripleBase[1] = -1;
    const DiceAnalysis plain = analyseDice(d);
    const int32_t plainBase = tripleBase[1];
    tripleBase[1] = -1;
    const DiceAnalysis table = lookUpAnalysis(d);
    EXPECT_EQ(tripleBase[1], plainBase) << describe(d, m, twos);
    EXPECT_TRUE(table == plain) << describe(d, m, twos);
    if (!(table == plain) || tripleBase[1] != plainBase) return false;
    for (int mode = 0; mode <= 1; ++mode) {
        setMemory(m);
        turnState.bustFlag = -1;
        const int32_t byRules = scoreDiceByRules(d, mode);
        const TurnState ruled = turnState;
        setMemory(m);
        turnState.bustFlag = -1;
        const int32_t scored = scoreDice(d, mode);
        const bool same = scored == byRules && turnState.bustFlag == ruled.bustFlag &&
                          turnState.carryFace == ruled.carryFace &&
                          turnState.carryCount == ruled.carryCount &&
                          turnState.singleOneHolds == ruled.singleOneHolds;
        EXPECT_TRUE(same) << describe(d, m, twos) << (mode ? " hold " : " best ") << scored
                          << " by the rules " << byRules;
        if (!same) return false;
    }
    return true;
}

std::vector<Memory> everyMemory() {
    std::vector<Memory> all;
    all.push_back({-1, 0, 0});
    for (int face = 0; face < 6; ++face) {
        for (int count = 0; count <= 6; ++count) all.push_back({face, count, 0});
    }
    // The single-1 holds only add to what the group makes: a few memories with them.
    for (int ones : {1, 5, 6}) {
        for (Memory m : {Memory{-1, 0, ones}, Memory{0, 3, ones}, Memory{4, 2, ones}}) {
            all.push_back(m);
        }
    }
    // Out of range: each means an empty memory (or no single-1 holds).
    for (Memory m : {Memory{-1, 3, 0}, Memory{6, 3, 0}, Memory{2, 7, 0}, Memory{2, -1, 0},
                     Memory{-5, -5, 7}, Memory{3, 3, -1}, Memory{0, 1, 6}}) {
        all.push_back(m);
    }
    return all;
}

TEST_F(CoreTest, TableGivesTheRulesForEveryThrow) {
    const std::vector<Memory> memories = everyMemory();
    long checked = 0;
    for (int twos = 0; twos <= 1; ++twos) {
        for (const Memory& m : memories) {
            for (int k = 0; k <= 6; ++k) {
                int total = 1;
                for (int i = 0; i < k; ++i) total *= 6;
                for (int n = 0; n < total; ++n) {
                    DiceArea d{};
                    for (int i = 0, rest = n; i < k; ++i, rest /= 6) d.dice[i] = 1 + rest % 6;
                    d.count = k;
                    ASSERT_TRUE(sameAsTheRules(d, m, twos));
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 2L * static_cast<long>(memories.size()) * 55987);
}

// Groups the board does not make but mail can: dice in any slots, a count field that disagrees
// with the dice (six dice that do not say six are no straight and no three pairs), and slots
// holding values that are no face.
TEST_F(CoreTest, TableGivesTheRulesForOddGroups) {
    const std::vector<std::vector<int>> slots = {
        {1, 2, 3, 4, 5, 6}, {2, 2, 3, 3, 4, 4},      {4, 4, 4, 4, 3, 3},  {1, 1, 1, 5, 5, 5},
        {0, 5, 0, 5, 0, 5}, {7, 1, 1, 1, 0, 0},      {-1, 2, 2, 2, 9, 1}, {6, 6, 6, 6, 6, 6},
        {0, 0, 0, 0, 0, 1}, {100, -100, 3, 3, 3, 0}, {2, 0, 2, 0, 2, 0},
    };
    for (const std::vector<int>& dice : slots) {
        for (int count : {0, 1, 3, 5, 6, 7, -1, 1000}) {
            DiceArea d{};
            for (int i = 0; i < 6; ++i) d.dice[i] = dice[static_cast<size_t>(i)];
            d.count = count;
            for (int twos = 0; twos <= 1; ++twos) {
                for (Memory m :
                     {Memory{-1, 0, 0}, Memory{2, 3, 1}, Memory{0, 4, 5}, Memory{4, 0, 0}}) {
                    ASSERT_TRUE(sameAsTheRules(d, m, twos));
                }
            }
        }
    }
}

TEST(IntPower, SquaresOverTheExponentsBits) {
    EXPECT_EQ(intPower(2, 0), 1);
    EXPECT_EQ(intPower(2, 1), 2);
    EXPECT_EQ(intPower(2, 3), 8);
    EXPECT_EQ(intPower(3, 5), 243);
    EXPECT_EQ(intPower(2, -1), 0);
    EXPECT_EQ(intPower(1, -7), 1);
    EXPECT_EQ(intPower(0, -2), 0) << "no division by zero";
}
}  // namespace
