#include "calc/format_text.h"

#include <cstdio>
#include <cstring>

namespace {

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

} // namespace

int FormatReal(char* buffer, std::size_t size, const char* format, Real v) {
    if (!buffer || size == 0)
        return 0;
    int len = std::snprintf(buffer, size, format, v);
    return Finish(buffer, size, len);
}

int FormatRealPrecision(char* buffer, std::size_t size, const char* format, int precision,
                        Real v) {
    if (!buffer || size == 0)
        return 0;
    int len = std::snprintf(buffer, size, format, precision, v);
    return Finish(buffer, size, len);
}
