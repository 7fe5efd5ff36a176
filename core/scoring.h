// The scoring rules: what a group of dice is worth, either as a hold or as the best a throw offers.
#pragma once

#include <cstdint>

#include "core/game.h"

// Value of three of a kind by face index (face - 1). The face-2 entry follows the Two's Rule and
// is set at the start of every scoring.
extern int32_t tripleBase[6];

// What a group of dice offers under the scoring rules, before a mode or a player decides what to
// take: the scorer and the computer player's choice of dice are both built from it.
struct DiceAnalysis {
    int faces[6];        // dice showing each face index (face - 1), over all six slots
    int count;           // the group's count field
    int straight;        // 1-2-3-4-5-6, worth 1500, uses all six
    int32_t kindPoints;  // the straight, the growth of the collected kind and any new kinds
    int kindDice;        // the dice those points use
    int kindScored;      // the collected kind grew or a new n of a kind scored
    int kindFace[6];     // 1 for each face index that scores as a kind
    int carryFace;       // the set memory once the group is taken
    int carryCount;
    int singleOneHolds;
    int singleOnes;   // 1's that score one by one, 100 each (0 when they do not)
    int singleFives;  // 5's that score one by one, 50 each
    int threePairs;   // six dice in three pairs (four of a kind counts as two, six as three)
};

// Reads the set memory from turnState and sets the Two's Rule entry of tripleBase; changes
// nothing else.
DiceAnalysis analyseDice(const DiceArea& dice);

// holdMode 1: the held dice, every one of which must score; an accepted hold updates the set's
// memory (carryFace, carryCount, singleOneHolds). holdMode 0: the best score of a throw.
// Sets turnState.bustFlag when nothing scores. Slots outside 1..6 are ignored.
int32_t scoreDice(DiceArea dice, int holdMode);

// base to the power exp by repeated squaring; a negative exp gives 1 / base^|exp| (integer).
int32_t intPower(int32_t base, int32_t exp);
