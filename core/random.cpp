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
// once, in loops with no dependence from one word to the next, and a draw is then one load.
class Twister {
public:
    static constexpr int N = 624;
    static constexpr int M = 397;

    constexpr explicit Twister(uint32_t s) { seed(s); }

    constexpr void seed(uint32_t s) {
        state_[0] = s;
        for (int i = 1; i < N; ++i)
            state_[i] =
                1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
        next_ = N;
    }

    // As std::mt19937::seed(seq): the state is the sequence's first 624 words, and a state whose
    // significant bits are all zero is replaced by one that is not.
    void seed(std::seed_seq& seq) {
        seq.generate(state_, state_ + N);
        bool zero = (state_[0] & upperMask) == 0;
        for (int i = 1; i < N && zero; ++i) zero = state_[i] == 0;
        if (zero) state_[0] = 0x80000000u;
        next_ = N;
    }

    uint32_t operator()() {
        if (next_ >= N) refill();
        return out_[next_++];
    }

private:
    static constexpr uint32_t upperMask = 0x80000000u;
    static constexpr uint32_t lowerMask = 0x7fffffffu;
    static constexpr uint32_t matrix = 0x9908b0dfu;

    static constexpr uint32_t twist(uint32_t upper, uint32_t lower, uint32_t far) {
        const uint32_t y = (upper & upperMask) | (lower & lowerMask);
        return far ^ (y >> 1) ^ ((0u - (y & 1u)) & matrix);
    }

    void refill() {
        uint32_t* s = state_;
        // Words 0..226 read words not yet twisted in this pass, the rest words 227 back that are.
        for (int i = 0; i < N - M; ++i) s[i] = twist(s[i], s[i + 1], s[i + M]);
        for (int i = N - M; i < N - 1; ++i) s[i] = twist(s[i], s[i + 1], s[i + M - N]);
        s[N - 1] = twist(s[N - 1], s[0], s[M - 1]);
        for (int i = 0; i < N; ++i) {
            uint32_t y = s[i];
            y ^= y >> 11;
            y ^= (y << 7) & 0x9d2c5680u;
            y ^= (y << 15) & 0xefc60000u;
            y ^= y >> 18;
            out_[i] = y;
        }
        next_ = 0;
    }

    uint32_t state_[N] = {};
    uint32_t out_[N] = {};  // the tempered words of the current state
    int next_ = N;          // the next word of out_ to hand out; N when a pass is due
};

// One engine for the whole program, set up before main runs: no first-use check on every draw.
constinit Twister engine(5489u);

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
    return mapWords(n, [] { return engine(); });
}
}  // namespace

uint32_t mapToRange(uint32_t n, uint32_t (*next)(void*), void* context) {
    if (n == 0) return 0;
    return mapWords(n, [&] { return next(context); });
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

uint32_t randomWord() {
    return engine();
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
