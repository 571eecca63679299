// The command path: one code, routed by the status words.
//
// Precedence for the keys that carry a register letter: a waiting register
// letter, a waiting label, a hexadecimal digit, the ctrl layer, the hyp and
// cmplx prefixes, then the key's own operation. The keys that deviate from
// that order (sto, rcl, the operators, the point, <<, C, r/s, xeq, gto) have
// their own routines below.
#include "calc/command.h"

#include "calc/complex.h"
#include "calc/entry.h"
#include "calc/format.h"
#include "calc/realops.h"
#include "calc/registers.h"
#include "calc/stack.h"
#include "calc/vexilo.h"
#include "dialogs/dialogs.h"
#include "program/program.h"
#include "shell/shell.h"

#include <cstring>

namespace {

Word* St() { return State.Status; }
bool RegisterAwaited() { return St()[S_STO] == 1 || St()[S_RCL] == 1; }
bool LabelAwaited() { return St()[S_LABEL] != 0 || St()[S_LABEL2] != 0; }
bool CtrlOn() { return St()[S_CTRL] == 1; }
bool Running() { return St()[S_RUNNING] == 1; }
bool Hex() { return St()[S_BASE] == ID_HEX; }

// The register index of each lettered key, or -1.
int LetterIndex(int code) {
    static constexpr int keys[26] = {81, 88, 78, 89, 86, 77, 84, 76, 82, 73, 79, 65, 13,
                                     85, 71, 69, 55, 56, 57, 52, 53, 54, 49, 50, 51, 48};
    for (int i = 0; i < 26; ++i)
        if (keys[i] == code)
            return i;
    return -1;
}

bool IsHexDigitKey(int code) {
    return code == IDC_KEY_SQRT || code == IDC_KEY_EXP || code == IDC_KEY_LN || code == IDC_KEY_POWER || code == IDC_KEY_INV || code == IDC_KEY_SUM;
}

// Digits that the base does not take (2 to 9 in binary, 8 and 9 in octal)
// and the point outside decimal base are ignored altogether: they neither
// start a new number nor lift the stack.
bool IgnoredEntryKey(int code) {
    Word base = St()[S_BASE];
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
    St()[S_RUNNING] = 1;
    St()[S_LABEL] = static_cast<Word>(static_cast<unsigned char>(label));
    char text[8];
    if (label == '.')
        std::strcpy(text, "xeq ..");
    else
        std::strcpy(text, "xeq ?"), text[4] = label;
    ShowLastKey(hwnd, text);
    EnableControlRange(hwnd, Hex() ? IDC_LETTER_G : IDC_LETTER_A, IDC_LETTER_Z, FALSE);
    RunProgram(hwnd);
    St()[S_LABEL] = 0;
}

void WithLabel(HWND hwnd, const char* label, int templateId, DLGPROC proc, LPARAM param) {
    if (label)
        ShowLastKey(hwnd, label);
    RunModalDialog(hwnd, templateId, proc, param);
}

// The Memory dialog and what it leads to.
void MemoryChoice(HWND hwnd) {
    ShowLastKey(hwnd, "mem");
    int choice = RunModalDialog(hwnd, IDD_MEMORY, MEMORYDLGPROC, 0);
    if (choice == ID_MEMORY_VARIABLES) {
        ShowLastKey(hwnd, "variables");
        VariablesDialogParam param{State.Variables, State.Display};
        RunModalDialog(hwnd, IDD_VARIABLES, VIEWDLGPROC, reinterpret_cast<LPARAM>(&param));
    } else if (choice == ID_MEMORY_PROGRAM || choice == ID_MEMORY_SYSTEM) {
        ShowLastKey(hwnd, "system");
        RunModalDialog(hwnd, IDD_ABOUT, ABOUTDLGPROC, 0);
    }
    if (choice == ID_MEMORY_PROGRAM || choice == ID_MEMORY_VARIABLES || choice == ID_MEMORY_SYSTEM)
        EndCtrlLayer(hwnd);
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}

void SwitchOff(HWND hwnd) {
    char line[kLastKeySize];
    GetDlgItemText(hwnd, IDC_LASTKEY, line, kLastKeySize);
    std::memcpy(State.LastKey, line, sizeof line);
    ShowLastKey(hwnd, "off");
    DestroyWindow(hwnd);
}

// The ctrl-layer function of a lettered key (or of C, the operators, r/s).
void CtrlFunction(HWND hwnd, int code) {
    bool hyp = St()[S_HYP] == 1;
    switch (code) {
    case IDC_KEY_SQRT: OpSquare(hwnd); break;
    case IDC_KEY_EXP: OpTenPower(hwnd); break;
    case IDC_KEY_LN: OpLog(hwnd); break;
    case IDC_KEY_POWER: OpPercent(hwnd); break;
    case IDC_KEY_INV: OpPercentChange(hwnd); break;
    case IDC_KEY_SUM: SumMinus(hwnd); break;
    case IDC_KEY_STO: OpCmplxPrefix(hwnd); break;
    case IDC_KEY_REG: OpHypPrefix(hwnd); break;
    case IDC_KEY_SIN: hyp ? OpHypAsin(hwnd) : OpAsin(hwnd); break;
    case IDC_KEY_COS: hyp ? OpHypAcos(hwnd) : OpAcos(hwnd); break;
    case IDC_KEY_TAN: hyp ? OpHypAtan(hwnd) : OpAtan(hwnd); break;
    case IDC_KEY_ENTER: OpLastX(hwnd); break;
    case IDC_KEY_XUY: WithLabel(hwnd, nullptr, IDD_PARTS, PARTSDLGPROC, 0); break;
    case IDC_KEY_SIGN: WithLabel(hwnd, "modes", IDD_ANGLE, ANGLEDLGPROC, St()[S_ANGLE]); break;
    case IDC_KEY_E:
        WithLabel(hwnd, "disp", IDD_DISPLAY, DISPLAYDLGPROC,
                  MAKELONG(static_cast<WORD>(St()[S_DISPMODE]), static_cast<WORD>(St()[S_DIGITS])));
        break;
    case IDC_KEY_BACKSPACE: WithLabel(hwnd, nullptr, IDD_CLEAR, CLEARDLGPROC, 0); break;
    case IDC_KEY_7: WithLabel(hwnd, nullptr, IDD_CONVERT, CONVERTDLGPROC, 0); break;
    case IDC_KEY_8:
    case IDC_KEY_9: return; // nothing, and the layer stays on
    case IDC_KEY_DIVIDE: WithLabel(hwnd, "base", IDD_BASE, BASEDLGPROC, St()[S_BASE]); break;
    case IDC_KEY_6:
        WithLabel(hwnd, "flags", IDD_FLAGS, PROGRAMFLAGSDLGPROC,
                  reinterpret_cast<LPARAM>(State.ProgramFlags));
        break;
    case IDC_KEY_2:
        WithLabel(hwnd, "stat", IDD_STATISTICS, STATISTICSDLGPROC,
                  reinterpret_cast<LPARAM>(State.Stat));
        break;
    case IDC_KEY_3: WithLabel(hwnd, nullptr, IDD_PROBABILITY, PROBABILITYDLGPROC, 0); break;
    case IDC_KEY_SUBTRACT: MemoryChoice(hwnd); return; // ends the layer only after a choice
    case IDC_KEY_C: SwitchOff(hwnd); return;
    case IDC_KEY_ADD: StartView(hwnd); break;
    default: break; // 52, 53, 106, 49, 48: nothing but the end of the layer
    }
    if (IsWindow(hwnd))
        EndCtrlLayer(hwnd);
}

// The primary function of a lettered key; prefixes already looked at.
void PrimaryFunction(HWND hwnd, int code) {
    switch (code) {
    case IDC_KEY_SQRT: OpSqrt(hwnd); break;
    case IDC_KEY_EXP: OpExp(hwnd); break;
    case IDC_KEY_LN: OpLn(hwnd); break;
    case IDC_KEY_POWER: OpPower(hwnd); break;
    case IDC_KEY_INV: OpInverse(hwnd); break;
    case IDC_KEY_SUM: SumPlus(hwnd); break;
    case IDC_KEY_REG: OpRoll(hwnd); break;
    case IDC_KEY_SIN: OpSin(hwnd); break;
    case IDC_KEY_COS: OpCos(hwnd); break;
    case IDC_KEY_TAN: OpTan(hwnd); break;
    case IDC_KEY_ENTER: OpEnter(hwnd); break;
    case IDC_KEY_XUY: OpSwap(hwnd); break;
    case IDC_KEY_SIGN: SignKey(hwnd); break;
    case IDC_KEY_E: ExponentKey(hwnd); break;
    case IDC_KEY_ADD: OpAdd(hwnd); break;
    case IDC_KEY_SUBTRACT: OpSubtract(hwnd); break;
    case IDC_KEY_MULTIPLY: OpMultiply(hwnd); break;
    case IDC_KEY_DIVIDE: OpDivide(hwnd); break;
    default:
        if (code >= '0' && code <= '9')
            DigitKey(hwnd, code);
        break;
    }
}

// The complex variant of a key, if it has one.
bool ComplexFunction(HWND hwnd, int code) {
    switch (code) {
    case IDC_KEY_EXP: CxExp(hwnd); return true;
    case IDC_KEY_LN: CxLn(hwnd); return true;
    case IDC_KEY_SIN: CxSin(hwnd); return true;
    case IDC_KEY_COS: CxCos(hwnd); return true;
    case IDC_KEY_TAN: CxTan(hwnd); return true;
    case IDC_KEY_SIGN: CxSign(hwnd); return true;
    case IDC_KEY_ADD: CxAdd(hwnd); return true;
    case IDC_KEY_SUBTRACT: CxSubtract(hwnd); return true;
    case IDC_KEY_MULTIPLY: CxMultiply(hwnd); return true;
    case IDC_KEY_DIVIDE: CxDivide(hwnd); return true;
    default: return false;
    }
}

// Steps 5 and 6: the hyp prefix (sin, cos, tan), the cmplx prefix, primary.
void PrefixOrPrimary(HWND hwnd, int code) {
    if (St()[S_HYP] == 1 && (code == IDC_KEY_SIN || code == IDC_KEY_COS || code == IDC_KEY_TAN)) {
        if (code == IDC_KEY_SIN)
            OpSinh(hwnd);
        else if (code == IDC_KEY_COS)
            OpCosh(hwnd);
        else
            OpTanh(hwnd);
        return;
    }
    if (St()[S_CMPLX] == 1 && ComplexFunction(hwnd, code))
        return;
    PrimaryFunction(hwnd, code);
}

void LetterKey(HWND hwnd, int code, int index) {
    if (RegisterAwaited()) {
        RegisterKey(hwnd, index);
        return;
    }
    if (LabelAwaited()) {
        RunFromLabel(hwnd, static_cast<char>('A' + index));
        return;
    }
    if (Hex() && IsHexDigitKey(code)) {
        HexDigitKey(hwnd, code);
        return;
    }
    if (CtrlOn()) {
        CtrlFunction(hwnd, code);
        return;
    }
    PrefixOrPrimary(hwnd, code);
}

void StoreOrRecallKey(HWND hwnd, int code, int index) {
    if (!RegisterAwaited() && !CtrlOn() && !LabelAwaited()) {
        if (code == IDC_KEY_STO)
            StartStore(hwnd);
        else
            StartRecall(hwnd);
        return;
    }
    if (LabelAwaited()) {
        RunFromLabel(hwnd, static_cast<char>('A' + index));
        return;
    }
    if (RegisterAwaited()) {
        RegisterKey(hwnd, index);
        return;
    }
    if (code == IDC_KEY_STO) {
        OpCmplxPrefix(hwnd);
        EndCtrlLayer(hwnd);
    } else {
        OpPi(hwnd); // ends the layer after its ShowResult
    }
}

void OperatorKey(HWND hwnd, int code) {
    if (RegisterAwaited()) {
        ChooseRegisterOperator(hwnd, code);
        return;
    }
    if (CtrlOn()) {
        CtrlFunction(hwnd, code);
        return;
    }
    PrefixOrPrimary(hwnd, code);
}

void DecimalPoint(HWND hwnd) {
    if (RegisterAwaited()) {
        RegisterKey(hwnd, 26);
        return;
    }
    if (LabelAwaited()) {
        RunFromLabel(hwnd, '.');
        return;
    }
    if (St()[S_BASE] != ID_DECIMAL)
        return;
    DecimalPointKey(hwnd);
}

void BackspaceOrClear(HWND hwnd, int code) {
    if (code == IDC_KEY_C && Running()) {
        St()[S_RUNNING] = 0;
        return;
    }
    if (RegisterAwaited()) {
        CancelRegister(hwnd);
        if (code == IDC_KEY_BACKSPACE) {
            ShowLastKey(hwnd, "<<");
            return;
        }
    }
    if (CtrlOn()) {
        CtrlFunction(hwnd, code);
        return;
    }
    if (code == IDC_KEY_BACKSPACE)
        BackspaceKey(hwnd);
    else
        OpClearX(hwnd);
}

void RunStopKey(HWND hwnd) {
    if (Running()) {
        St()[S_RUNNING] = 0;
        return;
    }
    if (RegisterAwaited()) {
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
        St()[S_RUNNING] = 1;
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
    St()[S_LABEL] = 1;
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
    St()[S_CTRL] = 1;
}

} // namespace

void EndCtrlLayer(HWND hwnd) {
    St()[S_CTRL] = 0;
    EnableControlRange(hwnd, IDC_SECONDARY_FIRST, IDC_SECONDARY_LAST, FALSE);
}

int RunModalDialog(HWND hwnd, int templateId, DLGPROC proc, LPARAM param) {
    HINSTANCE inst = State.Instance ? State.Instance : VexiloInstance();
    MainItems.DialogProc = MakeProcInstance(proc, inst);
    int result = DialogBoxParam(inst, templateId, hwnd, MainItems.DialogProc, param);
    FreeProcInstance(MainItems.DialogProc);
    MainItems.DialogProc = nullptr;
    return result;
}

void CommandPath(HWND hwnd, int code, LPARAM) {
    SetFocus(hwnd);
    if (!IgnoredEntryKey(code))
        NewNumberStep(hwnd, code);

    switch (code) {
    case IDC_KEY_STO:
    case IDC_KEY_RCL:
        StoreOrRecallKey(hwnd, code, LetterIndex(code));
        return;
    case IDC_KEY_ADD:
    case IDC_KEY_SUBTRACT:
    case IDC_KEY_MULTIPLY:
    case IDC_KEY_DIVIDE:
        OperatorKey(hwnd, code);
        return;
    case IDC_KEY_POINT:
        DecimalPoint(hwnd);
        return;
    case IDC_KEY_BACKSPACE:
    case IDC_KEY_C:
        BackspaceOrClear(hwnd, code);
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

    int index = LetterIndex(code);
    if (index >= 0) {
        if (IgnoredEntryKey(code) && !RegisterAwaited() && !LabelAwaited() && !CtrlOn())
            return;
        LetterKey(hwnd, code, index);
        return;
    }
    // Any other code is typed as a character. Codes that are no character at
    // all (0, and above 255: only a stray WM_COMMAND carries them) are dropped.
    if (code > 0 && code < 256 && State.Status[S_EXPONENT] != 6)
        AppendChar(hwnd, static_cast<char>(code));
}
