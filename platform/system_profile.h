// Our stand-in for the system's own profile (WIN.INI), which programs read
// with GetProfileString. There is no such file here: its international
// section "intl" comes from the desktop's locale, through the screen, and
// every other key reads as its default.
//
//   [intl] sDecimal   the decimal separator of numbers: "." or ","
#pragma once

#include "platform/win.h"

// Copies the value of key in section, or def (nullptr: empty) when there is
// none, into buffer: at most size - 1 characters and a terminator. Returns
// the count copied; 0 when section, key or buffer is missing or size < 1.
// Section and key names are compared without regard to ASCII case.
int GetProfileString(const char* section, const char* key, const char* def, char* buffer, int size);
