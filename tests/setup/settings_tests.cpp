// The game's settings: key paths and value names, reads with defaults, the readers' conversions,
// and every value surviving into a fresh process.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "child_modes.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support.h"

namespace fs = std::filesystem;

// Follows a setting along its whole way: WriteSetting stores text, ReadSetting copies it into the
// caller's buffer or falls back on a default, and settingDecimal, settingIsOn or settingScanInt
// turns the text into a number. A result of 0 from ReadSetting means the default was used;
// otherwise it counts the bytes with the terminator, so a stored empty text gives 1. Tests that
// write create a TempSettings first, and table tests create one for each row. The last test starts
// this program again with --dump-settings, so its values must come from the store and not from
// memory.
TEST(Settings, KeyPathsAndValueNames) {
    EXPECT_STREQ(settingsKeyPath(MainKey), "Software\\Veltrix Software\\Quorvane Dice");
    EXPECT_STREQ(settingsKeyPath(AwardsKey), "Software\\Veltrix Software\\Quorvane Dice\\Awards");
    const std::pair<SettingValue, const char*> names[] = {
        {SoundsLocal, "SoundsLocal"},
        {SoundsComputer, "SoundsComputer"},
        {SoundsNetwork, "SoundsNetwork"},
        {SoundsOn, "SoundsOn"},
        {Game, "Game"},
        {UseTwos, "UseTwos"},
        {Server, "Server"},
        {Player, "Player"},
        {HighScoreName, "High Score Name"},
        {SingleTurnScoreName, "Single Turn Score Name"},
        {MostRollsName, "Most Rolls Name"},
        {ComeFromBehindName, "Come From Behind Name"},
        {BreakoutName, "Breakout Name"},
        {MarginOfVictoryName, "Margin of Victory Name"},
        {BiggestBustName, "Biggest Bust Name"},
        {HighScoreValue, "High Score Value"},
        {SingleTurnScoreValue, "Single Turn Score Value"},
        {MostRollsValue, "Most Rolls Value"},
        {ComeFromBehindValue, "Come From Behind Value"},
        {BreakoutValue, "Breakout Value"},
        {MarginOfVictoryValue, "Margin of Victory Value"},
        {BiggestBustValue, "Biggest Bust Value"},
        {Build, "Build"},
        {DieColor1, "Die Color1"},
        {DieColor2, "Die Color2"},
        {DieColor3, "Die Color3"},
        {DieColor4, "Die Color4"},
        {DieColor5, "Die Color5"},
        {DieColor6, "Die Color6"},
        {FirstTime, "First Time"},
        {ExpertComputers, "Expert Computers"},
    };
    // A new SettingValue without a row here stops the build.
    static_assert(std::size(names) == SettingValueCount);
    for (const auto& [value, name] : names) EXPECT_STREQ(settingValueName(value), name);
}

TEST(Settings, StoredInsideTheGamesKey) {
    TempSettings t;
    ASSERT_EQ(WriteSetting(MainKey, Game, "5000"), 1);
    ASSERT_EQ(WriteSetting(AwardsKey, HighScoreName, "Ann"), 1);
    std::string out;
    ASSERT_TRUE(plat::storeRead("Software\\Veltrix Software\\Quorvane Dice", "Game", out));
    EXPECT_EQ(out, "5000");
    ASSERT_TRUE(plat::storeRead("Software\\Veltrix Software\\Quorvane Dice\\Awards",
                                "High Score Name", out));
    EXPECT_EQ(out, "Ann");
    // The Awards key is a child of the game's key, and a read from the parent must not find the
    // child's values.
    EXPECT_FALSE(
        plat::storeRead("Software\\Veltrix Software\\Quorvane Dice", "High Score Name", out));
}

TEST(Settings, ReadGivesDefaultWhenMissingOrTooLong) {
    TempSettings t;
    // Room for 19 characters and the terminator, the limit the next reads probe from both sides.
    char buf[20];
    EXPECT_EQ(ReadSetting(MainKey, Player, buf, sizeof buf, "Player1"), 0);
    EXPECT_STREQ(buf, "Player1");

    ASSERT_EQ(WriteSetting(MainKey, Player, "ABCDEFGHIJKLMNOPQRS"), 1);  // 19 characters fit
    EXPECT_EQ(ReadSetting(MainKey, Player, buf, sizeof buf, "Player1"), 20);
    EXPECT_STREQ(buf, "ABCDEFGHIJKLMNOPQRS");

    ASSERT_EQ(WriteSetting(MainKey, Player, "ABCDEFGHIJKLMNOPQRST"), 1);  // 20 do not
    // A stored text that does not fit is refused whole, not cut, so the player never gets half of
    // a saved name.
    EXPECT_EQ(ReadSetting(MainKey, Player, buf, sizeof buf, "Player1"), 0);
    EXPECT_STREQ(buf, "Player1");

    ASSERT_EQ(WriteSetting(MainKey, Server, ""), 1);
    // Stored but empty is not the same as missing: the default "x" stays unused, and the 1 counts
    // the terminator.
    EXPECT_EQ(ReadSetting(MainKey, Server, buf, sizeof buf, "x"), 1);
    EXPECT_STREQ(buf, "");

    // A default longer than the buffer is cut, and the buffer always ends terminated.
    char small[4];
    EXPECT_EQ(ReadSetting(MainKey, Build, small, sizeof small, "123456"), 0);
    EXPECT_STREQ(small, "123");
    EXPECT_EQ(ReadSetting(MainKey, Build, small, sizeof small, nullptr), 0);
    EXPECT_STREQ(small, "");
    // With size 0 there is no room even for a terminator.
    EXPECT_EQ(ReadSetting(MainKey, Build, buf, 0, "x"), 0);
    // A number outside the table has no name to look up, so a read gives the default and a write
    // reports 0.
    EXPECT_EQ(ReadSetting(MainKey, static_cast<SettingValue>(99), buf, sizeof buf, "d"), 0);
    EXPECT_STREQ(buf, "d");
    EXPECT_EQ(WriteSetting(MainKey, static_cast<SettingValue>(-1), "x"), 0);
}

// Names are UTF-8 and come back byte for byte; a name an older build stored as Latin-1 bytes
// (anything that is not well-formed UTF-8) reads as the same letters in UTF-8, as many whole
// letters as the field holds.
TEST(Settings, NamesInAnyLanguageReadBackAsWritten) {
    // The row that grows shows the cut. Its 17 stored bytes would become 21 in UTF-8, but the
    // field holds 19. The text up to the second "ngstr" takes 18, and the next letter needs two
    // bytes, so it is left out rather than split.
    struct {
        const char* what;
        const char* stored;
        const char* read;
    } cases[] = {
        {"Greek", "\xCE\x96\xCF\x89\xCE\xAE", "\xCE\x96\xCF\x89\xCE\xAE"},
        {"Japanese, 18 bytes",
         "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E\xE3\x81\x95\xE3\x82\x93",
         "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E\xE3\x81\x95\xE3\x82\x93"},
        {"Latin-1 from an older build", "Jos\xE9 M\xFCller", "Jos\xC3\xA9 M\xC3\xBCller"},
        {"Latin-1 that grows past the field", "\xC5ngstr\xF6m \xC5ngstr\xF6m",
         "\xC3\x85ngstr\xC3\xB6m \xC3\x85ngstr"},
        {"plain ASCII", "Player1", "Player1"},
    };
    for (const auto& c : cases) {
        TempSettings t;
        ASSERT_EQ(WriteSetting(MainKey, Player, c.stored), 1) << c.what;
        char buf[20];
        // The exact count is not compared because conversion changes the length: "Jos\xE9
        // M\xFCller" is 11 bytes stored and 13 when read.
        EXPECT_GT(ReadSetting(MainKey, Player, buf, sizeof buf, "Player1"), 0) << c.what;
        EXPECT_STREQ(buf, c.read) << c.what;
        // The award holder's name passes through the same conversion, though it lives in the other
        // key.
        ASSERT_EQ(WriteSetting(AwardsKey, HighScoreName, c.stored), 1) << c.what;
        EXPECT_GT(ReadSetting(AwardsKey, HighScoreName, buf, sizeof buf, "Orvo Lenk"), 0);
        EXPECT_STREQ(buf, c.read) << c.what << " (award holder)";
    }
}

// What the readers make of stored texts, as the game reads each value.
TEST(Settings, EdgeCasesOfStoredTexts) {
    struct Case {
        SettingValue value;
        const char* stored;  // nullptr: nothing stored
        // Passed to ReadSetting as the buffer size, so it must not exceed the 80 bytes of buf
        // below.
        int size;
        const char* defaultText;
        const char* expectRead;
        // Not compared in the Player rows, whose value stays text.
        int expectConverted;  // by the reader's conversion for that value
    };
    // Three rules meet here. A switch is off only for exactly "0", so "", "x" and "00" all count
    // as on. A number takes its leading digits, so "123abc" gives 123 and "abc" gives 0, and a too
    // large one stops at INT_MAX. Length is judged first: the 16 digits for Build need 17 bytes,
    // so the default "0" is converted instead.
    const Case cases[] = {
        {Player, "Twenty characters!!!", 20, "Player1", "Player1", 0},
        {Player, "A very much longer name than fits", 20, "Player1", "Player1", 0},
        {SoundsLocal, "2", 80, "0", "2", 1},
        {SoundsLocal, "", 80, "0", "", 1},
        {SoundsLocal, "x", 80, "0", "x", 1},
        {SoundsLocal, "0", 80, "0", "0", 0},
        {SoundsLocal, nullptr, 80, "0", "0", 0},
        {SoundsOn, nullptr, 80, "1", "1", 1},
        {SoundsOn, "00", 80, "1", "00", 1},
        {Game, "7500", 25, "10000", "7500", 7500},
        {Game, "123abc", 25, "10000", "123abc", 123},
        {Game, "abc", 25, "10000", "abc", 0},
        {Game, nullptr, 25, "10000", "10000", 10000},
        {Game, "99999999999", 25, "10000", "99999999999", INT_MAX},
        {UseTwos, "yes", 25, "0", "yes", 1},
        {UseTwos, "0", 25, "0", "0", 0},
        {Build, "1027", 16, "0", "1027", 1027},
        {Build, "1234567890123456", 16, "0", "0", 0},
        {FirstTime, "0", 80, "1", "0", 0},
        {FirstTime, nullptr, 80, "1", "1", 1},
    };
    for (const Case& c : cases) {
        // A store for each row, so that a row with nothing stored cannot find the value an earlier
        // row wrote.
        TempSettings t;
        if (c.stored) {
            ASSERT_EQ(WriteSetting(MainKey, c.value, c.stored), 1);
        }
        char buf[80];
        ReadSetting(MainKey, c.value, buf, c.size, c.defaultText);
        EXPECT_STREQ(buf, c.expectRead)
            << settingValueName(c.value) << " " << (c.stored ? c.stored : "(none)");
        // Game and Build are numbers; the other converted values are switches.
        int converted =
            c.value == Game || c.value == Build ? settingDecimal(buf) : settingIsOn(buf);
        if (c.value != Player) {
            EXPECT_EQ(converted, c.expectConverted) << settingValueName(c.value);
        }
    }
}

TEST(Settings, DieColourHoldingALetterLeavesTheStyle) {
    TempSettings t;
    ASSERT_EQ(WriteSetting(MainKey, DieColor3, "x"), 1);
    char buf[10];
    ReadSetting(MainKey, DieColor3, buf, sizeof buf, "0");
    // A starting value that must outlive the failed scan: settingScanInt writes to its target only
    // when it finds a number, so the caller's own default stays.
    int style = 4;
    EXPECT_EQ(settingScanInt(buf, &style), 0);
    EXPECT_EQ(style, 4);

    ASSERT_EQ(WriteSetting(MainKey, DieColor3, " 7"), 1);
    ReadSetting(MainKey, DieColor3, buf, sizeof buf, "0");
    // Leading spaces are skipped, and the result 1 tells the caller that style was replaced.
    EXPECT_EQ(settingScanInt(buf, &style), 1);
    EXPECT_EQ(style, 7);

    // Out of range numbers are read unchanged; where styles index pictures they are checked.
    ASSERT_EQ(WriteSetting(MainKey, DieColor3, "12"), 1);
    ReadSetting(MainKey, DieColor3, buf, sizeof buf, "0");
    EXPECT_EQ(settingScanInt(buf, &style), 1);
    EXPECT_EQ(style, 12);
}

TEST(Settings, Conversions) {
    EXPECT_EQ(settingDecimal("-250"), -250);
    EXPECT_EQ(settingDecimal("+42x"), 42);
    EXPECT_EQ(settingDecimal("  17"), 17);
    // A sign without digits is no number; settingDecimal gives 0 for it, as it does for empty and
    // null text.
    EXPECT_EQ(settingDecimal("-"), 0);
    EXPECT_EQ(settingDecimal(""), 0);
    EXPECT_EQ(settingDecimal(nullptr), 0);
    // Out of range values stop at the nearest limit and do not wrap around.
    EXPECT_EQ(settingDecimal("-99999999999999999999"), INT_MIN);
    int v = 3;
    EXPECT_EQ(settingScanInt("", &v), 0);
    // The sign must touch its digit: "- 5" fails and leaves v at 3, while "-5" below is accepted.
    EXPECT_EQ(settingScanInt("- 5", &v), 0);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(settingScanInt("-5", &v), 1);
    EXPECT_EQ(v, -5);
    // Without a target the scan reports 0, even though the text holds a number.
    EXPECT_EQ(settingScanInt("5", nullptr), 0);
    EXPECT_EQ(settingIsOn("0"), 0);
    EXPECT_EQ(settingIsOn("1"), 1);
    // The text is compared as a whole and not as a number, so one trailing space turns "0" into
    // on.
    EXPECT_EQ(settingIsOn("0 "), 1);
    EXPECT_EQ(settingIsOn(""), 1);
}

TEST(Settings, ServerKeepsWhatWasTyped) {
    TempSettings t;
    // Trailing spaces must not be trimmed, and slashes in a value must not be taken for a key
    // path. The row of # signs is what the local address shows on a machine without a network.
    const char* typed[] = {"192.168.1.20", "my host ", "###.###.###.###", "a\\b/c",
                           "1234567890123456789"};
    for (const char* text : typed) {
        ASSERT_EQ(WriteSetting(MainKey, Server, text), 1);
        char buf[64];
        // All texts go to the same value in one store, so the count also shows that each write
        // fully replaced the one before.
        EXPECT_EQ(ReadSetting(MainKey, Server, buf, sizeof buf, ""),
                  static_cast<int>(std::strlen(text) + 1));
        EXPECT_STREQ(buf, text);
    }
}

TEST(Settings, EveryValueSurvivesIntoAFreshProcess) {
    TempSettings t;
    std::map<std::string, std::string> written;
    for (int v = 0; v < SettingValueCount; ++v) {
        SettingValue value = static_cast<SettingValue>(v);
        // Number and name make each text unique, so two values swapped in the store would show.
        std::string text = "text " + std::to_string(v) + " of " + settingValueName(value);
        ASSERT_EQ(WriteSetting(keyOfValue(value), value, text.c_str()), 1);
        written[settingValueName(value)] = text;
    }
    fs::path out = t.dir() / "dump.txt";
    // The child reads the store on its own; a value that never left this process's memory would
    // come back as "<default>".
    ASSERT_EQ(runShell(shellQuoted(selfPath()) + " --dump-settings > " + shellQuoted(out.string())),
              0);
    std::istringstream lines(readFile(out));
    std::string line;
    int seen = 0;
    while (std::getline(lines, line)) {
        // A line holds name, byte count and text, parted by tabs. Only the first two tabs are cut
        // at, so "Game", "15" and "text 4 of Game" would come from one line if Game had number 4.
        std::string name = line.substr(0, line.find('\t'));
        std::string rest = line.substr(line.find('\t') + 1);
        std::string bytes = rest.substr(0, rest.find('\t'));
        std::string text = rest.substr(rest.find('\t') + 1);
        // Checked before the lookups below, because operator[] on the map would quietly add an
        // empty entry for an unknown name.
        ASSERT_TRUE(written.count(name)) << line;
        EXPECT_EQ(text, written[name]);
        // The count includes the terminator, so the 14 characters of "text 4 of Game" are reported
        // as 15.
        EXPECT_EQ(bytes, std::to_string(written[name].size() + 1));
        ++seen;
    }
    // Without this count an empty or shortened dump would pass, since the loop checks only the
    // lines it gets.
    EXPECT_EQ(seen, SettingValueCount);
}
