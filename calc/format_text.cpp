#include "calc/format_text.h"

#include "calc/fpu.h"
#include "calc/mathlib.h"
#include "calc/messages.h"

#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

#ifdef _WIN32
// Runs the conversions of one call in the "C" locale where the process's
// numeric locale writes another point: the thread takes a locale of its
// own for the call (the C run-time's per-thread locale), which is put back
// afterwards. mingw-w64's printf and strtold read the point from it.
class InCLocale {
  public:
    InCLocale() {
        if (std::localeconv()->decimal_point[0] == '.' && !std::localeconv()->decimal_point[1])
            return;
        perThread_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        previous_ = current ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
        switched_ = true;
    }
    ~InCLocale() {
        if (!switched_)
            return;
        std::setlocale(LC_NUMERIC, previous_.c_str());
        _configthreadlocale(perThread_);
    }
    InCLocale(const InCLocale&) = delete;
    InCLocale& operator=(const InCLocale&) = delete;

  private:
    bool switched_ = false;
    int perThread_ = 0;
    std::string previous_;
};
#else
// The "C" locale, made once. The desktop screen may set the user's locale for
// the whole process; numbers on the display line and in files are always
// written and read with "." as the point.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Runs the conversions of one call in the "C" locale, and puts the thread's
// own locale back afterwards.
class InCLocale {
  public:
    InCLocale() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
    ~InCLocale() {
        if (previous_)
            uselocale(previous_);
    }
    InCLocale(const InCLocale&) = delete;
    InCLocale& operator=(const InCLocale&) = delete;

  private:
    locale_t previous_;
};
#endif

// Widens a two-digit exponent ("E+20", "e-05") to three digits, in place.
int WidenExponent(char* buffer, std::size_t size, int len) {
    char* e = std::strpbrk(buffer, "Ee");
    if (!e || (e[1] != '+' && e[1] != '-'))
        return len;
    char* digits = e + 2;
    std::size_t n = std::strlen(digits);
    if (n >= 3)
        return len;
    std::size_t pad = 3 - n;
    if (static_cast<std::size_t>(len) + pad + 1 > size)
        return len;
    std::memmove(digits + pad, digits, n + 1);
    std::memset(digits, '0', pad);
    return len + static_cast<int>(pad);
}

int Finish(char* buffer, std::size_t size, int len) {
    if (len < 0) {
        buffer[0] = '\0';
        return 0;
    }
    if (static_cast<std::size_t>(len) >= size)
        len = static_cast<int>(size - 1);
    return WidenExponent(buffer, size, len);
}

// glibc writes the sign of a negative NaN ("-NAN", as the x87's default NaN
// is); mingw-w64's printf leaves it out. The Windows build writes it as
// glibc does, in the place of the blank or "+" before it where the format
// made one, so that both systems write the same text.
int SignedNan(char* buffer, std::size_t size, int len, Real v) {
#ifdef _WIN32
    if (!std::isnan(v) || !std::signbit(v) || len <= 0)
        return len;
    char* n = std::strpbrk(buffer, "Nn");
    if (!n || (n > buffer && n[-1] == '-'))
        return len;
    if (n > buffer && (n[-1] == ' ' || n[-1] == '+')) {
        n[-1] = '-';
        return len;
    }
    if (static_cast<std::size_t>(len) + 1 >= size)
        return len;
    std::memmove(n + 1, n, std::strlen(n) + 1);
    *n = '-';
    return len + 1;
#else
    (void)buffer;
    (void)size;
    (void)v;
    return len;
#endif
}

int Put(char* buffer, std::size_t size, const char* text) {
    std::size_t n = std::strlen(text);
    if (n >= size)
        n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Hexadecimal, octal and binary: the integer part in that base, every digit
// taken from the exact integer part (the octal limit lies beyond 64 bits; all
// three bases are powers of two, so each step below is exact).
int IntegerText(char* buffer, std::size_t size, Real value, Word base) {
    static const Real hexLimit = MathPow(16, 14);
    static const Real octalLimit = MathPow(8, 22);
    static const Real binaryLimit = MathPow(2, 31);
    Real radix = 16, limit = hexLimit;
    const char* overflow = MSG_HEX_OVERFLOW;
    if (base == ID_OCTAL)
        radix = 8, limit = octalLimit, overflow = MSG_OCTAL_OVERFLOW;
    else if (base == ID_BINARY)
        radix = 2, limit = binaryLimit, overflow = MSG_BINARY_OVERFLOW;

    if (!(value >= 1)) // negative values and not-a-number too
        return Put(buffer, size, " 0");
    if (value >= limit)
        return Put(buffer, size, overflow);

    static const char kDigit[] = "0123456789ABCDEF";
    char digits[40];
    int n = 0;
    Real rest = std::trunc(value);
    // Above 64 bits (octal only) the low digits come from the extended value
    // itself, until the rest fits an unsigned 64-bit integer.
    while (rest >= 0x1p64L && n < static_cast<int>(sizeof digits)) {
        Real d = std::fmod(rest, radix);
        digits[n++] = kDigit[static_cast<int>(d)];
        rest = (rest - d) / radix;
    }
    unsigned shift = base == ID_HEX ? 4 : base == ID_OCTAL ? 3 : 1;
    std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    for (auto u = static_cast<std::uint64_t>(rest); u != 0 && n < static_cast<int>(sizeof digits);
         u >>= shift)
        digits[n++] = kDigit[u & mask];
    char text[48];
    int len = 0;
    text[len++] = ' ';
    while (n > 0)
        text[len++] = digits[--n];
    text[len] = '\0';
    return Put(buffer, size, text);
}

// 10^precision, for every digit count the display shows: the power
// routine's values, computed once.
Real PowerOfTen(int precision) {
    static const auto powers = [] {
        std::array<Real, kMaxDisplayDigits + 1> p{};
        for (int k = 0; k <= kMaxDisplayDigits; ++k)
            p[k] = MathPow(10, k);
        return p;
    }();
    return powers[precision];
}

// "% .17LG" of a whole number below 10^17 in magnitude: its digits after
// the sign position, exactly as the C format writes them (the format shows
// all of its digits, and no point), without the format's long way through
// the digits of an extended real. Returns -1 for any other value.
int WholeNumberText(char* buffer, std::size_t size, Real value) {
    if (!(std::fabs(value) < 1E17L) || value != std::trunc(value))
        return -1;
    char text[24];
    char* p = text + sizeof text;
    auto n = static_cast<std::uint64_t>(std::fabs(value));
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    *--p = std::signbit(value) ? '-' : ' ';
    const auto len = static_cast<std::size_t>(text + sizeof text - p);
    if (len >= size)
        return -1;
    std::memcpy(buffer, p, len);
    buffer[len] = '\0';
    return static_cast<int>(len);
}

int DecimalText(char* buffer, std::size_t size, Real value, Word mode, Word digits) {
    if (std::isnan(value) || std::fabs(value) >= LDBL_MAX)
        return Put(buffer, size, MSG_DECIMAL_OVERFLOW);
    int precision = digits < 0 ? 0 : digits > kMaxDisplayDigits ? kMaxDisplayDigits : digits;
    if (mode == ID_SCIENTIFIC)
        return FormatRealPrecision(buffer, size, "%# .*LE", precision, value);
    if (mode == ID_FIXED) {
        Real magnitude = std::fabs(value);
        // The first tests of each pair keep the quotient and the product
        // from overflowing; they do not change the outcome.
        bool onlyZeros =
            magnitude > 0 && magnitude < 1 && (magnitude < 1E-100L || 1 / magnitude >= 1E16L);
        bool tooLong =
            magnitude >= 1 && (magnitude >= 1E17L || PowerOfTen(precision) * magnitude >= 1E17L);
        if (onlyZeros || tooLong)
            return FormatRealPrecision(buffer, size, "%# .*LE", precision, value);
        return FormatRealPrecision(buffer, size, "%# .*Lf", precision, value);
    }
    if (int len = WholeNumberText(buffer, size, value); len >= 0)
        return len;
    return FormatReal(buffer, size, "% .17LG", value);
}

int DigitValue(char c, int radix) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (radix == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (radix == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

int FormatReal(char* buffer, std::size_t size, const char* format, Real v) {
    if (!buffer || size == 0)
        return 0;
    InCLocale c;
    int len = std::snprintf(buffer, size, format, v);
    return Finish(buffer, size, SignedNan(buffer, size, len, v));
}

int FormatRealPrecision(char* buffer, std::size_t size, const char* format, int precision, Real v) {
    if (!buffer || size == 0)
        return 0;
    InCLocale c;
    int len = std::snprintf(buffer, size, format, precision, v);
    return Finish(buffer, size, SignedNan(buffer, size, len, v));
}

int FormatSavedReal(char* buffer, std::size_t size, Real v) {
    int len = FormatReal(buffer, size, "%.17LG", v);
    if (len == 0 || !std::isfinite(v) || std::isfinite(ReadDecimal(buffer, size)))
        return len;
    // Exactly 17 digits, then one unit less in the last of them. The first
    // digit stays: the text that overflows is 1.1897314953572318E+4932.
    len = FormatReal(buffer, size, "%.16LE", v);
    char* e = std::strchr(buffer, 'E');
    if (!e)
        return len;
    for (char* p = e - 1; p >= buffer; --p) {
        if (!IsDigit(*p))
            continue;
        if (*p != '0') {
            --*p;
            break;
        }
        *p = '9';
    }
    // The trailing zeros of the mantissa go, as "%G" drops them.
    char* end = e;
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    std::memmove(end, e, std::strlen(e) + 1);
    return static_cast<int>(std::strlen(buffer));
}

Real ReadInteger(const char* text, std::size_t size, int radix) {
    int digitRadix = radix == 16 ? 16 : 10;
    std::size_t i = 0;
    while (i < size && DigitValue(text[i], digitRadix) < 0)
        ++i;
    Real v = 0;
    for (; i < size; ++i) {
        int d = DigitValue(text[i], digitRadix);
        if (d < 0)
            break;
        v = v * radix + d;
    }
    return v;
}

Real ReadDecimal(const char* text, std::size_t size, std::size_t* used) {
    if (used)
        *used = 0;
    if (!text)
        return 0;
    std::size_t n = strnlen(text, size);
    std::size_t i = 0;
    while (i < n && IsBlank(text[i]))
        ++i;
    std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digitsStart = i;
    std::size_t mantissa = 0;
    while (i < n && IsDigit(text[i]))
        ++i, ++mantissa;
    bool whole = true; // digits alone: no point, no exponent
    if (i < n && text[i] == '.') {
        whole = false;
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i, ++mantissa;
    }
    if (mantissa == 0)
        return 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < n && IsDigit(text[j])) {
            whole = false;
            while (j < n && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // A whole number of up to 18 digits is exact as a 64-bit integer, and
    // so as an extended real: the library's conversion (and the keeping of
    // its flags) would give the same. The display line holds one after
    // every whole result a program shows.
    if (whole && mantissa <= 18) {
        long long u = 0;
        for (std::size_t k = digitsStart; k < i; ++k)
            u = u * 10 + (text[k] - '0');
        Real v = static_cast<Real>(u);
        if (text[start] == '-')
            v = -v;
        if (used)
            *used = i;
        return v;
    }
    // The number alone, terminated, for the library's correctly rounded
    // conversion. Its overflow and underflow flags are not the calculator's.
    std::size_t len = i - start;
    char small[128];
    std::string large;
    char* number = small;
    if (len >= sizeof small) {
        large.assign(text + start, len);
        number = large.data();
    } else {
        std::memcpy(small, text + start, len);
        small[len] = '\0';
    }
    Real v;
    {
        FloatingPointFlagsKept flags;
#ifdef _WIN32
        InCLocale c;
        v = std::strtold(number, nullptr);
#else
        v = CLocale() ? strtold_l(number, nullptr, CLocale()) : std::strtold(number, nullptr);
#endif
    }
    if (used)
        *used = i;
    return v;
}

int FormatDisplayText(char* buffer, std::size_t size, Real value, Word base, Word mode,
                      Word digits) {
    if (!buffer || size == 0)
        return 0;
    if (base == ID_HEX || base == ID_OCTAL || base == ID_BINARY)
        return IntegerText(buffer, size, value, base);
    return DecimalText(buffer, size, value, mode, digits);
}
