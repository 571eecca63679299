// Keystroke programs: the held program text, loading, the interpreter, the
// program flags.
//
// A program is a text file of one command per line. LoadProgram
// (program/text.cpp) asks for the file when none is held, or reads it again
// when it changed on disk; the text is held as its first 8192 bytes and a
// zero byte. RunProgram (program/interpreter.cpp) works through it one line at
// a time: each line is matched against the command table
// (program/commands.cpp) in its order; key lines go to the main window as
// WM_USER+10 key commands, dialog functions as the dialogs' own messages, and
// the control lines (numbers, registers, tests, jumps, calls, counters, flags,
// input, pause) are carried out here (program/actions.cpp,
// program/counters.cpp, program/flags.cpp). After every line the main
// window's waiting messages are dispatched, so r/s and C can stop a run.
#pragma once

#include "calc/state.h"

#include <cmath>
#include <string>

// The program files' filter of the file dialogs (string IDS_FILTER), as the
// list of zero-ended items that the dialogs take; empty when the string
// cannot be loaded.
std::string ProgramFileFilter();
// Whether a program text is held.
bool ProgramHeld();
// Releases the held program text (if any).
void ReleaseProgram();
// Chooses (when none is held) or re-reads (when the file changed) the program
// file. Beeps on failure; a text read before stays held.
void LoadProgram(HWND hwnd);
// Runs the held program from where S_LABEL says (a label letter, ".", or
// the top); returns when it stops.
void RunProgram(HWND hwnd);
// The flags indicator (IDC_FLAGSIND).
void ShowFlagsIndicator(HWND hwnd);
// The input prompt (IDC_PROMPT): "input A??" while a program's input waits
// for register A (S_INPUT), else empty.
void ShowInputPrompt(HWND hwnd);

// ---------------------------------------------------------------------------
// Inside the program subsystem (and for its tests)
// ---------------------------------------------------------------------------

// The most bytes of a program file that are read.
constexpr int kProgramBytes = 8192;
// The longest number line that is read: the display buffer less its
// terminator.
constexpr int kNumberLineMax = kDisplaySize - 1;

// The held text: kProgramBytes bytes and a zero byte, or nullptr.
inline const char* ProgramText() {
    return Program.Text.get();
}
// Where the text ends: its first zero byte (at most kProgramBytes).
inline int ProgramLength() {
    return Program.Text ? Program.Length : 0;
}
// Changes whenever a text is read or released, so that positions into an
// older text are never used with a newer one.
inline unsigned ProgramGeneration() {
    return Program.Generation;
}
// The program file path as chosen (empty until a file was chosen).
const char* ProgramPath();

// The line that starts at pos (clamped into the text; ProgramLine is in
// calc/state.h). A position inside a line gives the rest of that line.
inline ProgramLine LineAt(int pos) {
    const int length = ProgramLength();
    if (pos < 0)
        pos = 0;
    if (pos >= length)
        return ProgramLine{length, length, length};
    const ProgramLine& line = Program.Index.Lines[Program.Index.LineOf[pos]];
    if (pos == line.start)
        return line;
    return ProgramLine{pos, pos > line.end ? pos : line.end, line.next};
}
// Whether the text at pos begins with the characters of word.
inline bool TextBeginsWith(int pos, const char* word) {
    const char* text = ProgramText();
    const int length = ProgramLength();
    if (!text || pos < 0)
        return false;
    for (int i = 0; word[i]; ++i)
        if (pos + i >= length || text[pos + i] != word[i])
            return false;
    return true;
}
// The first label line for label from the top of the text, as the index
// has it: for a call (call true) only one before the first "rtn" line.
// Labels are compared without regard to case.
inline bool FindLabelLine(char label, bool call, ProgramLine* found) {
    const ProgramLineIndex& index = Program.Index;
    const char upper = label >= 'a' && label <= 'z' ? static_cast<char>(label - 'a' + 'A') : label;
    const int k = (call ? index.CallLabel : index.JumpLabel)[static_cast<unsigned char>(upper)];
    if (!Program.Text || k < 0)
        return false;
    *found = index.Lines[static_cast<std::size_t>(k)];
    return true;
}

// What a line of the command table does.
enum class LineAction : unsigned char {
    Keys,        // key commands: the codes of the entry
    Number,      // a number line
    Stop,        // "stop"
    Store,       // "sto"
    Recall,      // "rcl"
    View,        // "view"
    Comment,     // "rem", "program"
    Statistic,   // the statistic of row arg
    SetFlag,     // "sf"
    ClearFlag,   // "cf"
    TestFlag,    // "fs?"
    Test,        // comparison arg (ProgramTest)
    Increment,   // "isg"
    Decrement,   // "dse"
    Goto,        // "gto"
    Call,        // "xeq"
    Complex,     // "cmplx": 17, 84 and the code of the line's ending
    Convert,     // the conversion transaction with radio arg
    Base,        // WM_USER+2 with base arg
    DisplayAll,  // WM_USER with ID_ALL
    DisplayMode, // WM_USER with mode arg, then the digit count
    Angle,       // WM_USER+1 with angle arg
    Parts,       // the number-parts transaction with radio arg
    Probability, // the probability transaction with radio arg
    Beep,        // "beep"
    Input,       // "input"
    Pause,       // "pse"
};

// The comparison tests, in the table's order.
enum ProgramTest : int {
    TEST_XNEY,
    TEST_XLTY,
    TEST_XGTY,
    TEST_XEQY,
    TEST_XNE0,
    TEST_XLT0,
    TEST_XGT0,
    TEST_XEQ0,
};

enum class LineMatch : unsigned char {
    Whole,  // the line is exactly the mnemonic
    Begins, // the line begins with the mnemonic
    Number, // the first character is a digit or "-"
};

// One entry of the command table.
struct ProgramCommand {
    const char* mnemonic;
    LineMatch match;
    LineAction action;
    int arg;             // statistic row, radio identifier, mode, test
    unsigned char count; // how many key codes
    unsigned short codes[3];
};

// The first entry of the command table that the line (of length characters,
// without its line end) matches, or nullptr for a line that is passed over.
const ProgramCommand* MatchProgramLine(const char* line, int length);
// The whole command table, in its order, and its number of entries: the tape
// finds the words of its lines here.
const ProgramCommand* ProgramCommandTable(int* count);

// How a line that was carried out lets the run go on.
enum class LineOutcome : unsigned char {
    Next,     // on with the next line
    SkipNext, // the next line is skipped
    Ended,    // the run has ended (its status field is written): return
};
// Carries out a line that the command table matched, except "gto" and "xeq",
// which move the interpreter itself. line is the line's content, without its
// line end.
LineOutcome CarryOutLine(HWND hwnd, const ProgramCommand& command, const char* line, int length);
// Ends the run: S_RUNNING 0, the restart mark S_RESTART 1, and the
// program-status field as given.
void EndRun(HWND hwnd, const char* status);

// The register that a register operand names: 0 to 25 for a letter, 26 for
// the index ending "i`", kIndirectOperand for "(i)", kNoRegister otherwise.
constexpr int kIndirectOperand = -2;
constexpr int kNoRegister = -1;
enum RegisterForms : int {
    FORMS_LETTER = 1,   // a letter, either case
    FORMS_INDEX = 2,    // the index ending
    FORMS_INDIRECT = 4, // "(i)"
};
int RegisterOperand(const char* line, int length, int forms);
// The digit count of "fix" and "sci": the last two characters read as a
// decimal number, blanks skipped first, stopping at the first non-digit.
int DigitCountOperand(const char* line, int length);
// The key code that the end of a "cmplx" line names, or 0 for none.
int ComplexEndingCode(const char* line, int length);

// One step of "isg" (increment true) or "dse" on a loop counter iiiii.fffcc.
// Writes the new counter and returns whether the next line is skipped.
// What is no counter (not a number, an infinity, a value for which
// CounterOverflows holds) is left alone and skips nothing.
bool CounterStep(Real* counter, bool increment);
// Half a unit in the last place above the largest double: from here on a
// value rounds to infinity when it is rounded to double precision (the tie
// rounds to the even 2^1024).
constexpr Real kDoubleOverflow = 0x1.fffffffffffff8p+1023L;
// Whether rounding the register to double precision, the first step of
// reading a counter, overflows: a finite value from kDoubleOverflow on.
inline bool CounterOverflows(Real counter) {
    return std::isfinite(counter) && std::fabs(counter) >= kDoubleOverflow;
}

// The text of the flags indicator: a digit in the column of each set flag.
void FlagsIndicatorText(const Word* flags, char text[5]);
