// The game's one random generator, a Mersenne twister behind a few narrow draws.
#include "core/random.h"

#include <random>

namespace {
std::mt19937& generator() {
    static std::mt19937 engine(5489u);
    return engine;
}
}  // namespace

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
    return std::uniform_int_distribution<int>(0, 32767)(generator());
}

int randomFace() {
    return std::uniform_int_distribution<int>(1, 6)(generator());
}

int randomBelow(int n) {
    if (n < 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator());
}
