// The game's one random generator: a Mersenne twister, whose output the standard fixes to the bit,
// mapped onto ranges by our own code rather than the library's distributions, whose mapping
// differs between standard libraries. So a seed plays the same game with every compiler.
#include "core/random.h"

#include <charconv>
#include <cstring>
#include <random>

namespace {
std::mt19937& generator() {
    static std::mt19937 engine(5489u);
    return engine;
}

uint32_t nextWord(void*) {
    return static_cast<uint32_t>(generator()());
}
}  // namespace

uint32_t mapToRange(uint32_t n, uint32_t (*next)(void*), void* context) {
    if (n == 0) return 0;
    // Lemire's method: the high half of word * n is uniform over 0..n-1 once the words whose low
    // half falls below 2^32 mod n are thrown away. That remainder is only worked out when the
    // low half is small enough to need it; for a power of two it is 0 and nothing is rejected.
    uint64_t m = static_cast<uint64_t>(next(context)) * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n) {
        const uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<uint64_t>(next(context)) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

void seedRandom(uint32_t seed) {
    generator().seed(seed);
}

void seedRandomFromEntropy() {
    std::random_device device;
    // Several words of entropy, so the generator does not start from one of only 2^32 states.
    std::seed_seq seq{device(), device(), device(), device(),
                      device(), device(), device(), device()};
    generator().seed(seq);
}

int randomNumber() {
    return static_cast<int>(mapToRange(32768, nextWord, nullptr));
}

int randomFace() {
    return 1 + static_cast<int>(mapToRange(6, nextWord, nullptr));
}

int randomBelow(int n) {
    if (n < 1) return 0;
    return static_cast<int>(mapToRange(static_cast<uint32_t>(n), nextWord, nullptr));
}

bool parseSeed(const char* text, uint32_t* out) {
    if (!text || !out) return false;
    const char* end = text + std::strlen(text);
    uint64_t v = 0;
    const auto [ptr, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || ptr != end || ptr == text || v > UINT32_MAX) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}
