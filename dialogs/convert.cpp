// The Convert dialog and the main window's conversion transaction (WM_USER+7).
//
// Every conversion but the two time conversions starts from the x that the
// transaction started from (saved x), so trying one after another never
// converts a converted value; the time conversions start from the current x.
// Every factor is one multiplication by a stored extended constant.
#include "dialogs/convert.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/fpu.h"
#include "calc/mathlib.h"
#include "calc/stack.h"
#include "calc/vexilo.h"
#include "dialogs/dialogs.h"
#include "dialogs/transaction.h"

#include <cmath>

namespace {

enum class Rule {
    RectToPolar,
    PolarToRect,
    Factor,        // X · factor
    CelsiusToF,    // 1.8·X + 32
    FahrenheitToC, // (X − 32)·5/9
    FromDegrees,   // the angle helpers with a fixed target unit
    FromRadians,
    FromGrads,
    HoursToHms,
    HmsToHours,
};

struct Conversion {
    int Radio;         // the radio button of the Convert dialog
    const char* Label; // what the last-key line shows (Windows ANSI)
    Rule How;
    Real Factor = 0; // Rule::Factor
    Word Unit = 0;   // the angle helpers' target unit
};

// The stored constants, to 21 significant digits: each literal fixes one
// 80-bit value.
constexpr Real kNineFifths = 1.80000000000000000007L;
constexpr Real kThirtyTwo = 32;
constexpr Real kFiveNinths = 0.555555555555555555562L;
constexpr Real kSixty = 60;
constexpr Real kSixThousand = 6000;
constexpr Real kHundred = 100;
constexpr Real kTenThousand = 10000;
constexpr Real kHundredth = 0.00999999999999999999980L;
constexpr Real kMillionth = 0.00000100000000000000000004L;
constexpr Real kOneSixtieth = 0.0166666666666666666675L;
constexpr Real kOne360000th = 0.00000277777777777777777772L;

// "Ø" is 216 (octal 330) and "°" 176 (octal 260) in Windows ANSI.
const Conversion kConversions[] = {
    {ID_RECT_TO_POLAR, "x,y to \330,r", Rule::RectToPolar},
    {ID_POLAR_TO_RECT, "\330,r to x,y", Rule::PolarToRect},
    {ID_C_TO_F, "\260C to \260F", Rule::CelsiusToF},
    {ID_F_TO_C, "\260F to \260C", Rule::FahrenheitToC},
    {ID_DEG_TO_RAD, "deg to rad", Rule::FromDegrees, 0, ID_RADIANS},
    {ID_RAD_TO_DEG, "rad to deg", Rule::FromRadians, 0, ID_DEGREES},
    {ID_DEG_TO_GRAD, "deg to grad", Rule::FromDegrees, 0, ID_GRADS},
    {ID_GRAD_TO_DEG, "grad to deg", Rule::FromGrads, 0, ID_DEGREES},
    {ID_RAD_TO_GRAD, "rad to grad", Rule::FromRadians, 0, ID_GRADS},
    {ID_GRAD_TO_RAD, "grad to rad", Rule::FromGrads, 0, ID_RADIANS},
    {ID_HOURS_TO_HMS, "H.h to H.MMSSss", Rule::HoursToHms},
    {ID_HMS_TO_HOURS, "H.MMSSss to H.h", Rule::HmsToHours},
    {ID_CM_TO_IN, "cm to in", Rule::Factor, 0.393700787401574803161L},
    {ID_IN_TO_CM, "in to cm", Rule::Factor, 2.53999999999999999997L},
    {ID_M_TO_FT, "m to ft", Rule::Factor, 3.28083989501312335980L},
    {ID_FT_TO_M, "ft to m", Rule::Factor, 0.304799999999999999997L},
    {ID_KM_TO_MILE, "km to mile", Rule::Factor, 0.621371192237333969620L},
    {ID_MILE_TO_KM, "mile to km", Rule::Factor, 1.60934400000000000001L},
    {ID_M_TO_YD, "m to yd", Rule::Factor, 1.09361329833770778660L},
    {ID_YD_TO_M, "yd to m", Rule::Factor, 0.914400000000000000018L},
    // The pound is 0.4535924 kg and the ounce a sixteenth of 453.5924 g.
    {ID_KG_TO_LB, "kg to lb", Rule::Factor, 2.20462247603795830791L},
    {ID_LB_TO_KG, "lb to kg", Rule::Factor, 0.453592400000000000004L},
    {ID_G_TO_OZ, "g to oz", Rule::Factor, 0.0352739596166073330984L},
    {ID_OZ_TO_G, "oz to g", Rule::Factor, 28.3495250000000000006L},
};

const Conversion* FindConversion(WPARAM radio) {
    for (const Conversion& c : kConversions)
        if (static_cast<WPARAM>(c.Radio) == radio)
            return &c;
    return nullptr;
}

// Truncation toward zero and the part it drops, with the sign of v.
Real Whole(Real v, Real* fraction) {
    Real whole = 0;
    *fraction = std::modf(v, &whole);
    return whole;
}

// x is the x register; the time conversions change the display mode too.
void Apply(HWND hwnd, const Conversion& c, Real* x, Real* pendingY) {
    const Real X = Transactions.SavedX;
    Word* status = State.Status;
    switch (c.How) {
    case Rule::RectToPolar: {
        Real y = State.Stack[1];
        Real r = MathHypot(X, y);
        // The one-argument arc tangent: theta lies strictly between -90 and
        // 90 degrees, so a point with negative X gets the opposite angle.
        Real theta = FromRadians(MathAtan(y / X), status[S_ANGLE]);
        *x = r;
        *pendingY = theta;
        break;
    }
    case Rule::PolarToRect: {
        Real theta = ToRadians(State.Stack[1], status[S_ANGLE]);
        *x = X * MathCos(theta);
        *pendingY = X * MathSin(theta);
        break;
    }
    case Rule::Factor:
        *x = X * c.Factor;
        break;
    case Rule::CelsiusToF:
        *x = kNineFifths * X + kThirtyTwo;
        break;
    case Rule::FahrenheitToC:
        *x = (X - kThirtyTwo) * kFiveNinths;
        break;
    case Rule::FromDegrees:
        *x = FromDegrees(X, c.Unit);
        break;
    case Rule::FromRadians:
        *x = FromRadians(X, c.Unit);
        break;
    case Rule::FromGrads:
        *x = FromGrads(X, c.Unit);
        break;
    case Rule::HoursToHms:
        *x = HoursToHms(*x);
        status[S_DISPMODE] = ID_FIXED;
        status[S_DIGITS] = 6;
        ShowModeIndicator(hwnd);
        break;
    case Rule::HmsToHours:
        *x = HmsToHours(*x);
        status[S_DISPMODE] = ID_ALL;
        ShowModeIndicator(hwnd);
        break;
    }
}

bool IsConversion(WPARAM id) {
    return FindConversion(id) != nullptr;
}

} // namespace

// Nothing is rounded: all three parts are truncated.
Real HoursToHms(Real x) {
    Real f1 = 0, f2 = 0, unused = 0;
    Real H = Whole(x, &f1);
    Real M = Whole(f1 * kSixty, &f2);
    Real S = Whole(f2 * kSixThousand, &unused); // seconds in hundredths
    return (kMillionth * S + kHundredth * M) + H;
}

Real HmsToHours(Real x) {
    Real f1 = 0, f2 = 0, unused = 0;
    Real H = Whole(x, &f1);
    Real M = Whole(f1 * kHundred, &f2);
    Real S = Whole(f2 * kTenThousand, &unused);
    return (S * kOne360000th + M * kOneSixtieth) + H;
}

void OnConvert(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Real* x = &State.Stack[0];
    ClearFloatingPointExceptions();
    if (lParam != 0) {
        Transactions.ConvertLabel = "convert";
        *x = DisplayValue(State.Display, State.Status);
        Transactions.SavedX = *x;
        Transactions.PendingY = State.Stack[1];
    }
    if (wParam == kTransactionOK) {
        State.Stack[1] = Transactions.PendingY;
    } else if (wParam == kTransactionCancel) {
        Transactions.ConvertLabel = "cancel";
        *x = Transactions.SavedX;
    } else if (const Conversion* c = FindConversion(wParam)) {
        Transactions.ConvertLabel = c->Label;
        Apply(hwnd, *c, x, &Transactions.PendingY);
    }
    ShowLastKey(hwnd, Transactions.ConvertLabel);
    ShowResult(hwnd, State.Display, x, State.Status);
}

BOOL CONVERTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    return TransactionDialog(dlg, msg, wParam, WM_USER + 7, IsConversion);
}
