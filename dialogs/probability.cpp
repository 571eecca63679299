// The Probability dialog and the main window's probability transaction
// (WM_USER+6): combination, permutation, factorial, random and seed.
//
// Each choice computes a pending result from the x and y registers and shows
// it; only OK puts it into x. A failed choice leaves the pending result as it
// was and shows its message; the transaction goes on.
#include "dialogs/probability.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/fpu.h"
#include "dialogs/dialogs.h"
#include "dialogs/transaction.h"

#include <cmath>
#include <initializer_list>

namespace {

struct Choice {
    int Radio;
    const char* Label;
};

const Choice kChoices[] = {
    {ID_COMBINATION, "combination"},
    {ID_PERMUTATION, "permutation"},
    {ID_FACTORIAL, "factorial"},
    {ID_RANDOM, "random"},
    {ID_SEED, "seed"},
};

const Choice* FindChoice(WPARAM radio) {
    for (const Choice& c : kChoices)
        if (static_cast<WPARAM>(c.Radio) == radio)
            return &c;
    return nullptr;
}

bool IsProbabilityChoice(WPARAM id) {
    return FindChoice(id) != nullptr;
}

// The extended real nearest to 1/32767.
constexpr Real kOneOver32767 = 0.0000305185094759971922971L;

// A value has a fractional part when it differs from its truncation (a
// not-a-number has one too).
bool HasFraction(Real v) {
    Real whole = 0;
    return std::modf(v, &whole) != 0;
}

enum class Counts { Valid, Invalid, Overflow };

// The factorial loop runs once per unit of its count, so no count reaches it
// unchecked: a negative count fails like a fraction ("INVALID NUMBER"), and a
// count whose factorial would leave the extended range reports the overflow
// at once. This also keeps every count inside the 32-bit range.
Counts CheckCounts(std::initializer_list<Real> counts) {
    for (Real m : counts)
        if (m < 0)
            return Counts::Invalid;
    for (Real m : counts)
        if (m > kLargestFactorial)
            return Counts::Overflow;
    return Counts::Valid;
}

std::uint32_t Count(Real m) {
    return static_cast<std::uint32_t>(m);
}

// Records the failure of a choice; false when there is none.
bool Failed(Counts c) {
    if (c == Counts::Invalid)
        ErrorState.FpeKind = FPE_INVALID;
    else if (c == Counts::Overflow)
        ErrorState.FpeKind = FPE_OVERFLOW;
    return c != Counts::Valid;
}

// Combination (permutation when `ordered`): n is y, r is x.
void Choose(bool ordered, Real* pending) {
    Real r = State.Stack[0], n = State.Stack[1];
    if (HasFraction(r) || HasFraction(n) || r >= n) {
        Failed(Counts::Invalid);
        return;
    }
    Real rest = n - r;
    if (Failed(ordered ? CheckCounts({n, rest}) : CheckCounts({n, rest, r})))
        return;
    // The factorials in the order n, n − r, r.
    Real fn = Factorial(Count(n));
    Real fRest = Factorial(Count(rest));
    if (ordered) {
        *pending = fn / fRest;
        return;
    }
    Real fr = Factorial(Count(r));
    *pending = fn / (fr * fRest);
}

void FactorialChoice(Real* pending) {
    Real x = State.Stack[0];
    if (HasFraction(x)) {
        Failed(Counts::Invalid);
        return;
    }
    if (Failed(CheckCounts({x})))
        return;
    *pending = Factorial(Count(x));
}

void Seed() {
    Real x = State.Stack[0];
    // x truncated to a 32-bit integer; outside that range (and for a
    // not-a-number) the conversion is an invalid operation.
    if (!(x > -2147483649.0L && x < 2147483648.0L)) {
        Failed(Counts::Invalid);
        return;
    }
    Transactions.Generator = SeedState(static_cast<std::int32_t>(x));
}

} // namespace

Real Factorial(std::uint32_t m) {
    Real result = 1;
    for (; m != 0; --m)
        result = result * static_cast<Real>(m);
    return result;
}

int NextRandom(std::uint32_t* state) {
    *state = *state * 214013u + 2531011u;
    return static_cast<int>((*state >> 16) & 32767u);
}

std::uint32_t SeedState(std::int32_t k) {
    std::uint32_t low = static_cast<std::uint32_t>(k) & 0xFFFFu;
    return (low * 32767u) & 0xFFFFu;
}

void OnProbability(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Real* x = &State.Stack[0];
    Real* pending = &Transactions.PendingResult;
    ClearFloatingPointExceptions();
    if (lParam != 0) {
        Transactions.ProbabilityLabel = "probability";
        *x = DisplayValue(State.Display, State.Status);
        *pending = *x;
    }
    if (wParam == kTransactionOK) {
        *x = *pending;
    } else if (wParam == kTransactionCancel) {
        Transactions.ProbabilityLabel = "cancel";
        *pending = *x;
    } else if (const Choice* c = FindChoice(wParam)) {
        Transactions.ProbabilityLabel = c->Label;
        switch (c->Radio) {
        case ID_COMBINATION:
            Choose(false, pending);
            break;
        case ID_PERMUTATION:
            Choose(true, pending);
            break;
        case ID_FACTORIAL:
            FactorialChoice(pending);
            break;
        case ID_RANDOM:
            *pending = static_cast<Real>(NextRandom(&Transactions.Generator)) * kOneOver32767;
            break;
        case ID_SEED:
            Seed();
            break;
        default:
            break;
        }
    }
    ShowLastKey(hwnd, Transactions.ProbabilityLabel);
    ShowResult(hwnd, State.Display, pending, State.Status);
}

BOOL PROBABILITYDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    return TransactionDialog(dlg, msg, wParam, WM_USER + 6, IsProbabilityChoice);
}
