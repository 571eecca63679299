// The tape window: the tape's lines, shown again whenever the tape
// changed, and its Copy, Clear and Save buttons.
#include "calc/steps.h"
#include "calc/vexilo.h"
#include "platform/commdlg.h"
#include "program/program.h"
#include "program/tape.h"
#include "shell/shell.h"
#include "view/windows.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

HWND g_tape = nullptr;
unsigned g_shownGeneration = 0;        // the tape generation the window shows
std::vector<std::string> g_shownLines; // the lines its list holds
// The window looks at the tape's generation again once the message that
// made the step is done, so that it also sees a line that a watcher told
// after this one wrote.
constexpr UINT kLookAgain = WM_USER + 100;
bool g_lookPending = false;

// The longest path the save dialog gives.
constexpr int kSavePathSize = 4096;

// The tape's text as its lines, without their line ends.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A step changes the tape at its end, so a long tape costs no more per step
// than a short one.
void ShowTape(HWND dlg) {
    g_shownGeneration = TapeGeneration();
    HWND list = GetDlgItem(dlg, IDC_TAPE_LINES);
    if (!list)
        return;
    ShowLines(list, g_shownLines, LinesOf(TapeText()));
    // The newest line is in view.
    LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    if (count > 0)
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
        g_shownLines.clear(); // a new window's list is empty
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
