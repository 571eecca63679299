/*
 * Converts text between code page 1252 and UTF-8 one character at a time, and decides which of the
 * two a stored text is. Both directions share the table of the high bytes: AnsiToUtf8 indexes it
 * by byte, Utf8ToAnsi searches it for the code point. AnsiFromUtf8OrAnsi first runs a strict check
 * and converts just what passes it, whereas Utf8ToAnsi itself is lenient and turns a broken
 * sequence into '?'.
 */
#include "platform/ansi.h"

#include <cstdint>

namespace {

// Code points of 0x80 to 0x9F in code page 1252; 0 where the page has none
// (those bytes are kept as the C1 control of the same number).
constexpr std::uint32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are the longest form here: the caller's code points come from single bytes or the
// table, both below 0x10000. The euro sign 0x20AC becomes E2 82 AC.
void PutUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Whether the text is well-formed UTF-8 (no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF) with at
// least one character beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view text) {
    bool beyond = false;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp, least;
        // C0, C1 and F5 upwards are no valid lead bytes; least is the smallest code point that
        // needs this length, so E0 80 80 (0) fails the later test.
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, cp = c & 0x1F, least = 0x80;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, cp = c & 0x0F, least = 0x800;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, cp = c & 0x07, least = 0x10000;
        else
            return false;
        // The remaining count includes the lead byte, so a two-byte form needs at least two bytes
        // left.
        if (text.size() - i <= static_cast<std::size_t>(extra))
            return false; // cut short
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        beyond = true;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return beyond;
}

} // namespace

std::string AnsiFromUtf8OrAnsi(std::string_view text) {
    return IsUtf8BeyondAscii(text) ? Utf8ToAnsi(text) : std::string(text);
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (unsigned char c : ansi) {
        std::uint32_t cp = c;
        if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80])
            cp = kHigh[c - 0x80];
        PutUtf8(out, cp);
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = c;
        int extra = 0;
        if (c >= 0xF0)
            cp = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            cp = c & 0x1F, extra = 1;
        else if (c >= 0x80) {
            out += '?';
            ++i;
            continue;
        }
        ++i;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++i) {
            if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        }
        // i stays on the byte that broke the sequence, so it is read again as a start: C3 41 gives
        // "?A".
        if (!ok) {
            out += '?';
            continue;
        }
        // These code points equal their ANSI byte.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // The table's zero slots cannot match, as code points below 0x80 were dealt with above.
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == cp)
                mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}
