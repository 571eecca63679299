// C++ literals for the sources that the build's compilers generate
// (vexilo-rc, vexilo-helpc).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A string literal that holds exactly the bytes: quotes and backslashes
// escaped, "?" escaped (so that no trigraph forms), every byte outside
// printable ASCII as a three-digit octal escape (which a digit after it
// cannot lengthen). With lines set, the literal is cut after each line feed
// into adjacent literals, each on a line of its own, indented by four.
std::string CppStringLiteral(std::string_view bytes, bool lines = false);

// The initialiser of an unsigned char array that holds the bytes: "{", the
// numbers 24 a line, indented by four, each with a comma after it, and "}".
std::string CppByteArray(const std::vector<unsigned char>& bytes);
