// The seven award records, their defaults and the check entries kept for each holder.
#pragma once

#include <cstdint>

constexpr int AWARD_COUNT = 7;

// The records by index: the order of the table, the Awards window and the stored entries.
enum AwardIndex : int {
    AWARD_HIGH_SCORE = 0,        // the new score at a stay
    AWARD_SINGLE_TURN = 1,       // the points of a turn at a stay
    AWARD_MOST_ROLLS = 2,        // the throws of a turn at a stay
    AWARD_COME_FROM_BEHIND = 3,  // the points of a final-round turn that takes the lead
    AWARD_BREAKOUT = 4,          // the score of the turn that gets a seat on the board
    AWARD_MARGIN = 5,            // the winner's lead over the second, when the results open
    AWARD_BIGGEST_BUST = 6,      // the points lost in a bust
};
static_assert(AWARD_BIGGEST_BUST == AWARD_COUNT - 1, "one index per record");

struct AwardRecord {
    char title[25];
    char holder[23];
    int32_t value;
    int32_t flashCountdown;  // 10 when just set; the row is highlighted while 1..9
};

extern AwardRecord awards[AWARD_COUNT];
extern const int32_t awardDefaults[AWARD_COUNT];
extern const char* const awardLabels[AWARD_COUNT];  // "The Highest Total Score:" ...
constexpr const char* defaultAwardHolder = "Orvo Lenk";

// holder and value, flash 10; then gameHooks.saveAwards, writeAwardCheck, fillAwardsWindow.
void setAward(int index, const char* holder, int32_t value);
// setAward(i, "Orvo Lenk", awardDefaults[i]) for every record; no sound.
void resetAwards();
// The text stored in a holder's check entry for a record (bounded by size, always terminated).
void awardCheckText(int index, const char* holder, char* out, int size);

// The seven titles ("High Score" ...), which also name the check entries.
extern const char* const awardTitles[AWARD_COUNT];
// The table back to its program-start contents (defaults, no flashing) with no hook called.
void initAwardRecords();
// Sets award index for the current player when value beats the record (equal does not count).
// Returns 1 when the record was taken.
int testAward(int index, int32_t value);
