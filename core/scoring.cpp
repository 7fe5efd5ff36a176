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

DiceAnalysis analyseDice(const DiceArea& dice) {
    DiceAnalysis a{};
    const int twos = gameOptions.twosRule != 0;
    tripleBase[1] = twos ? 0 : 200;

    // A set memory that came in mail may hold anything; out-of-range values mean "nothing kept".
    int kf = turnState.carryFace;
    int kn = turnState.carryCount;
    if (kf < 0 || kf > 5 || kn < 0 || kn > 6) {
        kf = -1;
        kn = 0;
    }
    int s1 = turnState.singleOneHolds;
    if (s1 < 0 || s1 > 6) s1 = 0;

    int* cnt = a.faces;
    for (int i = 0; i < 6; ++i) {
        int v = dice.dice[i];
        if (v >= 1 && v <= 6) ++cnt[v - 1];
    }
    a.count = dice.count;

    if (a.count == 6 && cnt[0] == 1 && cnt[1] == 1 && cnt[2] == 1 && cnt[3] == 1 && cnt[4] == 1 &&
        cnt[5] == 1) {
        a.straight = 1;
        a.kindPoints = 1500;
        a.kindDice = 6;
    }

    // More of the kind collected in this set: the throw scores the increase of the kind's value.
    if (kn > 0 && kf >= 0 && cnt[kf] > 0) {
        a.kindPoints =
            tripleBase[kf] * intPower(2, kn + cnt[kf] - 3) - tripleBase[kf] * intPower(2, kn - 3);
        kn += cnt[kf];
        a.kindDice += cnt[kf];
        a.kindFace[kf] = 1;
        a.kindScored = 1;
    }

    // Under the Two's Rule 2's never form a kind.
    for (int i = 0; i < 6; ++i) {
        if (cnt[i] >= 3 && i != kf && !(twos && i == 1)) {
            a.kindPoints += tripleBase[i] * intPower(2, cnt[i] - 3);
            kn = cnt[i];
            kf = i;
            a.kindDice += cnt[i];
            a.kindFace[i] = 1;
            a.kindScored = 1;
        }
    }

    if (cnt[0] > 0 && cnt[0] < 3 && kf != 0 && !a.straight) {
        ++s1;
        a.singleOnes = cnt[0];
    }
    if (cnt[4] > 0 && cnt[4] < 3 && kf != 4 && !a.straight) a.singleFives = cnt[4];

    if (a.count == 6) {
        int pairs = 0;
        for (int i = 0; i < 6; ++i) {
            if (cnt[i] == 2)
                pairs += 1;
            else if (cnt[i] == 4)
                pairs += 2;
            else if (cnt[i] == 6)
                pairs = 3;
        }
        a.threePairs = pairs == 3 ? 1 : 0;
    }
    a.carryFace = kf;
    a.carryCount = kn;
    a.singleOneHolds = s1;
    return a;
}

int32_t scoreDice(DiceArea dice, int holdMode) {
    const DiceAnalysis a = analyseDice(dice);
    const int* cnt = a.faces;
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

    if (a.singleOneHolds == 6) points = 4500;

    if (holdMode && used != a.count) points = 0;

    if (points > 0) {
        turnState.bustFlag = 0;
        if (holdMode) {
            turnState.carryFace = a.carryFace;
            turnState.carryCount = a.carryCount;
            turnState.singleOneHolds = a.singleOneHolds;
        }
    }
    return points;
}
