// Storage registers a to z and the index register i.
//
// sto, rcl and view leave a register operation pending in the status words
// (S_STO or S_RCL, with the operator in S_REGOP and the view flag in
// S_VIEW); the next letter
// key, or (i), names the register and RegisterOp carries the operation out.
#include "calc/registers.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/stack.h"
#include "calc/vexilo.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kRefusedAddress = -1; // an (i) whose index names no register

const char* const kRegisterPrompt = "A..Z, i, (i)";

bool ValidRegister(int k) {
    return k >= 0 && k <= kIndexRegister;
}

// The operator as the last-key line names it, or nullptr for none.
const char* OperatorName(Word code) {
    switch (code) {
    case IDC_KEY_ADD:
        return "+";
    case IDC_KEY_SUBTRACT:
        return "-";
    case IDC_KEY_MULTIPLY:
        return "X";
    case IDC_KEY_DIVIDE:
        return "\xF7";
    default:
        return nullptr;
    }
}

// r op x for the storage arithmetic and x op r for the recall arithmetic:
// the left operand is the one that receives the result.
bool Arithmetic(Word code, Real* left, Real right) {
    switch (code) {
    case IDC_KEY_ADD:
        *left = *left + right;
        return true;
    case IDC_KEY_SUBTRACT:
        *left = *left - right;
        return true;
    case IDC_KEY_MULTIPLY:
        *left = *left * right;
        return true;
    case IDC_KEY_DIVIDE:
        *left = *left / right;
        return true;
    default:
        return false;
    }
}

// sto and rcl: the prompt, the labels, x completed from the display line.
void StartPending(HWND hwnd, int word, const char* prompt) {
    ShowLastKey(hwnd, prompt);
    if (State.Status[S_RUNNING] != 1)
        EnableRegisterLabels(hwnd, TRUE);
    State.Stack[0] = DisplayValue(State.Display, State.Status);
    State.Status[word] = 1;
}

} // namespace

void StartStore(HWND hwnd) {
    StartPending(hwnd, S_STO, "sto A..Z, i, (i)");
}

void StartRecall(HWND hwnd) {
    StartPending(hwnd, S_RCL, "rcl A..Z, i, (i)");
}

// The command path ends the ctrl layer after this. Nothing is read from the
// display line: view leaves x alone.
void StartView(HWND hwnd) {
    ShowLastKey(hwnd, "view A..Z, i");
    if (State.Status[S_RUNNING] != 1)
        EnableRegisterLabels(hwnd, TRUE);
    State.Status[S_VIEW] = 1;
    State.Status[S_RCL] = 1;
}

void ChooseRegisterOperator(HWND hwnd, int code) {
    State.Status[S_REGOP] = static_cast<Word>(code);
    const char* op = OperatorName(static_cast<Word>(code));
    char text[kLastKeySize];
    std::snprintf(text, sizeof text, "%s%s  %s", State.Status[S_STO] == 1 ? "sto" : "rcl",
                  op ? op : "", kRegisterPrompt);
    ShowLastKey(hwnd, text);
}

void RegisterKey(HWND hwnd, int index) {
    RegisterOp(hwnd, State.Display, &State.Stack[0], State.Variables, State.Status, index);
}

// n = the integer part of |i|; only 1 to 26 name a register (a to z). Any
// other index (below 1, 27 and above, infinite, not a number) is refused.
void IndirectRegisterKey(HWND hwnd) {
    Real n = std::trunc(std::fabs(State.Variables[kIndexRegister]));
    int k = kRefusedAddress;
    if (n >= 1 && n <= 26)
        k = static_cast<int>(n) - 1;
    else
        ErrorState.InvalidIndex = true;
    RegisterKey(hwnd, k);
}

void CancelRegister(HWND hwnd) {
    State.Status[S_STO] = 0;
    State.Status[S_RCL] = 0;
    State.Status[S_REGOP] = 0;
    State.Status[S_VIEW] = 0;
    ShowLastKey(hwnd, "");
    EnableRegisterLabels(hwnd, FALSE);
}

void RegisterOp(HWND hwnd, char* display, Real* x, Real* variables, Word* status, int k) {
    bool valid = ValidRegister(k);
    bool view = status[S_VIEW] == 1;
    bool keep = false;
    Real kept = 0;
    const char* verb = "";
    const char* op = nullptr;

    if (status[S_STO] == 1) {
        verb = "sto ";
        if (valid) {
            Real& r = variables[k];
            op = OperatorName(status[S_REGOP]);
            if (!Arithmetic(status[S_REGOP], &r, *x))
                r = *x;
        }
    } else if (status[S_RCL] == 1) {
        verb = view ? "view " : "rcl ";
        if (valid) {
            Real r = variables[k];
            op = OperatorName(status[S_REGOP]);
            // A view keeps x whether or not an operator was chosen: the
            // display line shows the register (or the combination) only.
            if (view) {
                keep = true;
                kept = *x;
            }
            if (!Arithmetic(status[S_REGOP], x, r)) {
                if (!view)
                    Lift(x);
                *x = r;
            }
        }
    }
    status[S_STO] = 0;
    status[S_RCL] = 0;
    status[S_REGOP] = 0;

    ShowResult(hwnd, display, x, status);

    if (view) {
        if (keep)
            *x = kept;
        status[S_VIEW] = 0;
    }

    // The verb, the operator and a blank, and the register's name: "%s%s%s"
    // and "%s%s", put together by hand (a program shows one for every line
    // that touches a register).
    char name[4] = "(i)";
    if (k == kIndexRegister)
        name[0] = 'i', name[1] = '\0';
    else if (valid)
        name[0] = static_cast<char>('A' + k), name[1] = '\0';
    char text[kLastKeySize];
    char* end = text;
    auto put = [&end](const char* s) {
        while (*s)
            *end++ = *s++;
    };
    put(verb);
    if (op) {
        put(op);
        put(" ");
    }
    put(name);
    *end = '\0';
    ShowLastKey(hwnd, text);

    // While a program runs a store or recall lights no labels (StartPending,
    // StartView), so it has none to put out either.
    if (status[S_RUNNING] != 1)
        EnableRegisterLabels(hwnd, FALSE);
}

// In hexadecimal base "A" to "F" stay lit: those keys enter the digits.
void EnableRegisterLabels(HWND hwnd, BOOL enable) {
    int first = State.Status[S_BASE] == ID_HEX ? IDC_LETTER_G : IDC_LETTER_A;
    EnableControlRange(hwnd, first, IDC_LETTER_LAST, enable);
}
