// The scoring rules: what a group of dice is worth, either as a hold or as the best a throw offers.
#pragma once

#include <cstdint>

#include "core/game.h"

// Value of three of a kind by face index (face - 1). The face-2 entry follows the Two's Rule and
// is set at the start of every scoring.
extern int32_t tripleBase[6];

// What a group of dice offers under the scoring rules, before a mode or a player decides what to
// take: the scorer and the computer player's choice of dice are both built from it.
// Small fields, so that a copy is a few words: lookUpAnalysis hands out copies of a table's.
struct DiceAnalysis {
    int32_t count;       // the group's count field
    int32_t kindPoints;  // the straight, the growth of the collected kind and any new kinds
    int8_t faces[6];     // dice showing each face index (face - 1), over all six slots
    int8_t kindFace[6];  // 1 for each face index that scores as a kind
    int8_t straight;     // 1-2-3-4-5-6, worth 1500, uses all six
    int8_t kindDice;     // the dice those points use
    int8_t kindScored;   // the collected kind grew or a new n of a kind scored
    int8_t carryFace;    // the set memory once the group is taken
    int8_t carryCount;
    int8_t singleOneHolds;
    int8_t singleOnes;   // 1's that score one by one, 100 each (0 when they do not)
    int8_t singleFives;  // 5's that score one by one, 50 each
    int8_t threePairs;   // six dice in three pairs (four of a kind counts as two, six as three)

    bool operator==(const DiceAnalysis&) const = default;
};

// Reads the set memory from turnState and sets the Two's Rule entry of tripleBase; changes
// nothing else.
DiceAnalysis analyseDice(const DiceArea& dice);
// The same analysis, read from a table that analyseDice's rules fill for each set memory the
// first time it is met: what scoreDice and the computer player use at every throw. Inline, so
// that a caller reads only the fields it uses.
inline DiceAnalysis lookUpAnalysis(const DiceArea& dice);

// holdMode 1: the held dice, every one of which must score; an accepted hold updates the set's
// memory (carryFace, carryCount, singleOneHolds). holdMode 0: the best score of a throw.
// Sets turnState.bustFlag when nothing scores. Slots outside 1..6 are ignored.
int32_t scoreDice(DiceArea dice, int holdMode);
// The same, from analyseDice without the table: the reference the table is checked against.
int32_t scoreDiceByRules(DiceArea dice, int holdMode);

// base to the power exp by repeated squaring; a negative exp gives 1 / base^|exp| (integer).
int32_t intPower(int32_t base, int32_t exp);

// The table behind lookUpAnalysis. To the analysis a group of dice is its counts by face (924
// groups of at most six dice) and its count field, which only matters to six dice (a straight
// and three pairs need all six); the set memory adds the collected face and its count (43
// states), and the Two's Rule doubles those. The single-1 holds only add the one this group
// makes, so they stay out of the key.
namespace diceTable {
constexpr int groups = 924;
constexpr int memoryStates = 1 + 6 * 7;
// Each die adds its face's weight to a group's code: no two groups of at most six dice share a
// code, and the largest is 6 x 2214.
constexpr int32_t faceWeight[7] = {0, 1, 7, 43, 154, 668, 2214};
constexpr int codes = 6 * 2214 + 1;

// A code's group in the low bits and the group's number of dice above them (codes no group makes:
// group 0), so one load finds both.
constexpr int diceShift = 10;
static_assert(groups <= 1 << diceShift);
struct Keys {
    uint16_t groupOfCode[codes];
};
extern const Keys keys;

// A state's analyses of every group (count field = the group's dice, singleOneHolds = what the
// group adds) once they have been made, else null.
extern const DiceAnalysis* blocks[2][memoryStates];
// Makes a state's analyses with the rules of analyseDice; returns them.
const DiceAnalysis* buildBlock(int twos, int state);

// The set memory as the analysis reads it: a memory that came in mail may hold anything, and
// values out of range mean "nothing kept".
struct SetMemory {
    int face;   // -1 or a face index
    int count;  // 0..6
    int singleOneHolds;
};
inline SetMemory setMemory() {
    SetMemory m{turnState.carryFace, turnState.carryCount, turnState.singleOneHolds};
    if (m.face < 0 || m.face > 5 || m.count < 0 || m.count > 6) {
        m.face = -1;
        m.count = 0;
    }
    if (m.singleOneHolds < 0 || m.singleOneHolds > 6) m.singleOneHolds = 0;
    return m;
}
inline int codeOf(const DiceArea& dice) {
    int code = 0;
    for (int v : dice.dice) code += faceWeight[static_cast<uint32_t>(v) <= 6u ? v : 0];
    return code;
}
}  // namespace diceTable

namespace diceTable {
// A group's analysis as the table holds it, read in place: all of analyseDice's result but the
// count field (the group's own dice) and singleOneHolds (only the hold this group adds, without
// the set memory's). Six dice whose count field says otherwise are no straight and no three
// pairs: their analysis is made by the rules into a spare entry.
const DiceAnalysis& analyseOddGroup(const DiceArea& dice, const SetMemory& memory);
inline const DiceAnalysis& find(const DiceArea& dice, const SetMemory& memory) {
    const int key = keys.groupOfCode[codeOf(dice)];
    const int group = key & ((1 << diceShift) - 1);
    if ((key >> diceShift) == 6 && dice.count != 6) return analyseOddGroup(dice, memory);
    const int twos = gameOptions.twosRule != 0;
    tripleBase[1] = twos ? 0 : 200;
    const int state = memory.face < 0 ? 0 : 1 + memory.face * 7 + memory.count;
    const DiceAnalysis* block = blocks[twos][state];
    if (block == nullptr) block = buildBlock(twos, state);
    return block[group];
}
}  // namespace diceTable

inline DiceAnalysis lookUpAnalysis(const DiceArea& dice) {
    const diceTable::SetMemory memory = diceTable::setMemory();
    DiceAnalysis a = diceTable::find(dice, memory);
    a.count = dice.count;
    a.singleOneHolds = static_cast<int8_t>(a.singleOneHolds + memory.singleOneHolds);
    return a;
}
