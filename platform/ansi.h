// Windows ANSI (code page 1252) <-> UTF-8, where texts leave the calculator.
#pragma once

#include <string>
#include <string_view>

std::string AnsiToUtf8(std::string_view ansi);
// Characters without an ANSI form become '?'.
std::string Utf8ToAnsi(std::string_view utf8);
