// The command path: one code, routed by the status words.
//
// Precedence for the keys that carry a register letter: a waiting register
// letter, a waiting label, a hexadecimal digit, the ctrl layer, the hyp and
// cmplx prefixes, then the key's own operation. The keys that deviate from
// that order (sto, rcl, the operators, the point, <<, C, r/s, xeq, gto) have
// their own routines below. What a key does in each layer is its row of the
// key table (calc/keys.h).
#include "calc/command.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/keys.h"
#include "calc/registers.h"
#include "calc/stack.h"
#include "calc/steps.h"
#include "calc/vexilo.h"
#include "dialogs/dialogs.h"
#include "program/program.h"
#include "shell/shell.h"

#include <cstring>

namespace {

// The states the routing tells apart, by their status words.
// clang-format off
bool RegisterAwaited() { return Status()[S_STO] == 1 || Status()[S_RCL] == 1; }
bool LabelAwaited() { return Status()[S_LABEL] != 0 || Status()[S_LABEL2] != 0; }
bool CtrlOn() { return Status()[S_CTRL] == 1; }
bool Running() { return Status()[S_RUNNING] == 1; }
bool Hex() { return Status()[S_BASE] == ID_HEX; }
// clang-format on

// Digits that the base does not take (2 to 9 in binary, 8 and 9 in octal)
// and the point outside decimal base are ignored altogether: they neither
// start a new number nor lift the stack.
bool IgnoredEntryKey(int code) {
    Word base = Status()[S_BASE];
    if (code >= '0' && code <= '9') {
        int d = code - '0';
        return (base == ID_BINARY && d >= 2) || (base == ID_OCTAL && d >= 8);
    }
    if (code == IDC_KEY_POINT)
        return base != ID_DECIMAL;
    return false;
}

// Runs the program from label letter L ("A" to "Z") or "." (continue).
void RunFromLabel(HWND hwnd, char label) {
    StepRun(label);
    Status()[S_RUNNING] = 1;
    Status()[S_LABEL] = static_cast<Word>(static_cast<unsigned char>(label));
    char text[8];
    if (label == '.')
        std::strcpy(text, "xeq ..");
    else
        std::strcpy(text, "xeq ?"), text[4] = label;
    ShowLastKey(hwnd, text);
    EnableControlRange(hwnd, Hex() ? IDC_LETTER_G : IDC_LETTER_A, IDC_LETTER_Z, FALSE);
    RunProgram(hwnd);
    Status()[S_LABEL] = 0;
}

// A key's function in a layer, told to the step first.
void RunLayer(HWND hwnd, const KeypadKey& key, StepLayer layer, const KeyFunction& function) {
    StepKey(key.Code, layer);
    RunKeyFunction(hwnd, function);
}

// A register letter completes the pending store, recall or view.
void CompleteRegister(HWND hwnd, int index) {
    StepRegister(index);
    RegisterKey(hwnd, index);
}

// The ctrl-layer function of a key (with the hyp prefix, where the key has a
// variant for it), then what becomes of the layer.
void CtrlFunction(HWND hwnd, const KeypadKey& key) {
    bool hyp = Status()[S_HYP] == 1 && key.CtrlHyp.Run;
    if (hyp)
        RunLayer(hwnd, key, StepLayer::CtrlHyp, key.CtrlHyp);
    else
        RunLayer(hwnd, key, StepLayer::Ctrl, key.Ctrl);
    if (key.CtrlEnd == AfterCtrl::Ends && IsWindow(hwnd))
        EndCtrlLayer(hwnd);
}

// The hyp prefix (sin, cos, tan), the cmplx prefix (the keys with a complex
// variant), then the primary function.
void PrefixOrPrimary(HWND hwnd, const KeypadKey& key) {
    if (Status()[S_HYP] == 1 && key.Hyp.Run) {
        RunLayer(hwnd, key, StepLayer::Hyp, key.Hyp);
        return;
    }
    if (Status()[S_CMPLX] == 1 && key.Complex.Run) {
        RunLayer(hwnd, key, StepLayer::Complex, key.Complex);
        return;
    }
    RunLayer(hwnd, key, StepLayer::Primary, key.Primary);
}

void LetterKey(HWND hwnd, const KeypadKey& key) {
    if (RegisterAwaited()) {
        CompleteRegister(hwnd, RegisterIndex(key));
        return;
    }
    if (LabelAwaited()) {
        RunFromLabel(hwnd, key.Letter);
        return;
    }
    if (Hex() && HexDigitOf(key)) {
        AppendChar(hwnd, HexDigitOf(key));
        return;
    }
    if (CtrlOn()) {
        CtrlFunction(hwnd, key);
        return;
    }
    PrefixOrPrimary(hwnd, key);
}

void StoreOrRecallKey(HWND hwnd, const KeypadKey& key) {
    if (!RegisterAwaited() && !CtrlOn() && !LabelAwaited()) {
        RunLayer(hwnd, key, StepLayer::Primary, key.Primary);
        return;
    }
    if (LabelAwaited()) {
        RunFromLabel(hwnd, key.Letter);
        return;
    }
    if (RegisterAwaited()) {
        CompleteRegister(hwnd, RegisterIndex(key));
        return;
    }
    CtrlFunction(hwnd, key);
}

void OperatorKey(HWND hwnd, const KeypadKey& key) {
    if (RegisterAwaited()) {
        ChooseRegisterOperator(hwnd, key.Code);
        return;
    }
    if (CtrlOn()) {
        CtrlFunction(hwnd, key);
        return;
    }
    PrefixOrPrimary(hwnd, key);
}

void DecimalPoint(HWND hwnd, const KeypadKey& key) {
    if (RegisterAwaited()) {
        CompleteRegister(hwnd, RegisterIndex(key));
        return;
    }
    if (LabelAwaited()) {
        RunFromLabel(hwnd, '.');
        return;
    }
    if (Status()[S_BASE] != ID_DECIMAL)
        return;
    DecimalPointKey(hwnd);
}

void BackspaceOrClear(HWND hwnd, const KeypadKey& key) {
    if (key.Code == IDC_KEY_C && Running()) {
        Status()[S_RUNNING] = 0;
        return;
    }
    if (RegisterAwaited()) {
        CancelRegister(hwnd);
        if (key.Code == IDC_KEY_BACKSPACE) {
            ShowLastKey(hwnd, key.Primary.LastKey);
            return;
        }
    }
    if (CtrlOn()) {
        CtrlFunction(hwnd, key);
        return;
    }
    RunLayer(hwnd, key, StepLayer::Primary, key.Primary);
}

void RunStopKey(HWND hwnd) {
    if (Running()) {
        Status()[S_RUNNING] = 0;
        return;
    }
    if (RegisterAwaited()) {
        StepRegister(kStepIndirect);
        IndirectRegisterKey(hwnd);
        return;
    }
    if (CtrlOn() || !ProgramHeld()) {
        EndCtrlLayer(hwnd);
        ReleaseProgram();
        LoadProgram(hwnd);
        if (ProgramHeld())
            ShowLastKey(hwnd, "rs");
        return;
    }
    LoadProgram(hwnd);
    if (ProgramHeld()) {
        StepRun(0);
        Status()[S_RUNNING] = 1;
        RunProgram(hwnd);
    }
}

void LabelKey(HWND hwnd) {
    if (RegisterAwaited()) {
        if (CtrlOn())
            EndCtrlLayer(hwnd);
        return;
    }
    LoadProgram(hwnd);
    if (!ProgramHeld())
        return;
    ShowLastKey(hwnd, "xeq A..Z..");
    if (!Running())
        EnableControlRange(hwnd, IDC_LETTER_A, IDC_LETTER_Z, TRUE);
    State.Stack[0] = DisplayValue(State.Display, State.Status);
    Lift(State.Stack);
    Status()[S_LABEL] = 1;
    if (CtrlOn())
        EndCtrlLayer(hwnd);
}

void CtrlKey(HWND hwnd) {
    if (CtrlOn()) {
        EndCtrlLayer(hwnd);
        return;
    }
    ShowLastKey(hwnd, "ctrl");
    if (!Running())
        EnableControlRange(hwnd, IDC_SECONDARY_FIRST, IDC_SECONDARY_LAST, TRUE);
    Status()[S_CTRL] = 1;
}

} // namespace

void EndCtrlLayer(HWND hwnd) {
    Status()[S_CTRL] = 0;
    EnableControlRange(hwnd, IDC_SECONDARY_FIRST, IDC_SECONDARY_LAST, FALSE);
}

int RunModalDialog(HWND hwnd, int templateId, DLGPROC proc, LPARAM param) {
    HINSTANCE inst = State.Instance ? State.Instance : VexiloInstance();
    MainItems.DialogProc = MakeProcInstance(proc, inst);
    ShowStepItems(hwnd); // no undo while the dialog is open
    int result = DialogBoxParam(inst, templateId, hwnd, MainItems.DialogProc, param);
    FreeProcInstance(MainItems.DialogProc);
    MainItems.DialogProc = nullptr;
    ShowStepItems(hwnd);
    return result;
}

void SwitchOff(HWND hwnd) {
    char line[kLastKeySize];
    GetDlgItemText(hwnd, IDC_LASTKEY, line, kLastKeySize);
    char loaded[kLastKeySize];
    std::memcpy(loaded, State.LastKey, sizeof loaded);
    std::memcpy(State.LastKey, line, sizeof line);
    ShowLastKey(hwnd, "off");
    if (!CloseCalculator(hwnd)) {
        // It stays on (its state could not be saved): as before off.
        std::memcpy(State.LastKey, loaded, sizeof loaded);
        ShowLastKey(hwnd, line);
    }
}

namespace {

void Route(HWND hwnd, int code) {
    if (!IgnoredEntryKey(code))
        NewNumberStep(hwnd, code);

    const KeypadKey* key = FindKey(code);
    switch (code) {
    case IDC_KEY_STO:
    case IDC_KEY_RCL:
        StoreOrRecallKey(hwnd, *key);
        return;
    case IDC_KEY_ADD:
    case IDC_KEY_SUBTRACT:
    case IDC_KEY_MULTIPLY:
    case IDC_KEY_DIVIDE:
        OperatorKey(hwnd, *key);
        return;
    case IDC_KEY_POINT:
        DecimalPoint(hwnd, *key);
        return;
    case IDC_KEY_BACKSPACE:
    case IDC_KEY_C:
        BackspaceOrClear(hwnd, *key);
        return;
    case IDC_KEY_RS:
        RunStopKey(hwnd);
        return;
    case IDC_KEY_XEQ:
    case IDC_KEY_GTO:
        LabelKey(hwnd);
        return;
    case IDC_KEY_CTRL:
        CtrlKey(hwnd);
        return;
    case CMD_COPY:
        // Copy takes x from the display line; a number being typed stays
        // on the display line with its cursor.
        State.Stack[0] = DisplayValue(State.Display, State.Status);
        CopyX(hwnd);
        ShowLastKey(hwnd, "copy");
        return;
    case CMD_PASTE:
        PasteKey(hwnd);
        return;
    case CMD_HELP:
    case CMD_HELP_CONTENTS:
    case CMD_HELP_ON_HELP:
    case CMD_HELP_SEARCH:
        HelpCommand(hwnd, code);
        return;
    case CMD_ABOUT:
        ShowLastKey(hwnd, "about");
        RunModalDialog(hwnd, IDD_ABOUT, ABOUTDLGPROC, 0);
        return;
    case CMD_OFF:
        SwitchOff(hwnd);
        return;
    case CMD_TAKE_DISPLAY:
        TakeDisplay(hwnd);
        return;
    case CMD_SHIFT:
        return;
    default:
        break;
    }

    if (key && HasRegisterLetter(*key)) {
        if (IgnoredEntryKey(code) && !RegisterAwaited() && !LabelAwaited() && !CtrlOn())
            return;
        LetterKey(hwnd, *key);
        return;
    }
    // Any other code is typed as a character. Codes that are no character at
    // all (0, and above 255: only a stray WM_COMMAND carries them) are dropped.
    if (code > 0 && code < 256 && State.Status[S_EXPONENT] != 6)
        AppendChar(hwnd, static_cast<char>(code));
}

} // namespace

void CommandPath(HWND hwnd, int code, LPARAM) {
    SetFocus(hwnd);
    StepCommand(code);
    Route(hwnd, code);
}
