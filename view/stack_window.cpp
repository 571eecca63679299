// The stack window: t, z, y, x and last x in the display mode and base the
// display line shows x in, and the registers that are not 0. It follows
// every step, and a running program at most 30 times a second.
#include "calc/format_text.h"
#include "calc/steps.h"
#include "view/windows.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

HWND g_stack = nullptr;

// The registers A to Z and the index register i, named as the Variables
// dialog names them.
constexpr int kIndexRegister = 26;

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
    HWND list = GetDlgItem(dlg, IDC_STACK_REGISTERS);
    if (!list)
        return;
    // The list is built again only when a line changed.
    bool same = SendMessage(list, LB_GETCOUNT, 0, 0) == static_cast<LRESULT>(lines.size());
    char now[kDisplaySize + 8];
    for (std::size_t i = 0; same && i < lines.size(); ++i) {
        LRESULT len = SendMessage(list, LB_GETTEXTLEN, i, 0);
        same = len == static_cast<LRESULT>(lines[i].size()) &&
               SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(now)) != LB_ERR &&
               lines[i] == now;
    }
    if (same)
        return;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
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
        ShowStack(hwnd);
        WatchSteps(StackWatcher);
        return FALSE; // the calculator keeps the focus
    case WM_DESTROY:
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
