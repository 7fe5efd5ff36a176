// The expert computer player: after every throw it holds the dice and decides between rolling on
// and staying by the values of a turn solved exactly from the scoring rules, and near the end of a
// game by the chances of winning rather than by points.
#pragma once

#include <cstdint>

#include "core/game.h"

enum ComputerLevel : int32_t { StandardLevel = 0, ExpertLevel = 1 };

// The level of the computer player for each row of players. The game sets every row from the
// "expert computer players" choice when it starts a game on this machine, so a seat that becomes
// a Computer seat later in the game plays at the same level; the simulator sets rows one by one.
extern int32_t computerLevels[MAX_SEATS];

// The choice of this machine's player: 1 for expert computer players. resetGame copies it into
// computerLevels, so it applies to games started after it changed.
extern int32_t expertComputerPlayers;

// Every row to one level.
void setComputerLevels(int32_t level);
// The level of the seat whose turn it is (standard for rows out of range or values unknown).
int32_t currentComputerLevel();

// The expert's choice after a throw, without touching the queue.
struct ExpertChoice {
    int stay;        // 1: stay now
    int picked[6];   // on a roll: 1 for each roll slot to hold (the slots the clicks name)
    int heldDice;    // dice held on a roll
    int holdPoints;  // what the held dice score as a hold
};

// Decides for the throw lying in the roll area, from the turn and game records.
ExpertChoice chooseExpertMove(const DiceArea& rollArea);
// The same contract as planComputerMove: on a roll writes two pauses and the clicks from entry 0
// of the computer queue and returns how many entries it wrote; on a stay returns 0.
int planExpertMove(const DiceArea& rollArea);

// The plan for the seat whose turn it is, at that seat's level: what the computer's tick does after
// a throw, and what a network role does for a seat it takes over in the middle of a turn.
int planCurrentSeatMove(const DiceArea& rollArea);

// Solves the turn for both settings of the Two's Rule now rather than at the first expert move.
void prepareExpert();
// Works out the odds of a game to this target now rather than at its first expert move.
void prepareExpertGame(int twosRule, int targetScore);

// Values of the solved turn, for tests and benchmarks (points; probabilities 0..1).
// Expected points a turn banks from its start on a board already opened, and on one not yet
// opened (a stay needs at least 500).
double expertTurnValue(int twosRule, int opened);
// The best chance of a turn to bank at least `need` points.
double expertReachChance(int twosRule, int need);
