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
uint32_t randomWord();
// 0..32767, uniformly.
int randomNumber();
// 1..6, uniformly.
int randomFace();
// 0..n-1, uniformly; 0 when n < 1.
int randomBelow(int n);

// How every draw maps 32-bit words onto 0..n-1 without bias, asking next(context) for words;
// 0 when n is 0. Exposed so the mapping can be checked with words chosen by hand.
uint32_t mapToRange(uint32_t n, uint32_t (*next)(void*), void* context);
