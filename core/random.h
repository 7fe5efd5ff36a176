// The game's one random generator: dice, the computer player's choices, computer names and the
// seat shuffle all draw from it. Seeded once at start-up; tests and tools fix the seed.
#pragma once

#include <cstddef>
#include <cstdint>

// The generator is the standard's mt19937: seedRandom(s) gives the words of std::mt19937(s), and
// seedRandomFromWords those of std::mt19937 seeded with std::seed_seq over the words.
void seedRandom(uint32_t seed);
void seedRandomFromWords(const uint32_t* words, size_t count);
// A seed written as a whole decimal number 0..4294967295, nothing else around it; 64 bits wide
// while parsing, so it means the same where long has 32 bits. false for any other text.
bool parseSeed(const char* text, uint32_t* out);
// Seeds from the operating system's entropy source (std::random_device).
void seedRandomFromEntropy();
// The generator's next 32-bit word, unmapped.
inline uint32_t randomWord();
// 0..32767, uniformly.
inline int randomNumber();
// 1..6, uniformly.
inline int randomFace();
// 0..n-1, uniformly; 0 when n < 1.
inline int randomBelow(int n);

// How every draw maps 32-bit words onto 0..n-1 without bias, asking next(context) for words;
// 0 when n is 0. Exposed so the mapping can be checked with words chosen by hand.
uint32_t mapToRange(uint32_t n, uint32_t (*next)(void*), void* context);

// The draws, inline: the generator twists a whole state at a time into a block of tempered words,
// and a draw takes the next word of the block.
namespace randomBlock {
constexpr int size = 624;
extern uint32_t words[size];
extern int next;  // size when the block is used up
// Makes the next block and takes its first word.
uint32_t refillAndTake();

inline uint32_t take() {
    return next < size ? words[next++] : refillAndTake();
}

// Lemire's method: the high half of word * n is uniform over 0..n-1 once the words whose low
// half falls below 2^32 mod n are thrown away. That remainder is only worked out when the low
// half is small enough to need it; for a power of two it is 0 and nothing is rejected.
template <typename Next>
inline uint32_t mapWords(uint32_t n, Next nextWord) {
    uint64_t m = static_cast<uint64_t>(nextWord()) * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n) {
        const uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextWord()) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}
// The game's draws: the mapping over the block's words (n > 0).
inline uint32_t drawBelow(uint32_t n) {
    return mapWords(n, take);
}
}  // namespace randomBlock

inline uint32_t randomWord() {
    return randomBlock::take();
}

inline int randomNumber() {
    return static_cast<int>(randomBlock::drawBelow(32768));
}

inline int randomFace() {
    return 1 + static_cast<int>(randomBlock::drawBelow(6));
}

inline int randomBelow(int n) {
    if (n < 1) return 0;
    return static_cast<int>(randomBlock::drawBelow(static_cast<uint32_t>(n)));
}
