// Numbers on the tape.
#include "program/tape_numbers.h"

#include "calc/entry.h"
#include "calc/format_text.h"
#include "calc/messages.h"

#include <cmath>
#include <cstring>

// Turns calculator values into tape number lines and reads such lines back as values. A number
// being typed is read from the display text, otherwise x comes from Stack[0]. ValueLine formats a
// value and trims it with TypedLine, and in decimal it tests candidates by reading them back
// through ValueOf. The functions keep no state of their own.
Modes ModesOf(const CalcState& s) {
    Modes m;
    m.base = s.Status[S_BASE];
    m.display = s.Status[S_DISPMODE];
    m.digits = s.Status[S_DIGITS];
    m.angle = s.Status[S_ANGLE];
    // Flags become 0 or 1 so that Sync can compare them with != against what Emit records.
    for (int k = 0; k < 4; ++k)
        m.flags[k] = s.ProgramFlags[k] != 0 ? 1 : 0;
    return m;
}

bool Typing(const CalcState& s) {
    return s.Status[S_NEWNUM] == 0 &&
           std::memchr(s.Display, '_', strnlen(s.Display, kDisplaySize)) != nullptr;
}

Real EffectiveX(const CalcState& s) {
    return Typing(s) ? DisplayValue(s.Display, s.Status) : s.Stack[0];
}

bool SameReal(Real a, Real b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // The sign bit separates 0 from -0, which == treats as equal.
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string Shown(const char* display) {
    std::string s(display, strnlen(display, kDisplaySize));
    std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "0" : s.substr(first);
}

std::string TypedLine(const char* display) {
    std::string s(display, strnlen(display, kDisplaySize));
    std::size_t cursor = s.find('_');
    if (cursor != std::string::npos)
        s.erase(cursor);
    if (!s.empty() && s[0] == ' ')
        s.erase(0, 1);
    if (s.empty())
        return "0";
    // After a minus the test moves one place on: "-.5" becomes "-0.5", and a lone "-" becomes
    // "-0".
    std::size_t digit = s[0] == '-' ? 1 : 0;
    if (digit >= s.size() || !(s[digit] >= '0' && s[digit] <= '9'))
        return s.substr(0, digit) + '0' + s.substr(digit);
    return s;
}

Real ValueOf(const std::string& line, Word base) {
    Word status[kStatusWords] = {};
    status[S_BASE] = base;
    char display[kDisplaySize] = {};
    // Copying one less than the buffer size leaves the final zero in place; a longer line is cut.
    std::strncpy(display, line.c_str(), kDisplaySize - 1);
    return DisplayValue(display, status);
}

namespace {

bool NonDecimal(Word base) {
    return base == ID_HEX || base == ID_OCTAL || base == ID_BINARY;
}

} // namespace

std::string ValueLine(Real v, Word base) {
    char text[kDisplaySize];
    if (NonDecimal(base)) {
        FormatDisplayText(text, sizeof text, v, base, ID_ALL, 0);
        return IsDisplayMessage(text, sizeof text) ? std::string() : TypedLine(text);
    }
    if (!std::isfinite(v))
        return {};
    // The fewest digits that read back exactly (trailing zeros dropped):
    // 17 do for most values, 21 always do.
    for (int digits = 17; digits <= 21; ++digits) {
        FormatRealPrecision(text, sizeof text, "%.*LG", digits, v);
        std::string line = TypedLine(text);
        // The 21-digit line is returned without the read-back test.
        if (digits == 21 || SameReal(ValueOf(line, base), v))
            return line;
    }
    return {};
}

bool LineGives(Real v, Word base) {
    std::string line = ValueLine(v, base);
    return !line.empty() && SameReal(ValueOf(line, base), v);
}

std::string Formatted(Real v, const Modes& m) {
    char text[kDisplaySize];
    FormatDisplayText(text, sizeof text, v, m.base, m.display, m.digits);
    return text;
}

bool ShowsError(const char* display, Real v, const Modes& m) {
    // A value whose own formatting is that message is not counted as an error.
    return IsDisplayMessage(display, kDisplaySize) && Formatted(v, m) != display;
}

bool Rounds(const CalcState& s) {
    if (Typing(s))
        return false;
    // With 2/3 shown as 0.67, x differs from the display value, so this is true.
    return !SameReal(s.Stack[0], DisplayValue(s.Display, s.Status));
}

bool ShowsX(const CalcState& s) {
    // Text is compared, not values, so a rounded x still counts as shown.
    return Formatted(s.Stack[0], ModesOf(s)) ==
           std::string(s.Display, strnlen(s.Display, kDisplaySize));
}
