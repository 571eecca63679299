// The upper-case messages that stand in the display line in place of a number.
#pragma once

#include <cstddef>

inline constexpr const char MSG_DOMAIN_ERROR[] = "INPUT DOMAIN ERROR";
inline constexpr const char MSG_RANGE_ERROR[] = "INPUT RANGE ERROR";
inline constexpr const char MSG_INVALID_NUMBER[] = "INVALID NUMBER";
inline constexpr const char MSG_DIVISION_BY_ZERO[] = "DIVISION BY ZERO";
inline constexpr const char MSG_OVERFLOW[] = "OVERFLOW";
inline constexpr const char MSG_UNDERFLOW[] = "UNDERFLOW";
inline constexpr const char MSG_SQRT_NEGATIVE[] = "SQUARE ROOT OF NEGATIVE";
inline constexpr const char MSG_INVALID_INDEX[] = "INVALID (i)";
inline constexpr const char MSG_DECIMAL_OVERFLOW[] = "DECIMAL OVERFLOW";
inline constexpr const char MSG_HEX_OVERFLOW[] = "HEXADECIMAL OVERFLOW";
inline constexpr const char MSG_OCTAL_OVERFLOW[] = "OCTAL OVERFLOW";
inline constexpr const char MSG_BINARY_OVERFLOW[] = "BINARY OVERFLOW";

// The message of a floating-point exception kind (FpeKind, calc/error_state.h), or
// nullptr for the kinds that have none (denormal, inexact, unknown kinds).
const char* FpeMessage(int kind);

// True when the text (looking at no more than size characters) is exactly one
// of the messages above. Read in any base, a message is the value 0.
bool IsDisplayMessage(const char* text, std::size_t size);
