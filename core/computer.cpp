// The computer player: it plays the board like a human, one queued click, roll or stay per timer
// tick, choosing its dice with the game's own scoring rules.
#include "core/computer.h"

#include <bit>
#include <cctype>
#include <cstring>

#include "core/engine.h"
#include "core/expert.h"
#include "core/hooks.h"
#include "core/layout.h"
#include "core/random.h"
#include "core/scoring.h"
#include "core/text.h"

int32_t computerActions[COMPUTER_QUEUE_SIZE] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                                9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
int32_t computerActionCount = 0;
int32_t offerSpecialName = 1;

const char computerNames[COMPUTER_NAME_COUNT][NAME_SIZE] = {
    "R2D2",   "C3P0",     "Joshua",   "Data",     "M5",       "HAL",          "Nomad",
    "Vaal",   "Robie",    "Computer", "WOPR",     "MCP",      "Max Headroom", "Dot Matrix",
    "Kryten", "K.I.T.T.", "A.D.A.M",  "Colossus", "Orvo Lenk"};

namespace {
constexpr int specialNameIndex = 18;

void shiftQueue() {
    // The count was already lowered by the tick that took entry 0.
    int n = computerActionCount;
    if (n < 0) n = 0;
    if (n > COMPUTER_QUEUE_SIZE - 1) n = COMPUTER_QUEUE_SIZE - 1;
    // From the back, one word at a time, the pending entries alone (a plan is a few entries, and
    // the count falls by one a tick, a pattern the loop's exit branch learns): every load reads
    // one word stored whole, and the entries past the count keep their values.
    int32_t carry = computerActions[n];
    for (int i = n - 1; i >= 0; --i) {
        const int32_t own = computerActions[i];
        computerActions[i] = carry;
        carry = own;
    }
    computerActions[n] = CA_EMPTY;
}

void append(int32_t action) {
    if (computerActionCount < 0) computerActionCount = 0;
    if (computerActionCount >= COMPUTER_QUEUE_SIZE) return;
    computerActions[computerActionCount++] = action;
}

void clickRollSlot(int slot) {
    const BoardRect& r = rollAreaSlots[slot];
    selectDieAt(static_cast<int16_t>(r.left + 10), static_cast<int16_t>(r.top + 10));
}

bool equalsIgnoringCase(const char* a, const char* b, size_t limit) {
    for (size_t i = 0; i < limit; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
        if (ca == 0) return true;
    }
    return true;
}

bool nameContains(const char* name, const char* part) {
    char bounded[NAME_SIZE];
    copyText(bounded, sizeof bounded, name);
    return std::strstr(bounded, part) != nullptr;
}

bool nameTaken(const char* candidate) {
    for (const PlayerEntry& p : players) {
        if (equalsIgnoringCase(candidate, p.name, NAME_SIZE)) return true;
    }
    return false;
}

// What the roll-or-stay decision reads of the turn: what a stay would add (T), the dice left
// after the hold (R), how far the leader is ahead, and whether the final round is on.
struct Stake {
    int32_t T;
    int R;
    int32_t lead;
    bool final;
};

Stake stakeOf(int used, int count) {
    const TurnState& t = turnState;
    const PlayerEntry* self = currentPlayer();
    const int own = self != nullptr ? self->score : 0;
    int32_t top = own;
    const int seats = seatsInPlay();
    for (int i = 0; i < seats; ++i) {
        if (players[i].score > top) top = players[i].score;
    }
    return Stake{t.bankedPoints + t.setPoints + t.rollPoints, count - used, top - own,
                 beatScore >= gameOptions.targetScore};
}

// A turn below the minimum to stay rolls on, and so do hot dice outside the final round; nothing
// is drawn for either.
bool mustRoll(const Stake& s, int used, int count) {
    const TurnState& t = turnState;
    if ((beatScore == 500 && t.standingTotal < 500) ||
        (beatScore > 500 && t.standingTotal <= beatScore)) {
        return true;
    }
    return used == count && !s.final;
}

// The tiers, a draw at a time.
bool decideByDraws(const Stake& s) {
    const int32_t T = s.T;
    const int R = s.R;
    const bool final = s.final;
    // Every tier draws its numbers when reached, whether or not T lies in it. The tests of T come
    // first: they are the same from throw to throw far more often than the drawn numbers.
    bool applies;
    int r = randomNumber();
    if (R < 3 && r % 4 == 0) {
        applies = true;
    } else {
        applies = randomNumber() % 3 == 0 && R >= 3;
    }
    if (T >= 1550 && T < 2050 && !final && applies) return true;

    r = randomNumber();
    if (R < 3 && r % 3 == 0) {
        applies = true;
    } else {
        applies = randomNumber() % 2 == 0 && R >= 3;
    }
    if (T >= 900 && T < 1550 && !final && applies) return true;

    applies = randomNumber() % 2 == 0 || s.lead > 1000;
    if (T >= 650 && T < 900 && !final && applies) return true;

    applies = randomNumber() % 2 == 0 || R > 3;
    if (T >= 300 && T < 650 && !final && applies) return true;

    if (T >= 300) return false;
    if (R <= 1 && randomNumber() % 3 == 0) return false;
    return !final;
}

// The same tiers over words read ahead from the generator's block, which must hold at least
// aheadWords more: a draw of 0..32767 is one word's top 15 bits (2^15 divides 2^32, so no word
// is ever thrown away), so which words the tiers take depends only on the drawn numbers, and the
// drawn numbers steer selects instead of branches. The block then moves on by as many words as
// the tiers drawn one at a time would have taken.
constexpr int aheadWords = 7;
bool decideAhead(const Stake& s) {
    const uint32_t* w = randomBlock::words + randomBlock::next;
    auto draw = [w](int i) { return static_cast<int>(w[i] >> 17); };
    const int few = s.R < 3;
    const int many = 1 - few;
    // Tier one: the second number is drawn unless the first settled it.
    const int first1 = few & static_cast<int>(draw(0) % 4 == 0);
    const int applies1 = first1 | (many & static_cast<int>(draw(1) % 3 == 0));
    const int after1 = 2 - first1;
    const int first2 = few & static_cast<int>(draw(after1) % 3 == 0);
    const int applies2 = first2 | (many & static_cast<int>(draw(after1 + 1) % 2 == 0));
    const int after2 = after1 + 2 - first2;
    const int applies3 = static_cast<int>(draw(after2) % 2 == 0) | static_cast<int>(s.lead > 1000);
    const int applies4 = static_cast<int>(draw(after2 + 1) % 2 == 0) | static_cast<int>(s.R > 3);
    const int after4 = after2 + 2;

    // T lies in one tier at most; a tier that applies ends the draws after its own.
    const int32_t T = s.T;
    int roll = 0;
    int taken = after4;
    if (s.final) {
        // Nothing applies in the final round; below 300 the last number is still drawn.
        if (T < 300) taken += static_cast<int>(s.R <= 1);
    } else if (T >= 2050) {
        roll = 0;
    } else if (T >= 1550) {
        roll = applies1;
        taken = applies1 ? after1 : after4;
    } else if (T >= 900) {
        roll = applies2;
        taken = applies2 ? after2 : after4;
    } else if (T >= 650) {
        roll = applies3;
        taken = after4 - applies3;
    } else if (T >= 300) {
        roll = applies4;
    } else {
        const int last = static_cast<int>(s.R <= 1);
        roll = 1 - (last & static_cast<int>(draw(after4) % 3 == 0));
        taken += last;
    }
    randomBlock::next += taken;
    return roll != 0;
}

bool decideToRoll(int used, int count) {
    const Stake s = stakeOf(used, count);
    if (mustRoll(s, used, count)) return true;
    if (randomBlock::next <= randomBlock::size - aheadWords) return decideAhead(s);
    return decideByDraws(s);
}
}  // namespace

void clearComputerQueue() {
    for (int32_t& a : computerActions) a = CA_EMPTY;
    computerActionCount = 0;
}

void queueComputerRoll() {
    append(CA_ROLL);
}

namespace {
// The slots in each mask of six: the baseline instruction sets have no popcount.
constexpr struct SlotCounts {
    int8_t n[64];
    constexpr SlotCounts() : n{} {
        for (int m = 0; m < 64; ++m)
            n[m] = static_cast<int8_t>(std::popcount(static_cast<unsigned>(m)));
    }
    int operator[](unsigned m) const { return n[m]; }
} slotsIn;

// The planner's hold as a mask of roll slots (bit i: slot i), what planComputerHold spells out.
struct HoldMask {
    unsigned picked;
    int used;
    bool chasing;
};

HoldMask planHold(const DiceArea& area) {
    const TurnState& t = turnState;

    // Right after a throw the dice lie in slots 0 to count-1; nothing beyond them is read.
    int count = area.count;
    if (count < 0) count = 0;
    if (count > 6) count = 6;
    DiceArea thrown{};
    for (int i = 0; i < 6; ++i) thrown.dice[i] = i < count ? area.dice[i] : 0;
    thrown.count = count;
    // The table's entry in place: the count field and the single-1 holds are not read here.
    const DiceAnalysis& a = diceTable::find(thrown, diceTable::setMemory());

    // Every n of a kind and the collected kind are taken; the working score only gates the
    // single 1's and 5's below. One pass over the slots gathers the dice to hold as masks of
    // slots (bit i: slot i), without a test on every die: those showing a face that scores as a
    // kind, the 1's and the 5's. Empty slots and faces out of range show face 0, which is none.
    unsigned kindFaces = 0;  // bit v: face v scores as a kind
    for (int f = 0; f < 6; ++f) kindFaces |= a.kindFace[f] != 0 ? 2u << f : 0u;
    unsigned picked = 0;
    unsigned ones = 0;
    unsigned fives = 0;
    for (int i = 0; i < 6; ++i) {
        const unsigned v = static_cast<unsigned>(thrown.dice[i]);
        const unsigned face = v <= 6u ? v : 0u;
        picked |= ((kindFaces >> face) & 1u) << i;
        ones |= static_cast<unsigned>(face == 1u) << i;
        fives |= static_cast<unsigned>(face == 5u) << i;
    }
    auto lowest = [](unsigned slots) { return slots & (0u - slots); };
    int32_t score = a.kindPoints;
    int used = a.kindDice;
    // Chasing: every die set aside so far in this set was a single 1 held on its own.
    bool chasing = false;
    bool onePicked = false;
    if (a.singleOnes > 0) {
        chasing = t.singleOneHolds == t.setAside.count;
        used += chasing ? 1 : a.singleOnes;
        if (score == 0) {
            picked |= lowest(ones);
            onePicked = true;
        }
        score += 100 * a.singleOnes;
    }
    if (a.singleFives > 0 && !chasing) {
        used += a.singleFives;
        if (!onePicked && score == 0) picked |= lowest(fives);
        score += 50 * a.singleFives;
    }
    if (a.threePairs && (!a.kindScored || score < 750)) used = 6;
    if (used == count) picked |= (1u << count) - 1u;
    // With three dice or fewer every 1 and 5 is held.
    if (count <= 3 && !chasing) picked |= ones | fives;
    return HoldMask{picked, used, chasing};
}
}  // namespace

ComputerHold planComputerHold(const DiceArea& area) {
    const HoldMask mask = planHold(area);
    ComputerHold hold{};
    for (int i = 0; i < 6; ++i) hold.picked[i] = static_cast<int>((mask.picked >> i) & 1u);
    hold.used = mask.used;
    hold.chasing = mask.chasing ? 1 : 0;
    return hold;
}

int planComputerMove(const DiceArea& area) {
    const HoldMask hold = planHold(area);
    int count = area.count < 0 ? 0 : (area.count > 6 ? 6 : area.count);
    if (!decideToRoll(hold.used, count)) return 0;
    // The j-th click is the slot of the j-th picked die, found from the mask without a branch on
    // each; the entries past the last click keep their values, as if the clicks were written one
    // by one.
    unsigned picked = hold.picked & 63u;  // six slots
    const int clicks = slotsIn[picked];
    computerActions[0] = CA_PAUSE;
    computerActions[1] = CA_PAUSE;
    for (int j = 0; j < 6; ++j) {
        const int slot = std::countr_zero(picked | 1u << 6);
        computerActions[2 + j] = j < clicks ? CA_CLICK0 + slot : computerActions[2 + j];
        picked &= picked - 1u;
    }
    return 2 + clicks;
}

void queueComputerMove() {
    const int p = planCurrentSeatMove(turnState.rollArea);
    if (p > 0) {
        computerActions[p] = CA_PAUSE;
        computerActions[p + 1] = CA_PAUSE;
        computerActions[p + 2] = CA_ROLL;
        computerActionCount = p + 3;
    } else {
        append(CA_PAUSE);
        append(CA_PAUSE);
        append(CA_PAUSE);
        append(CA_STAY);
    }
}

void computerTick() {
    if (runsGame != 1 || computerActionCount <= 0 || gameInProgress != 1) return;
    if (computerActionCount > COMPUTER_QUEUE_SIZE) computerActionCount = COMPUTER_QUEUE_SIZE;
    --computerActionCount;
    const int32_t a = computerActions[0];
    if (a == CA_PAUSE) {
        shiftQueue();
    } else if (a >= CA_CLICK0 && a <= CA_CLICK0 + 5) {
        clickRollSlot(a - CA_CLICK0);
        shiftQueue();
    } else if (a == CA_ROLL) {
        throwDice(diceToThrow());
        if (networkGame) gameHooks.sendBoardMail(NMT_ROLLED, 1);
        doRoll();
        if (turnState.bustFlag == 1) return;  // the turn has passed
        queueComputerMove();
    } else if (a == CA_STAY) {
        if (networkGame) gameHooks.sendBoardMail(NMT_STAYED, 1);
        doStay();
    }
}

void pickComputerName(char* dest) {
    if (dest == nullptr) return;
    if (offerSpecialName == 1) {
        for (const PlayerEntry& p : players) {
            if (nameContains(p.name, "Orvo") || nameContains(p.name, "orvo") ||
                nameContains(p.name, "ORVO")) {
                offerSpecialName = 0;
                break;
            }
        }
    }
    // Six rows can take at most six of the eighteen names, so a free one always comes up; the
    // bound only guards against a generator that never reaches one.
    int index = 0;
    for (int tries = 0;; ++tries) {
        if (offerSpecialName == 1) {
            offerSpecialName = 0;
            index = specialNameIndex;
        } else if (tries < 10000) {
            index = randomBelow(specialNameIndex);
        } else {
            index = (index + 1) % specialNameIndex;
            if (tries > 10000 + specialNameIndex) break;
        }
        if (!nameTaken(computerNames[index])) break;
    }
    copyText(dest, NAME_SIZE, computerNames[index]);
    offerSpecialName = 0;
}
