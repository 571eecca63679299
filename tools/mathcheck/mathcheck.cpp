// Evaluates the calculator's math routines (calc/mathlib.h) on arguments
// read from standard input, for tools/mathcheck/mathcheck.py, which compares
// the results with correctly rounded ones and those of another system.
//
// Each input line is a function's name and its one or two arguments, each an
// extended real as 20 hexadecimal digits: the sign and exponent (4 digits),
// then the significand with its integer bit (16 digits). Each output line is
// the result in the same form, the error the routine recorded (0, EDOM or
// ERANGE, by name) and the result printed with "%.17LG".
//
// The program runs with the floating-point environment the calculator sets
// up at its start.
#include "calc/error_state.h"
#include "calc/fpu.h"
#include "calc/mathlib.h"

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Function {
    const char* Name;
    Real (*One)(Real);
    Real (*Two)(Real, Real);
};

const Function kFunctions[] = {
    {"sqrt", MathSqrt, nullptr}, {"ln", MathLn, nullptr},     {"log", MathLog10, nullptr},
    {"exp", MathExp, nullptr},   {"sin", MathSin, nullptr},   {"cos", MathCos, nullptr},
    {"tan", MathTan, nullptr},   {"asin", MathAsin, nullptr}, {"acos", MathAcos, nullptr},
    {"atan", MathAtan, nullptr}, {"sinh", MathSinh, nullptr}, {"cosh", MathCosh, nullptr},
    {"tanh", MathTanh, nullptr}, {"pow", nullptr, MathPow},   {"hypot", nullptr, MathHypot},
};

const Function* Find(const char* name) {
    for (const Function& f : kFunctions)
        if (std::strcmp(f.Name, name) == 0)
            return &f;
    return nullptr;
}

bool Parse(const char* text, Real* v) {
    unsigned top = 0;
    std::uint64_t significand = 0;
    if (std::strlen(text) != 20 || std::sscanf(text, "%4x%16" SCNx64, &top, &significand) != 2)
        return false;
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &significand, 8);
    bytes[8] = static_cast<unsigned char>(top & 0xFF);
    bytes[9] = static_cast<unsigned char>(top >> 8);
    std::memcpy(v, bytes, sizeof(Real));
    return true;
}

void Print(Real v) {
    unsigned char bytes[sizeof(Real)];
    std::memcpy(bytes, &v, sizeof(Real));
    std::uint64_t significand = 0;
    std::memcpy(&significand, bytes, 8);
    unsigned top = bytes[8] | (bytes[9] << 8);
    std::printf("%04x%016" PRIx64, top, significand);
}

const char* ErrorName(int error) {
    return error == EDOM ? "EDOM" : error == ERANGE ? "ERANGE" : error == 0 ? "0" : "?";
}

} // namespace

int main() {
    if (!InstallFloatingPointTraps())
        return 2;
    char line[256];
    long number = 0;
    while (std::fgets(line, sizeof line, stdin)) {
        ++number;
        char name[16], first[32], second[32];
        int n = std::sscanf(line, "%15s %31s %31s", name, first, second);
        const Function* f = n >= 2 ? Find(name) : nullptr;
        Real a = 0, b = 0;
        if (!f || !Parse(first, &a) || (f->Two && (n != 3 || !Parse(second, &b)))) {
            std::fprintf(stderr, "mathcheck: line %ld: not a function and its arguments\n", number);
            return 1;
        }
        ErrorState = ErrorStateRecord{};
        Real r = f->Two ? f->Two(a, b) : f->One(a);
        Print(r);
        std::printf(" %s %.17LG\n", ErrorName(ErrorState.MathError), r);
    }
    return 0;
}
