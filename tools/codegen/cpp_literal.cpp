/*
 * Builds C++ source text from raw bytes in a single pass each, starting with the opening mark and
 * appending the closing one on return, so empty input still gives a complete literal.
 */
#include "tools/codegen/cpp_literal.h"

#include <cstdio>

std::string CppStringLiteral(std::string_view bytes, bool lines) {
    std::string out = "\"";
    // Unsigned, so that byte 0xC3 compares as 195 and prints as \303, not as a negative number.
    for (unsigned char c : bytes) {
        if (c == '\n' && lines) {
            out += "\\n\"\n    \"";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '?') {
            out += "\\?";
        } else if (c < 0x20 || c >= 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string CppByteArray(const std::vector<unsigned char>& bytes) {
    std::string out = "{";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0)
            out += "\n    ";
        out += std::to_string(static_cast<int>(bytes[i]));
        out += ',';
    }
    return out + "\n}";
}
