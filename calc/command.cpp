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
    return code == 81 || code == 88 || code == 78 || code == 89 || code == 86 || code == 77;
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
    if (code == 110)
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
    EnableControlRange(hwnd, Hex() ? IDC_LETTER_FIRST + 6 : IDC_LETTER_FIRST, IDC_LETTER_FIRST + 25,
                       FALSE);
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
    if (choice == 1904) {
        ShowLastKey(hwnd, "variables");
        VariablesDialogParam param{State.Variables, State.Display};
        RunModalDialog(hwnd, IDD_VARIABLES, VIEWDLGPROC, reinterpret_cast<LPARAM>(&param));
    } else if (choice == 1903 || choice == 1905) {
        ShowLastKey(hwnd, "system");
        RunModalDialog(hwnd, IDD_ABOUT, ABOUTDLGPROC, 0);
    }
    if (choice == 1903 || choice == 1904 || choice == 1905)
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
    case 81: OpSquare(hwnd); break;
    case 88: OpTenPower(hwnd); break;
    case 78: OpLog(hwnd); break;
    case 89: OpPercent(hwnd); break;
    case 86: OpPercentChange(hwnd); break;
    case 77: SumMinus(hwnd); break;
    case 84: OpCmplxPrefix(hwnd); break;
    case 82: OpHypPrefix(hwnd); break;
    case 73: hyp ? OpHypAsin(hwnd) : OpAsin(hwnd); break;
    case 79: hyp ? OpHypAcos(hwnd) : OpAcos(hwnd); break;
    case 65: hyp ? OpHypAtan(hwnd) : OpAtan(hwnd); break;
    case 13: OpLastX(hwnd); break;
    case 85: WithLabel(hwnd, nullptr, IDD_PARTS, PARTSDLGPROC, 0); break;
    case 71: WithLabel(hwnd, "modes", IDD_ANGLE, ANGLEDLGPROC, St()[S_ANGLE]); break;
    case 69:
        WithLabel(hwnd, "disp", IDD_DISPLAY, DISPLAYDLGPROC,
                  MAKELONG(static_cast<WORD>(St()[S_DISPMODE]), static_cast<WORD>(St()[S_DIGITS])));
        break;
    case 8: WithLabel(hwnd, nullptr, IDD_CLEAR, CLEARDLGPROC, 0); break;
    case 55: WithLabel(hwnd, nullptr, IDD_CONVERT, CONVERTDLGPROC, 0); break;
    case 56:
    case 57: return; // nothing, and the layer stays on
    case 111: WithLabel(hwnd, "base", IDD_BASE, BASEDLGPROC, St()[S_BASE]); break;
    case 54:
        WithLabel(hwnd, "flags", IDD_FLAGS, PROGRAMFLAGSDLGPROC,
                  reinterpret_cast<LPARAM>(State.ProgramFlags));
        break;
    case 50:
        WithLabel(hwnd, "stat", IDD_STATISTICS, STATISTICSDLGPROC,
                  reinterpret_cast<LPARAM>(State.Stat));
        break;
    case 51: WithLabel(hwnd, nullptr, IDD_PROBABILITY, PROBABILITYDLGPROC, 0); break;
    case 109: MemoryChoice(hwnd); return; // ends the layer only after a choice
    case 4444: SwitchOff(hwnd); return;
    case 107: StartView(hwnd); break;
    default: break; // 52, 53, 106, 49, 48: nothing but the end of the layer
    }
    if (IsWindow(hwnd))
        EndCtrlLayer(hwnd);
}

// The primary function of a lettered key; prefixes already looked at.
void PrimaryFunction(HWND hwnd, int code) {
    switch (code) {
    case 81: OpSqrt(hwnd); break;
    case 88: OpExp(hwnd); break;
    case 78: OpLn(hwnd); break;
    case 89: OpPower(hwnd); break;
    case 86: OpInverse(hwnd); break;
    case 77: SumPlus(hwnd); break;
    case 82: OpRoll(hwnd); break;
    case 73: OpSin(hwnd); break;
    case 79: OpCos(hwnd); break;
    case 65: OpTan(hwnd); break;
    case 13: OpEnter(hwnd); break;
    case 85: OpSwap(hwnd); break;
    case 71: SignKey(hwnd); break;
    case 69: ExponentKey(hwnd); break;
    case 107: OpAdd(hwnd); break;
    case 109: OpSubtract(hwnd); break;
    case 106: OpMultiply(hwnd); break;
    case 111: OpDivide(hwnd); break;
    default:
        if (code >= '0' && code <= '9')
            DigitKey(hwnd, code);
        break;
    }
}

// The complex variant of a key, if it has one.
bool ComplexFunction(HWND hwnd, int code) {
    switch (code) {
    case 88: CxExp(hwnd); return true;
    case 78: CxLn(hwnd); return true;
    case 73: CxSin(hwnd); return true;
    case 79: CxCos(hwnd); return true;
    case 65: CxTan(hwnd); return true;
    case 71: CxSign(hwnd); return true;
    case 107: CxAdd(hwnd); return true;
    case 109: CxSubtract(hwnd); return true;
    case 106: CxMultiply(hwnd); return true;
    case 111: CxDivide(hwnd); return true;
    default: return false;
    }
}

// Steps 5 and 6: the hyp prefix (sin, cos, tan), the cmplx prefix, primary.
void PrefixOrPrimary(HWND hwnd, int code) {
    if (St()[S_HYP] == 1 && (code == 73 || code == 79 || code == 65)) {
        if (code == 73)
            OpSinh(hwnd);
        else if (code == 79)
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
        if (code == 84)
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
    if (code == 84) {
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
    if (code == 4444 && Running()) {
        St()[S_RUNNING] = 0;
        return;
    }
    if (RegisterAwaited()) {
        CancelRegister(hwnd);
        if (code == 8) {
            ShowLastKey(hwnd, "<<");
            return;
        }
    }
    if (CtrlOn()) {
        CtrlFunction(hwnd, code);
        return;
    }
    if (code == 8)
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
        EnableControlRange(hwnd, IDC_LETTER_FIRST, IDC_LETTER_FIRST + 25, TRUE);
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
    case 84:
    case 76:
        StoreOrRecallKey(hwnd, code, LetterIndex(code));
        return;
    case 107:
    case 109:
    case 106:
    case 111:
        OperatorKey(hwnd, code);
        return;
    case 110:
        DecimalPoint(hwnd);
        return;
    case 8:
    case 4444:
        BackspaceOrClear(hwnd, code);
        return;
    case 136:
        RunStopKey(hwnd);
        return;
    case 216:
    case 317:
        LabelKey(hwnd);
        return;
    case 17:
        CtrlKey(hwnd);
        return;
    case 80:
        // Copy takes x from the display line; a number being typed stays
        // on the display line with its cursor.
        State.Stack[0] = DisplayValue(State.Display, State.Status);
        CopyX(hwnd);
        ShowLastKey(hwnd, "copy");
        return;
    case 83:
        PasteKey(hwnd);
        return;
    case 72:
    case 74:
    case 87:
    case 91:
        HelpCommand(hwnd, code);
        return;
    case 90:
        ShowLastKey(hwnd, "about");
        RunModalDialog(hwnd, IDD_ABOUT, ABOUTDLGPROC, 0);
        return;
    case 70:
        SwitchOff(hwnd);
        return;
    case 8888:
        TakeDisplay(hwnd);
        return;
    case 16:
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
