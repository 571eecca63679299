// The loop counters of "isg" and "dse": iiiii.fffcc, the counter i, the final
// value fff and the increment cc (00 counts as 01).
//
// The fields are taken apart in double precision, as the counter was always
// read, and nothing is rounded to decimal places: a counter whose decimal
// fraction lies just below its text (1.005 is 1.00499999999999989...) loses
// a unit in fff and reads 99 in cc.
#include "program/program.h"

#include <cfloat>
#include <cmath>

static_assert(kDoubleOverflow > static_cast<Real>(DBL_MAX));

bool CounterStep(Real* counter, bool increment) {
    Real value = *counter;
    // Not a number, an infinity, or beyond the double range (where rounding
    // to double overflows): there is no counter to read. The register is
    // left alone and the next line runs. (One quiet comparison tells all
    // three.)
    if (!std::isless(std::fabs(value), kDoubleOverflow))
        return false;
    double v = static_cast<double>(value);
    double i = std::trunc(v);
    double f = v - i;
    double g = f * 1000.0;
    double fff = std::trunc(g);
    double h = g - fff;
    double cc = std::trunc(h * 100.0);
    double inc = cc >= 1 ? cc : 1;
    bool skip;
    if (increment) {
        i = i + inc;
        skip = i > fff;
    } else {
        i = i - inc;
        skip = i <= fff;
    }
    constexpr double kIncrementPlace = 0.00001, kFinalPlace = 0.001;
    *counter = (static_cast<Real>(inc) * static_cast<Real>(kIncrementPlace) +
                static_cast<Real>(fff) * static_cast<Real>(kFinalPlace)) +
               static_cast<Real>(i);
    return skip;
}
