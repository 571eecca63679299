// The calculator's state: one record, CalcState, for the whole run, and the
// records the main window keeps beside it, which are not saved. Everything
// the calculator changes while it runs lives here; ResetCalculator puts it
// all back as it is at the start of the process.
//
// Where things happen (the road of one key):
//   platform (a screen) -> message queue -> VEXILOPROC (calc/vexilo.cpp)
//   -> keyboard routing and key translation (calc/keyboard.cpp) or WM_COMMAND
//   -> the command path (calc/command.cpp), which decides by the status words
//      what the code means now: register letter (calc/registers.cpp), label
//      (program/), hexadecimal digit or editing key (calc/entry.cpp), the ctrl
//      layer, the hyp and cmplx prefixes, or the key's own operation
//      (calc/realops.cpp, calc/complex.cpp), or a modal dialog (dialogs/);
//      what each key does in each layer is its row of the key table
//      (calc/keys.h).
//   Every operation reads x from the display line (DisplayValue, calc/entry.h)
//   and ends by formatting x into it (ShowResult, calc/format.h).
// The function dialogs hand their results back to VEXILOPROC as the private
// messages WM_USER+0 to WM_USER+9; the program interpreter feeds keys through
// WM_USER+10.
#pragma once

#include "calc/error_state.h"
#include "calc/real.h"
#include "platform/fileio.h"
#include "platform/win.h"
#include "resources/ids.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kStatusWords = 28;
constexpr int kProgramFlags = 6;
constexpr int kLastKeySize = 50;
constexpr int kVariables = 30;
constexpr int kIndexRegister = 26; // i, after the registers a to z
constexpr int kStatSums = 6;

struct CalcState {
    Word Status[kStatusWords];
    Word ProgramFlags[kProgramFlags];
    char Display[kDisplaySize]; // the display line's text: sign position, then the number
    char LastKey[kLastKeySize]; // the last-key text kept for the state file
    char KeyEcho[2];            // the character just typed, shown in the last-key line
    HINSTANCE Instance;
    Real Stack[5];              // x, y, z, t, last x
    Real Variables[kVariables]; // a to z (0 to 25), i (26), "(i)" (27), spare (28, 29)
    Real Stat[kStatSums];       // n, sum x, sum y, sum x², sum y², sum xy
};

// The one record. Zero-filled at program start.
extern CalcState State;

// The status words of the record, for the routines that work on them.
inline Word* Status() {
    return State.Status;
}

// Status words, by index.
enum StatusWord : int {
    S_SCRATCH = 0,   // pasting leaves a count here that nothing reads
    S_ENTRYPOS = 1,  // where the next typed character goes; 0 = not yet set
    S_NOLIFT = 2,    // 1 = the next number replaces x without lifting the stack
    S_NEWNUM = 3,    // 1 = the next digit starts a new number
    S_EXPONENT = 4,  // 0 = mantissa; 1 = "E" placed; then one more per character
    S_ANGLE = 5,     // ID_DEGREES, ID_RADIANS, ID_GRADS
    S_STO = 6,       // store pending
    S_RCL = 7,       // recall pending (also view)
    S_HYP = 8,       // hyp prefix pending
    S_CMPLX = 9,     // cmplx prefix pending
    S_CTRL = 10,     // ctrl layer active
    S_BASE = 11,     // ID_DECIMAL, ID_BINARY, ID_OCTAL, ID_HEX
    S_DISPMODE = 12, // ID_ALL, ID_FIXED, ID_SCIENTIFIC
    S_DIGITS = 13,   // digits for fixed and scientific display
    S_REGOP = 14,    // operator of a pending store or recall: 0 or the operator key's code
    S_LABEL = 15,    // 1 = a label is awaited; "A".."Z" or "." = run from there
    S_LABEL2 = 16,   // reserved: tested with S_LABEL, never set
    S_RUNNING = 17,  // a program runs
    S_RESTART = 18,  // the next run starts at the top
    S_VIEW = 19,     // view: the recall shows the register without changing x
    S_INPUT = 20,    // the register letter a program's input waits for
    S_MENUSKIP = 27, // the next key message after a menu selection is dropped
};

// ---------------------------------------------------------------------------
// Beside the record: kept by the main window for the whole run, not saved.
// Each type's defaults are its record's value at the start of the process.
// ---------------------------------------------------------------------------

// The pending error that ShowResult reports and clears: ErrorState, which
// the number routines record into (calc/error_state.h, with them in their
// leaf library).

// The registers of the dialog transactions (dialogs/transaction.h).
struct TransactionRegisters {
    Real SavedX = 0;             // conversion: x at the start, which Cancel restores
    Real PendingY = 0;           // conversion: what OK moves into y
    Real PendingResult = 0;      // probability: shown by each choice, put into x by OK
    std::uint32_t Generator = 1; // the random-number generator
    // What each transaction last wrote, or will write, to the last-key line.
    const char* ConvertLabel = "convert";
    const char* ProbabilityLabel = "probability";
    const char* PartsLabel = "parts";
};
extern TransactionRegisters Transactions;

// One line of the held program text: [start, end) is its content without
// the line end (the line feed, and a carriage return right before it); next
// is where the following line starts. A last line without a line feed ends
// at the end of the text, and next is then the end of the text.
struct ProgramLine {
    int start;
    int end;
    int next;
    int Length() const { return end - start; }
};

// The lines of the held text and its label lines, worked out when the text
// is read (program/text.cpp): the interpreter finds the line at a position,
// and a jump or a call its label line, in one look-up.
struct ProgramLineIndex {
    std::vector<ProgramLine> Lines;    // in the order of the text
    std::vector<std::uint16_t> LineOf; // for each position of the text, its line in Lines
    // For each label character, upper-cased: the first label line from the
    // top (JumpLabel), and the same where no "rtn" line stands before it
    // (CallLabel); -1 for none.
    std::array<std::int16_t, 256> JumpLabel{};
    std::array<std::int16_t, 256> CallLabel{};
};

// The program text that is held (program/text.cpp).
constexpr int kProgramPathSize = 256;
struct HeldProgram {
    std::unique_ptr<char[]> Text;     // kProgramBytes bytes and a zero byte, or none
    int Length = 0;                   // up to the first zero byte
    ProgramLineIndex Index;           // of the text held
    char Path[kProgramPathSize] = ""; // as chosen in the open dialog
    FileVersion RecordedVersion;      // of the file when its text was read
    unsigned Generation = 0;          // changes whenever a text is read or released
};
extern HeldProgram Program;

// Where the program interpreter stands in the held text
// (program/interpreter.cpp).
constexpr int kReturnStackDepth = 26; // the deepest nesting of subroutine calls
struct InterpreterPosition {
    int Current = 0;                     // start of the current line
    int Returns[kReturnStackDepth] = {}; // the line after each active xeq, most recent last
    int Depth = 0;
    unsigned Generation = 0; // the text the positions belong to
};
extern InterpreterPosition Interpreter;

// The creation parameters that the open modal dialog's procedure keeps
// while it is open (one modal dialog at a time).
struct DialogParameters {
    Word* Flags = nullptr;   // the Flags dialog: the program flags it changes
    char* Display = nullptr; // the Variables dialog: the display buffer a selection goes into
};
extern DialogParameters DialogParams;

// Items of the main window (calc/vexilo.cpp).
struct MainWindowItems {
    FARPROC DialogProc = nullptr; // instance of the modal dialog's procedure being shown
    HWND NextViewer = nullptr;    // the next window of the clipboard-viewer chain
    bool Ctl3dRegistered = false; // the 3-D control library accepted the registration
    bool Subclassed = false;      // the main window got its 3-D look
    // The person closed the calculator although its state could not be
    // saved (WM_DESTROY does not try again).
    bool ClosedUnsaved = false;
};
extern MainWindowItems MainItems;

// What the keyboard routing decided at each key's press, by virtual-key
// code (calc/keyboard.cpp): the command its release carries out (a key
// code, or a menu item of a chord), whose button is drawn pushed meanwhile.
// Code 0: the press did not reach the main window (it went to a dialog or a
// menu) or carries nothing, and the release does nothing.
struct KeyPress {
    int Code = 0;
    bool MenuItem = false;
};
constexpr int kVirtualKeys = 256;
struct KeyPresses {
    KeyPress ByKey[kVirtualKeys];
};
extern KeyPresses Presses;

// Every record above and CalcState as at the start of the process: the
// record zero-filled, no error pending, no program text held, no dialog
// open, no key pressed. For a fresh calculator in the same process (the
// tests, the fuzz targets, the soak); the state file is not read.
void ResetCalculator();
