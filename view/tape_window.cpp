// The tape window: the tape's lines, shown again whenever the tape
// changed, and its Copy, Clear and Save buttons.
#include "calc/steps.h"
#include "calc/vexilo.h"
#include "platform/commdlg.h"
#include "program/program.h"
#include "program/tape.h"
#include "shell/shell.h"
#include "view/windows.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

HWND g_tape = nullptr;
bool g_tapeWentWithCalculator = false; // it was open when the calculator closed
unsigned g_shownGeneration = 0;        // the tape generation the window shows
unsigned g_shownBeginning = 0;         // ... and the beginning of the tape it shows
std::vector<std::string> g_shownLines; // the lines its list holds
std::size_t g_shownSettled = 0;        // of them, those the tape said stay as they are
// The window looks at the tape's generation again once the message that
// made the step is done, so that it also sees a line that a watcher told
// after this one wrote.
constexpr UINT kLookAgain = WM_USER + 100;
bool g_lookPending = false;

// The longest path the save dialog gives.
constexpr int kSavePathSize = 4096;

// A step changes the tape at its end: only the lines after those that the
// tape said stay are looked at again, so a long tape costs no more per step
// than a short one.
void ShowTape(HWND dlg) {
    g_shownGeneration = TapeGeneration();
    HWND list = GetDlgItem(dlg, IDC_TAPE_LINES);
    if (!list)
        return;
    if (TapeBeginning() != g_shownBeginning) {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        g_shownLines.clear();
        g_shownSettled = 0;
        g_shownBeginning = TapeBeginning();
    }
    const auto count = static_cast<std::size_t>(TapeLineCount());
    std::size_t same = std::min({g_shownSettled, g_shownLines.size(), count});
    while (same < g_shownLines.size() && same < count &&
           g_shownLines[same] == TapeLine(static_cast<int>(same)))
        ++same;
    const bool changed = same != g_shownLines.size() || same != count;
    for (std::size_t i = g_shownLines.size(); i > same; --i)
        SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(i - 1), 0);
    g_shownLines.resize(same);
    for (std::size_t i = same; i < count; ++i) {
        g_shownLines.push_back(TapeLine(static_cast<int>(i)));
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_shownLines.back().c_str()));
    }
    g_shownSettled = static_cast<std::size_t>(TapeSettledLines());
    // The newest line is in view.
    if (changed && count > 0)
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
}

void TapeWatcher(HWND, StepKind) {
    if (!IsWindow(g_tape))
        return;
    if (TapeGeneration() != g_shownGeneration)
        ShowTape(g_tape);
    if (!g_lookPending) {
        g_lookPending = true;
        PostMessage(g_tape, kLookAgain, 0, 0);
    }
}

void ShowSaveFailed(HWND dlg, const SaveResult& result);

void SaveTapeAs(HWND dlg) {
    std::string filter = ProgramFileFilter();
    if (filter.empty())
        filter.assign("Text Files (*.txt)\0*.txt\0", 26);
    char file[kSavePathSize] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dlg;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "txt";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (!GetSaveFileName(&ofn))
        return;
    SaveResult saved = SaveTape(file);
    if (!saved) {
        // The file chosen, whatever the links it was reached through.
        saved.path = file;
        ShowSaveFailed(dlg, saved);
    }
}

BOOL SaveFailedDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        const auto* result = reinterpret_cast<const SaveResult*>(lParam);
        SetDlgItemText(hwnd, IDC_TAPE_FAILED_PATH, result->path.c_str());
        std::string reason = SaveReason(*result);
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        SetDlgItemText(hwnd, IDC_TAPE_FAILED_REASON, (reason + ".").c_str());
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void ShowSaveFailed(HWND dlg, const SaveResult& result) {
    HINSTANCE inst = State.Instance ? State.Instance : VexiloInstance();
    MessageBeep(0);
    DialogBoxParam(inst, IDD_TAPE_FAILED, dlg, SaveFailedDialog, reinterpret_cast<LPARAM>(&result));
}

void TapeCommand(HWND dlg, int code) {
    switch (code) {
    case IDC_TAPE_COPY: {
        const std::string text = TapeText();
        CopyText(dlg, text.c_str(), text.size());
        break;
    }
    case IDC_TAPE_CLEAR:
        ClearTape();
        ShowTape(dlg);
        break;
    case IDC_TAPE_SAVE:
        SaveTapeAs(dlg);
        break;
    default:
        break;
    }
}

BOOL TapeDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (BesideWindowKey(hwnd, msg, wParam, lParam, {IDC_TAPE_COPY, IDC_TAPE_CLEAR, IDC_TAPE_SAVE}))
        return TRUE;
    if (msg == WM_COMMAND)
        TapeCommand(hwnd, LOWORD(wParam));
    if (BesideWindowMessage(hwnd, msg, wParam, lParam))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        g_tapeWentWithCalculator = false;
        g_shownLines.clear(); // a new window's list is empty
        g_shownSettled = 0;
        g_shownBeginning = TapeBeginning();
        ShowTape(hwnd);
        WatchSteps(TapeWatcher);
        g_lookPending = false;
        return FALSE; // the calculator keeps the focus
    case kLookAgain:
        g_lookPending = false;
        if (TapeGeneration() != g_shownGeneration)
            ShowTape(hwnd);
        return TRUE;
    case WM_DESTROY:
        g_tapeWentWithCalculator = !ClosedByPerson(hwnd);
        UnwatchSteps(TapeWatcher);
        if (g_tape == hwnd)
            g_tape = nullptr;
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void OpenTapeWindow(HWND main) {
    OpenBeside(main, g_tape, IDD_TAPE, TapeDialog);
}

void CloseTapeWindow() {
    if (IsWindow(g_tape))
        DestroyWindow(g_tape);
    g_tape = nullptr;
}

bool TapeWindowShown() {
    return IsWindow(g_tape) != FALSE || g_tapeWentWithCalculator;
}

void ForgetClosedTapeWindow() {
    g_tapeWentWithCalculator = false;
}
