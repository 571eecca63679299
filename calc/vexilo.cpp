// Program entry and the main window procedure.
#include "calc/vexilo.h"

#include "calc/command.h"
#include "calc/format.h"
#include "calc/fpu.h"
#include "calc/keyboard.h"
#include "calc/screen_reader.h"
#include "calc/steps.h"
#include "dialogs/dialogs.h"
#include "platform/clipboard.h"
#include "platform/ctl3d.h"
#include "platform/resources.h"
#include "platform/signals.h"
#include "program/program.h"
#include "program/tape.h"
#include "shell/shell.h"
#include "view/view.h"

// Starts the calculator, runs its message loop and answers the main window's messages.
// CreateMainWindow registers the window class and creates the window; WM_CREATE then loads the
// saved state, and WM_DESTROY saves it and posts the quit message that ends the loop in
// VexiloMain. VEXILOPROC puts a step frame around key, command and function messages, so that
// their changes to State can be undone as one. MainWindowMessage then passes them to the keyboard
// routing, the command path or the function handlers.
extern const ResourceTable VexiloResources;

namespace {
HWND g_mainWindow = nullptr;
KeptWindows g_keptWindows; // what the tape file said was open at the last close
} // namespace

HINSTANCE VexiloInstance() {
    return RegisterModule(&VexiloResources);
}

// The handle is checked at each call, so callers get null both before the window exists and after
// it is gone.
HWND MainWindow() {
    return IsWindow(g_mainWindow) ? g_mainWindow : nullptr;
}

HWND CreateMainWindow(HINSTANCE instance, HINSTANCE prevInstance) {
    MainItems.Ctl3dRegistered = Ctl3dRegister(instance) != FALSE;
    if (MainItems.Ctl3dRegistered)
        Ctl3dAutoSubclass(instance);

    if (!InstallFloatingPointTraps())
        MessageBeep(0);

    if (!prevInstance && !ClassRegistered("Vexilo")) {
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = VEXILOPROC;
        wc.cbClsExtra = 0;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hInstance = instance;
        wc.hIcon = LoadIcon(instance, IDI_VEXILO);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = MainItems.Ctl3dRegistered ? COLOR_BTNFACE + 1 : COLOR_WINDOW + 1;
        wc.lpszMenuName = nullptr;
        wc.lpszClassName = "Vexilo";
        RegisterClass(&wc);
    }

    // Screen readers hear the display as a number and each key's keyboard key.
    SetAccessibleDescriber(DescribeMainWindowControl);
    g_mainWindow = CreateDialog(instance, IDD_MAIN, nullptr, nullptr);
    if (g_mainWindow) {
        if (g_keptWindows.stack)
            SendMessage(g_mainWindow, WM_COMMAND, CMD_VIEW_STACK, 0);
        if (g_keptWindows.tape)
            SendMessage(g_mainWindow, WM_COMMAND, CMD_VIEW_TAPE, 0);
        g_keptWindows = KeptWindows{};
    }
    return g_mainWindow;
}

int VexiloMain(HINSTANCE instance, HINSTANCE prevInstance, const char*, int) {
    // Logout, shutdown, Ctrl+C and a lost terminal close the window the
    // normal way, so that WM_DESTROY saves the state.
    InstallQuitSignals();
    CreateMainWindow(instance, prevInstance);

    MSG msg{};
    // GetMessage returns 0 for WM_QUIT, whose wParam is the exit code, 0 from OnDestroy.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// Both ends of the range are included, and ids without a control are skipped.
void EnableControlRange(HWND hwnd, int first, int last, BOOL enable) {
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(hwnd, id))
            EnableWindow(c, enable);
}

namespace {

void OnCreate(HWND hwnd, LPARAM lParam) {
    g_mainWindow = hwnd;
    MainItems.ClosedUnsaved = false;
    LoadState(&State);
    MainItems.NextViewer = SetClipboardViewer(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    State.Instance = cs ? cs->hInstance : VexiloInstance();
    State.Status[S_MENUSKIP] = 0;
    ForgetKeyPresses(hwnd);
    ForgetSteps();
    // The tape goes on where it stopped, and the windows beside the
    // calculator that were open open again once it is shown.
    ForgetClosedViews();
    TapeForm kept;
    g_keptWindows = KeptWindows{};
    const bool read = ReadTapeFile(&kept, &g_keptWindows);
    StartTape(hwnd, read ? &kept : nullptr);
}

void OnDestroy(HWND hwnd) {
    State.Status[S_RUNNING] = 0;
    // Closed by a person, the state was saved already (saving again changes
    // nothing), or the person chose to lose it.
    if (!MainItems.ClosedUnsaved)
        SaveSession(&State, nullptr);
    ChangeClipboardChain(hwnd, MainItems.NextViewer);
    CloseHelp(hwnd);
    CloseViews(hwnd);
    ReleaseProgram();
    if (MainItems.Ctl3dRegistered)
        Ctl3dUnregister(State.Instance);
    g_mainWindow = nullptr;
    PostQuitMessage(0);
}

void OnActivate(HWND hwnd) {
    SetFocus(hwnd);
    // A key held while the activation changes may be released in another window, so decisions made
    // at earlier presses are dropped.
    ForgetKeyPresses(hwnd);
    // Entry position 0 means not yet set, as in a zero-filled record. Typing must start at index
    // 1, behind the blank sign position.
    if (State.Status[S_ENTRYPOS] == 0) {
        State.Display[0] = ' ';
        State.Status[S_ENTRYPOS] = 1;
        State.Status[S_EXPONENT] = 0;
    }
    // Activation comes many times in a window's life; the flag limits the subclassing to the
    // first.
    if (MainItems.Ctl3dRegistered && !MainItems.Subclassed)
        Ctl3dSubclassDlgEx(hwnd, 0x0000FFFF);
    MainItems.Subclassed = true;
}

void OnShowWindow(HWND hwnd, WPARAM shown) {
    if (!shown)
        return;
    UpdatePasteState(hwnd);
    SetDlgItemText(hwnd, IDC_DISPLAY, State.Display);
    SetDlgItemText(hwnd, IDC_LASTKEY, State.LastKey);
    ShowBaseIndicator(hwnd);
    ShowAngleIndicator(hwnd);
    ShowModeIndicator(hwnd);
    ShowFlagsIndicator(hwnd);
    // The loaded record may already have the ctrl layer active or hexadecimal as its base, so the
    // buttons are brought in line with it here.
    if (State.Status[S_CTRL] == 1)
        EnableControlRange(hwnd, IDC_SECONDARY_FIRST, IDC_SECONDARY_LAST, TRUE);
    // First to first plus 5 is six buttons, the hexadecimal digits A to F.
    if (State.Status[S_BASE] == ID_HEX)
        EnableControlRange(hwnd, IDC_LETTER_FIRST, IDC_LETTER_FIRST + 5, TRUE);
}

} // namespace

namespace {

// The messages that carry what the person does, and what the dialogs and
// programs send for them: each is a step, or part of the step around it.
bool MakesStep(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_COMMAND ||
           (msg >= WM_USER && msg <= WM_USER + 10);
}

LRESULT MainWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace

LRESULT VEXILOPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!MakesStep(msg))
        return MainWindowMessage(hwnd, msg, wParam, lParam);
    StepBegins(hwnd);
    LRESULT result = MainWindowMessage(hwnd, msg, wParam, lParam);
    StepEnds(hwnd);
    return result;
}

namespace {

// The function messages WM_USER+0 to WM_USER+9 of the dialogs and programs.
void FunctionMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg - WM_USER) {
    case 0:
        OnDisplayMode(hwnd, wParam, lParam);
        break;
    case 1:
        OnAngleMode(hwnd, wParam, lParam);
        break;
    case 2:
        OnBaseMode(hwnd, wParam, lParam);
        break;
    case 3:
        OnClear(hwnd, wParam, lParam);
        break;
    case 4:
        OnParts(hwnd, wParam, lParam);
        break;
    case 5:
        OnSetX(hwnd, wParam, lParam);
        break;
    case 6:
        OnProbability(hwnd, wParam, lParam);
        break;
    case 7:
        OnConvert(hwnd, wParam, lParam);
        break;
    case 8:
        OnVariables(hwnd, wParam, lParam);
        break;
    case 9:
        OnFlags(hwnd, wParam, lParam);
        break;
    default:
        break;
    }
}

LRESULT MainWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        OnCreate(hwnd, lParam);
        return 0;
    case WM_CLOSE:
        CloseCalculator(hwnd);
        return 0;
    case WM_DESTROY:
        OnDestroy(hwnd);
        return 0;
    case WM_ACTIVATE:
        OnActivate(hwnd);
        return 0;
    case WM_SYSCOLORCHANGE:
        if (MainItems.Ctl3dRegistered)
            Ctl3dColorChange();
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(hwnd, wParam);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        KeyboardRouting(hwnd, msg, wParam, lParam);
        return 0;
    case WM_SYSKEYUP:
        // Alt with a key is never a calculator key (the default procedure
        // opens the menu of that letter); a key let go while Alt is held
        // does not act either.
        KeyboardRouting(hwnd, msg, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_COMMAND: {
        const int code = static_cast<int>(wParam & 0xFFFF);
        // The windows beside the calculator open also while a program runs.
        if (OnViewCommand(hwnd, code))
            return 0;
        if (State.Status[S_RUNNING] == 1 && code != IDC_KEY_RS && code != IDC_KEY_C)
            return 0;
        if (OnStepCommand(hwnd, code))
            return 0;
        CommandPath(hwnd, code, lParam);
        return 0;
    }
    case WM_INITMENU: {
        HMENU sys = GetSystemMenu(hwnd, FALSE);
        EnableMenuItem(sys, SC_MAXIMIZE, MF_GRAYED);
        EnableMenuItem(sys, SC_SIZE, MF_GRAYED);
        return 0;
    }
    case WM_MENUSELECT:
        State.Status[S_MENUSKIP] = 1;
        return 0;
    case WM_DRAWCLIPBOARD:
        UpdatePasteState(hwnd);
        if (MainItems.NextViewer)
            SendMessage(MainItems.NextViewer, WM_DRAWCLIPBOARD, 0, 0);
        return 0;
    case WM_CHANGECBCHAIN:
        // On Windows 3.1 the low word of lParam held the next window; a
        // handle here needs the whole lParam.
        if (reinterpret_cast<HWND>(wParam) == MainItems.NextViewer)
            MainItems.NextViewer = reinterpret_cast<HWND>(lParam);
        if (MainItems.NextViewer)
            SendMessage(MainItems.NextViewer, WM_CHANGECBCHAIN, wParam, lParam);
        return 0;
    case WM_USER + 0:
    case WM_USER + 1:
    case WM_USER + 2:
    case WM_USER + 3:
    case WM_USER + 4:
    case WM_USER + 5:
    case WM_USER + 6:
    case WM_USER + 7:
    case WM_USER + 8:
    case WM_USER + 9:
        // The step records what the function messages do.
        StepMessageBegins(msg, wParam, lParam);
        FunctionMessage(hwnd, msg, wParam, lParam);
        StepMessageEnds(msg);
        return 0;
    case WM_USER + 10:
        CommandPath(hwnd, static_cast<int>(wParam & 0xFFFF), lParam);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace
