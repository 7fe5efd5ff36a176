// The seven award records, their defaults, and the scrambled check text kept for each holder.
#include "core/awards.h"

#include <cstring>

#include "core/game.h"
#include "core/hooks.h"
#include "core/text.h"

namespace {
// Any fixed digits do: the check entries are written for the record and never read back.
constexpr int scrambleTable[30] = {7, 3, 9, 1, 4, 8, 2, 6, 0, 5, 3, 7, 1, 9, 6,
                                   2, 8, 4, 5, 0, 9, 2, 7, 3, 6, 1, 4, 8, 0, 5};
constexpr int maxScrambled = 48;
constexpr int holderChars = 19;

// XORs at most maxScrambled characters of text with key[i % keyLength] and returns how many were
// processed; the text's length before the pass bounds it, since an XOR may leave a 0 byte inside.
template <typename Key>
int scramble(unsigned char* text, int length, Key key) {
    int i = 0;
    for (; i < length && i < maxScrambled; ++i)
        text[i] = static_cast<unsigned char>(text[i] ^ key(i));
    return i;
}

// Writes count bytes as two lowercase hex digits each into out (room for 2*count + 1).
int toHex(const unsigned char* bytes, int count, unsigned char* out) {
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < count; ++i) {
        out[2 * i] = static_cast<unsigned char>(digits[bytes[i] >> 4]);
        out[2 * i + 1] = static_cast<unsigned char>(digits[bytes[i] & 15]);
    }
    out[2 * count] = 0;
    return 2 * count;
}
}  // namespace

const int32_t awardDefaults[AWARD_COUNT] = {5000, 1000, 5, 500, 500, 200, 1000};
const char* const awardTitles[AWARD_COUNT] = {
    "High Score", "Single Turn Score", "Most Rolls",  "Come from behind",
    "Breakout",   "Margin of Victory", "Biggest Bust"};
const char* const awardLabels[AWARD_COUNT] = {
    "The Highest Total Score:",         "The Highest Single Turn Score:",
    "The Most Rolls in One Turn:",      "The Biggest Come From Behind:",
    "The Highest Breakout Turn Score:", "The Biggest Margin of Victory:",
    "The Most Points Lost in a Bust:"};

AwardRecord awards[AWARD_COUNT] = {
    {"High Score", "Orvo Lenk", 5000, 0},   {"Single Turn Score", "Orvo Lenk", 1000, 0},
    {"Most Rolls", "Orvo Lenk", 5, 0},      {"Come from behind", "Orvo Lenk", 500, 0},
    {"Breakout", "Orvo Lenk", 500, 0},      {"Margin of Victory", "Orvo Lenk", 200, 0},
    {"Biggest Bust", "Orvo Lenk", 1000, 0},
};

void initAwardRecords() {
    for (int i = 0; i < AWARD_COUNT; ++i) {
        copyText(awards[i].title, sizeof awards[i].title, awardTitles[i]);
        copyText(awards[i].holder, sizeof awards[i].holder, defaultAwardHolder);
        awards[i].value = awardDefaults[i];
        awards[i].flashCountdown = 0;
    }
}

void setAward(int index, const char* holder, int32_t value) {
    if (index < 0 || index >= AWARD_COUNT) return;
    AwardRecord& a = awards[index];
    // Holders keep at most 19 characters, as many as a player name.
    copyText(a.holder, holderChars + 1, holder);
    a.value = value;
    a.flashCountdown = 10;
    gameHooks.saveAwards();
    gameHooks.writeAwardCheck(index, a.holder);
    gameHooks.fillAwardsWindow();
}

void resetAwards() {
    for (int i = 0; i < AWARD_COUNT; ++i) setAward(i, defaultAwardHolder, awardDefaults[i]);
}

int testAward(int index, int32_t value) {
    if (index < 0 || index >= AWARD_COUNT) return 0;
    if (value <= awards[index].value) return 0;
    const char* holder = "";
    if (const PlayerEntry* p = currentPlayer()) holder = p->name;
    char name[NAME_SIZE];
    copyText(name, sizeof name, holder);  // a name from mail may lack its terminator
    setAward(index, name, value);
    return 1;
}

void awardCheckText(int index, const char* holder, char* out, int size) {
    if (out == nullptr || size <= 0) return;
    if (index < 0 || index >= AWARD_COUNT) {
        out[0] = '\0';
        return;
    }
    // Large enough for the hex of the hex of the longest int32 text.
    unsigned char first[16];
    unsigned char second[2 * maxScrambled + 1];
    unsigned char third[4 * maxScrambled + 1];

    char digits[16];
    formatText(digits, sizeof digits, "%d", static_cast<int>(awards[index].value));
    int length = static_cast<int>(std::strlen(digits));
    std::memcpy(first, digits, static_cast<size_t>(length) + 1);

    const unsigned char* text = first;
    char name[holderChars + 1];
    copyText(name, sizeof name, holder);
    const int keyLength = static_cast<int>(std::strlen(name));
    if (keyLength > 0) {
        int processed = scramble(
            first, length, [&](int i) { return static_cast<unsigned char>(name[i % keyLength]); });
        if (processed > 0) {
            length = toHex(first, processed, second);
            text = second;
        }
    }

    unsigned char work[2 * maxScrambled + 1];
    std::memcpy(work, text, static_cast<size_t>(length) + 1);
    int processed = scramble(
        work, length, [](int i) { return static_cast<unsigned char>(scrambleTable[i % 30]); });
    if (processed > 0) {
        toHex(work, processed, third);
    } else {
        third[0] = 0;
    }
    copyText(out, static_cast<size_t>(size), reinterpret_cast<const char*>(third));
}
