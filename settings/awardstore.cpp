// The award records in the settings store: loading them at start-up, saving all seven, and the
// check entry written under the Awards key for each holder of a record.
#include "settings/awardstore.h"

#include <cstring>

#include "core/awards.h"
#include "core/text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace {

constexpr int HOLDER_READ_SIZE = 20;
constexpr int VALUE_READ_SIZE = 25;
// Every holder byte may become three; a holder field holds at most 22.
constexpr int HOLDER_KEY_SIZE = 3 * static_cast<int>(sizeof(AwardRecord::holder)) + 1;
constexpr int CHECK_TEXT_SIZE = 256;
// The key name of the empty holder: no real name encodes to it, since a name never holds a NUL.
constexpr const char* emptyHolderKey = "%00";

SettingValue holderValue(int index) {
    return static_cast<SettingValue>(HighScoreName + index);
}
SettingValue recordValue(int index) {
    return static_cast<SettingValue>(HighScoreValue + index);
}

bool needsEscape(unsigned char c, int position) {
    return c == '%' || c == '\\' || c == '/' || c < 0x20 || c == 0x7F ||
           (position == 0 && c == '.');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void loadAwards() {
    char text[VALUE_READ_SIZE];
    for (int i = 0; i < AWARD_COUNT; ++i) {
        char holder[HOLDER_READ_SIZE];
        ReadSetting(AwardsKey, holderValue(i), holder, sizeof holder, defaultAwardHolder);
        copyText(awards[i].holder, sizeof awards[i].holder, holder);
        char defaultText[VALUE_READ_SIZE];
        formatText(defaultText, sizeof defaultText, "%d", static_cast<int>(awardDefaults[i]));
        ReadSetting(AwardsKey, recordValue(i), text, sizeof text, defaultText);
        awards[i].value = settingDecimal(text);
    }
}

void saveAwards() {
    for (int i = 0; i < AWARD_COUNT; ++i) {
        WriteSetting(AwardsKey, holderValue(i), awards[i].holder);
        char text[VALUE_READ_SIZE];
        formatText(text, sizeof text, "%d", static_cast<int>(awards[i].value));
        WriteSetting(AwardsKey, recordValue(i), text);
    }
}

void writeAwardCheck(int index, const char* holder) {
    if (index < 0 || index >= AWARD_COUNT) return;
    if (!holder) holder = "";
    char check[CHECK_TEXT_SIZE];
    awardCheckText(index, holder, check, sizeof check);
    // The holder's name comes from typed text and from other machines; encoded, it names exactly
    // one subkey of the Awards key whatever it holds.
    char keyName[HOLDER_KEY_SIZE];
    awardHolderKeyName(holder, keyName, sizeof keyName);
    char keyPath[sizeof keyName + 64];
    formatText(keyPath, sizeof keyPath, "%s\\%s", settingsKeyPath(AwardsKey), keyName);
    plat::storeWrite(keyPath, awards[index].title, check);
}

void awardHolderKeyName(const char* holder, char* out, int size) {
    static const char hex[] = "0123456789ABCDEF";
    if (!out || size <= 0) return;
    if (!holder || !*holder) {
        copyText(out, static_cast<size_t>(size), emptyHolderKey);
        return;
    }
    int n = 0;
    for (int i = 0; holder[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(holder[i]);
        // An escape is never cut in half: a shortened key still decodes.
        int need = needsEscape(c, i) ? 3 : 1;
        if (n + need > size - 1) break;
        if (need == 3) {
            out[n++] = '%';
            out[n++] = hex[c >> 4];
            out[n++] = hex[c & 0xF];
        } else {
            out[n++] = static_cast<char>(c);
        }
    }
    out[n] = '\0';
}

int awardHolderNameFromKey(const char* key, char* out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = '\0';
    if (!key || !*key) return 0;
    if (std::strcmp(key, emptyHolderKey) == 0) return 1;
    int n = 0;
    for (int i = 0; key[i];) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        int position = n;
        if (c == '%') {
            int hi = hexValue(key[i + 1]);
            int lo = hi < 0 ? -1 : hexValue(key[i + 2]);
            if (lo < 0) break;
            c = static_cast<unsigned char>(hi * 16 + lo);
            // Only the bytes the encoder escapes may appear escaped, so each name has one key.
            if (c == 0 || !needsEscape(c, position)) break;
            i += 3;
        } else {
            if (needsEscape(c, position)) break;
            ++i;
        }
        if (n + 1 > size - 1) break;
        out[n++] = static_cast<char>(c);
        if (key[i] == '\0') {
            out[n] = '\0';
            return 1;
        }
    }
    out[0] = '\0';
    return 0;
}
