// The calculator's state: one record, CalcState, for the whole run.
//
// Where things happen (the road of one key):
//   platform (a screen) -> message queue -> VEXILOPROC (calc/vexilo.cpp)
//   -> keyboard routing and key translation (calc/keyboard.cpp) or WM_COMMAND
//   -> the command path (calc/command.cpp), which decides by the status words
//      what the code means now: register letter (calc/registers.cpp), label
//      (program/), hexadecimal digit or editing key (calc/entry.cpp), the ctrl
//      layer, the hyp and cmplx prefixes, or the key's own operation
//      (calc/realops.cpp, calc/complex.cpp), or a modal dialog (dialogs/).
//   Every operation reads x from the display line (DisplayValue, calc/entry.h)
//   and ends by formatting x into it (ShowResult, calc/format.h).
// The function dialogs hand their results back to VEXILOPROC as the private
// messages WM_USER+0 to WM_USER+9; the program interpreter feeds keys through
// WM_USER+10.
#pragma once

#include "calc/modes.h"
#include "calc/real.h"
#include "platform/win.h"

constexpr int kStatusWords = 28;
constexpr int kProgramFlags = 6;
constexpr int kLastKeySize = 50;
constexpr int kVariables = 30;
constexpr int kStatSums = 6;

struct CalcState {
    Word Status[kStatusWords];
    Word ProgramFlags[kProgramFlags];
    char Display[kDisplaySize]; // the display line's text: sign position, then the number
    char LastKey[kLastKeySize]; // the last-key text kept for the state file
    char KeyEcho[2];            // the character just typed, shown in the last-key line
    HINSTANCE Instance;
    Real Stack[5];           // x, y, z, t, last x
    Real Variables[kVariables]; // a to z (0 to 25), i (26), "(i)" (27), spare (28, 29)
    Real Stat[kStatSums];       // n, sum x, sum y, sum x², sum y², sum xy
};

// The one record. Zero-filled at program start.
extern CalcState State;

// Status words, by index.
enum StatusWord : int {
    S_SCRATCH = 0,  // pasting leaves a count here that nothing reads
    S_ENTRYPOS = 1, // where the next typed character goes; 0 = not yet set
    S_NOLIFT = 2,   // 1 = the next number replaces x without lifting the stack
    S_NEWNUM = 3,   // 1 = the next digit starts a new number
    S_EXPONENT = 4, // 0 = mantissa; 1 = "E" placed; then one more per character
    S_ANGLE = 5,    // 201, 602, 603
    S_STO = 6,      // store pending
    S_RCL = 7,      // recall pending (also view)
    S_HYP = 8,      // hyp prefix pending
    S_CMPLX = 9,    // cmplx prefix pending
    S_CTRL = 10,    // ctrl layer active
    S_BASE = 11,    // 207, 208, 209, 210
    S_DISPMODE = 12, // 802, 1101, 803
    S_DIGITS = 13,  // digits for fixed and scientific display
    S_REGOP = 14,   // operator of a pending store or recall: 0, 107, 109, 106, 111
    S_LABEL = 15,   // 1 = a label is awaited; "A".."Z" or "." = run from there
    S_LABEL2 = 16,  // reserved: tested with S_LABEL, never set
    S_RUNNING = 17, // a program runs
    S_RESTART = 18, // the next run starts at the top
    S_VIEW = 19,    // view: the recall shows the register without changing x
    S_INPUT = 20,   // the register letter a program's input waits for
    S_MENUSKIP = 27, // the next key message after a menu selection is dropped
};

// Controls of the main window.
constexpr int IDC_DISPLAY = 304;
constexpr int IDC_LASTKEY = 309;
constexpr int IDC_BASEIND = 307;
constexpr int IDC_ANGLEIND = 308;
constexpr int IDC_MODEIND = 310;
constexpr int IDC_FLAGSIND = 312;
constexpr int IDC_PROGNAME = 311;
constexpr int IDC_PROGSTATUS = 313;
constexpr int IDC_PROMPT = 315;
constexpr int IDC_PASTE = 83;
constexpr int IDC_SECONDARY_FIRST = 2000, IDC_SECONDARY_LAST = 2035;
constexpr int IDC_LETTER_FIRST = 3000, IDC_LETTER_LAST = 3027;

// The main window template and the menu.
constexpr int IDD_MAIN = 300;
constexpr int IDM_MAIN = 100;
constexpr int IDI_VEXILO = 100;
constexpr int IDS_FILTER = 98;
