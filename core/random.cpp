// The game's one random generator: a Mersenne twister, whose output the standard fixes to the bit,
// mapped onto ranges by our own code rather than the library's distributions, whose mapping
// differs between standard libraries. So a seed plays the same game with every compiler.
#include "core/random.h"

#include <charconv>
#include <cstring>
#include <random>

namespace {
// One engine for the whole program, made before main runs: no first-use check on every draw.
std::mt19937 engine(5489u);

// Lemire's method: the high half of word * n is uniform over 0..n-1 once the words whose low
// half falls below 2^32 mod n are thrown away. That remainder is only worked out when the low
// half is small enough to need it; for a power of two it is 0 and nothing is rejected.
template <typename Next>
inline uint32_t mapWords(uint32_t n, Next next) {
    uint64_t m = static_cast<uint64_t>(next()) * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n) {
        const uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<uint64_t>(next()) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// The game's draws: the same mapping, with the engine's words taken directly (n > 0).
inline uint32_t drawBelow(uint32_t n) {
    return mapWords(n, [] { return static_cast<uint32_t>(engine()); });
}
}  // namespace

uint32_t mapToRange(uint32_t n, uint32_t (*next)(void*), void* context) {
    if (n == 0) return 0;
    return mapWords(n, [&] { return next(context); });
}

void seedRandom(uint32_t seed) {
    engine.seed(seed);
}

void seedRandomFromEntropy() {
    std::random_device device;
    // Several words of entropy, so the generator does not start from one of only 2^32 states.
    std::seed_seq seq{device(), device(), device(), device(),
                      device(), device(), device(), device()};
    engine.seed(seq);
}

int randomNumber() {
    return static_cast<int>(drawBelow(32768));
}

int randomFace() {
    return 1 + static_cast<int>(drawBelow(6));
}

int randomBelow(int n) {
    if (n < 1) return 0;
    return static_cast<int>(drawBelow(static_cast<uint32_t>(n)));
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
