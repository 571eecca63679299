#include "calc/pasted_number.h"

#include "calc/format_text.h"

#include <cstring>
#include <string>

namespace {

constexpr char kNoBreakSpace = '\xA0'; // in Windows ANSI

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == kNoBreakSpace;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsOneOf(char c, const char* chars) {
    return c != '\0' && std::strchr(chars, c) != nullptr;
}

// One way of writing a decimal number: its decimal separator (none: an
// integer) and the characters that may group its thousands.
struct Writing {
    char point;         // '\0': no decimal separator
    const char* groups; // each a separator of thousands
    bool exponent;      // whether an exponent may follow
};

// The integer digits of [p, end) with their thousands separators dropped,
// appended to out: plain digits, or a first group of one to three digits
// (not starting with 0) followed by groups of three, each after the same
// separator. Returns where
// the integer part ends (at the first character that is neither).
const char* IntegerPart(const char* p, const char* end, const char* groups, std::string& out,
                        bool* ok) {
    *ok = true;
    const char* start = p;
    while (p < end && IsDigit(*p))
        ++p;
    out.append(start, p);
    if (p == end || p == start || !IsOneOf(*p, groups))
        return p;
    if (p - start > 3 || *start == '0') {
        *ok = false; // "1234,567"; "0,500" groups no thousands
        return p;
    }
    const char separator = *p;
    while (p < end && *p == separator) {
        const char* group = p + 1;
        if (end - group < 3 || !IsDigit(group[0]) || !IsDigit(group[1]) || !IsDigit(group[2]) ||
            (end - group > 3 && IsDigit(group[3]))) {
            *ok = false; // "1,5", "1,2345"
            return p;
        }
        out.append(group, group + 3);
        p = group + 3;
    }
    if (p < end && IsOneOf(*p, groups)) {
        *ok = false; // two separators mixed: "1.234 567"
        return p;
    }
    return p;
}

// [p, end) as a number written that way, in the plain form that
// ReadDecimal reads ("-1234.5e3"); false when it is not one.
bool Plain(const char* p, const char* end, const Writing& w, std::string& out) {
    out.clear();
    if (p < end && (*p == '+' || *p == '-'))
        out += *p++;
    bool ok = true;
    const std::size_t before = out.size();
    p = IntegerPart(p, end, w.groups, out, &ok);
    if (!ok)
        return false;
    bool digits = out.size() > before;
    if (w.point && p < end && *p == w.point) {
        ++p;
        out += '.';
        const char* fraction = p;
        while (p < end && IsDigit(*p))
            ++p;
        out.append(fraction, p);
        digits = digits || p > fraction;
    }
    if (!digits)
        return false;
    if (w.exponent && p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        out += 'e';
        if (p < end && (*p == '+' || *p == '-'))
            out += *p++;
        const char* exponent = p;
        while (p < end && IsDigit(*p))
            ++p;
        if (p == exponent)
            return false;
        out.append(exponent, p);
    }
    return p == end;
}

bool HasAny(const char* p, const char* end, const char* chars) {
    for (; p < end; ++p)
        if (IsOneOf(*p, chars))
            return true;
    return false;
}

bool ReadDecimalWritten(const char* p, const char* end, bool decimalComma, Real* value) {
    static constexpr Writing kPointLocale{'.', ",", true};
    static constexpr Writing kCommaLocale{',', ". \xA0", true};
    // Without a comma, in a decimal-comma locale: points that group
    // thousands, else a decimal point.
    static constexpr Writing kGroupingPoints{'\0', ". \xA0", false};
    static constexpr Writing kDecimalPoint{'.', " \xA0", true};

    std::string plain;
    bool ok = false;
    if (!decimalComma)
        ok = Plain(p, end, kPointLocale, plain);
    else if (HasAny(p, end, ",") || !HasAny(p, end, "."))
        ok = Plain(p, end, kCommaLocale, plain);
    else
        ok = (!HasAny(p, end, "eE") && Plain(p, end, kGroupingPoints, plain)) ||
             Plain(p, end, kDecimalPoint, plain);
    if (!ok)
        return false;
    std::size_t used = 0;
    Real v = ReadDecimal(plain.c_str(), plain.size(), &used);
    if (used != plain.size())
        return false;
    *value = v;
    return true;
}

bool ReadDigitsOfBase(const char* p, const char* end, int radix, Real* value) {
    if (p == end)
        return false;
    for (const char* q = p; q < end; ++q) {
        char c = *q;
        int d = IsDigit(c)                            ? c - '0'
                : radix == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : radix == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : radix;
        if (d >= radix)
            return false;
    }
    *value = ReadInteger(p, static_cast<std::size_t>(end - p), radix);
    return true;
}

} // namespace

bool ReadPastedNumber(const char* text, std::size_t size, Word base, bool decimalComma,
                      Real* value) {
    if (!text || !value)
        return false;
    const char* p = text;
    const char* end = text + strnlen(text, size);
    while (p < end && IsBlank(*p))
        ++p;
    while (end > p && IsBlank(end[-1]))
        --end;
    switch (base) {
    case ID_BINARY:
        return ReadDigitsOfBase(p, end, 2, value);
    case ID_OCTAL:
        return ReadDigitsOfBase(p, end, 8, value);
    case ID_HEX:
        return ReadDigitsOfBase(p, end, 16, value);
    default:
        return ReadDecimalWritten(p, end, decimalComma, value);
    }
}
