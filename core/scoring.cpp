// The scoring rules of the game, shared by the turn engine's holds and throws.
#include "core/scoring.h"

int32_t tripleBase[6] = {1000, 200, 300, 400, 500, 600};

int32_t intPower(int32_t base, int32_t exp) {
    // Unsigned arithmetic wraps instead of overflowing, so no exponent can cause undefined results.
    uint32_t result = 1;
    uint32_t square = static_cast<uint32_t>(base);
    uint32_t bits = exp < 0 ? 0u - static_cast<uint32_t>(exp) : static_cast<uint32_t>(exp);
    while (bits != 0) {
        if (bits & 1u) result *= square;
        square *= square;
        bits >>= 1;
    }
    int32_t power = static_cast<int32_t>(result);
    if (exp < 0) {
        if (power == 0) return 0;
        if (power == -1) return -1;  // 1 / -1, and keeps INT32_MIN / -1 out of reach
        return 1 / power;
    }
    return power;
}

namespace {
using diceTable::SetMemory;

// The analysis itself, from the dice counted by face: everything the rules read of a group.
DiceAnalysis analyseCounts(const int (&cnt)[6], int count, int twos, SetMemory memory) {
    tripleBase[1] = twos ? 0 : 200;
    int kf = memory.face;
    int kn = memory.count;
    int s1 = memory.singleOneHolds;
    int straight = 0;
    int32_t kindPoints = 0;
    int kindDice = 0;
    int kindScored = 0;
    int kindFace[6] = {0, 0, 0, 0, 0, 0};
    int singleOnes = 0;
    int singleFives = 0;
    int threePairs = 0;

    if (count == 6 && cnt[0] == 1 && cnt[1] == 1 && cnt[2] == 1 && cnt[3] == 1 && cnt[4] == 1 &&
        cnt[5] == 1) {
        straight = 1;
        kindPoints = 1500;
        kindDice = 6;
    }

    // More of the kind collected in this set: the throw scores the increase of the kind's value.
    if (kn > 0 && kf >= 0 && cnt[kf] > 0) {
        kindPoints =
            tripleBase[kf] * intPower(2, kn + cnt[kf] - 3) - tripleBase[kf] * intPower(2, kn - 3);
        kn += cnt[kf];
        kindDice += cnt[kf];
        kindFace[kf] = 1;
        kindScored = 1;
    }

    // Under the Two's Rule 2's never form a kind.
    for (int i = 0; i < 6; ++i) {
        if (cnt[i] >= 3 && i != kf && !(twos && i == 1)) {
            kindPoints += tripleBase[i] * intPower(2, cnt[i] - 3);
            kn = cnt[i];
            kf = i;
            kindDice += cnt[i];
            kindFace[i] = 1;
            kindScored = 1;
        }
    }

    if (cnt[0] > 0 && cnt[0] < 3 && kf != 0 && !straight) {
        ++s1;
        singleOnes = cnt[0];
    }
    if (cnt[4] > 0 && cnt[4] < 3 && kf != 4 && !straight) singleFives = cnt[4];

    if (count == 6) {
        int pairs = 0;
        for (int i = 0; i < 6; ++i) {
            if (cnt[i] == 2)
                pairs += 1;
            else if (cnt[i] == 4)
                pairs += 2;
            else if (cnt[i] == 6)
                pairs = 3;
        }
        threePairs = pairs == 3 ? 1 : 0;
    }

    // Every small field holds at most 12 (the collected kind's count), so each fits its byte.
    auto small = [](int v) { return static_cast<int8_t>(v); };
    DiceAnalysis a{};
    a.count = count;
    a.kindPoints = kindPoints;
    for (int i = 0; i < 6; ++i) {
        a.faces[i] = small(cnt[i]);
        a.kindFace[i] = small(kindFace[i]);
    }
    a.straight = small(straight);
    a.kindDice = small(kindDice);
    a.kindScored = small(kindScored);
    a.carryFace = small(kf);
    a.carryCount = small(kn);
    a.singleOneHolds = small(s1);
    a.singleOnes = small(singleOnes);
    a.singleFives = small(singleFives);
    a.threePairs = small(threePairs);
    return a;
}

void countFaces(const DiceArea& dice, int (&cnt)[6]) {
    for (int i = 0; i < 6; ++i) cnt[i] = 0;
    for (int v : dice.dice) {
        if (v >= 1 && v <= 6) ++cnt[v - 1];
    }
}

// Every vector of counts by face adding up to at most six, in lexicographic order: the groups.
template <typename Visit>
constexpr void forEachGroup(Visit visit) {
    int cnt[6] = {0, 0, 0, 0, 0, 0};
    for (int group = 0;; ++group) {
        visit(group, cnt);
        int i = 5;
        for (; i >= 0; --i) {
            ++cnt[i];
            if (cnt[0] + cnt[1] + cnt[2] + cnt[3] + cnt[4] + cnt[5] <= 6) break;
            cnt[i] = 0;
        }
        if (i < 0) return;
    }
}

constexpr diceTable::Keys makeKeys() {
    diceTable::Keys k{};
    forEachGroup([&k](int group, const int(&cnt)[6]) {
        int code = 0;
        int total = 0;
        for (int i = 0; i < 6; ++i) {
            code += cnt[i] * diceTable::faceWeight[i + 1];
            total += cnt[i];
        }
        k.groupOfCode[code] = static_cast<uint16_t>(group | total << diceTable::diceShift);
    });
    return k;
}

DiceAnalysis analyses[2][diceTable::memoryStates][diceTable::groups];
}  // namespace

namespace diceTable {
constinit const Keys keys = makeKeys();
constinit const DiceAnalysis* blocks[2][memoryStates] = {};

const DiceAnalysis* buildBlock(int twos, int state) {
    SetMemory memory{-1, 0, 0};
    if (state > 0) {
        memory.face = (state - 1) / 7;
        memory.count = (state - 1) % 7;
    }
    DiceAnalysis* block = analyses[twos][state];
    forEachGroup([&](int group, const int(&cnt)[6]) {
        const int total = cnt[0] + cnt[1] + cnt[2] + cnt[3] + cnt[4] + cnt[5];
        block[group] = analyseCounts(cnt, total, twos, memory);
    });
    blocks[twos][state] = block;
    return block;
}

const DiceAnalysis& analyseOddGroup(const DiceArea& dice, const SetMemory& memory) {
    static DiceAnalysis odd;
    int cnt[6];
    countFaces(dice, cnt);
    odd = analyseCounts(cnt, dice.count, gameOptions.twosRule != 0,
                        SetMemory{memory.face, memory.count, 0});
    return odd;
}
}  // namespace diceTable

DiceAnalysis analyseDice(const DiceArea& dice) {
    int cnt[6];
    countFaces(dice, cnt);
    return analyseCounts(cnt, dice.count, gameOptions.twosRule != 0, diceTable::setMemory());
}

namespace {
// What a mode makes of a group's analysis, given its count field and the single-1 holds.
int32_t scoreAnalysis(int holdMode, const DiceAnalysis& a, int32_t count, int singleOneHolds) {
    const int8_t* cnt = a.faces;
    turnState.bustFlag = 1;

    int32_t points = a.kindPoints + 100 * a.singleOnes + 50 * a.singleFives;
    int used = a.kindDice + a.singleOnes + a.singleFives;
    if (a.threePairs) {
        if (a.carryCount == 0) {
            points = 750;
            used = 6;
        } else if (holdMode && a.carryCount == 4 &&
                   (cnt[1] == 2 || cnt[2] == 2 || cnt[3] == 2 || cnt[5] == 2)) {
            // A four of a kind with a pair that scores nothing alone: held whole, as pairs.
            points = 750;
            used = 6;
        } else if (points < 750) {
            points = 750;
            used = 6;
        }
    }

    if (singleOneHolds == 6) points = 4500;

    if (holdMode && used != count) points = 0;

    if (points > 0) {
        turnState.bustFlag = 0;
        if (holdMode) {
            turnState.carryFace = a.carryFace;
            turnState.carryCount = a.carryCount;
            turnState.singleOneHolds = singleOneHolds;
        }
    }
    return points;
}
}  // namespace

int32_t scoreDice(DiceArea dice, int holdMode) {
    const SetMemory memory = diceTable::setMemory();
    const DiceAnalysis& a = diceTable::find(dice, memory);
    return scoreAnalysis(holdMode, a, dice.count, a.singleOneHolds + memory.singleOneHolds);
}

int32_t scoreDiceByRules(DiceArea dice, int holdMode) {
    const DiceAnalysis a = analyseDice(dice);
    return scoreAnalysis(holdMode, a, a.count, a.singleOneHolds);
}
