// The arithmetic of the Probability dialog: the factorial and the generator.
#pragma once

#include "calc/state.h"

#include <cstdint>

// The largest count whose factorial stays inside the extended range
// (1754! is about 1.98E+4930; 1755! is beyond 1.19E+4932).
constexpr std::uint32_t kLargestFactorial = 1754;

// m! as the product m · (m − 1) · … · 1, formed in descending order in
// extended precision; 0! = 1. Callers keep m at most kLargestFactorial.
Real Factorial(std::uint32_t m);

// Advances the generator (state · 214013 + 2531011, modulo 2^32) and returns
// bits 16 to 30 of the new state: 0 to 32767. The first value from state 1
// is 41.
int NextRandom(std::uint32_t* state);

// The generator state that seeding with k gives: the low 16 bits of k times
// 32767, kept to 16 bits.
std::uint32_t SeedState(std::int32_t k);
