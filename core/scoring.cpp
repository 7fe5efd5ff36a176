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

int32_t scoreDice(DiceArea dice, int holdMode) {
    const int twos = gameOptions.twosRule != 0;
    tripleBase[1] = twos ? 0 : 200;
    turnState.bustFlag = 1;

    // A set memory that came in mail may hold anything; out-of-range values mean "nothing kept".
    int kf = turnState.carryFace;
    int kn = turnState.carryCount;
    if (kf < 0 || kf > 5 || kn < 0 || kn > 6) {
        kf = -1;
        kn = 0;
    }
    int s1 = turnState.singleOneHolds;
    if (s1 < 0 || s1 > 6) s1 = 0;

    int32_t points = 0;
    int used = 0;
    int cnt[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        int v = dice.dice[i];
        if (v >= 1 && v <= 6) ++cnt[v - 1];
    }
    const int n = dice.count;

    bool straight = false;
    if (n == 6 && cnt[0] == 1 && cnt[1] == 1 && cnt[2] == 1 && cnt[3] == 1 && cnt[4] == 1 &&
        cnt[5] == 1) {
        straight = true;
        points = 1500;
        used = 6;
    }

    // More of the kind collected in this set: the throw scores the increase of the kind's value.
    if (kn > 0 && kf >= 0 && cnt[kf] > 0) {
        points =
            tripleBase[kf] * intPower(2, kn + cnt[kf] - 3) - tripleBase[kf] * intPower(2, kn - 3);
        kn += cnt[kf];
        used += cnt[kf];
    }

    for (int i = 0; i < 6; ++i) {
        if (cnt[i] >= 3 && i != kf && !(twos && i == 1)) {
            points += tripleBase[i] * intPower(2, cnt[i] - 3);
            kn = cnt[i];
            kf = i;
            used += cnt[i];
        }
    }

    if (cnt[0] > 0 && cnt[0] < 3 && kf != 0 && !straight) {
        ++s1;
        points += 100 * cnt[0];
        used += cnt[0];
    }

    if (cnt[4] > 0 && cnt[4] < 3 && kf != 4 && !straight) {
        points += 50 * cnt[4];
        used += cnt[4];
    }

    if (n == 6) {
        int pairs = 0;
        for (int i = 0; i < 6; ++i) {
            if (cnt[i] == 2)
                pairs += 1;
            else if (cnt[i] == 4)
                pairs += 2;
            else if (cnt[i] == 6)
                pairs = 3;
        }
        if (pairs == 3) {
            if (kn == 0) {
                points = 750;
                used = 6;
            } else if (holdMode && kn == 4 &&
                       (cnt[1] == 2 || cnt[2] == 2 || cnt[3] == 2 || cnt[5] == 2)) {
                // A four of a kind with a pair that scores nothing alone: held whole, as pairs.
                points = 750;
                used = 6;
            } else if (points < 750) {
                points = 750;
                used = 6;
            }
        }
    }

    if (s1 == 6) points = 4500;

    if (holdMode && used != n) points = 0;

    if (points > 0) {
        turnState.bustFlag = 0;
        if (holdMode) {
            turnState.carryFace = kf;
            turnState.carryCount = kn;
            turnState.singleOneHolds = s1;
        }
    }
    return points;
}
