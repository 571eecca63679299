// The math routines of the calculator (calc/mathlib.h), one call each, on a
// spread of ordinary arguments (BM_MathRoutine/sin ...), beside the two
// libraries they may be made of (calc/mathlib_functions.h): the C library's
// function alone (BM_MathLibc/sin ...) and the function evaluated in quad
// precision with libquadmath and rounded once (BM_MathQuad/sin ...).
// What the choice costs a key or a program line, whose own cost is a
// microsecond or two (BM_KeyThroughCommandPath, BM_ArithmeticLoopMemoryScreen).
#include "calc/mathlib.h"

#include <benchmark/benchmark.h>

#include <quadmath.h>

#include <array>
#include <cmath>
#include <string>

namespace {

// Arguments in the domain of every function below, none of them special.
constexpr std::array<Real, 8> kArguments = {0.1L, 0.37L, 0.5L, 0.75L, 0.9L, 0.625L, 0.3L, 0.83L};

template <typename F> void Run(benchmark::State& state, F f) {
    std::size_t i = 0;
    for (auto _ : state) {
        Real r = f(kArguments[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % kArguments.size();
    }
}

struct Routine {
    const char* name;
    Real (*calculator)(Real);
    Real (*libc)(Real);
    __float128 (*quad)(__float128);
};

// The power with the base and exponent made of one argument.
Real Pow(Real v) {
    return MathPow(v * 10, v * 3);
}
Real PowLibc(Real v) {
    return std::pow(v * 10, v * 3);
}
__float128 PowQuad(__float128 v) {
    return powq(v * 10, v * 3);
}

const Routine kRoutines[] = {
    {"sin", MathSin, [](Real v) { return std::sin(v); }, sinq},
    {"cos", MathCos, [](Real v) { return std::cos(v); }, cosq},
    {"tan", MathTan, [](Real v) { return std::tan(v); }, tanq},
    {"asin", MathAsin, [](Real v) { return std::asin(v); }, asinq},
    {"acos", MathAcos, [](Real v) { return std::acos(v); }, acosq},
    {"atan", MathAtan, [](Real v) { return std::atan(v); }, atanq},
    {"sinh", MathSinh, [](Real v) { return std::sinh(v); }, sinhq},
    {"cosh", MathCosh, [](Real v) { return std::cosh(v); }, coshq},
    {"tanh", MathTanh, [](Real v) { return std::tanh(v); }, tanhq},
    {"exp", MathExp, [](Real v) { return std::exp(v); }, expq},
    {"ln", MathLn, [](Real v) { return std::log(v); }, logq},
    {"log", MathLog10, [](Real v) { return std::log10(v); }, log10q},
    {"pow", Pow, PowLibc, PowQuad},
};

// Three benchmarks a function.
const bool kRegistered = [] {
    for (const Routine& r : kRoutines) {
        benchmark::RegisterBenchmark((std::string("BM_MathRoutine/") + r.name).c_str(),
                                     [&r](benchmark::State& state) { Run(state, r.calculator); });
        benchmark::RegisterBenchmark((std::string("BM_MathLibc/") + r.name).c_str(),
                                     [&r](benchmark::State& state) { Run(state, r.libc); });
        benchmark::RegisterBenchmark(
            (std::string("BM_MathQuad/") + r.name).c_str(), [&r](benchmark::State& state) {
                Run(state, [&r](Real v) { return static_cast<Real>(r.quad(v)); });
            });
    }
    return true;
}();

} // namespace
