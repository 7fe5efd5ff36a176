// The scoring rules: what a group of dice is worth, either as a hold or as the best a throw offers.
#pragma once

#include <cstdint>

#include "core/game.h"

// Value of three of a kind by face index (face - 1). The face-2 entry follows the Two's Rule and
// is set at the start of every scoring.
extern int32_t tripleBase[6];

// holdMode 1: the held dice, every one of which must score; an accepted hold updates the set's
// memory (carryFace, carryCount, singleOneHolds). holdMode 0: the best score of a throw.
// Sets turnState.bustFlag when nothing scores. Slots outside 1..6 are ignored.
int32_t scoreDice(DiceArea dice, int holdMode);

// base to the power exp by repeated squaring; a negative exp gives 1 / base^|exp| (integer).
int32_t intPower(int32_t base, int32_t exp);
