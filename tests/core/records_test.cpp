// The game's records and their helpers, the bounded texts, the random generator, the board
// layout, the hook table, and the end of a game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recording.h"

namespace {
// Sets the core's global records by hand, calls one helper and reads the globals back. Tests built
// on CoreTest or GameEnd start from fresh records and recording hooks. The Text, Random, Layout
// and Hooks tests have no fixture, so they seed the generator or put back shared state themselves
// where they need it. The end-of-game tests first fill scores and final totals through seats, then
// call chooseWinner before checking the winner text, the result column or the margin award.
TEST_F(CoreTest, ProgramStartValues) {
    EXPECT_STREQ(players[0].name, "Player1");
    EXPECT_STREQ(players[5].name, "Player6");
    EXPECT_EQ(players[0].kind, Local);
    for (int i = 1; i < MAX_SEATS; ++i) EXPECT_EQ(players[i].kind, None);
    EXPECT_EQ(gameOptions.targetScore, 10000);
    EXPECT_EQ(gameOptions.twosRule, 1);
    EXPECT_EQ(beatScore, 500);
    EXPECT_EQ(turnState.carryFace, -1);
    EXPECT_EQ(playEnabled, 1);
    EXPECT_EQ(runsGame, 0);
    EXPECT_STREQ(statusText, "Welcome to Quorvane Dice!");
    EXPECT_STREQ(nextPlayerLine2, "Welcome to Quorvane Dice!");
    for (int t : finalTotals) EXPECT_EQ(t, -1);
}

TEST_F(CoreTest, ResetGameClearsAllSixRows) {
    // Two seats are in play but six rows are dirtied, so a reset that stopped at seatCount would
    // leave old scores in the other four.
    seatCount = 2;
    for (int i = 0; i < MAX_SEATS; ++i) {
        players[i].score = 700 + i;
        finalTotals[i] = 800;
    }
    beatScore = 12000;
    gameFinished = 1;
    turnState.turnPoints = 55;
    turnState.rollArea.count = 3;
    resetGame();
    for (int i = 0; i < MAX_SEATS; ++i) {
        EXPECT_EQ(players[i].score, 0);
        EXPECT_EQ(finalTotals[i], -1);
    }
    EXPECT_EQ(beatScore, 500);
    EXPECT_EQ(gameFinished, 0);
    EXPECT_EQ(turnState.rollArea.count, 0);
    EXPECT_EQ(turnState.turnPoints, 55) << "resetTurn leaves the turn's points";
}

// A turn can run through several sets, so starting a new one clears the dice set aside and the
// carried face but must not lose the points banked earlier or the count of throws.
TEST_F(CoreTest, ResetSetKeepsThePointsAndTheThrow) {
    turnState.rolledDice.count = 6;
    turnState.bankedPoints = 900;
    turnState.turnRollCount = 4;
    turnState.setAside.count = 6;
    turnState.carryFace = 2;
    resetSet();
    EXPECT_EQ(turnState.rolledDice.count, 6);
    EXPECT_EQ(turnState.bankedPoints, 900);
    EXPECT_EQ(turnState.turnRollCount, 4);
    EXPECT_EQ(turnState.setAside.count, 0);
    EXPECT_EQ(turnState.carryFace, -1);
}

TEST_F(CoreTest, CurrentSeatIsHereComparesMachineNamesExactly) {
    copyText(localMachineName, NAME_SIZE, "\\\\alpha");
    copyText(players[0].machineName, NAME_SIZE, "\\\\alpha");
    copyText(players[1].machineName, NAME_SIZE, "\\\\ALPHA");
    currentSeat = 0;
    EXPECT_EQ(currentSeatIsHere(), 1);
    currentSeat = 1;
    EXPECT_EQ(currentSeatIsHere(), 0);
    // The whole field is filled, leaving no terminator. A comparison that ran on until it met one
    // would read past the end of the name.
    std::memset(players[1].machineName, 'z', NAME_SIZE);  // unterminated, as mail could bring it
    EXPECT_EQ(currentSeatIsHere(), 0);
    // A seat number outside the table answers 0 instead of reading a row that does not exist.
    currentSeat = 17;
    EXPECT_EQ(currentSeatIsHere(), 0);
}

TEST_F(CoreTest, SeatsInPlayAndCurrentPlayerStayInsideTheTable) {
    // The count is clamped at both ends: -5 gives 0 and MAX_SEATS + 1 gives MAX_SEATS, so a loop
    // up to seatsInPlay() stays within the rows.
    struct {
        int32_t seatCount;
        int seats;
    } counts[] = {
        {-5, 0}, {0, 0}, {1, 1}, {4, 4}, {MAX_SEATS, MAX_SEATS}, {MAX_SEATS + 1, MAX_SEATS}};
    for (auto c : counts) {
        seatCount = c.seatCount;
        EXPECT_EQ(seatsInPlay(), c.seats) << c.seatCount;
    }
    // The pointer itself is compared, so the right row must come back, not just an equal one. Seat
    // numbers below 0 or from MAX_SEATS up give null, which callers have to expect.
    struct {
        int32_t seat;
        const PlayerEntry* row;
    } seats[] = {{-1, nullptr},
                 {0, &players[0]},
                 {MAX_SEATS - 1, &players[MAX_SEATS - 1]},
                 {MAX_SEATS, nullptr},
                 {1 << 30, nullptr}};
    for (auto c : seats) {
        currentSeat = c.seat;
        EXPECT_EQ(currentPlayer(), c.row) << c.seat;
    }
}

TEST_F(CoreTest, SeatsFinishedAndRemoteCount) {
    seatCount = 3;
    finalTotals[0] = 10000;
    // A final total of 0 counts as finished, since a player can bust with nothing; -1 is the mark
    // of a seat still to finish.
    finalTotals[1] = 0;
    EXPECT_EQ(allSeatsFinished(), 0);
    finalTotals[2] = 9000;
    EXPECT_EQ(allSeatsFinished(), 1) << "rows beyond seatCount do not count";

    players[1].kind = Remote;
    players[2].kind = Remote;
    // Row 4 is remote but lies beyond the three seats in play, which is why the count below is 2
    // and not 3.
    players[4].kind = Remote;
    EXPECT_EQ(remoteSeatCount(), 0) << "not a network game";
    networkGame = 1;
    EXPECT_EQ(remoteSeatCount(), 2);
}

TEST(Text, CopyAndFormatAreBounded) {
    char small[8];
    copyText(small, sizeof small, "a long player name");
    // The size includes the terminator, so 8 bytes hold seven characters. The formatted text below
    // is cut by the same rule.
    EXPECT_STREQ(small, "a long ");
    // A null source empties the field; the text copied before must not remain.
    copyText(small, sizeof small, nullptr);
    EXPECT_STREQ(small, "");
    formatText(small, sizeof small, "%d points", 12345);
    EXPECT_STREQ(small, "12345 p");
    char name[NAME_SIZE];
    copyText(name, sizeof name, "Abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(std::strlen(name), 19u) << "a typed name keeps its first 19 characters";
}

// formatText does the game's plain conversions itself and hands everything else to the library:
// either way the text matches snprintf's at every field size, cut where snprintf's would be
// (then shortened to a whole UTF-8 character).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
template <typename... Args>
void expectLibraryText(const char* format, Args... args) {
    // Sizes from 1 up move the cut through each position of the short texts, and 72 leaves the
    // last 8 bytes of both buffers as a guard.
    for (size_t size = 1; size <= 72; ++size) {
        char ours[80], theirs[80];
        std::memset(ours, '#', sizeof ours);
        std::memset(theirs, '#', sizeof theirs);
        formatText(ours, size, format, args...);
        const int n = std::snprintf(theirs, size, format, args...);
        // snprintf returns the length it wanted, so n >= size means the text was cut. Its cut may
        // split a character: "Zo\xC3\xAB" in 4 bytes leaves Z, o and half a letter, and the
        // boundary moves the end back to "Zo".
        if (n >= 0 && static_cast<size_t>(n) >= size) theirs[utf8Boundary(theirs, size - 1)] = '\0';
        // Both buffers were filled with '#' and are compared whole, not as strings, so a stray
        // write behind the terminator or past size fails too.
        ASSERT_EQ(std::memcmp(ours, theirs, sizeof ours), 0)
            << "format \"" << format << "\" in " << size << " bytes: \"" << ours << "\" against \""
            << theirs << "\"";
    }
}
#pragma GCC diagnostic pop

TEST(Text, FormatMatchesTheLibrary) {
    expectLibraryText("%.19s you are up.", "Computer 1");
    expectLibraryText("%.19s you are up.", "Abcdefghijklmnopqrstuvwxyz");
    expectLibraryText("%.19s has decided to stay gaining %d points.", "", 0);
    expectLibraryText("If %.19s rolls again, %d points will be at risk.", "Orvo Lenk", 2350);
    // The smallest int has no positive counterpart, so a conversion that simply negated it would
    // overflow. It is written as a difference because 2147483648 does not fit an int.
    expectLibraryText("%d %d %d %i", -2147483647 - 1, 2147483647, -5, 0);
    expectLibraryText("%u %x %c%c %% 100%%", 4294967295u, 0xbeefu, 'q', 'D');
    expectLibraryText("%s\\%s", "\\\\host", "");
    expectLibraryText("%.0s|%.3s|%.40s", "gone", "abcdef", "short");
    expectLibraryText("no conversion at all");
    // handed to the library: widths, flags, length modifiers, a null string
    expectLibraryText("%5d|%-4s|%05d", 42, "ab", -7);
    expectLibraryText("%ld %lu", -123456789L, 99ul);
    expectLibraryText("0x%08x", 0x1fu);
    expectLibraryText("%s", static_cast<const char*>(nullptr));
    // The name mixes characters of one to four bytes but is 16 bytes long, below the precision of
    // 19, so here the field size alone decides where the text is cut.
    expectLibraryText("%.19s you are up.", "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB2");
}

// Names and texts are UTF-8: a field too short for the whole text ends before the first
// character it cannot hold whole, never in the middle of one.
TEST(Text, CutsFallOnCharacterBoundaries) {
    // The size counts the terminator. Size 6 leaves 5 bytes: two letters of two bytes fit and the
    // half of the third goes. Size 5 leaves exactly 4, so nothing more is dropped. Size 3 leaves 2
    // bytes for a letter of three, so the result is empty.
    struct {
        const char* what;
        const char* text;
        size_t size;
        const char* kept;
    } cases[] = {
        {"two-byte letters", "\xC3\xA9\xC3\xA9\xC3\xA9", 6, "\xC3\xA9\xC3\xA9"},
        {"a cut just after a whole letter", "\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9"},
        {"three-byte letters", "\xE6\x97\xA5\xE6\x9C\xAC", 6, "\xE6\x97\xA5"},
        {"a four-byte letter", "a\xF0\x9F\x8E\xB2", 5, "a"},
        {"nothing but a cut letter", "\xE6\x97\xA5", 3, ""},
        {"ASCII", "abcdef", 4, "abc"},
    };
    for (const auto& c : cases) {
        char out[16];
        copyText(out, c.size, c.text);
        EXPECT_STREQ(out, c.kept) << c.what;
        formatText(out, c.size, "%s", c.text);
        EXPECT_STREQ(out, c.kept) << c.what << " (format)";
    }
    // Ten Greek letters are 20 bytes: a name field keeps nine of them.
    char name[NAME_SIZE];
    copyText(name, sizeof name,
             "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\xCE\xB6\xCE\xB7\xCE\xB8\xCE\xB9\xCE\xBA");
    // The field has 19 usable bytes. Nine letters take 18, and the last byte stays unused because
    // it could hold just half of the tenth.
    EXPECT_EQ(std::strlen(name), 18u);
    EXPECT_TRUE(isUtf8(name));
}

TEST(Text, Utf8CheckAndLatin1Conversion) {
    EXPECT_TRUE(isUtf8("Player1"));
    EXPECT_TRUE(isUtf8("Zo\xC3\xAB \xCE\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\xB2"));
    EXPECT_FALSE(isUtf8("Jos\xE9")) << "a Latin-1 letter";
    EXPECT_FALSE(isUtf8("\xC3")) << "a cut letter";
    EXPECT_FALSE(isUtf8("\xC0\xAF")) << "an overlong form";
    EXPECT_FALSE(isUtf8("\xED\xA0\x80")) << "a surrogate";
    EXPECT_FALSE(isUtf8("\xF4\x90\x80\x80")) << "past U+10FFFF";
    char out[NAME_SIZE];
    latin1ToUtf8(out, sizeof out, "Jos\xE9 M\xFCller");
    // A Latin-1 letter from 0x80 up becomes two bytes, its top two bits in the first and the low
    // six in the second: 0xE9 gives 0xC3 0xA9 and 0xFC gives 0xC3 0xBC.
    EXPECT_STREQ(out, "Jos\xC3\xA9 M\xC3\xBCller");
    // Nineteen Latin-1 letters grow to 38 bytes; the field keeps as many whole ones as fit.
    latin1ToUtf8(out, sizeof out, std::string(19, '\xE9').c_str());
    EXPECT_EQ(std::strlen(out), 18u);
    EXPECT_TRUE(isUtf8(out));
}

TEST(Random, SeedRepeatsTheSequence) {
    seedRandom(99);
    int first[20];
    for (int& v : first) v = randomNumber();
    seedRandom(99);
    for (int v : first) EXPECT_EQ(randomNumber(), v);
}

TEST(Random, DrawsStayInRangeAndFacesAreEven) {
    seedRandom(4242);
    // Indexed by the face itself, so entry 0 stays unused.
    int faces[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 60000; ++i) {
        int f = randomFace();
        ASSERT_GE(f, 1);
        ASSERT_LE(f, 6);
        ++faces[f];
        int n = randomNumber();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 32767);
        int b = randomBelow(5);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 5);
    }
    // 60000 throws should show a face about 10000 times with a standard deviation near 91, so the
    // 500 allowed is more than five deviations. The fixed seed makes the outcome repeatable.
    for (int f = 1; f <= 6; ++f) {
        EXPECT_GT(faces[f], 9500) << f;
        EXPECT_LT(faces[f], 10500) << f;
    }
    // An empty range gives 0 instead of failing.
    EXPECT_EQ(randomBelow(0), 0);
}

// Words chosen by hand: the high half of word * n is the draw, unless the low half falls below
// 2^32 mod n (4 for six faces, 1 for three, 0 for a power of two), when the word is thrown away.
struct RangeCase {
    uint32_t n;
    std::vector<uint32_t> words;
    uint32_t draw;
    size_t wordsUsed;
};

class RandomRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRange, MapsWordsWithoutBias) {
    const RangeCase& c = GetParam();
    struct Source {
        const std::vector<uint32_t>* words;
        size_t next;
    } source{&c.words, 0};
    auto next = [](void* context) -> uint32_t {
        auto* s = static_cast<Source*>(context);
        // Once the list is used up the source repeats the highest word without advancing. For the
        // ranges tested here that word is accepted, so a mapping that asks for too many words
        // still ends and does not read past the list.
        return s->next < s->words->size() ? (*s->words)[s->next++] : 0xFFFFFFFFu;
    };
    EXPECT_EQ(mapToRange(c.n, next, &source), c.draw);
    EXPECT_EQ(source.next, c.wordsUsed);
}

// For n = 6, 715827883 * 6 is 2^32 + 2: the low half 2 is below 4, so the word is dropped, and 7 *
// 6 = 42 has high half 0, the draw. 1431655766 * 6 is 2 * 2^32 + 4, just enough to be kept, giving
// 2. With 32768 nothing is dropped: 0x00020000 * 32768 is exactly 2^32, giving 1. A range of 0
// takes no word.
INSTANTIATE_TEST_SUITE_P(
    Words, RandomRange,
    ::testing::Values(RangeCase{6, {0xFFFFFFFFu}, 5, 1}, RangeCase{6, {0u, 0xFFFFFFFFu}, 5, 2},
                      RangeCase{6, {715827883u, 7u}, 0, 2},  // low half 2: thrown away
                      RangeCase{6, {1431655766u}, 2, 1},     // low half 4: kept
                      RangeCase{6, {1431655765u}, 1, 1}, RangeCase{3, {0u, 0x80000000u}, 1, 2},
                      RangeCase{32768, {0u}, 0, 1}, RangeCase{32768, {0xFFFFFFFFu}, 32767, 1},
                      RangeCase{32768, {0x00020000u}, 1, 1}, RangeCase{1, {12345u}, 0, 1},
                      RangeCase{0, {}, 0, 0}));

// The draws of a seed are fixed by the generator's definition and our own mapping, not by the
// standard library at hand: these figures hold for every compiler.
TEST(Random, ASeedGivesTheSameDrawsEverywhere) {
    // The three lists come from one running sequence, so changing the order or length of these
    // loops changes the figures expected below.
    seedRandom(1);
    std::vector<int> faces;
    for (int i = 0; i < 12; ++i) faces.push_back(randomFace());
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(randomNumber());
    std::vector<int> below;
    for (int i = 0; i < 4; ++i) below.push_back(randomBelow(18));
    EXPECT_EQ(faces, (std::vector<int>{3, 6, 5, 6, 1, 1, 2, 6, 1, 2, 1, 3}));
    EXPECT_EQ(numbers, (std::vector<int>{6103, 12711, 11323, 21946}));
    EXPECT_EQ(below, (std::vector<int>{7, 16, 9, 15}));
}

// Our generator hands out the words of the standard's mt19937 for a seed, whole passes of the
// state at a time; across several passes, for plain seeds and seed sequences alike, and every
// draw is our mapping of those words.
TEST(Random, WordsAreTheStandardTwisters) {
    // The seeds include both ends of the 32-bit range and 5489, the standard engine's default.
    for (uint32_t seed : {0u, 1u, 5489u, 2026u, 0x80000000u, 4294967295u}) {
        seedRandom(seed);
        std::mt19937 standard(seed);
        // The state holds 624 words, so this runs through three full passes and into a fourth,
        // where a mistake in refilling the state would show.
        for (int i = 0; i < 3 * 624 + 5; ++i) {
            // The standard engine's result type may be wider than 32 bits, hence the cast; the
            // value itself fits.
            const uint32_t expected = static_cast<uint32_t>(standard());
            ASSERT_EQ(randomWord(), expected) << "seed " << seed << " word " << i;
        }
    }
    // The empty sequence is a valid seed as well and must match a std::seed_seq built from no
    // words.
    const std::vector<std::vector<uint32_t>> sequences = {
        {}, {0}, {1, 2, 3, 4, 5, 6, 7, 8}, {0xFFFFFFFFu, 0, 0x12345678u}};
    for (const std::vector<uint32_t>& words : sequences) {
        seedRandomFromWords(words.data(), words.size());
        std::seed_seq seq(words.begin(), words.end());
        std::mt19937 standard(seq);
        for (int i = 0; i < 2 * 624 + 1; ++i) {
            const uint32_t expected = static_cast<uint32_t>(standard());
            ASSERT_EQ(randomWord(), expected) << words.size() << " words, word " << i;
        }
    }

    seedRandom(77);
    std::mt19937 standard(77);
    auto next = [](void* engine) -> uint32_t {
        return static_cast<uint32_t>((*static_cast<std::mt19937*>(engine))());
    };
    // The two generators run side by side, so a dropped word must be dropped by both; one extra or
    // missing word would shift the later comparisons. Faces start at 1, so 1 is taken off to
    // compare them with the plain draw.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(static_cast<uint32_t>(randomFace() - 1), mapToRange(6, next, &standard)) << i;
        ASSERT_EQ(static_cast<uint32_t>(randomNumber()), mapToRange(32768, next, &standard)) << i;
        ASSERT_EQ(static_cast<uint32_t>(randomBelow(18)), mapToRange(18, next, &standard)) << i;
    }
}

TEST(Random, SeedTextIsAWholeNumberOfThirtyTwoBits) {
    struct Case {
        const char* text;
        bool taken;
        uint32_t seed;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, 0},
        {"-1", false, 0},
        {"", false, 0},
        {"12abc", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"99999999999999999999999", false, 0},
        {"+5", false, 0},
    };
    for (const Case& c : cases) {
        // 12345 stands in the result beforehand to show that refused text leaves the caller's
        // value alone. 4294967295 is the largest seed taken; one more is refused, not wrapped to
        // 0.
        uint32_t seed = 12345;
        EXPECT_EQ(parseSeed(c.text, &seed), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(seed, c.taken ? c.seed : 12345u) << '"' << c.text << '"';
    }
    uint32_t seed = 0;
    EXPECT_FALSE(parseSeed(nullptr, &seed));
}

// Reads the layout as the program starts with it, so it depends on no earlier test leaving another
// one behind. A die slot is 64 pixels square: 343 to 407 across, 188 to 252 down.
TEST(Layout, DefaultsAreTheLayoutOfNineteenPixelBars) {
    EXPECT_EQ(rollAreaSlots[0].left, 4);
    EXPECT_EQ(rollAreaSlots[5].left, 343);
    EXPECT_EQ(rollAreaSlots[5].right, 407);
    EXPECT_EQ(rollAreaSlots[2].top, 188);
    EXPECT_EQ(rollAreaSlots[2].bottom, 252);
    EXPECT_EQ(holdAreaSlots[0].top, 263);
    EXPECT_EQ(setAsideSlots[0].top, 336);
    EXPECT_EQ(statusRect.top - 4, 402);
    EXPECT_EQ(statusRect.bottom, 430);
    EXPECT_EQ(namePlateRect.right, 266);
    EXPECT_EQ(scoreLinePos[4].y, 121);
    EXPECT_EQ(scoreDigitOffset[4].x, 68);
}

TEST(Layout, ComputeFromOtherBarsAndCentreTheWindow) {
    int16_t x = 0, y = 0, w = 0, h = 0;
    ComputeBoardLayout(24, 20, 1920, 1080, &x, &y, &w, &h);
    EXPECT_EQ(w, 414);
    EXPECT_EQ(h, 474);
    // Half of what the window leaves free: (1920 - 414) / 2 = 753 across and (1080 - 474) / 2 =
    // 303 down.
    EXPECT_EQ(x, 753);
    EXPECT_EQ(y, 303);
    EXPECT_EQ(holdAreaSlots[3].top, 258);
    EXPECT_EQ(setAsideSlots[3].top, 330);
    EXPECT_EQ(statusRect.top, 400);
    EXPECT_EQ(statusRect.right, 406);
    // The four results may be null when just the layout is wanted. The slots are global and no
    // fixture restores them, so this call also puts back the default layout for later tests.
    ComputeBoardLayout(19, 19, 800, 600, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(holdAreaSlots[0].top, 263);
    EXPECT_EQ(statusRect.top, 406);
}

TEST(Hooks, MissingEntriesBecomeNoOps) {
    GameHooks partial{};
    partial.playSound = [](int) {};
    installHooks(partial);
    EXPECT_NE(gameHooks.drawBoard, nullptr);
    EXPECT_NE(gameHooks.sendBoardMail, nullptr);
    EXPECT_EQ(gameHooks.sendBoardMail(NMT_HOLD, 0), 1);
    gameHooks.drawScoreNumber(0, 5);
    // Restores the shared table, as no fixture does it here. The entries are callable functions
    // after a reset too, not null.
    resetHooks();
    EXPECT_NE(gameHooks.playSound, nullptr);
}

class GameEnd : public CoreTest {
protected:
    // Gives each listed seat the same score and final total, as if its last turn had ended without
    // a bust; tests change finalTotals afterwards for other endings. Takes at most six scores and
    // leaves the kinds of the seats alone.
    void seats(std::vector<int> scores) {
        seatCount = static_cast<int32_t>(scores.size());
        const char* names[6] = {"Ann", "Ben", "Cat", "Dan", "Eve", "Fay"};
        for (size_t i = 0; i < scores.size(); ++i) {
            copyText(players[i].name, NAME_SIZE, names[i]);
            players[i].score = scores[i];
            finalTotals[i] = scores[i];
        }
    }
};

// Seats 1 and 2 tie at 10400 and the earlier one wins. The second-best score is then equal to the
// best, so the margin is 0 and no award is given.
TEST_F(GameEnd, WinnerIsTheHighestScoreAndTheLowestSeatOnATie) {
    seats({9000, 10400, 10400});
    chooseWinner();
    EXPECT_EQ(winnerSeat, 1);
    EXPECT_STREQ(statusText, "And the winner is Ben");
    EXPECT_EQ(lastStatus(), "And the winner is Ben");
    EXPECT_EQ(marginOfVictory(), 0);
    EXPECT_EQ(applyMarginAward(), 0);
}

TEST_F(GameEnd, ResultColumn) {
    seats({10600, 4000, 7000});
    finalTotals[1] = 5200;  // busted in the final turn after reaching 5200
    finalTotals[2] = 0;     // busted on the first throw of the final turn
    chooseWinner();
    char text[16];
    resultColumnText(0, text, sizeof text);
    EXPECT_STREQ(text, "Winner");
    // A final total that differs from the score is the one shown, so 5200 appears and not 4000. A
    // total of 0 falls back to the score, which is why seat 2 below shows 7000.
    resultColumnText(1, text, sizeof text);
    EXPECT_STREQ(text, "(5200)");
    resultColumnText(2, text, sizeof text);
    EXPECT_STREQ(text, "(7000)");
    // Seat 3 is not in play and gets an empty text.
    resultColumnText(3, text, sizeof text);
    EXPECT_STREQ(text, "");
    // Three bytes hold two characters and the terminator, so the column text is cut like the
    // others.
    resultColumnText(1, text, 3);
    EXPECT_STREQ(text, "(5");
}

TEST_F(GameEnd, MarginAwardGoesToTheWinner) {
    seats({4000, 10800, 9900});
    chooseWinner();
    // 10800 less the runner-up's 9900, above the first record of 200, so the award changes hands
    // and one sound is played.
    EXPECT_EQ(marginOfVictory(), 900);
    EXPECT_EQ(applyMarginAward(), 1);
    EXPECT_STREQ(awards[AWARD_MARGIN].holder, "Ben");
    EXPECT_EQ(awards[AWARD_MARGIN].value, 900);
    EXPECT_EQ(rec.sounds, std::vector<int>{SOUND_AWARD});
}

// The margin is the top score less the second, whatever order the seats are in; the award needs a
// margin above the record (200 at first).
struct MarginCase {
    std::vector<int> scores;
    int margin;
    int awarded;
};

class Margins : public GameEnd, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(Margins, OfVictoryAndItsAward) {
    const MarginCase& c = GetParam();
    seats(c.scores);
    chooseWinner();
    EXPECT_EQ(marginOfVictory(), c.margin);
    EXPECT_EQ(applyMarginAward(), c.awarded);
    // A margin that does not beat the record must leave it at 200, not overwrite it with the
    // smaller value.
    EXPECT_EQ(awards[5].value, c.awarded ? c.margin : 200);
}

// 10000 against 9800 gives 200, which only equals the record and wins nothing; 10001 gives 201 and
// does. With a single seat there is no second score to take off, so the margin is the full 10250.
INSTANTIATE_TEST_SUITE_P(
    Scores, Margins,
    ::testing::Values(MarginCase{{10250}, 10250, 1}, MarginCase{{1000, 3000}, 2000, 1},
                      MarginCase{{2000, 5000, 10100}, 5100, 1},
                      MarginCase{{10000, 3000, 9000}, 1000, 1}, MarginCase{{9800, 10000}, 200, 0},
                      MarginCase{{10001, 9800}, 201, 1}, MarginCase{{10400, 10400, 9000}, 0, 0}));

TEST_F(GameEnd, SingleSeatMarginIsTheWholeScore) {
    seats({10250});
    EXPECT_EQ(marginOfVictory(), 10250);
}

TEST_F(GameEnd, ResultsDialogStopsALocalGame) {
    gameInProgress = 1;
    runsGame = 0;
    isClient = 1;
    resultsDialogOpened();
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(runsGame, 1);
    EXPECT_EQ(isClient, 0);

    // In a network game the same call leaves both flags as they were, so opening the results does
    // not end play for the table.
    networkGame = 1;
    gameInProgress = 1;
    runsGame = 0;
    resultsDialogOpened();
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(runsGame, 0);
}

// A remote seat has no place in a local game and is emptied, while the computer keeps its seat;
// the scores and final totals start over.
TEST_F(GameEnd, PlayAgainInALocalGame) {
    seats({10800, 9000, 3000});
    players[1].kind = Remote;
    players[2].kind = Computer;
    gameFinished = 1;
    currentSeat = 2;
    runsGame = 0;
    playAgainLocal();
    EXPECT_EQ(players[1].kind, None);
    EXPECT_EQ(players[2].kind, Computer);
    EXPECT_EQ(runsGame, 1);
    EXPECT_EQ(gameFinished, 0);
    EXPECT_EQ(players[0].score, 0);
    EXPECT_EQ(finalTotals[0], -1);

    // The second step, after the seats are settled: the turn goes back to seat 0 and the status
    // line is drawn as a single space, not as an empty text.
    playAgainFinish();
    EXPECT_EQ(currentSeat, 0);
    EXPECT_STREQ(statusText, " ");
    EXPECT_EQ(lastStatus(), " ");
}

// Calls directly what the recording hook calls for the dialog's OK; closing it must both clear the
// open mark and set the game going again.
TEST_F(GameEnd, ClosingNextPlayerResumesPlay) {
    nextPlayerDialogOpen = 1;
    gameInProgress = 0;
    nextPlayerClosed();
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(nextPlayerDialogOpen, 0);
}
}  // namespace
