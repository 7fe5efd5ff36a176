// The expert computer player: its solved turn against the known optimum, the legality of every
// move it makes over all throws and turn states, positions whose right move is known, and its
// place in the computer queue.
#include "core/expert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "core/scoring.h"
#include "recording.h"

namespace {
class Expert_ : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        startLocalGame({{"R2D2", Computer}, {"HAL", Computer}});
        setComputerLevels(ExpertLevel);
    }

    // A turn of seat 0 with score, the points of earlier sets and of the dice set aside in this
    // one, and the set's memory.
    static void position(int score, int banked, int setPoints, std::vector<int> setAside,
                         int carryFace = -1, int carryCount = 0, int singleOneHolds = 0) {
        TurnState& t = turnState;
        currentSeat = 0;
        players[0].score = score;
        t.bankedPoints = banked;
        t.setPoints = setPoints;
        t.setAside = area(setAside);
        t.carryFace = carryFace;
        t.carryCount = carryCount;
        t.singleOneHolds = singleOneHolds;
        t.holdArea = DiceArea{};
    }
    // Lays a throw in the roll area as the engine does; false for a bust.
    static bool lay(std::vector<int> faces) {
        TurnState& t = turnState;
        t.rollArea = area(faces);
        t.rolledDice = t.rollArea;
        t.holdArea = DiceArea{};
        t.setRollNumber = 1;
        t.turnRollCount = 1;
        t.rollPoints = scoreDice(t.rollArea, 0);
        if (t.bustFlag) return false;
        t.standingTotal = players[0].score + t.bankedPoints + t.setPoints + t.rollPoints;
        return true;
    }
};

TEST_F(Expert_, SolvedTurnMatchesTheOptimum) {
    // The best expected points per turn on an opened board, computed independently.
    EXPECT_NEAR(expertTurnValue(1, 1), 631.1, 0.05);
    EXPECT_NEAR(expertTurnValue(0, 1), 675.9, 0.05);
    // Before the opening a turn banks less, and 500 points are within reach more often than not.
    EXPECT_LT(expertTurnValue(1, 0), expertTurnValue(1, 1));
    EXPECT_GT(expertReachChance(1, 500), 0.5);
    EXPECT_GT(expertReachChance(1, 500), expertReachChance(1, 1000));
    EXPECT_GT(expertReachChance(0, 1000), expertReachChance(1, 1000));
}

// Every throw of every number of dice, from every memory a set can hold, at the start of a game,
// on an opened board, and in the final round: the move is one the board and the rules accept.
TEST_F(Expert_, EveryMoveInTheSweepIsLegal) {
    struct Context {
        int score, secured, beat, opponent;
    };
    const Context contexts[] = {
        {0, 0, 500, 0},
        {0, 300, 500, 2000},
        {3000, 0, 500, 4000},
        {3000, 2500, 500, 9800},
        {8000, 0, 10250, 10250},
        {8000, 2000, 10250, 10250},
        {9900, 150, 10100, 10100},
    };
    long moves = 0, stays = 0;
    for (int twos = 0; twos <= 1; ++twos) {
        gameOptions.twosRule = twos;
        for (int n = 1; n <= 6; ++n) {
            std::vector<int> faces(static_cast<size_t>(n), 1);
            // The memories: nothing kept, any kind of 3..(6-n) dice, the single-1 chase.
            struct Memory {
                int kf, kn, s1;
            };
            std::vector<Memory> memories = {{-1, 0, 0}};
            if (n < 6) {
                memories.push_back({-1, 0, 6 - n});
                for (int kf = 0; kf < 6; ++kf) {
                    for (int kn = 3; kn <= 6 - n; ++kn) memories.push_back({kf, kn, 0});
                }
            }
            for (const Memory& m : memories) {
                for (const Context& c : contexts) {
                    // Every throw of n dice in every slot order.
                    std::vector<int> f(static_cast<size_t>(n), 1);
                    for (;;) {
                        const std::vector<int>& dice = f;
                        const TurnState savedTurn = turnState;
                        const int32_t savedBeat = beatScore;
                        std::vector<int> aside(static_cast<size_t>(6 - n), 1);
                        position(c.score, 0, c.secured, aside, m.kf, m.kn, m.s1);
                        players[1].score = c.opponent;
                        beatScore = c.beat;
                        finalTotals[1] = c.beat > 500 ? c.opponent : -1;
                        finalTotals[0] = -1;
                        gameOptions.targetScore = 10000;
                        if (lay(dice)) {
                            ++moves;
                            const ExpertChoice e = chooseExpertMove(turnState.rollArea);
                            if (e.stay) {
                                ++stays;
                                ASSERT_EQ(acceptStay(), 1)
                                    << "n " << n << " twos " << twos << " score " << c.score;
                            } else {
                                const int p = planExpertMove(turnState.rollArea);
                                ASSERT_GE(p, 3);
                                for (int i = 2; i < p; ++i) {
                                    clickRoll(computerActions[i] - CA_CLICK0);
                                }
                                ASSERT_EQ(turnState.holdArea.count, e.heldDice);
                                for (int i = 0; i < 6; ++i) {
                                    ASSERT_EQ(turnState.holdArea.dice[i] != 0, e.picked[i] != 0);
                                }
                                const TurnState before = turnState;
                                ASSERT_EQ(scoreDice(turnState.holdArea, 1), e.holdPoints);
                                turnState = before;
                                ASSERT_EQ(acceptThrow(), 1) << "n " << n << " twos " << twos;
                            }
                        }
                        turnState = savedTurn;
                        beatScore = savedBeat;
                        int i = 0;
                        while (i < n && f[static_cast<size_t>(i)] == 6)
                            f[static_cast<size_t>(i++)] = 1;
                        if (i == n) break;
                        ++f[static_cast<size_t>(i)];
                    }
                }
            }
        }
    }
    EXPECT_GT(moves, 500000);
    EXPECT_GT(stays, 0);
    EXPECT_LT(stays, moves);
}

struct KnownCase {
    const char* what;
    int twos;
    int score, banked, setPoints;
    std::vector<int> setAside;
    int carryFace, carryCount, singleOneHolds;
    int beat;      // beatScore (500 before the final round)
    int opponent;  // seat 1's score
    std::vector<int> dice;
    int stay;
    int heldDice;  // on a roll
};

void PrintTo(const KnownCase& k, std::ostream* os) {
    *os << k.what;
}

class ExpertKnown : public Expert_, public ::testing::WithParamInterface<KnownCase> {};

TEST_P(ExpertKnown, MakesTheRightMove) {
    const KnownCase& k = GetParam();
    gameOptions.twosRule = k.twos;
    gameOptions.targetScore = 10000;
    position(k.score, k.banked, k.setPoints, k.setAside, k.carryFace, k.carryCount,
             k.singleOneHolds);
    players[1].score = k.opponent;
    beatScore = k.beat;
    if (k.beat > 500) finalTotals[1] = k.opponent;
    ASSERT_TRUE(lay(k.dice));
    const ExpertChoice e = chooseExpertMove(turnState.rollArea);
    EXPECT_EQ(e.stay, k.stay) << k.what;
    if (!k.stay) {
        EXPECT_EQ(e.heldDice, k.heldDice) << k.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Positions, ExpertKnown,
    ::testing::Values(
        //        what                                                         twos score banked set  aside       kf kn s1 beat  opp    dice  stay held
        KnownCase{"2,000 at stake and one die left after the 1: stay",             1, 3000, 0, 1900, {3, 3, 3, 5}, 2, 3, 0, 500, 3000, {1, 4}, 1, 0},
        KnownCase{"the opening: 450 standing is not enough, roll on",             1, 0, 0, 400, {1, 1, 1}, 0, 3, 0, 500, 0, {5, 3, 2}, 0, 1},
        KnownCase{"final round: 600 short of the lead, one 5 and two dice to throw", 1, 8000, 0, 1500, {1, 1, 1}, 0, 3, 0, 10100, 10100, {5, 5, 3}, 0, 1},
        KnownCase{"final round: the lead is taken and no seat plays after: stay", 1, 8000, 0, 2000, {1, 1, 1}, 0, 3, 0, 10000, 10000, {5, 4, 3}, 1, 0},
        KnownCase{"final round: level with the leader is not enough, roll on",     1, 9000, 0, 1000, {4, 4, 4, 4}, 3, 4, 0, 10050, 10050, {5, 3}, 0, 1},
        KnownCase{"hot dice: three pairs at the start of a turn, hold all six",   1, 3000, 0, 0, {}, -1, 0, 0, 500, 3000, {2, 2, 3, 3, 4, 4}, 0, 6},
        KnownCase{"hot dice: the last die scores, hold it and throw six",         0, 3000, 0, 350, {1, 5, 5, 1, 5}, -1, 0, 0, 500, 3000, {5}, 0, 1},
        KnownCase{"the chase: five single 1's held, the sixth shows: hold it",    1, 3000, 0, 500, {1, 1, 1, 1, 1}, -1, 0, 5, 500, 3000, {1}, 0, 1},
        KnownCase{"the chase: a fifth single 1 and one die to throw for the 4500", 1, 3000, 0, 400, {1, 1, 1, 1}, -1, 0, 4, 500, 3000, {1, 3}, 0, 1},
        KnownCase{"the same throw when a hold of the set was no single 1: stay",  1, 3000, 0, 400, {1, 1, 1, 5}, -1, 0, 3, 500, 3000, {1, 3}, 1, 0},
        KnownCase{"the chase: the 5 is left lying to keep it alive",              1, 3000, 0, 300, {1, 1, 1}, -1, 0, 3, 500, 3000, {1, 5, 4}, 0, 1},
        KnownCase{"a big lead at the target: stay and make the last turn hard",   1, 9000, 0, 3000, {1, 1, 1}, 0, 3, 0, 500, 4000, {5, 3, 2}, 1, 0}));
// clang-format on

TEST_F(Expert_, PlaysThroughTheQueueAtTheStandardPace) {
    // An expert seat's turn starts with one roll action; after the throw the queue holds two
    // pauses, one click per held die, two pauses and the roll, or three pauses and the stay.
    gameOptions.twosRule = 1;
    ASSERT_EQ(computerActionCount, 1);
    ASSERT_EQ(computerActions[0], CA_ROLL);
    seedRandom(7u);
    for (int turn = 0; turn < 40; ++turn) {
        const int seat = currentSeat;
        computerTick();
        if (currentSeat != seat || turnState.bustFlag == 1) continue;
        const int count = computerActionCount;
        ASSERT_GE(count, 4);
        if (computerActions[count - 1] == CA_STAY) {
            EXPECT_EQ(computerActions[count - 2], CA_PAUSE);
            EXPECT_EQ(computerActions[count - 3], CA_PAUSE);
            EXPECT_EQ(computerActions[count - 4], CA_PAUSE);
        } else {
            ASSERT_EQ(computerActions[count - 1], CA_ROLL);
            EXPECT_EQ(computerActions[0], CA_PAUSE);
            EXPECT_EQ(computerActions[1], CA_PAUSE);
            EXPECT_EQ(computerActions[count - 2], CA_PAUSE);
            EXPECT_EQ(computerActions[count - 3], CA_PAUSE);
            for (int i = 2; i < count - 3; ++i) {
                EXPECT_GE(computerActions[i], CA_CLICK0);
                EXPECT_LE(computerActions[i], CA_CLICK0 + 5);
            }
        }
        // Carry the plan out tick by tick up to the next throw or the stay.
        while (computerActionCount > 0 && computerActions[0] != CA_ROLL &&
               computerActions[0] != CA_STAY) {
            computerTick();
        }
        if (computerActions[0] == CA_STAY) computerTick();
    }
}

TEST_F(Expert_, EachSeatIsPlannedAtItsOwnLevel) {
    // Seat 0 at the standard level plans as the standard player does, with its random draws;
    // seat 1 at the expert level plans without any, the same every time.
    gameOptions.twosRule = 1;
    position(3000, 0, 300, {1, 1, 1}, 0, 3, 0);
    ASSERT_TRUE(lay({5, 4, 3}));
    computerLevels[0] = StandardLevel;
    computerLevels[1] = ExpertLevel;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seedRandom(seed);
        const int standard = planComputerMove(turnState.rollArea);
        seedRandom(seed);
        EXPECT_EQ(planCurrentSeatMove(turnState.rollArea), standard);
        EXPECT_NE(randomNumber(), -1);  // the draws went on from the same place
    }
    currentSeat = 1;
    players[1].score = 3000;
    players[0].score = 3000;
    const int expert = planExpertMove(turnState.rollArea);
    seedRandom(5);
    const int before = randomNumber();
    seedRandom(5);
    EXPECT_EQ(planCurrentSeatMove(turnState.rollArea), expert);
    EXPECT_EQ(randomNumber(), before);  // no draw taken
}

TEST_F(Expert_, TheChoiceReachesEverySeatOfTheNextGame) {
    expertComputerPlayers = 1;
    resetGame();
    for (int i = 0; i < MAX_SEATS; ++i) EXPECT_EQ(computerLevels[i], ExpertLevel);
    currentSeat = 4;  // a seat taken over later in the game plays at the game's level
    EXPECT_EQ(currentComputerLevel(), ExpertLevel);
    expertComputerPlayers = 0;
    EXPECT_EQ(currentComputerLevel(), ExpertLevel);  // the game under way keeps its level
    resetGame();
    EXPECT_EQ(currentComputerLevel(), StandardLevel);
    computerLevels[4] = 7;  // an unknown level plays as the standard one
    EXPECT_EQ(currentComputerLevel(), StandardLevel);
    currentSeat = -1;
    EXPECT_EQ(currentComputerLevel(), StandardLevel);
}

TEST_F(Expert_, ExpertGamesPlayToTheEnd) {
    // Expert against standard through the real engine and queue, every game to its end.
    computersOnly = 1;
    gameInProgress = 1;
    for (int game = 0; game < 20; ++game) {
        startLocalGame({{"R2D2", Computer}, {"HAL", Computer}, {"WOPR", Computer}});
        gameInProgress = 1;
        computerLevels[0] = ExpertLevel;
        computerLevels[2] = ExpertLevel;
        long ticks = 0;
        while (rec.gameOvers == 0 && computerActionCount > 0 && ticks < 200000) {
            computerTick();
            ++ticks;
        }
        ASSERT_EQ(rec.gameOvers, 1) << "game " << game;
        rec.gameOvers = 0;
    }
}
}  // namespace
