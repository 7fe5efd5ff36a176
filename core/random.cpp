// The game's one random generator: a Mersenne twister, whose output the standard fixes to the bit,
// mapped onto ranges by our own code rather than the library's distributions, whose mapping
// differs between standard libraries. So a seed plays the same game with every compiler.
#include "core/random.h"

#include <charconv>
#include <cstring>
#include <random>

namespace {
// The 32-bit Mersenne twister (mt19937) word for word as the standard defines std::mt19937, kept
// here so that the words come from a block: a whole state's worth is twisted and tempered at
// once, in loops with no dependence from one word to the next, into randomBlock::words, from
// which the draws (inline, in the header) take one word at a time.
class Twister {
public:
    static constexpr int N = randomBlock::size;
    static constexpr int M = 397;

    constexpr explicit Twister(uint32_t s) { setState(s); }

    void seed(uint32_t s) {
        setState(s);
        randomBlock::next = N;
    }

    // As std::mt19937::seed(seq): the state is the sequence's first 624 words, and a state whose
    // significant bits are all zero is replaced by one that is not.
    void seed(std::seed_seq& seq) {
        seq.generate(state_, state_ + N);
        bool zero = (state_[0] & upperMask) == 0;
        for (int i = 1; i < N && zero; ++i) zero = state_[i] == 0;
        if (zero) state_[0] = 0x80000000u;
        randomBlock::next = N;
    }

    // Twists the state into the next one and tempers it into the block.
    void refill() {
        uint32_t* s = state_;
        // Words 0..226 read words not yet twisted in this pass, the rest words 227 back that are.
        for (int i = 0; i < N - M; ++i) s[i] = twist(s[i], s[i + 1], s[i + M]);
        for (int i = N - M; i < N - 1; ++i) s[i] = twist(s[i], s[i + 1], s[i + M - N]);
        s[N - 1] = twist(s[N - 1], s[0], s[M - 1]);
        uint32_t* out = randomBlock::words;
        for (int i = 0; i < N; ++i) {
            uint32_t y = s[i];
            y ^= y >> 11;
            y ^= (y << 7) & 0x9d2c5680u;
            y ^= (y << 15) & 0xefc60000u;
            y ^= y >> 18;
            out[i] = y;
        }
        randomBlock::next = 0;
    }

private:
    static constexpr uint32_t upperMask = 0x80000000u;
    static constexpr uint32_t lowerMask = 0x7fffffffu;
    static constexpr uint32_t matrix = 0x9908b0dfu;

    static constexpr uint32_t twist(uint32_t upper, uint32_t lower, uint32_t far) {
        const uint32_t y = (upper & upperMask) | (lower & lowerMask);
        return far ^ (y >> 1) ^ ((0u - (y & 1u)) & matrix);
    }

    constexpr void setState(uint32_t s) {
        state_[0] = s;
        for (int i = 1; i < N; ++i)
            state_[i] =
                1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }

    uint32_t state_[N] = {};
};

// One engine for the whole program, set up before main runs: no first-use check on every draw.
constinit Twister engine(5489u);

}  // namespace

namespace randomBlock {
uint32_t words[size] = {};
int next = size;

uint32_t refillAndTake() {
    engine.refill();
    return words[next++];
}
}  // namespace randomBlock

uint32_t mapToRange(uint32_t n, uint32_t (*next)(void*), void* context) {
    if (n == 0) return 0;
    return randomBlock::mapWords(n, [&] { return next(context); });
}

void seedRandom(uint32_t seed) {
    engine.seed(seed);
}

void seedRandomFromWords(const uint32_t* words, size_t count) {
    std::seed_seq seq(words, words + (words != nullptr ? count : 0));
    engine.seed(seq);
}

void seedRandomFromEntropy() {
    std::random_device device;
    // Several words of entropy, so the generator does not start from one of only 2^32 states.
    const uint32_t words[8] = {device(), device(), device(), device(),
                               device(), device(), device(), device()};
    seedRandomFromWords(words, 8);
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
