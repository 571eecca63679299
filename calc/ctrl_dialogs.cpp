// The modal dialogs of the ctrl layer.
#include "calc/ctrl_dialogs.h"

#include "calc/command.h"
#include "calc/entry.h"
#include "calc/format.h"
#include "dialogs/dialogs.h"

// Each function here blocks in RunModalDialog until its dialog closes, handing over its LPARAM as
// 0, a current status word or the address of calculator data. Only MemoryDialog looks at the
// result, to open a second dialog.
void PartsDialog(HWND hwnd) {
    RunModalDialog(hwnd, IDD_PARTS, PARTSDLGPROC, 0);
}

void AngleDialog(HWND hwnd) {
    RunModalDialog(hwnd, IDD_ANGLE, ANGLEDLGPROC, State.Status[S_ANGLE]);
}

void DisplayDialog(HWND hwnd) {
    // Two settings share one LPARAM: mode in the low word, digits in the high word, so 6 digits
    // give 6 * 65536 + mode.
    RunModalDialog(hwnd, IDD_DISPLAY, DISPLAYDLGPROC,
                   MAKELONG(static_cast<WORD>(State.Status[S_DISPMODE]),
                            static_cast<WORD>(State.Status[S_DIGITS])));
}

void ClearDialog(HWND hwnd) {
    RunModalDialog(hwnd, IDD_CLEAR, CLEARDLGPROC, 0);
}

void ConvertDialog(HWND hwnd) {
    RunModalDialog(hwnd, IDD_CONVERT, CONVERTDLGPROC, 0);
}

void BaseDialog(HWND hwnd) {
    RunModalDialog(hwnd, IDD_BASE, BASEDLGPROC, State.Status[S_BASE]);
}

void FlagsDialog(HWND hwnd) {
    // The address of the array in State is passed, not a copy.
    RunModalDialog(hwnd, IDD_FLAGS, PROGRAMFLAGSDLGPROC,
                   reinterpret_cast<LPARAM>(State.ProgramFlags));
}

void StatisticsDialog(HWND hwnd) {
    RunModalDialog(hwnd, IDD_STATISTICS, STATISTICSDLGPROC, reinterpret_cast<LPARAM>(State.Stat));
}

void ProbabilityDialog(HWND hwnd) {
    RunModalDialog(hwnd, IDD_PROBABILITY, PROBABILITYDLGPROC, 0);
}

void MemoryDialog(HWND hwnd) {
    int choice = RunModalDialog(hwnd, IDD_MEMORY, MEMORYDLGPROC, 0);
    if (choice == ID_MEMORY_VARIABLES) {
        ShowLastKey(hwnd, "variables");
        // A local is enough, since the modal call returns before param goes out of scope.
        VariablesDialogParam param{State.Variables, State.Display};
        RunModalDialog(hwnd, IDD_VARIABLES, VIEWDLGPROC, reinterpret_cast<LPARAM>(&param));
    } else if (choice == ID_MEMORY_PROGRAM || choice == ID_MEMORY_SYSTEM) {
        ShowLastKey(hwnd, "system");
        RunModalDialog(hwnd, IDD_ABOUT, ABOUTDLGPROC, 0);
    }
    // Any other result leaves the ctrl layer on.
    if (choice == ID_MEMORY_PROGRAM || choice == ID_MEMORY_VARIABLES || choice == ID_MEMORY_SYSTEM)
        EndCtrlLayer(hwnd);
    // Runs whatever the choice, even when no second dialog opened.
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}
