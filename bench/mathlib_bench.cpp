// The math routines of the calculator (calc/mathlib.h), one call each, on a
// spread of ordinary arguments (BM_MathRoutine/sin ...), beside the two
// libraries they may be made of (calc/mathlib_functions.h): the C library's
// function alone (BM_MathLibc/sin ...) and the function evaluated in quad
// precision with libquadmath and rounded once (BM_MathQuad/sin ...).
// What the choice costs a key or a program line, whose own cost is a
// microsecond or two (BM_KeyThroughCommandPath, BM_ArithmeticLoopMemoryScreen).
#include "calc/mathlib.h"
#include "calc/mathlib_functions.h"

#include <benchmark/benchmark.h>

#include <array>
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
    Real (*quad)(Real);
};

namespace libm = math_functions::libm;
namespace quad = math_functions::quad;

// The power with the base and exponent made of one argument.
Real Pow(Real v) {
    return MathPow(v * 10, v * 3);
}
Real PowLibc(Real v) {
    return libm::Pow(v * 10, v * 3);
}
Real PowQuad(Real v) {
    return quad::Pow(v * 10, v * 3);
}

const Routine kRoutines[] = {
    {"sin", MathSin, libm::Sin, quad::Sin},
    {"cos", MathCos, libm::Cos, quad::Cos},
    {"tan", MathTan, libm::Tan, quad::Tan},
    {"asin", MathAsin, libm::Asin, quad::Asin},
    {"acos", MathAcos, libm::Acos, quad::Acos},
    {"atan", MathAtan, libm::Atan, quad::Atan},
    {"sinh", MathSinh, libm::Sinh, quad::Sinh},
    {"cosh", MathCosh, libm::Cosh, quad::Cosh},
    {"tanh", MathTanh, libm::Tanh, quad::Tanh},
    {"exp", MathExp, libm::Exp, quad::Exp},
    {"ln", MathLn, libm::Log, quad::Log},
    {"log", MathLog10, libm::Log10, quad::Log10},
    {"pow", Pow, PowLibc, PowQuad},
};

// Three benchmarks a function.
const bool kRegistered = [] {
    for (const Routine& r : kRoutines) {
        benchmark::RegisterBenchmark((std::string("BM_MathRoutine/") + r.name).c_str(),
                                     [&r](benchmark::State& state) { Run(state, r.calculator); });
        benchmark::RegisterBenchmark((std::string("BM_MathLibc/") + r.name).c_str(),
                                     [&r](benchmark::State& state) { Run(state, r.libc); });
        benchmark::RegisterBenchmark((std::string("BM_MathQuad/") + r.name).c_str(),
                                     [&r](benchmark::State& state) { Run(state, r.quad); });
    }
    return true;
}();

} // namespace
