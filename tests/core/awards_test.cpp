// The award records: setting, resetting, and the scrambled check text written for each holder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "recording.h"

namespace {
// An empty string passes, so the tests also check the length or the exact text.
bool isLowerHex(const std::string& s) {
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The X fill leaves no stray zero byte, so the returned text ends where awardCheckText itself put
// the terminator. size is the limit the function is told, not the size of the buffer, and must
// stay within 256.
std::string check(int index, const char* holder, int size = 128) {
    char out[256];
    std::memset(out, 'X', sizeof out);
    awardCheckText(index, holder, out, size);
    return out;
}

TEST_F(CoreTest, AwardsStartAtTheirDefaults) {
    const int defaults[AWARD_COUNT] = {5000, 1000, 5, 500, 500, 200, 1000};
    const char* titles[AWARD_COUNT] = {"High Score",       "Single Turn Score", "Most Rolls",
                                       "Come from behind", "Breakout",          "Margin of Victory",
                                       "Biggest Bust"};
    for (int i = 0; i < AWARD_COUNT; ++i) {
        EXPECT_EQ(awards[i].value, defaults[i]);
        EXPECT_EQ(awardDefaults[i], defaults[i]);
        EXPECT_STREQ(awards[i].title, titles[i]);
        EXPECT_STREQ(awards[i].holder, "Orvo Lenk");
        EXPECT_EQ(awards[i].flashCountdown, 0);
    }
    EXPECT_STREQ(awardLabels[0], "The Highest Total Score:");
    EXPECT_STREQ(awardLabels[6], "The Most Points Lost in a Bust:");
}

TEST_F(CoreTest, SetAwardStoresFlashesAndWritesTheCheck) {
    setAward(2, "A holder with a name far too long", 9);
    EXPECT_STREQ(awards[2].holder, "A holder with a nam") << "19 characters kept";
    EXPECT_EQ(awards[2].value, 9);
    EXPECT_EQ(awards[2].flashCountdown, 10);
    EXPECT_EQ(rec.awardSaves, 1);
    // Stops the test here if no check was recorded, since the next lines index the first entry.
    ASSERT_EQ(rec.awardChecks.size(), 1u);
    EXPECT_EQ(rec.awardChecks[0].first, 2);
    EXPECT_EQ(rec.awardChecks[0].second, "A holder with a nam");
    setAward(7, "nobody", 1);
    setAward(-1, "nobody", 1);
    EXPECT_EQ(rec.awardSaves, 1) << "indexes outside the table are refused";
}

TEST_F(CoreTest, ResetAwardsRestoresAndFlashesEveryRowWithoutASound) {
    setAward(0, "Alice", 12000);
    // Drops what setAward recorded, so the counts below come from the reset alone.
    clearRecords();
    resetAwards();
    for (int i = 0; i < AWARD_COUNT; ++i) {
        EXPECT_STREQ(awards[i].holder, "Orvo Lenk");
        EXPECT_EQ(awards[i].value, awardDefaults[i]);
        // Rows that already held their defaults flash too: only row 0 was changed above.
        EXPECT_EQ(awards[i].flashCountdown, 10);
    }
    EXPECT_EQ(rec.awardSaves, AWARD_COUNT);
    EXPECT_EQ(rec.awardChecks.size(), static_cast<size_t>(AWARD_COUNT));
    EXPECT_TRUE(rec.sounds.empty());
}

TEST_F(CoreTest, EqualValueDoesNotTakeTheRecord) {
    copyText(players[0].name, NAME_SIZE, "Alice");
    // The default record is 1000 points, so 1000 only ties it and 1001 is the smallest value that
    // takes it.
    EXPECT_EQ(testAward(AWARD_SINGLE_TURN, 1000), 0);
    EXPECT_STREQ(awards[AWARD_SINGLE_TURN].holder, "Orvo Lenk");
    EXPECT_EQ(testAward(AWARD_SINGLE_TURN, 1001), 1);
    EXPECT_STREQ(awards[AWARD_SINGLE_TURN].holder, "Alice");
    // Indexes outside the seven records are refused, however large the value.
    EXPECT_EQ(testAward(-1, 1 << 30), 0);
    EXPECT_EQ(testAward(AWARD_COUNT, 1 << 30), 0);
}

// Each pass writes two hex digits per character: the 4 characters of "5000" become 8, then 16.
TEST_F(CoreTest, CheckTextOfAFourDigitValueHas16HexDigits) {
    const std::string text = check(0, "Alice");
    EXPECT_EQ(text, "30373c6231313735");
    EXPECT_TRUE(isLowerHex(text));
    EXPECT_NE(check(0, "Bob"), text) << "the holder is the first key";
}

// "5" XOR '5' is a 0 byte: the pass must still carry all four characters on.
TEST_F(CoreTest, CheckTextSurvivesAZeroByteFromTheFirstPass) {
    EXPECT_EQ(check(0, "5"), "37333934343d3233");
}

// With no holder to act as key, one pass remains and the 4 characters of "5000" give 8 digits
// instead of 16. A null holder counts as an empty one.
TEST_F(CoreTest, CheckTextOfAnEmptyHolderSkipsTheFirstPass) {
    EXPECT_EQ(check(0, ""), "32333931");
    EXPECT_EQ(check(0, nullptr), "32333931");
}

TEST_F(CoreTest, CheckTextOfALongHolderOrValue) {
    // The length follows the value, not the holder: 36 characters of name still give 16 digits for
    // "5000".
    EXPECT_EQ(check(0, "abcdefghijklmnopqrstuvwxyz0123456789").size(), 16u);
    // The lowest 32-bit value has the longest text, 11 characters with its minus sign, which the
    // two passes double to 22 and then 44. It is written as a subtraction because 2147483648 does
    // not fit an int.
    awards[3].value = -2147483647 - 1;
    const std::string text = check(3, "Bob");
    EXPECT_EQ(text.size(), 44u);
    EXPECT_TRUE(isLowerHex(text));
}

TEST_F(CoreTest, CheckTextIsBoundedByTheOutput) {
    // Five bytes hold four digits and the terminator, so the text is cut to the start of the full
    // one; a size of 1 leaves room for the terminator alone.
    EXPECT_EQ(check(0, "Alice", 5), "3037");
    EXPECT_EQ(check(0, "Alice", 1), "");
    // A size of 0 must write nothing, not even a terminator. The buffer therefore brings its own,
    // which the check helper's X-filled one lacks.
    char untouched[4] = {'X', 'X', 'X', 0};
    awardCheckText(0, "Alice", untouched, 0);
    EXPECT_STREQ(untouched, "XXX");
    // An index past the seven awards still yields a terminated, empty text.
    EXPECT_EQ(check(9, "Alice"), "");
}
}  // namespace
