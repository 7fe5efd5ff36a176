// The award records in the store: load and save, and the holder's check entry, whose key name is
// encoded so that any name stays inside the Awards key and can be decoded again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/awards.h"
#include "core/text.h"
#include "platform/platform.h"
#include "settings/awardstore.h"
#include "settings/settings.h"
#include "support.h"

namespace {

// Exercises two paths through the awards code. For the records, tests fill the global awards
// array, save it, overwrite it and load again, so what comes back must come from the store. For
// the check entries, a holder name becomes one segment of a key path, and tests cover the
// encoding, the decoding and the place where the entry lands. Tests that touch the store create a
// TempSettings first, while the pure key-name tests do without one.
const std::string awardsKey = "Software\\Veltrix Software\\Quorvane Dice\\Awards";

// Names here have at most 19 bytes and an escape takes three characters, so the longest key needs
// 19 * 3 + 1 = 58 of the 128 bytes.
std::string keyNameOf(const char* holder) {
    char key[128];
    awardHolderKeyName(holder, key, sizeof key);
    return key;
}

// Changes only the array in memory, and i is not checked: it must stay below AWARD_COUNT.
void setRecord(int i, const char* holder, int value) {
    copyText(awards[i].holder, sizeof awards[i].holder, holder);
    awards[i].value = value;
}

}  // namespace

TEST(AwardStore, FreshStoreLoadsTheDefaults) {
    TempSettings t;
    for (int i = 0; i < AWARD_COUNT; ++i) setRecord(i, "someone", -1);
    loadAwards();
    for (int i = 0; i < AWARD_COUNT; ++i) {
        EXPECT_STREQ(awards[i].holder, "Orvo Lenk");
        EXPECT_EQ(awards[i].value, awardDefaults[i]);
    }
    // The loop compares with the same table that supplies the defaults, so fixed numbers are
    // needed to notice a change in the table itself.
    EXPECT_EQ(awardDefaults[0], 5000);
    EXPECT_EQ(awardDefaults[6], 1000);
}

TEST(AwardStore, SaveAndLoadRoundTrip) {
    TempSettings t;
    const char* holders[AWARD_COUNT] = {
        "Ann", "Bo\\b", "C/d", "..", "%41", "", "ABCDEFGHIJKLMNOPQRS"};
    const int values[AWARD_COUNT] = {12345, -250, 0, 2147483647, 7, 99999, 1};
    for (int i = 0; i < AWARD_COUNT; ++i) setRecord(i, holders[i], values[i]);
    saveAwards();

    std::string out;
    // Reading beneath the settings layer shows the stored text itself; otherwise matching mistakes
    // in save and load could cancel out.
    ASSERT_TRUE(plat::storeRead(awardsKey.c_str(), "High Score Name", out));
    EXPECT_EQ(out, "Ann");
    ASSERT_TRUE(plat::storeRead(awardsKey.c_str(), "Single Turn Score Value", out));
    EXPECT_EQ(out, "-250");

    for (int i = 0; i < AWARD_COUNT; ++i) setRecord(i, "x", 0);
    loadAwards();
    for (int i = 0; i < AWARD_COUNT; ++i) {
        EXPECT_STREQ(awards[i].holder, holders[i]) << i;
        EXPECT_EQ(awards[i].value, values[i]) << i;
    }
}

TEST(AwardStore, BadStoredRecordsReadSafely) {
    TempSettings t;
    ASSERT_EQ(WriteSetting(AwardsKey, HighScoreName, "A name of twenty chr"), 1);  // 20: too long
    ASSERT_EQ(WriteSetting(AwardsKey, HighScoreValue, "lots"), 1);
    ASSERT_EQ(WriteSetting(AwardsKey, MostRollsValue, "1234567890123456789012345"),
              1);  // 25: too long
    ASSERT_EQ(WriteSetting(AwardsKey, BreakoutValue, "600 points"), 1);
    loadAwards();
    EXPECT_STREQ(awards[0].holder, "Orvo Lenk");
    // "lots" fits, so it counts as present and converts to 0; the default of 5000 steps in only
    // when no text can be read.
    EXPECT_EQ(awards[0].value, 0);
    // Here the text is refused for its length before any conversion, so the default 5 appears and
    // not a clamped huge number.
    EXPECT_EQ(awards[2].value, 5);
    EXPECT_EQ(awards[4].value, 600);
}

TEST(AwardStore, HolderKeyNames) {
    // Only a leading dot is escaped, which is enough to stop ".." from being a parent step. The
    // percent sign is escaped too, so a typed "%5C" cannot be confused with an encoded backslash.
    // The empty name needs a visible segment and gets "%00".
    const std::pair<const char*, const char*> cases[] = {
        {"Ann", "Ann"},
        {"Orvo Lenk", "Orvo Lenk"},
        {"", "%00"},
        {"a\\b", "a%5Cb"},
        {"a/b", "a%2Fb"},
        {"..", "%2E."},
        {"..\\..\\Evil", "%2E.%5C..%5CEvil"},
        {".hidden", "%2Ehidden"},
        {"x.y.", "x.y."},
        {"100%", "100%25"},
        {"tab\there", "tab%09here"},
    };
    for (const auto& [holder, key] : cases) EXPECT_EQ(keyNameOf(holder), key) << holder;

    // A short buffer never ends inside an escape.
    char small[6];
    // "ab%5C" and its terminator fill all six bytes, so the "d" is dropped.
    awardHolderKeyName("ab\\cd", small, sizeof small);
    EXPECT_STREQ(small, "ab%5C");
    // After "abc" two characters are left, too few for "%5C", so the name ends there.
    awardHolderKeyName("abc\\d", small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

TEST(AwardStore, HolderKeyNamesDecode) {
    // Names that already look like escapes matter most: "%25" must become "%2525" and decode once,
    // back to "%25" and not to "%".
    const char* names[] = {"Ann",
                           "",
                           "a\\b",
                           "a/b",
                           "..",
                           ".",
                           "...",
                           "%",
                           "%25",
                           "%00",
                           "ABCDEFGHIJKLMNOPQRS",
                           "\x01\x7f\xff",
                           " spaced ",
                           "a.b\\..\\c/../%2E"};
    for (const char* name : names) {
        std::string key = keyNameOf(name);
        EXPECT_EQ(key.find('\\'), std::string::npos) << name;
        EXPECT_EQ(key.find('/'), std::string::npos) << name;
        EXPECT_NE(key[0], '.') << name;
        char back[64];
        ASSERT_EQ(awardHolderNameFromKey(key.c_str(), back, sizeof back), 1) << key;
        EXPECT_STREQ(back, name) << key;
    }
    // Keys no name encodes to are refused.
    const char* notKeys[] = {"", "a\\b", ".x", "%2", "%G0", "%41", "%2e.", "a%00", "a/b"};
    for (const char* key : notKeys) {
        // The junk shows that a refusal also empties the buffer.
        char back[64] = "junk";
        EXPECT_EQ(awardHolderNameFromKey(key, back, sizeof back), 0) << key;
        EXPECT_STREQ(back, "");
    }
    char tiny[3];
    // "abc" needs four bytes; a cut result would be a different holder's name.
    EXPECT_EQ(awardHolderNameFromKey("abc", tiny, sizeof tiny), 0);
}

TEST(AwardStore, CheckEntriesStayInsideTheAwardsKey) {
    TempSettings t;
    const char* holders[] = {"Ann",        "a\\b", "a/b", "..",
                             "..\\..\\..", "100%", "",    "ABCDEFGHIJKLMNOPQRS"};
    // A different value in each record lets the final loop notice a swapped or overwritten one.
    for (int i = 0; i < AWARD_COUNT; ++i) setRecord(i, "Orvo Lenk", 1000 + i);
    saveAwards();
    for (const char* holder : holders) writeAwardCheck(0, holder);
    // Shares the key "%2E." with award 0's check for the same holder, so both values must live
    // side by side.
    writeAwardCheck(3, "..");

    for (const char* holder : holders) {
        std::string key = awardsKey + "\\" + keyNameOf(holder);
        ASSERT_TRUE(plat::storeKeyExists(key.c_str())) << holder;
        std::string stored;
        ASSERT_TRUE(plat::storeRead(key.c_str(), "High Score", stored)) << holder;
        char expected[256];
        // The expected text comes from the game's own function, so this checks where the text
        // lands, not how it is composed.
        awardCheckText(0, holder, expected, sizeof expected);
        EXPECT_EQ(stored, expected) << holder;
    }
    std::string stored;
    EXPECT_TRUE(plat::storeRead((awardsKey + "\\%2E.").c_str(), "Come from behind", stored));

    // Nothing landed beside or above the Awards key, and the records are untouched.
    EXPECT_FALSE(plat::storeKeyExists("Software\\Veltrix Software\\Quorvane Dice\\a"));
    // Unencoded, "a\b" would split into a key "a" with "b" inside it.
    EXPECT_FALSE(plat::storeKeyExists((awardsKey + "\\a").c_str()));
    EXPECT_FALSE(plat::storeKeyExists((awardsKey + "\\..").c_str()));
    EXPECT_FALSE(plat::storeKeyExists((awardsKey + "\\").c_str()));
    EXPECT_FALSE(
        plat::storeRead("Software\\Veltrix Software\\Quorvane Dice", "High Score", stored));
    EXPECT_FALSE(plat::storeRead("Software\\Veltrix Software", "High Score", stored));
    // An unencoded empty holder would put its check straight into the Awards key.
    EXPECT_FALSE(plat::storeRead(awardsKey.c_str(), "High Score", stored));
    for (int i = 0; i < AWARD_COUNT; ++i) setRecord(i, "x", 0);
    loadAwards();
    for (int i = 0; i < AWARD_COUNT; ++i) EXPECT_EQ(awards[i].value, 1000 + i);

    writeAwardCheck(-1, "Ann");
    writeAwardCheck(AWARD_COUNT, "Ann");
    writeAwardCheck(1, nullptr);
    // The loop wrote checks for award 0 only, so this value must come from the null holder, which
    // is treated as the empty name.
    EXPECT_TRUE(plat::storeRead((awardsKey + "\\%00").c_str(), "Single Turn Score", stored));
}
