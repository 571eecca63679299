// The sum and sum- keys, the Statistics dialog, the set-x message
// (WM_USER+5) and the statistic for programs.
#include "dialogs/statistics.h"

#include "calc/entry.h"
#include "calc/format_text.h"
#include "calc/fpu.h"
#include "calc/mathlib.h"
#include "calc/messages.h"
#include "dialogs/dialogs.h"
#include "dialogs/transaction.h"

#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

enum StatIndex : int { N = 0, SX = 1, SY = 2, SXX = 3, SYY = 4, SXY = 5 };

// The program names, in the order of the statistics.
const char* const kStatisticNames[kStatistics] = {"samples", "xsum",  "ysum",  "x^2sum", "y^2sum",
                                                  "xysum",   "xmean", "ymean", "xwmean", "sx",
                                                  "sy",      "slope", "inter", "corr"};

constexpr int kTextSize = 50; // the dialog's buffers for a label and a value

// The formulas of statistics 6 to 13, in extended precision. Failures are
// left where every operation leaves them: in the floating-point flags and,
// for the square root, in ErrorState.
Real Derived(const Real* s, int k) {
    switch (k) {
    case 6:
        return s[SX] / s[N];
    case 7:
        return s[SY] / s[N];
    case 8:
        return s[SY] != 0 ? s[SXY] / s[SY] : 0;
    case 9:
        return MathSqrt((s[SXX] - s[SX] * s[SX] / s[N]) / (s[N] - 1));
    case 10:
        return MathSqrt((s[SYY] - s[SY] * s[SY] / s[N]) / (s[N] - 1));
    case 11:
        return (s[N] * s[SXY] - s[SY] * s[SX]) / (s[N] * s[SXX] - s[SX] * s[SX]);
    case 12:
        return (s[SXX] * s[SY] - s[SXY] * s[SX]) / (s[N] * s[SXX] - s[SX] * s[SX]);
    default:
        return s[SXY] / MathSqrt(s[SYY] * s[SXX]);
    }
}

// The message ShowResult would put on the display line for a failure: a
// floating-point exception replaces a math-routine error.
const char* FailureMessage(const ErrorStateRecord& f) {
    if (const char* message = FpeMessage(f.FpeKind))
        return message;
    if (f.MathError == EDOM)
        return MSG_DOMAIN_ERROR;
    if (f.MathError == ERANGE)
        return MSG_RANGE_ERROR;
    return nullptr;
}

// sum and sum-: the pair (x, y) goes into the sums, or out again. x is the
// value of the display line. A number being typed becomes x first, as every
// operation makes an entry x, so the pair taken is the pair in x and y; a
// shown result is never written back into x (with n on show, or a rounded
// display, x keeps its own value).
void Accumulate(HWND hwnd, bool remove) {
    Real* s = State.Stat;
    Word* status = State.Status;
    Real x = DisplayValue(State.Display, status);
    if (status[S_NEWNUM] == 0)
        State.Stack[0] = x;
    Real y = State.Stack[1];
    const Real terms[kStatSums] = {1, x, y, x * x, y * y, x * y};
    for (int i : {N, SX, SY, SXY, SXX, SYY})
        s[i] = remove ? s[i] - terms[i] : s[i] + terms[i];
    // n is on show, x keeps its value, and the next number replaces x.
    status[S_NEWNUM] = 1;
    status[S_NOLIFT] = 1;
    ShowValue(hwnd, State.Display, &s[N], status);
}

// Whether a message parameter can be a text: the first pages of memory are
// never mapped, so a small number is a stray identifier, not an address.
bool IsText(std::uintptr_t p) {
    return p >= 0x10000;
}

void ChooseValue(HWND dlg, int radio) {
    char value[kTextSize], label[kTextSize];
    GetDlgItemText(dlg, radio + (IDC_STAT_FIELD_FIRST - IDC_STAT_RADIO_FIRST), value, kTextSize);
    GetDlgItemText(dlg, radio, label, kTextSize);
    std::size_t n = std::strlen(label);
    if (n > 0)
        label[n - 1] = '\0'; // the colon
    SendMessage(GetParent(dlg), WM_USER + 5, reinterpret_cast<WPARAM>(label),
                reinterpret_cast<LPARAM>(value));
}

} // namespace

ErrorStateRecord StatisticText(const Real* stat, int k, char* text, std::size_t size) {
    if (k < 0 || k >= kStatistics) {
        if (size > 0)
            text[0] = '\0';
        return ErrorStateRecord{};
    }
    if (k < 6) {
        FormatReal(text, size, "%LG", stat[k]);
        return ErrorStateRecord{};
    }
    // The formula runs with a clean record and clean flags, and both are
    // put back afterwards: the dialog's failures stay in its fields.
    ErrorStateRecord outer = ErrorState;
    ErrorStateRecord failure;
    Real v = 0;
    {
        FloatingPointFlagsKept flags(true);
        ErrorState = ErrorStateRecord{};
        v = Derived(stat, k);
        CollectFloatingPointExceptions();
        failure = ErrorState;
        ErrorState = outer;
    }
    if (const char* message = FailureMessage(failure)) {
        if (size > 0) {
            std::strncpy(text, message, size - 1);
            text[size - 1] = '\0';
        }
        return failure;
    }
    FormatReal(text, size, "% .17LG", v);
    return failure;
}

const char* StatisticName(int k) {
    return k >= 0 && k < kStatistics ? kStatisticNames[k] : nullptr;
}

void ProgramStatistic(HWND hwnd, int k) {
    if (k < 0 || k >= kStatistics)
        return;
    ClearFloatingPointExceptions();
    char text[kTextSize];
    ErrorStateRecord failure = StatisticText(State.Stat, k, text, sizeof text);
    if (failure.MathError)
        ErrorState.MathError = failure.MathError;
    if (failure.FpeKind)
        ErrorState.FpeKind = failure.FpeKind;
    State.Stack[0] = DecimalValue(text);
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}

void SumPlus(HWND hwnd) {
    Accumulate(hwnd, false);
}
void SumMinus(HWND hwnd) {
    Accumulate(hwnd, true);
}

void OnSetX(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!IsText(wParam) || !IsText(static_cast<std::uintptr_t>(lParam)))
        return;
    const char* label = reinterpret_cast<const char*>(wParam);
    const char* value = reinterpret_cast<const char*>(lParam);
    ClearFloatingPointExceptions();
    State.Stack[0] = DecimalValue(value);
    State.Stack[4] = State.Stack[0];
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
    ShowLastKey(hwnd, label);
}

BOOL STATISTICSDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        // Each opening computes every field afresh; with no samples every
        // field keeps its "0".
        const Real* stat = reinterpret_cast<const Real*>(lParam);
        if (!stat || stat[N] == 0)
            return TRUE;
        char text[kTextSize];
        for (int k = 0; k < kStatistics; ++k) {
            StatisticText(stat, k, text, sizeof text);
            SetDlgItemText(dlg, IDC_STAT_FIELD_FIRST + k, text);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        int id = static_cast<int>(wParam);
        if (id == IDOK) {
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (id >= IDC_STAT_RADIO_FIRST && id < IDC_STAT_RADIO_FIRST + kStatistics) {
            if (SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED)
                ChooseValue(dlg, id);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}
