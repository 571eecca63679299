/*
 * Turns floating-point exception kinds into display texts and recognises such texts in a buffer; a
 * message added to the header must also join the list in IsDisplayMessage.
 */
#include "calc/messages.h"

#include "calc/error_state.h"

#include <cstring>

const char* FpeMessage(int kind) {
    switch (kind) {
    case FPE_INVALID:
        return MSG_INVALID_NUMBER;
    case FPE_ZERODIVIDE:
        return MSG_DIVISION_BY_ZERO;
    case FPE_OVERFLOW:
    case FPE_STACKOVERFLOW:
        return MSG_OVERFLOW;
    case FPE_UNDERFLOW:
    case FPE_STACKUNDERFLOW:
        return MSG_UNDERFLOW;
    case FPE_SQRTNEG:
        return MSG_SQRT_NEGATIVE;
    default:
        return nullptr;
    }
}

bool IsDisplayMessage(const char* text, std::size_t size) {
    static const char* const all[] = {
        MSG_DOMAIN_ERROR,     MSG_RANGE_ERROR,  MSG_INVALID_NUMBER, MSG_DIVISION_BY_ZERO,
        MSG_OVERFLOW,         MSG_UNDERFLOW,    MSG_SQRT_NEGATIVE,  MSG_INVALID_INDEX,
        MSG_DECIMAL_OVERFLOW, MSG_HEX_OVERFLOW, MSG_OCTAL_OVERFLOW, MSG_BINARY_OVERFLOW,
    };
    // Each listed message starts with a capital, so text led by a digit or sign leaves early.
    if (!text || size == 0 || text[0] < 'A' || text[0] > 'Z')
        return false;
    // The bounded length keeps an unterminated buffer from being read past size.
    std::size_t n = strnlen(text, size);
    for (const char* m : all)
        if (std::strlen(m) == n && std::memcmp(text, m, n) == 0)
            return true;
    return false;
}
