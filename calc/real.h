// The calculator's numbers: extended reals with a 64-bit significand, and
// the 16-bit words its status and modes are kept in.
#pragma once

#include <cstdint>

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "Vexilo needs 80-bit extended reals (a 64-bit significand)");

using Word = std::int16_t;
using Real = long double;

// The display line's buffer: a number's text there, its terminator included,
// fits in this many characters.
constexpr int kDisplaySize = 52;
