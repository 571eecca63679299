// The Parts dialog and the main window's number-parts transaction (WM_USER+4).
//
// The transaction keeps its starting value in the last-x register, and every
// choice works from it, so only the last choice counts.
#include "calc/entry.h"
#include "calc/format.h"
#include "calc/fpu.h"
#include "dialogs/dialogs.h"
#include "dialogs/transaction.h"

#include <cmath>

namespace {

struct Part {
    int Radio;
    const char* Label;
};

const Part kParts[] = {
    {ID_INTEGER, "integer"},
    {ID_FRACTIONAL, "fractional"},
    {ID_ROUND, "round"},
    {ID_ABSOLUTE, "absolute value"},
};

const Part* FindPart(WPARAM radio) {
    for (const Part& p : kParts)
        if (static_cast<WPARAM>(p.Radio) == radio)
            return &p;
    return nullptr;
}

bool IsPart(WPARAM id) {
    return FindPart(id) != nullptr;
}

} // namespace

void OnParts(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Real* x = &State.Stack[0];
    Real* lastX = &State.Stack[4];
    ClearFloatingPointExceptions();
    if (lParam != 0) {
        Transactions.PartsLabel = "parts";
        *x = DisplayValue(State.Display, State.Status);
        *lastX = *x;
    }
    if (wParam == kTransactionOK) {
        *lastX = *x;
    } else if (wParam == kTransactionCancel) {
        Transactions.PartsLabel = "cancel";
        *x = *lastX;
    } else if (const Part* p = FindPart(wParam)) {
        Transactions.PartsLabel = p->Label;
        switch (p->Radio) {
        case ID_INTEGER:
            *x = std::trunc(*lastX);
            break;
        case ID_FRACTIONAL:
            *x = *lastX - std::trunc(*lastX);
            break;
        case ID_ABSOLUTE:
            *x = std::fabs(*lastX);
            break;
        case ID_ROUND:
            // Last x as the display shows it, read back in the base it is
            // shown in. The last-key line shows "round" only if OK follows.
            ShowResult(hwnd, State.Display, lastX, State.Status);
            *x = DisplayValue(State.Display, State.Status);
            return;
        default:
            break;
        }
    }
    ShowLastKey(hwnd, Transactions.PartsLabel);
    ShowResult(hwnd, State.Display, x, State.Status);
}

BOOL PARTSDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    return TransactionDialog(dlg, msg, wParam, WM_USER + 4, IsPart);
}
