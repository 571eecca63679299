// The stack window: t, z, y, x and last x in the display mode and base the
// display line shows x in, and the registers that are not 0. It follows
// every step, and a running program at most 30 times a second.
#include "calc/format_text.h"
#include "calc/steps.h"
#include "view/windows.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

HWND g_stack = nullptr;
bool g_stackWentWithCalculator = false;    // it was open when the calculator closed
std::vector<std::string> g_shownRegisters; // the lines its register list holds

// The registers A to Z and the index register i, named as the Variables
// dialog names them.
std::string RegisterName(int k) {
    return k == kIndexRegister ? std::string("i") : std::string(1, static_cast<char>('A' + k));
}

// value as the display line shows it now (its sign position first).
std::string DisplayText(Real value) {
    char text[kDisplaySize];
    FormatDisplayText(text, sizeof text, value, State.Status[S_BASE], State.Status[S_DISPMODE],
                      State.Status[S_DIGITS]);
    return text;
}

// Sets a control's text only when it differs: a running program refreshes
// the window often, and most of its fields stay as they were.
void ShowText(HWND dlg, int id, const std::string& text) {
    HWND c = GetDlgItem(dlg, id);
    if (!c)
        return;
    char now[kDisplaySize + 8];
    GetWindowText(c, now, sizeof now);
    if (text != now)
        SetWindowText(c, text.c_str());
}

void ShowRegisters(HWND dlg) {
    std::vector<std::string> lines;
    for (int k = 0; k <= kIndexRegister; ++k)
        if (State.Variables[k] != 0)
            lines.push_back(RegisterName(k) + " " + DisplayText(State.Variables[k]));
    // Only the lines that changed are written again.
    if (HWND list = GetDlgItem(dlg, IDC_STACK_REGISTERS))
        ShowLines(list, g_shownRegisters, std::move(lines));
}

void ShowStack(HWND dlg) {
    static const int fields[] = {IDC_STACK_X, IDC_STACK_Y, IDC_STACK_Z, IDC_STACK_T,
                                 IDC_STACK_LASTX};
    for (int i = 0; i < 5; ++i)
        ShowText(dlg, fields[i], DisplayText(State.Stack[i]));
    // A number being typed is x as the display line shows it.
    if (State.Status[S_NEWNUM] == 0)
        ShowText(dlg, IDC_STACK_X, State.Display);
    ShowRegisters(dlg);
}

void StackWatcher(HWND, StepKind) {
    if (IsWindow(g_stack))
        ShowStack(g_stack);
}

BOOL StackDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (BesideWindowMessage(hwnd, msg, wParam, lParam))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        g_stackWentWithCalculator = false;
        g_shownRegisters.clear(); // a new window's list is empty
        ShowStack(hwnd);
        WatchSteps(StackWatcher);
        return FALSE; // the calculator keeps the focus
    case WM_DESTROY:
        g_stackWentWithCalculator = !ClosedByPerson(hwnd);
        UnwatchSteps(StackWatcher);
        if (g_stack == hwnd)
            g_stack = nullptr;
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void OpenStackWindow(HWND main) {
    OpenBeside(main, g_stack, IDD_STACK, StackDialog);
}

void CloseStackWindow() {
    if (IsWindow(g_stack))
        DestroyWindow(g_stack);
    g_stack = nullptr;
}

bool StackWindowShown() {
    return IsWindow(g_stack) != FALSE || g_stackWentWithCalculator;
}

void ForgetClosedStackWindow() {
    g_stackWentWithCalculator = false;
}
