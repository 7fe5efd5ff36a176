// The settings store of the game: the key paths and value names it keeps, reads with a default,
// writes, and the conversions the readers apply to the stored texts.
#include "settings/settings.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "core/expert.h"
#include "core/text.h"
#include "platform/platform.h"

namespace {

const char* const keyPaths[] = {
    "Software\\Veltrix Software\\Quorvane Dice",
    "Software\\Veltrix Software\\Quorvane Dice\\Awards",
};

const char* const valueNames[] = {
    "SoundsLocal",
    "SoundsComputer",
    "SoundsNetwork",
    "SoundsOn",
    "Game",
    "UseTwos",
    "Server",
    "Player",
    "High Score Name",
    "Single Turn Score Name",
    "Most Rolls Name",
    "Come From Behind Name",
    "Breakout Name",
    "Margin of Victory Name",
    "Biggest Bust Name",
    "High Score Value",
    "Single Turn Score Value",
    "Most Rolls Value",
    "Come From Behind Value",
    "Breakout Value",
    "Margin of Victory Value",
    "Biggest Bust Value",
    "Build",
    "Die Color1",
    "Die Color2",
    "Die Color3",
    "Die Color4",
    "Die Color5",
    "Die Color6",
    "First Time",
    "Expert Computers",
};
static_assert(std::size(valueNames) == SettingValueCount, "one stored name for every value");

bool validKey(SettingsKey key) {
    return key == MainKey || key == AwardsKey;
}
bool validValue(SettingValue value) {
    return value >= 0 && value < SettingValueCount;
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leading blanks, an optional sign and decimal digits, as the C library reads a number; a number
// beyond the int range is held at the nearest end instead of overflowing.
int scanNumber(const char* text, int* value) {
    if (!text) return 0;
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!isDigit(*p)) return 0;
    long long n = 0;
    for (; isDigit(*p); ++p) {
        if (n <= static_cast<long long>(INT_MAX) + 1) n = n * 10 + (*p - '0');
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    if (n < INT_MIN) n = INT_MIN;
    *value = static_cast<int>(n);
    return 1;
}

}  // namespace

const char* settingsKeyPath(SettingsKey key) {
    return validKey(key) ? keyPaths[key] : keyPaths[MainKey];
}

const char* settingValueName(SettingValue value) {
    return validValue(value) ? valueNames[value] : "";
}

int ReadSetting(SettingsKey key, SettingValue value, char* buffer, int size,
                const char* defaultText) {
    if (!buffer || size <= 0) return 0;
    std::string text;
    if (validKey(key) && validValue(value) &&
        plat::storeRead(keyPaths[key], valueNames[value], text)) {
        // A stored text ends at its first terminator, as a string value does.
        text.resize(std::strlen(text.c_str()));
        if (text.size() + 1 <= static_cast<size_t>(size)) {
            if (isUtf8(text.c_str())) {
                copyText(buffer, static_cast<size_t>(size), text.c_str());
            } else {
                // Older builds stored names as Latin-1 bytes; the game's texts are UTF-8 now.
                // A name that grows past its field keeps its whole letters.
                latin1ToUtf8(buffer, static_cast<size_t>(size), text.c_str());
            }
            return static_cast<int>(std::strlen(buffer) + 1);
        }
    }
    copyText(buffer, static_cast<size_t>(size), defaultText);
    return 0;
}

int WriteSetting(SettingsKey key, SettingValue value, const char* text) {
    if (!validKey(key) || !validValue(value)) return 0;
    return plat::storeWrite(keyPaths[key], valueNames[value], text ? text : "") ? 1 : 0;
}

int settingDecimal(const char* text) {
    int value = 0;
    scanNumber(text, &value);
    return value;
}

int settingScanInt(const char* text, int* value) {
    if (!value) return 0;
    return scanNumber(text, value);
}

int settingIsOn(const char* text) {
    return text && std::strcmp(text, "0") == 0 ? 0 : 1;
}

int32_t soundsOn = 1;
int32_t soundLevelLocal = 0;
int32_t soundLevelComputer = 0;
int32_t soundLevelNetwork = 0;

// The switch and the levels are read into 80-byte buffers, so any stored text up to 79
// characters counts: only "0" means off.
static int32_t readSwitch(SettingValue value, const char* defaultText) {
    char text[80];
    ReadSetting(MainKey, value, text, sizeof text, defaultText);
    return settingIsOn(text);
}

void ReadSoundSettings() {
    soundLevelLocal = readSwitch(SoundsLocal, "0");
    soundLevelComputer = readSwitch(SoundsComputer, "0");
    soundLevelNetwork = readSwitch(SoundsNetwork, "0");
    soundsOn = readSwitch(SoundsOn, "1");
}

int ReadExpertSetting() {
    char text[80];
    ReadSetting(MainKey, ExpertComputers, text, sizeof text, "0");
    expertComputerPlayers = settingDecimal(text) == 1 ? 1 : 0;
    return expertComputerPlayers;
}

int WriteExpertSetting(int on) {
    return WriteSetting(MainKey, ExpertComputers, on ? "1" : "0");
}
