// The expert computer player. A turn is solved once per setting of the Two's Rule by backward
// induction over the turn's states (points secured, dice to throw, what the set remembers), with
// the game's own scoring rules; its moves are then table look-ups. Points are counted in steps of
// 50, the smallest amount any group scores.
#include "core/expert.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/computer.h"
#include "core/scoring.h"

int32_t computerLevels[MAX_SEATS] = {0, 0, 0, 0, 0, 0};
int32_t expertComputerPlayers = 0;

void setComputerLevels(int32_t level) {
    for (int32_t& l : computerLevels) l = level;
}

int32_t currentComputerLevel() {
    if (currentPlayer() == nullptr) return StandardLevel;
    return computerLevels[currentSeat] == ExpertLevel ? ExpertLevel : StandardLevel;
}

namespace {
// Turn totals are solved up to this many steps of 50 (30,000 points); beyond it a stay always
// beats another throw by far, so the value there is that of staying after the next throw.
constexpr int kSteps = 600;
constexpr int kOpening = 10;  // 500 points

// What a group of dice scores under the rules of scoreDice, with the set's memory passed in and
// handed back instead of read from and written to the turn records.
struct Scored {
    int points;
    int kf, kn, s1;
};

Scored scoreGroup(const int cnt[6], int n, bool hold, int kf, int kn, int s1, bool twos) {
    const int32_t base[6] = {1000, twos ? 0 : 200, 300, 400, 500, 600};
    int points = 0;
    int used = 0;
    bool straight = false;
    if (n == 6 && cnt[0] == 1 && cnt[1] == 1 && cnt[2] == 1 && cnt[3] == 1 && cnt[4] == 1 &&
        cnt[5] == 1) {
        straight = true;
        points = 1500;
        used = 6;
    }
    if (kn > 0 && kf >= 0 && cnt[kf] > 0) {
        points = base[kf] * intPower(2, kn + cnt[kf] - 3) - base[kf] * intPower(2, kn - 3);
        kn += cnt[kf];
        used += cnt[kf];
    }
    for (int i = 0; i < 6; ++i) {
        if (cnt[i] >= 3 && i != kf && !(twos && i == 1)) {
            points += base[i] * intPower(2, cnt[i] - 3);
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
            } else if (hold && kn == 4 &&
                       (cnt[1] == 2 || cnt[2] == 2 || cnt[3] == 2 || cnt[5] == 2)) {
                points = 750;
                used = 6;
            } else if (points < 750) {
                points = 750;
                used = 6;
            }
        }
    }
    if (s1 == 6) points = 4500;
    if (hold && used != n) points = 0;
    return Scored{points, kf, kn, s1};
}

// A turn state before a throw: dice to throw, the collected kind, and whether every hold of the
// set so far was one single 1 (the only way the count of single-1 holds can still reach six).
struct TurnKey {
    int n, kf, kn, chase;
    bool operator==(const TurnKey&) const = default;
};

// One way to hold dice from a throw: the points the hold adds and the state it leads to.
struct Option {
    int steps;
    int next;
};

// The throws of a state that share their best score and their holds, with their joint chance.
struct Outcome {
    double chance;
    int best;  // steps a stay banks from this throw
    int firstOption, optionCount;
};

struct Solved {
    bool twos = false;
    std::vector<TurnKey> keys;
    std::vector<std::vector<Outcome>> outcomes;  // by state
    std::vector<Option> options;
    std::vector<double> bustChance;   // by state
    std::vector<double> meanBest;     // steps a stay after the next throw banks, on average
    std::vector<double> points;       // [state * (kSteps + 1) + t]: expected steps banked, opened
    std::vector<double> opening;      // [state * kOpening + t]: the same before the board opens
    std::vector<double> lose;         // [state * (kSteps + 1) + t]: the points play's bust chance
    std::vector<double> loseOpening;  // [state * kOpening + t]: the same before the board opens
    int index[7][7][7][2];            // state by n, kf + 1, kn, chase; -1 where none
    std::vector<double> reach;        // [state * (kSteps + 1) + d]: chance to bank d more steps
    // How many steps a turn played for points banks, from its start: [t] for t banked, [0] for a
    // bust; on a board not yet opened ([0]) and on one already opened ([1]).
    std::vector<double> banks[2];

    int find(const TurnKey& k) const {
        if (k.n < 1 || k.n > 6 || k.kf < -1 || k.kf > 5 || k.kn < 0 || k.kn > 6 || k.chase < 0 ||
            k.chase > 1) {
            return -1;
        }
        return index[k.n][k.kf + 1][k.kn][k.chase];
    }
    double pointsAt(int s, int t) const {
        if (t > kSteps) return (1.0 - bustChance[s]) * t + meanBest[s];
        return points[static_cast<size_t>(s) * (kSteps + 1) + static_cast<size_t>(t)];
    }
    // Expected steps banked from a pre-throw state, for a seat not yet on the board when
    // `opened` is false.
    double valueAt(int s, int t, bool opened) const {
        if (opened || t >= kOpening) return pointsAt(s, t);
        return opening[static_cast<size_t>(s) * kOpening + static_cast<size_t>(t)];
    }
    // The chance that the points play from a pre-throw state ends in a bust.
    double loseAt(int s, int t, bool opened) const {
        if (t > kSteps) return bustChance[s];
        if (opened || t >= kOpening) {
            return lose[static_cast<size_t>(s) * (kSteps + 1) + static_cast<size_t>(t)];
        }
        return loseOpening[static_cast<size_t>(s) * kOpening + static_cast<size_t>(t)];
    }
    double reachAt(int s, int d) const {
        if (d < 0) d = 0;
        if (d > kSteps) return 0.0;
        return reach[static_cast<size_t>(s) * (kSteps + 1) + static_cast<size_t>(d)];
    }
};

// The dice counts a group of n dice can show, each with its chance.
struct Throw {
    int cnt[6];
    double chance;
};

std::vector<Throw> throwsOf(int n) {
    std::vector<Throw> all;
    double fact[7] = {1, 1, 2, 6, 24, 120, 720};
    double total = 1;
    for (int i = 0; i < n; ++i) total *= 6;
    int c[6];
    for (c[0] = 0; c[0] <= n; ++c[0])
        for (c[1] = 0; c[0] + c[1] <= n; ++c[1])
            for (c[2] = 0; c[0] + c[1] + c[2] <= n; ++c[2])
                for (c[3] = 0; c[0] + c[1] + c[2] + c[3] <= n; ++c[3])
                    for (c[4] = 0; c[0] + c[1] + c[2] + c[3] + c[4] <= n; ++c[4]) {
                        c[5] = n - c[0] - c[1] - c[2] - c[3] - c[4];
                        double ways = fact[n];
                        for (int f = 0; f < 6; ++f) ways /= fact[c[f]];
                        Throw t{};
                        std::memcpy(t.cnt, c, sizeof c);
                        t.chance = ways / total;
                        all.push_back(t);
                    }
    return all;
}

// Every hold the board allows from a throw that could score: up to two dice of a face can be
// clicked one by one, three or more move together (2's always one by one under the Two's Rule).
// Only 1's, 5's, the collected kind and three or more of a face score in a hold of fewer than all
// the dice, so other faces are only held with the whole throw (a straight or three pairs).
template <typename Fn>
void forEachHold(const int cnt[6], bool twos, int kf, Fn&& fn) {
    int top[6];
    int step[6];
    int total = 0;
    for (int f = 0; f < 6; ++f) {
        total += cnt[f];
        const bool together = cnt[f] >= 3 && !(twos && f == 1);
        step[f] = together ? cnt[f] : 1;
        top[f] = (together || f == 0 || f == 4 || f == kf) ? cnt[f] : 0;
    }
    int h[6] = {0, 0, 0, 0, 0, 0};
    bool whole = false;
    for (;;) {
        int f = 0;
        while (f < 6) {
            h[f] += step[f];
            if (h[f] <= top[f]) break;
            h[f] = 0;
            ++f;
        }
        if (f == 6) break;
        const int held = h[0] + h[1] + h[2] + h[3] + h[4] + h[5];
        whole = whole || held == total;
        fn(h, held);
    }
    if (!whole && total > 0) fn(cnt, total);
}

// What the set remembers, in the scorer's terms: the single-1 count only matters when it can
// still reach six, so it is 6 - n while every hold was one single 1 and 0 otherwise.
int singleOnesFor(const TurnKey& k) {
    return k.chase ? 6 - k.n : 0;
}

// The state a hold leads to, given the scorer's result for it.
TurnKey nextKey(int n, int held, const Scored& r) {
    const int left = n - held;
    if (left == 0) return TurnKey{6, -1, 0, 1};  // hot dice: a new set
    return TurnKey{left, r.kf, r.kn, r.s1 == 6 - left ? 1 : 0};
}

void build(Solved& z, bool twos) {
    z.twos = twos;
    std::memset(z.index, -1, sizeof z.index);
    z.keys.push_back(TurnKey{6, -1, 0, 1});
    z.index[6][0][0][1] = 0;
    std::vector<Throw> byCount[7];
    for (int n = 1; n <= 6; ++n) byCount[n] = throwsOf(n);

    // Discover the states and their outcomes; states are appended as holds reach them.
    for (size_t s = 0; s < z.keys.size(); ++s) {
        const TurnKey k = z.keys[s];
        std::vector<Outcome> outs;
        double bust = 0;
        double meanBest = 0;
        // Throws with the same best score and the same holds are merged.
        std::vector<std::vector<Option>> optionSets;
        std::vector<int> bests;
        std::vector<double> chances;
        for (const Throw& th : byCount[k.n]) {
            const Scored best = scoreGroup(th.cnt, k.n, false, k.kf, k.kn, singleOnesFor(k), twos);
            if (best.points <= 0) {
                bust += th.chance;
                continue;
            }
            meanBest += th.chance * (best.points / 50);
            std::vector<Option> opts;
            forEachHold(th.cnt, twos, k.kn > 0 ? k.kf : -1, [&](const int* h, int held) {
                const Scored r = scoreGroup(h, held, true, k.kf, k.kn, singleOnesFor(k), twos);
                if (r.points <= 0) return;
                const TurnKey nk = nextKey(k.n, held, r);
                int id = z.find(nk);
                if (id < 0) {
                    z.keys.push_back(nk);
                    id = static_cast<int>(z.keys.size()) - 1;
                    z.index[nk.n][nk.kf + 1][nk.kn][nk.chase] = id;
                }
                // Only the best hold into each state counts: more points never hurt.
                for (Option& o : opts) {
                    if (o.next == id) {
                        o.steps = std::max(o.steps, r.points / 50);
                        return;
                    }
                }
                opts.push_back(Option{r.points / 50, id});
            });
            std::sort(opts.begin(), opts.end(), [](const Option& a, const Option& b) {
                return a.next != b.next ? a.next < b.next : a.steps < b.steps;
            });
            bool merged = false;
            for (size_t i = 0; i < optionSets.size(); ++i) {
                if (bests[i] != best.points / 50 || optionSets[i].size() != opts.size()) continue;
                bool same = true;
                for (size_t j = 0; j < opts.size() && same; ++j) {
                    same = opts[j].next == optionSets[i][j].next &&
                           opts[j].steps == optionSets[i][j].steps;
                }
                if (same) {
                    chances[i] += th.chance;
                    merged = true;
                    break;
                }
            }
            if (!merged) {
                optionSets.push_back(opts);
                bests.push_back(best.points / 50);
                chances.push_back(th.chance);
            }
        }
        for (size_t i = 0; i < optionSets.size(); ++i) {
            Outcome o{chances[i], bests[i], static_cast<int>(z.options.size()),
                      static_cast<int>(optionSets[i].size())};
            z.options.insert(z.options.end(), optionSets[i].begin(), optionSets[i].end());
            outs.push_back(o);
        }
        z.outcomes.push_back(std::move(outs));
        z.bustChance.push_back(bust);
        z.meanBest.push_back(meanBest);
    }

    const size_t states = z.keys.size();
    const size_t row = kSteps + 1;
    // Every hold adds points, so the values at a total depend only on higher totals.
    z.points.assign(states * row, 0.0);
    z.lose.assign(states * row, 0.0);
    z.opening.assign(states * kOpening, 0.0);
    z.loseOpening.assign(states * kOpening, 0.0);
    for (int t = kSteps; t >= 0; --t) {
        for (int open = 1; open >= 0; --open) {
            if (!open && t >= kOpening) continue;
            for (size_t s = 0; s < states; ++s) {
                double v = 0;
                double lost = z.bustChance[s];
                for (const Outcome& o : z.outcomes[s]) {
                    // A stay, where one is allowed; before the opening a throw short of 500
                    // that cannot go on banks nothing.
                    double best = open || t + o.best >= kOpening ? t + o.best : 0.0;
                    double bestLost = open || t + o.best >= kOpening ? 0.0 : 1.0;
                    for (int i = 0; i < o.optionCount; ++i) {
                        const Option& op = z.options[static_cast<size_t>(o.firstOption + i)];
                        const double w = z.valueAt(op.next, t + op.steps, open != 0);
                        if (w > best) {
                            best = w;
                            bestLost = z.loseAt(op.next, t + op.steps, open != 0);
                        }
                    }
                    v += o.chance * best;
                    lost += o.chance * bestLost;
                }
                if (open) {
                    z.points[s * row + static_cast<size_t>(t)] = v;
                    z.lose[s * row + static_cast<size_t>(t)] = lost;
                } else {
                    z.opening[s * kOpening + static_cast<size_t>(t)] = v;
                    z.loseOpening[s * kOpening + static_cast<size_t>(t)] = lost;
                }
            }
        }
    }
    // The chance to bank at least d more steps: a throw that offers d stays, otherwise the hold
    // with the best chance (every hold scores less than the throw, so d only falls).
    z.reach.assign(states * row, 0.0);
    for (size_t s = 0; s < states; ++s) z.reach[s * row] = 1.0 - z.bustChance[s];
    for (int d = 1; d <= kSteps; ++d) {
        for (size_t s = 0; s < states; ++s) {
            double v = 0;
            for (const Outcome& o : z.outcomes[s]) {
                double best = o.best >= d ? 1.0 : 0.0;
                for (int i = 0; i < o.optionCount && best < 1.0; ++i) {
                    const Option& op = z.options[static_cast<size_t>(o.firstOption + i)];
                    best = std::max(best, z.reachAt(op.next, d - op.steps));
                }
                v += o.chance * best;
            }
            z.reach[s * row + static_cast<size_t>(d)] = v;
        }
    }
}

// Plays the points policy forward from a turn's start to the distribution of what it banks.
void distribute(Solved& z, bool opened) {
    const size_t states = z.keys.size();
    const size_t row = kSteps + 1;
    std::vector<double> mass(states * row, 0.0);
    std::vector<double>& out = z.banks[opened ? 1 : 0];
    out.assign(row + 200, 0.0);
    mass[0] = 1.0;
    for (int t = 0; t <= kSteps; ++t) {
        for (size_t s = 0; s < states; ++s) {
            const double m = mass[s * row + static_cast<size_t>(t)];
            if (m < 1e-15) continue;
            out[0] += m * z.bustChance[s];
            for (const Outcome& o : z.outcomes[s]) {
                const bool canStay = opened || t + o.best >= kOpening;
                double best = canStay ? t + o.best : 0.0;
                int pick = -1;
                for (int i = 0; i < o.optionCount; ++i) {
                    const Option& op = z.options[static_cast<size_t>(o.firstOption + i)];
                    const double v = z.valueAt(op.next, t + op.steps, opened);
                    if (v > best) {
                        best = v;
                        pick = i;
                    }
                }
                const double w = m * o.chance;
                if (pick < 0) {
                    // A stay (or, before the opening, the rare throw that can neither stay nor
                    // hold on, which banks nothing).
                    out[canStay ? std::min<size_t>(static_cast<size_t>(t + o.best), out.size() - 1)
                                : 0] += w;
                    continue;
                }
                const Option& op = z.options[static_cast<size_t>(o.firstOption + pick)];
                const int nt = t + op.steps;
                if (nt > kSteps) {
                    out[out.size() - 1] += w;
                } else {
                    mass[static_cast<size_t>(op.next) * row + static_cast<size_t>(nt)] += w;
                }
            }
        }
    }
}

const Solved& solved(int twosRule) {
    static std::unique_ptr<Solved> tables[2];
    const int i = twosRule != 0 ? 1 : 0;
    if (!tables[i]) {
        auto z = std::make_unique<Solved>();
        build(*z, i == 1);
        distribute(*z, true);
        distribute(*z, false);
        tables[i] = std::move(z);
    }
    return *tables[i];
}

// The chance that the seat to move wins a game of two seats before its last round, by the two
// scores in steps, when both play their turns for points and the last turn for the lead.
struct GameOdds {
    int target = 0;           // points
    int size = 0;             // steps below the target
    std::vector<double> win;  // [a * size + b]

    double at(int a, int b) const {
        a = std::clamp(a, 0, size - 1);
        b = std::clamp(b, 0, size - 1);
        return win[static_cast<size_t>(a) * static_cast<size_t>(size) + static_cast<size_t>(b)];
    }
};

void buildOdds(GameOdds& g, const Solved& z, int target) {
    const int size = std::max(1, (target + 49) / 50);
    g.target = target;
    g.size = size;
    g.win.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0.0);
    // Where each distribution's tail stops mattering.
    int last[2];
    for (int k = 0; k < 2; ++k) {
        const std::vector<double>& d = z.banks[k];
        double tail = 0;
        int i = static_cast<int>(d.size()) - 1;
        while (i > 1 && tail + d[static_cast<size_t>(i)] < 1e-9)
            tail += d[static_cast<size_t>(i--)];
        last[k] = i;
    }
    // A turn that reaches the target leaves the other seat its last turn. For the opened seat the
    // chance of holding it off, summed over the turns that reach the target, depends only on the
    // steps still needed (j) and the lead (c); it is summed once for all pairs, from the tail up.
    const std::vector<double>& opened = z.banks[1];
    const int topOpened = last[1];
    const int leads = 2 * size + 1;  // c = a - b + 1 runs from 2 - size to size
    std::vector<double> beyond(static_cast<size_t>(leads) * static_cast<size_t>(topOpened + 2),
                               0.0);
    auto beyondAt = [&](int c, int j) -> double& {
        return beyond[static_cast<size_t>(c + size) * static_cast<size_t>(topOpened + 2) +
                      static_cast<size_t>(j)];
    };
    for (int c = 2 - size; c <= size; ++c) {
        for (int j = topOpened; j >= 1; --j) {
            beyondAt(c, j) =
                beyondAt(c, j + 1) + opened[static_cast<size_t>(j)] * (1.0 - z.reachAt(0, j + c));
        }
    }
    // What the seat to move with a against b gains from its banking turns (K) and its bust chance.
    auto part = [&](int a, int b, double* bust) {
        const std::vector<double>& d = z.banks[a == 0 ? 0 : 1];
        const int top = last[a == 0 ? 0 : 1];
        double k = 0;
        const double* row = &g.win[static_cast<size_t>(b) * static_cast<size_t>(size)];
        const int below = std::min(top, size - 1 - a);
        for (int t = 1; t <= below; ++t) {
            k += d[static_cast<size_t>(t)] * (1.0 - row[a + t]);
        }
        if (a == 0) {
            for (int t = std::max(1, size - a); t <= top; ++t) {
                k += d[static_cast<size_t>(t)] * (1.0 - z.reachAt(0, a + t - b + 1));
            }
        } else if (size - a <= top) {
            k += beyondAt(a - b + 1, std::max(1, size - a));
        }
        *bust = d[0];
        return k;
    };
    for (int sum = 2 * size - 2; sum >= 0; --sum) {
        for (int a = std::max(0, sum - size + 1); a <= std::min(size - 1, sum); ++a) {
            const int b = sum - a;
            if (a > b) continue;
            double p1 = 0, p2 = 0;
            const double k1 = part(a, b, &p1);
            double& w1 = g.win[static_cast<size_t>(a) * size + static_cast<size_t>(b)];
            if (a == b) {
                w1 = (k1 + p1) / (1.0 + p1);
                continue;
            }
            const double k2 = part(b, a, &p2);
            // w1 = k1 + p1 (1 - w2) and w2 = k2 + p2 (1 - w1): a bust hands the other seat the
            // move.
            w1 = (k1 + p1 - p1 * k2 - p1 * p2) / (1.0 - p1 * p2);
            g.win[static_cast<size_t>(b) * size + static_cast<size_t>(a)] = k2 + p2 * (1.0 - w1);
        }
    }
}

const GameOdds& gameOdds(const Solved& z, int target) {
    static std::vector<std::unique_ptr<GameOdds>> cache[2];
    std::vector<std::unique_ptr<GameOdds>>& c = cache[z.twos ? 1 : 0];
    for (const auto& g : c) {
        if (g->target == target) return *g;
    }
    if (c.size() >= 4) c.erase(c.begin());
    auto g = std::make_unique<GameOdds>();
    buildOdds(*g, z, target);
    c.push_back(std::move(g));
    return *c.back();
}

int stepsOf(int32_t points) {
    return points >= 0 ? points / 50 : -((-points + 49) / 50);
}

// The seats in play, and at least the one whose turn it is.
int seatsAtTheTable() {
    const int seats = seatsInPlay();
    return seats < 1 ? 1 : seats;
}

// A hold the expert may make: the slots to click, its points and the state it leads to.
struct Candidate {
    int picked[6];
    int held;
    int steps;
    int next;
};

// The game around the turn, as the win chances need it.
struct Table {
    const Solved* z;
    int own;     // this seat's score
    int target;  // the score that ends the game
    int others[MAX_SEATS];
    int otherCount;    // the seats whose chances count against this one
    double bustValue;  // the chance to win when the turn busts
};

// The chance that none of the other seats overtakes a total of x in its last turn.
double holdsOff(const Table& g, int x) {
    double p = 1.0;
    for (int i = 0; i < g.otherCount; ++i) {
        p *= 1.0 - g.z->reachAt(0, stepsOf(x - g.others[i]) + 1);
    }
    return p;
}
}  // namespace

ExpertChoice chooseExpertMove(const DiceArea& area) {
    const TurnState& ts = turnState;
    const Solved& z = solved(gameOptions.twosRule);
    ExpertChoice choice{};
    choice.stay = 1;

    int n = area.count < 0 ? 0 : (area.count > 6 ? 6 : area.count);
    int cnt[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const int v = area.dice[i];
        if (v >= 1 && v <= 6) ++cnt[v - 1];
    }
    int kf = ts.carryFace;
    int kn = ts.carryCount;
    if (kf < 0 || kf > 5 || kn < 0 || kn > 6) {
        kf = -1;
        kn = 0;
    }
    int s1 = ts.singleOneHolds;
    if (s1 < 0 || s1 > 6) s1 = 0;
    const bool twos = gameOptions.twosRule != 0;

    const PlayerEntry* current = currentPlayer();
    const PlayerEntry& me = current != nullptr ? *current : players[0];
    const int secured = stepsOf(ts.bankedPoints + ts.setPoints);
    const int32_t standing = ts.standingTotal;
    const bool stayAllowed =
        (beatScore == 500 && standing >= 500) || (beatScore > 500 && standing > beatScore);

    // The holds the board allows that score, with the clicks that make them.
    Candidate cands[64];
    int candCount = 0;
    forEachHold(cnt, twos, kn > 0 ? kf : -1, [&](const int* h, int held) {
        const Scored r = scoreGroup(h, held, true, kf, kn, s1, twos);
        if (r.points <= 0 || candCount >= 64) return;
        const int left = n - held;
        const TurnKey nk =
            left == 0 ? TurnKey{6, -1, 0, 1} : TurnKey{left, r.kf, r.kn, r.s1 == 6 - left ? 1 : 0};
        const int next = z.find(nk);
        // Of two holds that lead to the same state the one with more points is never worse.
        for (int i = 0; i < candCount; ++i) {
            if (cands[i].next == next && next >= 0) {
                if (cands[i].steps >= r.points / 50) return;
                cands[i] = cands[--candCount];
                break;
            }
        }
        Candidate c{};
        int want[6];
        std::memcpy(want, h, sizeof want);
        for (int i = 0; i < n; ++i) {
            const int v = area.dice[i];
            if (v >= 1 && v <= 6 && want[v - 1] > 0) {
                c.picked[i] = 1;
                --want[v - 1];
            }
        }
        c.held = held;
        c.steps = r.points / 50;
        c.next = next;
        cands[candCount++] = c;
    });

    // Values of staying and of each hold, in the measure the situation calls for.
    double stayValue = -1.0;
    double values[64];
    const int seats = seatsAtTheTable();
    const int self = currentSeat >= 0 && currentSeat < seats ? currentSeat : 0;
    const bool finalRound = beatScore > 500 && beatScore >= gameOptions.targetScore;

    if (seats < 2) {
        // Alone at the table only the points count.
        const bool opened = me.score > 0;
        if (stayAllowed) stayValue = stepsOf(standing - me.score);
        for (int c = 0; c < candCount; ++c) {
            const Candidate& k = cands[c];
            values[c] = k.next < 0 ? -1.0 : z.valueAt(k.next, secured + k.steps, opened);
        }
    } else {
        // The chance to win. A stay that reaches the target leaves each seat still to play one
        // last turn to overtake it; a stay below the target, or a bust, hands the move on with
        // the odds of a game of two against the leader.
        Table g{&z, me.score, gameOptions.targetScore, {}, 0, 0.0};
        int lead = 0;
        for (int i = 0; i < seats; ++i) {
            if (i == self || (finalRound && finalTotals[i] != -1)) continue;
            g.others[g.otherCount++] = players[i].score;
            lead = std::max(lead, players[i].score);
        }
        const GameOdds* odds = finalRound ? nullptr : &gameOdds(z, gameOptions.targetScore);
        const int leadSteps = stepsOf(lead);
        auto worth = [&](int total) {
            if (finalRound || total >= g.target) return holdsOff(g, total);
            return 1.0 - odds->at(leadSteps, stepsOf(total));
        };
        // The smallest turn total a stay may bank: one that takes the lead in the last round,
        // 500 for a seat not yet on the board, else anything.
        int least = 1;
        if (finalRound) {
            least = stepsOf(beatScore - me.score) + 1;
            g.bustValue = 0.0;
        } else {
            if (me.score <= 0) least = kOpening;
            g.bustValue = 1.0 - odds->at(leadSteps, stepsOf(me.score));
        }
        if (stayAllowed) stayValue = worth(standing);

        // Aiming at a turn total m is worth u[m] when reached; reaching it has the chance the
        // turn's solved table gives.
        constexpr int kAims = 100;
        constexpr int kAimStep = 4;
        constexpr int kTop = 1024;
        double u[kTop];
        int filledFrom = kTop, filledTo = -1;
        for (int c = 0; c < candCount; ++c) {
            const Candidate& k = cands[c];
            if (k.next < 0) {
                values[c] = -1.0;
                continue;
            }
            const int t = secured + k.steps;
            double best = 0.0;
            if (!finalRound) {
                // Playing on for points: its bust chance, and its mean bank when it does not bust.
                const bool open = me.score > 0;
                const double lost = z.loseAt(k.next, t, open);
                best = lost * g.bustValue;
                if (lost < 1.0) {
                    const double mean = z.valueAt(k.next, t, open) / (1.0 - lost);
                    best += (1.0 - lost) * worth(me.score + static_cast<int>(mean + 0.5) * 50);
                }
            }
            const int from = std::max(least, t + 1);
            const int upto = std::min(kTop - 1, finalRound && g.otherCount == 0 ? from : t + kAims);
            for (int m = from; m <= upto; m += kAimStep) {
                if (m < filledFrom || m > filledTo) {
                    // Fill the utilities once for the whole range the holds look at.
                    const int lo = std::min(m, filledFrom), hi = std::max(upto, filledTo);
                    for (int j = lo; j <= hi; ++j) {
                        if (j < filledFrom || j > filledTo) u[j] = worth(me.score + j * 50);
                    }
                    filledFrom = lo;
                    filledTo = hi;
                }
                const double r = z.reachAt(k.next, m - t);
                best = std::max(best, r * u[m] + (1.0 - r) * g.bustValue);
            }
            values[c] = best;
        }
    }

    int bestCand = -1;
    double bestValue = stayValue;
    for (int c = 0; c < candCount; ++c) {
        if (values[c] > bestValue + 1e-12 || (!stayAllowed && bestCand < 0 && values[c] >= 0)) {
            bestValue = values[c];
            bestCand = c;
        }
    }
    if (bestCand < 0 && !stayAllowed && candCount > 0) bestCand = 0;
    if (bestCand >= 0) {
        choice.stay = 0;
        std::memcpy(choice.picked, cands[bestCand].picked, sizeof choice.picked);
        choice.heldDice = cands[bestCand].held;
        choice.holdPoints = cands[bestCand].steps * 50;
    }
    return choice;
}

int planExpertMove(const DiceArea& area) {
    const ExpertChoice c = chooseExpertMove(area);
    if (c.stay) return 0;
    int n = 0;
    computerActions[n++] = CA_PAUSE;
    computerActions[n++] = CA_PAUSE;
    for (int i = 0; i < 6; ++i) {
        if (c.picked[i]) computerActions[n++] = CA_CLICK0 + i;
    }
    return n;
}

int planCurrentSeatMove(const DiceArea& area) {
    return currentComputerLevel() == ExpertLevel ? planExpertMove(area) : planComputerMove(area);
}

void prepareExpert() {
    solved(0);
    solved(1);
}

void prepareExpertGame(int twosRule, int targetScore) {
    gameOdds(solved(twosRule), targetScore);
}

double expertTurnValue(int twosRule, int opened) {
    const Solved& z = solved(twosRule);
    return 50.0 * z.valueAt(0, 0, opened != 0);
}

double expertReachChance(int twosRule, int need) {
    return solved(twosRule).reachAt(0, (need + 49) / 50);
}
