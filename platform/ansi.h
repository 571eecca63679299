// Windows ANSI (code page 1252) <-> UTF-8, where texts leave the calculator.
#pragma once

#include <string>
#include <string_view>

std::string AnsiToUtf8(std::string_view ansi);
// Characters without an ANSI form become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

// A stored text that may be either: one that is valid UTF-8 and holds
// characters beyond ASCII is taken as UTF-8 (and converted as above); any
// other is already Windows ANSI and comes back as it is. The calculator's
// own texts never look like UTF-8: their bytes beyond ASCII ("\xF7", "\xB2",
// "\xB0", "\xF3" ...) stand alone.
std::string AnsiFromUtf8OrAnsi(std::string_view text);
