// A pasted text read as a number the way a person writes one: all of the
// text, without the blanks around it, must be a number in the current base,
// or it is no number at all (paste refuses it rather than reading a part).
#pragma once

#include "calc/modes.h"
#include "calc/real.h"

#include <cstddef>

// Reads text (size characters at most, up to its terminator) as a number in
// base (ID_BINARY, ID_OCTAL, ID_HEX; any other is decimal). Returns false,
// leaving *value alone, when it is not one.
//
// Hexadecimal, octal and binary: the digits of the base alone ("ff" and
// "FF" in hexadecimal; "19" is no octal number), no sign.
//
// Decimal: an optional sign, digits with an optional decimal separator,
// an optional exponent ("e" or "E", an optional sign, digits). The integer
// digits may be grouped by thousands ("1,234,567": a first group of one to
// three digits that does not start with 0, then groups of three, one
// separator throughout).
// - decimalComma false (the locale writes a decimal point): the point is
//   the decimal separator and the comma groups ("1,234.50" is 1234.5;
//   "1,5" is no number).
// - decimalComma true: the comma is the decimal separator and a point or a
//   blank groups ("2,5" is 2.5, "1.234,5" and "1 234,5" are 1234.5). A text
//   with points and no comma whose points group thousands is an integer
//   ("1.234" is 1234); otherwise, and always beside an exponent, its point
//   is the decimal separator ("1.5" is 1.5, "1.234e3" is 1234).
// "inf", "nan", hexadecimal forms, currency signs and letters are no numbers.
bool ReadPastedNumber(const char* text, std::size_t size, Word base, bool decimalComma,
                      Real* value);
