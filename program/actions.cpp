// Carrying out one program line on the calculator: key commands, numbers,
// registers, statistics, flags, tests, counters, the dialog functions,
// input and pause. The jumps and calls are the interpreter's own
// (program/interpreter.cpp).
#include "program/program.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/fpu.h"
#include "calc/registers.h"
#include "calc/stack.h"
#include "dialogs/dialogs.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr UINT kKeyCommand = WM_USER + 10;
constexpr WPARAM kCmplxKey = IDC_KEY_STO; // cmplx on the secondary layer
constexpr DWORD kPauseMs = 2500;

void SendKey(HWND hwnd, WPARAM code) {
    SendMessage(hwnd, kKeyCommand, code, 0);
}

// A dialog transaction as the dialog runs it: start, the choice, OK.
void Transaction(HWND hwnd, UINT message, int choice) {
    SendMessage(hwnd, message, 0, 1);
    SendMessage(hwnd, message, static_cast<WPARAM>(choice), 0);
    SendMessage(hwnd, message, 1, 0);
}

void StopHere(HWND hwnd) {
    Status()[S_RUNNING] = 0;
    SetDlgItemText(hwnd, IDC_PROGSTATUS, "idle");
}

// The registers are handed to RegisterOp directly, as a command would: the
// floating-point flags start clear.
void RegisterOperation(HWND hwnd, int k) {
    ClearFloatingPointExceptions();
    RegisterOp(hwnd, State.Display, &State.Stack[0], State.Variables, State.Status, k);
}

// A number line is typed in one piece: the stack always lifts, the text
// becomes the display buffer, and the take-display command makes it x. A
// line longer than the display buffer holds is cut to its first 51
// characters.
void NumberLine(HWND hwnd, const char* line, int length) {
    Lift(State.Stack);
    int n = length < kNumberLineMax ? length : kNumberLineMax;
    std::memset(State.Display, 0, kDisplaySize);
    std::memcpy(State.Display, line, static_cast<std::size_t>(n));
    SendKey(hwnd, CMD_TAKE_DISPLAY);
}

// The fourth character chooses storage or recall arithmetic.
Word RegisterOperator(const char* line, int length) {
    if (length < 4)
        return 0;
    switch (line[3]) {
    case '+':
        return IDC_KEY_ADD;
    case '-':
        return IDC_KEY_SUBTRACT;
    case 'x':
    case 'X':
        return IDC_KEY_MULTIPLY;
    case '/':
        return IDC_KEY_DIVIDE;
    default:
        return 0;
    }
}

// The register that "(i)" names now, from the index register: the integer
// part of its magnitude, 1 to 26 for a to z; kNoRegister for any other.
int IndirectRegister() {
    Real n = std::trunc(std::fabs(State.Variables[kIndexRegister]));
    if (std::isgreaterequal(n, 1.0L) && std::islessequal(n, 26.0L))
        return static_cast<int>(n) - 1;
    return kNoRegister;
}

// A register operand that names no register (a digit, a blank, "(i)" after
// view, the index ending after input, isg or dse) leaves the line without
// effect: nothing is set pending and nothing is shown.
LineOutcome StoreOrRecall(HWND hwnd, bool store, const char* line, int length) {
    int k = RegisterOperand(line, length, FORMS_LETTER | FORMS_INDEX | FORMS_INDIRECT);
    if (k == kNoRegister)
        return LineOutcome::Next;
    Status()[store ? S_STO : S_RCL] = 1;
    if (Word op = RegisterOperator(line, length))
        Status()[S_REGOP] = op;
    if (k == kIndirectOperand) {
        k = IndirectRegister();
        if (k == kNoRegister) {
            Status()[S_STO] = 0;
            Status()[S_RCL] = 0;
            Status()[S_REGOP] = 0;
            EndRun(hwnd, "invalid i");
            return LineOutcome::Ended;
        }
    }
    RegisterOperation(hwnd, k);
    return LineOutcome::Next;
}

LineOutcome View(HWND hwnd, const char* line, int length) {
    int k = RegisterOperand(line, length, FORMS_LETTER | FORMS_INDEX);
    if (k == kNoRegister)
        return LineOutcome::Next;
    Status()[S_VIEW] = 1;
    Status()[S_RCL] = 1;
    RegisterOperation(hwnd, k);
    StopHere(hwnd);
    return LineOutcome::Next;
}

// n = the line's last character as a flag digit; outside 0 to 3 it names
// no flag.
int FlagDigit(const char* line, int length) {
    return line[length - 1] - '0';
}

bool ValidFlag(int n) {
    return n >= 0 && n <= 3;
}

// The tests compare the registers themselves. The comparisons are quiet:
// with a value that is not a number only "x<>y?" and "x<>0?" hold, and no
// floating-point exception is raised, so the tests never leave an error
// pending for the next line.
bool TestHolds(int test) {
    Real x = State.Stack[0], y = State.Stack[1];
    switch (test) {
    case TEST_XNEY:
        return !(std::isgreaterequal(x, y) && std::islessequal(x, y));
    case TEST_XLTY:
        return std::isless(x, y);
    case TEST_XGTY:
        return std::isgreater(x, y);
    case TEST_XEQY:
        return std::isgreaterequal(x, y) && std::islessequal(x, y);
    case TEST_XNE0:
        return !(std::isgreaterequal(x, 0.0L) && std::islessequal(x, 0.0L));
    case TEST_XLT0:
        return std::isless(x, 0.0L);
    case TEST_XGT0:
        return std::isgreater(x, 0.0L);
    case TEST_XEQ0:
        return std::isgreaterequal(x, 0.0L) && std::islessequal(x, 0.0L);
    default:
        return true;
    }
}

// isg and dse. A register whose value overflows when it is rounded to double
// precision (a finite extended real such as 1E4000) has no counter to read:
// the overflow is left pending, which ends the program before its next line,
// and its message comes with the next result; the register stays as it was.
// Not a number and the infinities are left alone quietly.
LineOutcome Counter(const char* line, int length, bool increment) {
    int k = RegisterOperand(line, length, FORMS_LETTER);
    if (k == kNoRegister)
        return LineOutcome::Next;
    Real* counter = &State.Variables[k];
    if (CounterOverflows(*counter)) {
        ErrorState.FpeKind = FPE_OVERFLOW;
        return LineOutcome::Next;
    }
    return CounterStep(counter, increment) ? LineOutcome::SkipNext : LineOutcome::Next;
}

void DisplayMode(HWND hwnd, Word mode, const char* line, int length) {
    int digits = DigitCountOperand(line, length); // 0 to 99
    SendMessage(hwnd, WM_USER, 0, mode);
    SendMessage(hwnd, WM_USER, 0, MAKELONG(0, static_cast<WORD>(digits)));
}

// The input prompt stops the run with the register's value on show as the
// default; the next run stores x into the register before anything else.
LineOutcome Input(HWND hwnd, const char* line, int length) {
    int k = RegisterOperand(line, length, FORMS_LETTER);
    if (k == kNoRegister)
        return LineOutcome::Next;
    Status()[S_INPUT] = static_cast<Word>('A' + k);
    ShowInputPrompt(hwnd);
    Status()[S_RUNNING] = 0;
    Status()[S_RCL] = 1;
    RegisterOperation(hwnd, k);
    return LineOutcome::Next;
}

// A wait on the tick count; no messages are handled meanwhile. The thread
// sleeps between looks instead of spinning.
void Pause() {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kPauseMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

void ShowInputPrompt(HWND hwnd) {
    Word letter = Status()[S_INPUT];
    char prompt[16] = "";
    if (letter >= 'A' && letter <= 'Z')
        std::snprintf(prompt, sizeof prompt, "input %c??", static_cast<char>(letter));
    SetDlgItemText(hwnd, IDC_PROMPT, prompt);
}

void EndRun(HWND hwnd, const char* status) {
    Status()[S_RUNNING] = 0;
    Status()[S_RESTART] = 1;
    SetDlgItemText(hwnd, IDC_PROGSTATUS, status);
}

LineOutcome CarryOutLine(HWND hwnd, const ProgramCommand& command, const char* line, int length) {
    switch (command.action) {
    case LineAction::Keys:
        for (int i = 0; i < command.count; ++i)
            SendKey(hwnd, command.codes[i]);
        return LineOutcome::Next;
    case LineAction::Complex:
        SendKey(hwnd, IDC_KEY_CTRL);
        SendKey(hwnd, kCmplxKey);
        if (int code = ComplexEndingCode(line, length))
            SendKey(hwnd, static_cast<WPARAM>(code));
        return LineOutcome::Next;
    case LineAction::Number:
        NumberLine(hwnd, line, length);
        return LineOutcome::Next;
    case LineAction::Stop:
        StopHere(hwnd);
        return LineOutcome::Next;
    case LineAction::Store:
    case LineAction::Recall:
        return StoreOrRecall(hwnd, command.action == LineAction::Store, line, length);
    case LineAction::View:
        return View(hwnd, line, length);
    case LineAction::Comment:
        return LineOutcome::Next;
    case LineAction::Statistic:
        ClearFloatingPointExceptions();
        ProgramStatistic(hwnd, command.arg);
        return LineOutcome::Next;
    case LineAction::SetFlag:
    case LineAction::ClearFlag: {
        int n = FlagDigit(line, length);
        if (ValidFlag(n))
            State.ProgramFlags[n] = command.action == LineAction::SetFlag ? 1 : 0;
        ShowFlagsIndicator(hwnd);
        return LineOutcome::Next;
    }
    case LineAction::TestFlag: {
        int n = FlagDigit(line, length);
        bool skip = ValidFlag(n) && State.ProgramFlags[n] == 0;
        return skip ? LineOutcome::SkipNext : LineOutcome::Next;
    }
    case LineAction::Test: {
        return TestHolds(command.arg) ? LineOutcome::Next : LineOutcome::SkipNext;
    }
    case LineAction::Increment:
    case LineAction::Decrement:
        return Counter(line, length, command.action == LineAction::Increment);
    case LineAction::Convert:
        Transaction(hwnd, WM_USER + 7, command.arg);
        return LineOutcome::Next;
    case LineAction::Parts:
        Transaction(hwnd, WM_USER + 4, command.arg);
        return LineOutcome::Next;
    case LineAction::Probability:
        Transaction(hwnd, WM_USER + 6, command.arg);
        return LineOutcome::Next;
    case LineAction::Base:
        SendMessage(hwnd, WM_USER + 2, static_cast<WPARAM>(command.arg), 0);
        return LineOutcome::Next;
    case LineAction::DisplayAll:
        SendMessage(hwnd, WM_USER, 0, command.arg);
        return LineOutcome::Next;
    case LineAction::DisplayMode:
        DisplayMode(hwnd, static_cast<Word>(command.arg), line, length);
        return LineOutcome::Next;
    case LineAction::Angle:
        SendMessage(hwnd, WM_USER + 1, static_cast<WPARAM>(command.arg), 0);
        return LineOutcome::Next;
    case LineAction::Beep:
        MessageBeep(0);
        return LineOutcome::Next;
    case LineAction::Input:
        return Input(hwnd, line, length);
    case LineAction::Pause:
        Pause();
        return LineOutcome::Next;
    case LineAction::Goto:
    case LineAction::Call:
        return LineOutcome::Next; // the interpreter's own
    }
    return LineOutcome::Next;
}
