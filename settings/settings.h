// The settings store: every value the game remembers between runs, read with a default and
// written as soon as it changes.
#pragma once

#include <cstdint>

enum SettingsKey { MainKey = 0, AwardsKey = 1 };

enum SettingValue {
    SoundsLocal,
    SoundsComputer,
    SoundsNetwork,
    SoundsOn,
    Game,
    UseTwos,
    Server,
    Player,
    HighScoreName,
    SingleTurnScoreName,
    MostRollsName,
    ComeFromBehindName,
    BreakoutName,
    MarginOfVictoryName,
    BiggestBustName,
    HighScoreValue,
    SingleTurnScoreValue,
    MostRollsValue,
    ComeFromBehindValue,
    BreakoutValue,
    MarginOfVictoryValue,
    BiggestBustValue,
    Build,
    DieColor1,
    DieColor2,
    DieColor3,
    DieColor4,
    DieColor5,
    DieColor6,
    FirstTime,
    ExpertComputers,
    SettingValueCount
};

// The key paths inside the store and the stored name of each value.
const char* settingsKeyPath(SettingsKey key);
const char* settingValueName(SettingValue value);

// Reads into buffer (size bytes, terminator included); the default when the value is missing,
// unreadable or too long for the buffer. Returns the bytes read, or 0 when the default was used.
int ReadSetting(SettingsKey key, SettingValue value, char* buffer, int size,
                const char* defaultText);
// Stores text; 1 when stored, else 0.
int WriteSetting(SettingsKey key, SettingValue value, const char* text);

// The readers' conversions
int settingDecimal(const char* text);              // leading decimal digits, 0 for none
int settingScanInt(const char* text, int* value);  // 1 and *value set when a number is found
int settingIsOn(const char* text);                 // 1 unless the text is exactly "0"

// The sound switch and the levels of the three kinds of seat (1 = sounds on), as stored.
extern int32_t soundsOn;
extern int32_t soundLevelLocal;
extern int32_t soundLevelComputer;
extern int32_t soundLevelNetwork;
// Reads the switch and the levels from the settings store.
void ReadSoundSettings();

// The Game menu's "expert computer players" choice, as stored: on only for a stored 1, so a file
// written before the choice existed reads as off. Read sets the core's expertComputerPlayers;
// write stores "1" or "0" and returns 1 when stored.
int ReadExpertSetting();
int WriteExpertSetting(int on);
