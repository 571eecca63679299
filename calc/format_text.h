// Extended reals to text and back, as the calculator prints and reads them:
// the C formats, with the exponent written with its sign and at least three
// digits (1E+020), always with "." as the decimal point whatever locale the
// desktop has set.
#pragma once

#include "calc/modes.h"
#include "calc/real.h"

#include <cstddef>

// Formats v with a printf format that takes one long double (and, for "*",
// the precision first: see FormatRealPrecision). The result always fits:
// it is cut at size - 1 characters. Returns the length written.
int FormatReal(char* buffer, std::size_t size, const char* format, Real v);
int FormatRealPrecision(char* buffer, std::size_t size, const char* format, int precision, Real v);

// v as a register is saved: "%.17LG", except that a finite value whose
// nearest 17-digit text lies beyond the largest finite value (the values at
// the very top of the range) gets the largest 17-digit text below it, so
// that it reads back finite.
int FormatSavedReal(char* buffer, std::size_t size, Real v);

// Reads the decimal number at the start of text, looking at no more than
// size characters: leading blanks, an optional sign, digits with an optional
// point, an optional exponent with its own sign. Conversion stops at the first
// character that cannot continue the number; a text that does not begin a
// number gives 0. Hexadecimal forms, "inf" and "nan" are not numbers here.
// *used (when given) receives the count of characters that made the number.
Real ReadDecimal(const char* text, std::size_t size, std::size_t* used = nullptr);

// Reads the integer at the start of text, size characters long (without its
// terminator), in radix 2, 8, 10 or 16. Binary and octal accept every
// decimal digit here, counted with its own value; hexadecimal takes 0 to 9,
// A to F and a to f. Characters before the first digit (the sign position
// among them) are skipped, so the result is never negative; reading stops at
// the first character after them that is not a digit.
Real ReadInteger(const char* text, std::size_t size, int radix);

// The most digits after the point that the display shows in fixed and
// scientific form: with more, the scientific text would not fit the display
// buffer. A larger digit count (a state file, a program line) shows this many.
constexpr int kMaxDisplayDigits = 42;

// The display text of value: base ID_BINARY, ID_OCTAL, ID_HEX show the
// integer part in binary, octal, hexadecimal; any other base is decimal, in
// display mode ID_FIXED, ID_SCIENTIFIC or any other (all), with `digits`
// after the point.
// Overflows give the base's message. The text starts at the sign position.
// Returns the length written (always below size; size should be kDisplaySize).
int FormatDisplayText(char* buffer, std::size_t size, Real value, Word base, Word mode,
                      Word digits);
