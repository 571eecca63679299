// Closing the calculator: a person who closes it is told when its state
// cannot be saved, while there is still time to keep it open.
#include "calc/vexilo.h"

#include "platform/signals.h"
#include "program/tape.h"
#include "shell/shell.h"
#include "view/view.h"

#include <cctype>
#include <filesystem>
#include <string>

namespace {

// The box that names the file and why it could not be saved: IDOK closes
// anyway, IDCANCEL (the default, and Escape) stays open.
BOOL SAVEFAILEDDLGPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        const auto* problem = reinterpret_cast<const ProfileProblem*>(lParam);
        SetDlgItemText(hwnd, IDC_SAVE_FAILED_PATH, problem->path.c_str());
        std::string reason = problem->reason;
        if (!reason.empty())
            reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        SetDlgItemText(hwnd, IDC_SAVE_FAILED_REASON, (reason + ".").c_str());
        // Enter keeps the calculator open: nothing is lost by a key typed
        // on.
        SetFocus(GetDlgItem(hwnd, IDCANCEL));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hwnd, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

bool SaveSession(const CalcState* state, ProfileProblem* problem) {
    if (!SaveState(state)) {
        if (problem)
            *problem = StateSaveProblem();
        return false;
    }
    // The tape goes with the state it leads to: kept once it holds steps,
    // and from then on at every save.
    if (!TapeHoldsSteps() && !TapeWindowOpen() && !StackWindowOpen() &&
        !std::filesystem::exists(TapeFilePath()))
        return true;
    if (SaveTapeFile(KeptWindows{StackWindowOpen(), TapeWindowOpen()}))
        return true;
    if (problem)
        *problem = TapeSaveProblem();
    return false;
}

namespace {

// Saves the state before the window goes, as WM_DESTROY would save it (a
// running program stopped). Returns whether the window may go: the state
// was saved, or the person chose to close anyway.
bool SaveBeforeClosing(HWND hwnd) {
    CalcState closing = State;
    closing.Status[S_RUNNING] = 0;
    ProfileProblem problem;
    if (SaveSession(&closing, &problem))
        return true;
    HINSTANCE inst = State.Instance ? State.Instance : VexiloInstance();
    MessageBeep(0);
    int answer = DialogBoxParam(inst, IDD_SAVE_FAILED, hwnd, SAVEFAILEDDLGPROC,
                                reinterpret_cast<LPARAM>(&problem));
    // A close from outside while the box was open (a signal, the end of a
    // script's input) closes without waiting for an answer.
    if (answer != IDOK && !QuitRequested())
        return false;
    MainItems.ClosedUnsaved = true;
    return true;
}

} // namespace

bool CloseCalculator(HWND hwnd) {
    if (!QuitRequested() && !SaveBeforeClosing(hwnd))
        return false;
    if (IsWindow(hwnd))
        DestroyWindow(hwnd);
    return true;
}
