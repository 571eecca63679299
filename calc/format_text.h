// Extended reals to text, as the calculator prints them: the C formats, with
// the exponent written with its sign and at least three digits (1E+020).
#pragma once

#include "calc/state.h"

#include <cstddef>

// Formats v with a printf format that takes one long double (and, for "*",
// the precision first: see FormatRealPrecision). The result always fits:
// it is cut at size - 1 characters. Returns the length written.
int FormatReal(char* buffer, std::size_t size, const char* format, Real v);
int FormatRealPrecision(char* buffer, std::size_t size, const char* format, int precision, Real v);
