// Which event codes reach the speaker: minimized window, the switch, the level of the current
// seat's kind, the two "Full Sounds" codes and codes without a sound.
#include "shell/sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game.h"
#include "platform/embedded.h"
#include "program/shell.h"
#include "settings/settings.h"
#include "shell/app.h"

namespace {

// Keeps the address of each wave, not its bytes. That identifies a sound because embedded data
// stays in one place.
std::vector<const unsigned char*> played;
void recordWave(const unsigned char* data, size_t) {
    played.push_back(data);
}

// Resources are named by three digits, so ids from 0 to 999 work: 504 gives 504 / 100 = 5, 50 % 10
// = 0 and 504 % 10 = 4, hence "504". Returns null when there is no such resource.
const unsigned char* soundData(int id) {
    char name[8];
    name[0] = static_cast<char>('0' + id / 100);
    name[1] = static_cast<char>('0' + id / 10 % 10);
    name[2] = static_cast<char>('0' + id % 10);
    name[3] = '\0';
    const EmbeddedResource* r = findEmbeddedResource("SOUND", name);
    return r ? r->data : nullptr;
}

// Uses a real window because the minimized state is part of the rule. Its procedure ignores every
// message, so none of the program's own handling takes part.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGameRecords();
        played.clear();
        playWaveFn = recordWave;
        LoadGameSounds();
        plat::MainWindowSpec spec{
            "QuorvanSound", "Quorvane Dice", 0, 0, 414, 474, plat::rgb(0, 128, 0), nullptr,
            nullptr,        &SoundTest::proc};
        mainWindow = plat::createMainWindow(spec);
        ASSERT_NE(mainWindow, nullptr);
        plat::showWindow(mainWindow, plat::SHOW_NORMAL);
        // Lets the showing take effect before a test asks for the window's state.
        plat::processPendingMessages(0);
    }
    void TearDown() override {
        playWaveFn = plat::playWave;
        plat::destroyWindow(mainWindow);
        mainWindow = nullptr;
    }
    static intptr_t proc(plat::WindowHandle, unsigned, intptr_t, intptr_t) { return 0; }
};

// A level of 0 is Some Sounds and 1 is Full Sounds. The code is what PlayGameSound receives, and
// the resource is the wave it should play.
struct GateCase {
    const char* what;
    bool minimized;
    int on;
    int32_t kind;
    int levelLocal, levelComputer, levelNetwork;
    int code;
    int expectedResource;  // 0: silence
};

// Codes 0 and 7 need the level of the seat's kind to be 1, while codes such as 1, 11 and 12 also
// play at 0. Several rows set the other two levels to the opposite value, so reading the wrong one
// gives the wrong result: a Local seat with levels 0, 1, 1 must be silent for code 0.
const GateCase gateCases[] = {
    {"a bust plays at Some Sounds", false, 1, Local, 0, 0, 0, 1, 504},
    {"the throw needs Full Sounds", false, 1, Local, 0, 1, 1, 0, 0},
    {"the throw at Full Sounds", false, 1, Local, 1, 0, 0, 0, 501},
    {"the farewell needs Full Sounds", false, 1, Local, 0, 1, 1, 7, 0},
    {"the farewell at Full Sounds", false, 1, Local, 1, 0, 0, 7, 508},
    {"a Computer seat uses the computer level", false, 1, Computer, 1, 0, 1, 0, 0},
    {"a Computer seat at Full Sounds", false, 1, Computer, 0, 1, 0, 0, 501},
    {"a Remote seat uses the network level", false, 1, Remote, 1, 1, 0, 0, 0},
    {"a Remote seat at Full Sounds", false, 1, Remote, 0, 0, 1, 7, 508},
    {"an empty seat counts as Full Sounds", false, 1, None, 0, 0, 0, 0, 501},
    {"switched off silences everything", false, 0, Local, 1, 1, 1, 1, 0},
    {"switched off silences records", false, 0, Local, 1, 1, 1, 9, 0},
    {"minimized silences everything", true, 1, Local, 1, 1, 1, 9, 0},
    {"minimized silences the bust", true, 1, Local, 1, 1, 1, 1, 0},
    {"code 10 has no sound", false, 1, Local, 1, 1, 1, 10, 0},
    {"code 13 has no sound", false, 1, Local, 1, 1, 1, 13, 0},
    {"a negative code has no sound", false, 1, Local, 1, 1, 1, -1, 0},
    {"the join chime", false, 1, Local, 0, 0, 0, 12, 513},
    {"the big throw", false, 1, Local, 0, 0, 0, 11, 510},
};

}  // namespace

TEST_F(SoundTest, GatingTable) {
    for (const GateCase& c : gateCases) {
        SCOPED_TRACE(c.what);
        played.clear();
        plat::showWindow(mainWindow, c.minimized ? plat::SHOW_MINIMIZED : plat::SHOW_NORMAL);
        plat::processPendingMessages(0);
        // Stops here if the window did not change state, since the row would then test a different
        // case.
        ASSERT_EQ(plat::isMinimized(mainWindow), c.minimized);
        soundsOn = c.on;
        soundLevelLocal = c.levelLocal;
        soundLevelComputer = c.levelComputer;
        soundLevelNetwork = c.levelNetwork;
        // Seat 2 instead of 0, so the kind has to be looked up through currentSeat.
        currentSeat = 2;
        players[2].kind = c.kind;
        PlayGameSound(c.code);
        if (c.expectedResource == 0) {
            EXPECT_TRUE(played.empty());
        } else {
            ASSERT_EQ(played.size(), 1u);
            // Checked first, so that a missing resource is reported as such and not as a wrong
            // sound.
            ASSERT_NE(soundData(c.expectedResource), nullptr);
            EXPECT_EQ(played[0], soundData(c.expectedResource));
        }
    }
}

TEST_F(SoundTest, SeatIndexPastTheTableCountsAsFullSounds) {
    soundsOn = 1;
    soundLevelLocal = soundLevelComputer = soundLevelNetwork = 0;
    // One past the last seat, so there is no player record whose kind could be read. With the
    // levels at 0, code 0 sounds only because such a seat counts as Full Sounds.
    currentSeat = MAX_SEATS;  // between turns
    PlayGameSound(0);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], soundData(501));
}

TEST(SoundTable, EveryCodeAndItsResource) {
    // Indexed by event code, with 0 for the codes without a sound, 10 and 13. The ids do not
    // follow the order of the codes: 1 gives 504 and 3 gives 502.
    const int expected[14] = {501, 504, 503, 502, 506, 505, 507, 508, 509, 512, 0, 510, 513, 0};
    for (int code = 0; code < 14; ++code) EXPECT_EQ(soundResourceFor(code), expected[code]) << code;
    EXPECT_EQ(soundResourceFor(-1), 0);
}

// Only "0" turns a setting off. Other text becomes exactly 1, so "2" is not kept as a level of 2
// and "yes" needs no number in it.
TEST(SoundSettings, StoredTextOtherThanZeroIsOn) {
    ASSERT_EQ(WriteSetting(MainKey, SoundsLocal, "0"), 1);
    ASSERT_EQ(WriteSetting(MainKey, SoundsComputer, "2"), 1);
    ASSERT_EQ(WriteSetting(MainKey, SoundsNetwork, "yes"), 1);
    ASSERT_EQ(WriteSetting(MainKey, SoundsOn, "0"), 1);
    ReadSoundSettings();
    EXPECT_EQ(soundLevelLocal, 0);
    EXPECT_EQ(soundLevelComputer, 1);
    EXPECT_EQ(soundLevelNetwork, 1);
    EXPECT_EQ(soundsOn, 0);
}

TEST(SoundSettings, LongStoredTextStillCountsAsOn) {
    // 40 characters fit the reader's buffer: the level is on, not the default.
    ASSERT_EQ(WriteSetting(MainKey, SoundsLocal, "Full sounds for the player at this seat."), 1);
    ReadSoundSettings();
    EXPECT_EQ(soundLevelLocal, 1);
}
