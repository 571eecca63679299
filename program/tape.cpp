// The tape: the recorder of the steps in the program language.
//
// The recorder sees each step from outside: the record before it, the
// record after it, and what the command path and the function messages
// told it on the way (the layer of the key that ran, the register that
// completed a store, the choices of a transaction). From these it writes
// the lines that do the same when a program runs them. The words come from
// the interpreter's command table itself, and every line written is one
// that the table reads back as meant.
//
// Where a key and its program line differ, the tape writes what makes the
// run agree with the keys:
// - A number is written when its entry ends, as its own line; a number line
//   always lifts the stack, so a number typed into the x that ENTER (or
//   last x) left to be replaced is written without that ENTER line.
// - Every operation reads x from the display line. A number typed in fixed
//   or scientific display is read whole while it is typed, but a number line
//   is shown rounded at once: such a number is written in "all" display,
//   and the display mode is set again after the step that took it.
// - sto, rcl, the cmplx prefix and copy make x the value the display line
//   shows (a shown result has more digits than the display line); the
//   program lines "sto" and "rcl" do not. Where the two differ, the tape
//   writes "rnd", which makes x that value (last x then holds it too); an
//   ENTER that a number replaces becomes "enter" and "reg".
// - After view, and after backspace wiped the display line, the display line
//   shows another value than x, and the next operation takes that value:
//   the tape writes the line that gives it ("rcl a", "0") before the next
//   operation, and nothing when a number comes first.
// - The modes (display, base, angle) and the flags are compared after every
//   step with those that the tape's lines leave, and the lines for the
//   difference are written.
//
// Steps are grouped as the step watchers tell them (calc/steps.h): undo
// takes the last step's lines off the tape and keeps them for redo.
#include "program/tape.h"

#include "calc/entry.h"
#include "calc/format_text.h"
#include "calc/keys.h"
#include "calc/messages.h"
#include "dialogs/statistics.h"
#include "platform/filewrite.h"
#include "program/program.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The words of the command table
// ---------------------------------------------------------------------------

// Whether the table reads line as the entry `want`.
bool ReadsAs(const std::string& line, const ProgramCommand* want) {
    return want && MatchProgramLine(line.data(), static_cast<int>(line.size())) == want;
}

// The first entry of the table for which pick holds.
template <typename Pick> const ProgramCommand* FindEntry(Pick pick) {
    int n = 0;
    const ProgramCommand* table = ProgramCommandTable(&n);
    for (int i = 0; i < n; ++i)
        if (pick(table[i]))
            return &table[i];
    return nullptr;
}

// The mnemonic of an entry, when the table reads it back as that entry.
std::string Mnemonic(const ProgramCommand* c) {
    if (!c || !ReadsAs(c->mnemonic, c))
        return {};
    return c->mnemonic;
}

// The key line that sends code alone.
const ProgramCommand* KeyEntry(int code) {
    return FindEntry([code](const ProgramCommand& c) {
        return c.action == LineAction::Keys && c.count == 1 && c.codes[0] == code;
    });
}

std::string KeyWord(int code) {
    return Mnemonic(KeyEntry(code));
}

// The key line of a key's secondary function: ctrl, then the key.
std::string CtrlWord(int code) {
    return Mnemonic(FindEntry([code](const ProgramCommand& c) {
        return c.action == LineAction::Keys && c.count == 2 && c.codes[0] == IDC_KEY_CTRL &&
               c.codes[1] == code;
    }));
}

// The hyperbolic line of a key: ctrl, reg (hyp), then the key.
std::string HypWord(int code) {
    return Mnemonic(FindEntry([code](const ProgramCommand& c) {
        return c.action == LineAction::Keys && c.count == 3 && c.codes[0] == IDC_KEY_CTRL &&
               c.codes[1] == IDC_KEY_REG && c.codes[2] == code;
    }));
}

const ProgramCommand* ActionEntry(LineAction action, int arg = 0) {
    return FindEntry([=](const ProgramCommand& c) {
        return c.action == action && c.arg == arg && c.count == 0;
    });
}

std::string ActionWord(LineAction action, int arg = 0) {
    return Mnemonic(ActionEntry(action, arg));
}

// "cmplx" and the key's own word, which names the key as the line's ending.
std::string ComplexWord(int code) {
    const ProgramCommand* entry = ActionEntry(LineAction::Complex);
    std::string key = KeyWord(code);
    if (!entry || key.empty())
        return {};
    std::string line = std::string(entry->mnemonic) + " " + key;
    if (!ReadsAs(line, entry) ||
        ComplexEndingCode(line.data(), static_cast<int>(line.size())) != code)
        return {};
    return line;
}

// A word and its operand, separated by a blank.
std::string WithOperand(const std::string& word, const std::string& operand) {
    return word.empty() ? word : word + " " + operand;
}

// ---------------------------------------------------------------------------
// What the recorder keeps
// ---------------------------------------------------------------------------

// The modes and flags as the tape's lines leave them.
struct Modes {
    Word base = ID_DECIMAL;
    Word display = ID_ALL;
    Word digits = 0;
    Word angle = ID_DEGREES;
    Word flags[4] = {};
};

Modes ModesOf(const CalcState& s) {
    Modes m;
    m.base = s.Status[S_BASE];
    m.display = s.Status[S_DISPMODE];
    m.digits = s.Status[S_DIGITS];
    m.angle = s.Status[S_ANGLE];
    for (int k = 0; k < 4; ++k)
        m.flags[k] = s.ProgramFlags[k] != 0 ? 1 : 0;
    return m;
}

// What stands between the steps: the number being typed, and the modes.
struct Pending {
    std::string number; // the number being typed, as its line; empty for none
    // What the display line shows in place of x (a wiped entry's 0, a viewed
    // register): the line that gives an operation that value, written
    // unless a number follows.
    std::string shown;
    long long replaces = -1; // the step whose ENTER (or last x) the number replaces
    Modes modes;
};

// The lines of one step.
struct Group {
    std::vector<std::string> lines;
    // ENTER and last x: what the step writes when a number typed next
    // replaces the x it left.
    bool omittable = false;
    bool signOnly = false; // a sign change of that x, which the number replaces too
    std::vector<std::string> alt;
    long long replaces = -1; // the earlier step whose alternative lines stand (its number)
    Pending after;           // what stands after the step
};

// The record as a step found it.
struct Snapshot {
    Word status[kStatusWords];
    Word flags[kProgramFlags];
    char display[kDisplaySize];
    Real stack[5];
};

Snapshot Take() {
    Snapshot s;
    std::memcpy(s.status, State.Status, sizeof s.status);
    std::memcpy(s.flags, State.ProgramFlags, sizeof s.flags);
    std::memcpy(s.display, State.Display, sizeof s.display);
    std::memcpy(s.stack, State.Stack, sizeof s.stack);
    return s;
}

// A transaction of the Convert, Parts or Probability dialog, from its start
// to OK or Cancel (a dialog's transaction is one step; the messages may also
// come one by one).
struct Transaction {
    UINT message = 0; // WM_USER+4, +6, +7; 0 for none open
    Real startX = 0;  // x and last x before the start
    Real startLastX = 0;
    std::vector<int> choices; // in order (probability: those that gave a result)
    bool seeded = false;
    WPARAM end = 0; // OK or Cancel
};

// What the command path and the messages told about the step.
struct Notes {
    bool key = false;
    int keyCode = 0;
    TapeLayer layer = TapeLayer::Primary;
    bool reg = false;
    int regIndex = 0;
    Word regStatus[kStatusWords] = {}; // the status words when the register completed
    bool run = false;
    char label = 0;
    // A transaction of the Convert, Parts or Probability dialog that OK or
    // Cancel settled in this step.
    bool settled = false;
    Transaction transaction;
    // The Statistics dialog's value.
    bool setX = false;
    std::string setXValue, setXLabel;
    // The Clear dialog.
    bool clear = false;
    WPARAM clearX = 0;
    LPARAM clearParts = 0;
    // The Variables dialog.
    WPARAM variables = 0;
};

struct Tape {
    bool started = false;
    std::vector<std::string> header;
    Pending start;
    std::deque<Group> groups;      // the steps that can be undone, oldest first
    std::vector<std::string> kept; // the lines of the steps before them
    long long dropped = 0;         // how many steps went into kept
    Pending keptAfter;             // what stands after them
    std::vector<Group> redo;       // the undone steps, the last undone last
    bool open = false;             // a step's lines that no step watcher took yet
    Group current;
    Pending now;
    unsigned generation = 1;
    // The step being recorded.
    int depth = 0;
    bool recording = false;
    Snapshot before{};
    Notes notes;
    Transaction transaction;
    // The text, made again when the generation changes.
    unsigned shown = 0;
    std::string text;
    int lines = 0;
};

Tape g_tape;

void NewGeneration() {
    ++g_tape.generation;
}

// ---------------------------------------------------------------------------
// Numbers and the display line
// ---------------------------------------------------------------------------

bool Typing(const Snapshot& s) {
    return s.status[S_NEWNUM] == 0 && std::memchr(s.display, '_', strnlen(s.display, kDisplaySize));
}

// x as the next operation takes it, and as a program has it after the
// number's line: the number being typed, or the x register.
Real EffectiveX(const Snapshot& s) {
    return Typing(s) ? DisplayValue(s.display, s.status) : s.stack[0];
}

bool SameReal(Real a, Real b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// The display line without its sign position's blank.
std::string Shown(const char* display) {
    std::string s(display, strnlen(display, kDisplaySize));
    std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "0" : s.substr(first);
}

// The number being typed as a number line: the display line up to its
// cursor. A number line starts with a digit or "-": a hexadecimal number
// that starts with a letter gets a 0 in front.
std::string TypedLine(const char* display) {
    std::string s(display, strnlen(display, kDisplaySize));
    std::size_t cursor = s.find('_');
    if (cursor != std::string::npos)
        s.erase(cursor);
    if (!s.empty() && s[0] == ' ')
        s.erase(0, 1);
    if (s.empty())
        return "0";
    std::size_t digit = s[0] == '-' ? 1 : 0;
    if (digit >= s.size() || !(s[digit] >= '0' && s[digit] <= '9'))
        s.insert(digit, "0");
    return s;
}

Real ValueOf(const std::string& line, Word base) {
    Word status[kStatusWords] = {};
    status[S_BASE] = base;
    char display[kDisplaySize] = {};
    std::strncpy(display, line.c_str(), kDisplaySize - 1);
    return DisplayValue(display, status);
}

// A value as a number line that reads back as exactly that value, in the
// base: decimal with the fewest digits that do (21 always do), the other
// bases as their integer digits. Empty for what no number line gives.
std::string ValueLine(Real v, Word base) {
    char text[kDisplaySize];
    if (base == ID_HEX || base == ID_OCTAL || base == ID_BINARY) {
        FormatDisplayText(text, sizeof text, v, base, ID_ALL, 0);
        return IsDisplayMessage(text, sizeof text) ? std::string() : TypedLine(text);
    }
    if (!std::isfinite(v))
        return {};
    for (int digits = 17; digits <= 21; ++digits) {
        FormatRealPrecision(text, sizeof text, "%.*LG", digits, v);
        std::string line = TypedLine(text);
        if (digits == 21 || SameReal(ValueOf(line, base), v))
            return line;
    }
    return {};
}

// x as the display line shows x in the modes m.
std::string Formatted(Real v, const Modes& m) {
    char text[kDisplaySize];
    FormatDisplayText(text, sizeof text, v, m.base, m.display, m.digits);
    return text;
}

// The display line shows an error's message in place of the value v.
bool ShowsError(const char* display, Real v, const Modes& m) {
    return IsDisplayMessage(display, kDisplaySize) && Formatted(v, m) != display;
}

// Whether x differs from the value of the display line: the keys that read
// the display line into x then change x.
bool Rounds(const Snapshot& s) {
    if (Typing(s))
        return false;
    return !SameReal(s.stack[0], DisplayValue(s.display, s.status));
}

// ---------------------------------------------------------------------------
// Lines and the modes they leave
// ---------------------------------------------------------------------------

// Writes a line and follows what it does to the modes.
void Emit(std::vector<std::string>& out, Modes& m, const std::string& line) {
    if (line.empty())
        return;
    out.push_back(line);
    const ProgramCommand* c = MatchProgramLine(line.data(), static_cast<int>(line.size()));
    if (!c)
        return;
    switch (c->action) {
    case LineAction::Base:
        m.base = static_cast<Word>(c->arg);
        break;
    case LineAction::DisplayAll:
        m.display = ID_ALL;
        break;
    case LineAction::DisplayMode:
        m.display = static_cast<Word>(c->arg);
        m.digits = static_cast<Word>(DigitCountOperand(line.data(), static_cast<int>(line.size())));
        break;
    case LineAction::Angle:
        m.angle = static_cast<Word>(c->arg);
        break;
    case LineAction::SetFlag:
    case LineAction::ClearFlag: {
        int k = line.back() - '0';
        if (k >= 0 && k < 4)
            m.flags[k] = c->action == LineAction::SetFlag ? 1 : 0;
        break;
    }
    case LineAction::Convert:
        // The time conversions set the display mode as they convert.
        if (c->arg == ID_HOURS_TO_HMS) {
            m.display = ID_FIXED;
            m.digits = 6;
        } else if (c->arg == ID_HMS_TO_HOURS) {
            m.display = ID_ALL;
        }
        break;
    default:
        break;
    }
}

void Comment(std::vector<std::string>& out, const std::string& text) {
    out.push_back(ActionWord(LineAction::Comment) + " " + text);
}

std::string DisplayLine(Word mode, Word digits) {
    if (mode == ID_FIXED || mode == ID_SCIENTIFIC) {
        int n = digits < 0 ? 0 : digits > 99 ? 99 : digits;
        return WithOperand(ActionWord(LineAction::DisplayMode, mode), std::to_string(n));
    }
    return ActionWord(LineAction::DisplayAll, ID_ALL);
}

// The lines that take the modes m to the modes want.
void Sync(std::vector<std::string>& out, Modes& m, const Modes& want) {
    if (want.base != m.base)
        Emit(out, m, ActionWord(LineAction::Base, want.base));
    bool digitsShown = want.display == ID_FIXED || want.display == ID_SCIENTIFIC;
    if (want.display != m.display || (digitsShown && want.digits != m.digits))
        Emit(out, m, DisplayLine(want.display, want.digits));
    if (want.angle != m.angle)
        Emit(out, m, ActionWord(LineAction::Angle, want.angle));
    for (int k = 0; k < 4; ++k)
        if (want.flags[k] != m.flags[k])
            Emit(
                out, m,
                WithOperand(ActionWord(want.flags[k] ? LineAction::SetFlag : LineAction::ClearFlag),
                            std::to_string(k)));
}

// The pending number's lines. A number that the display mode would show
// rounded is written in "all" display: the operation after it reads it
// whole, as it read the number being typed.
void Flush(std::vector<std::string>& out, Pending& p) {
    if (!p.shown.empty()) {
        Emit(out, p.modes, p.shown);
    } else if (!p.number.empty()) {
        Real v = ValueOf(p.number, p.modes.base);
        Word b = p.modes.base;
        bool decimal = b != ID_HEX && b != ID_OCTAL && b != ID_BINARY;
        if (decimal && p.modes.display != ID_ALL &&
            !SameReal(ValueOf(Formatted(v, p.modes), p.modes.base), v))
            Emit(out, p.modes, ActionWord(LineAction::DisplayAll, ID_ALL));
        Emit(out, p.modes, p.number);
    }
    p.number.clear();
    p.shown.clear();
}

// The two lines that make x the value of the display line where a number
// line comes next: its lift pushes out the t that they change.
void RoundX(std::vector<std::string>& out, Modes& m) {
    Emit(out, m, KeyWord(IDC_KEY_ENTER));
    Emit(out, m, KeyWord(IDC_KEY_REG));
}

// The line that makes x the value of the display line and leaves the stack
// alone: the rounding part, which reads x from the display line as the keys
// do (last x then holds that value too).
void ShownX(std::vector<std::string>& out, Modes& m) {
    Emit(out, m, ActionWord(LineAction::Parts, ID_ROUND));
}

// The register's line: "sto a", "rcl+ b", "sto i`", "rcl (i)".
std::string RegisterLine(const Word* status, int index) {
    bool store = status[S_STO] == 1;
    std::string verb = ActionWord(store ? LineAction::Store : LineAction::Recall);
    if (verb.empty())
        return {};
    if (Word op = status[S_REGOP]) {
        std::string sign = KeyWord(op); // "+", "-", "x", "/": the fourth character
        if (sign.size() != 1)
            return {};
        verb += sign;
    }
    std::string operand;
    if (index == kTapeIndirect)
        operand = "(i)";
    else if (index == kIndexRegister)
        operand = "i`";
    else if (index >= 0 && index < 26)
        operand = std::string(1, static_cast<char>('a' + index));
    else
        return {};
    return verb + " " + operand;
}

// ---------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------

// What a step writes, beside the pending number.
struct StepLines {
    std::vector<std::string> own; // the step's own lines
    bool replacesNumber = false;  // its line stands in place of the number being typed
    bool startsNumber = false;    // it begins a number (its own line is that number)
    bool omittable = false;       // ENTER or last x
    bool signOnly = false;        // the sign of the x that they left
    bool rounded = false;         // ... which made x the display line's value
    std::string shows;            // the line of what the display line now shows in place of x
};

// The lines of the conversion, parts and probability transactions: only
// what OK kept.
void TransactionLines(const Transaction& tx, const Snapshot& after, Modes& m, StepLines& out) {
    bool x = !SameReal(tx.startX, after.stack[0]);
    bool lastX = !SameReal(tx.startLastX, after.stack[4]);
    bool ok = tx.end == 1;
    if (tx.message == WM_USER + 4) { // parts: every choice starts from last x
        if (ok && !tx.choices.empty())
            Emit(out.own, m, ActionWord(LineAction::Parts, tx.choices.back()));
        else if (x || lastX) // x and last x became the display line's value
            Emit(out.own, m, ActionWord(LineAction::Parts, ID_ROUND));
        return;
    }
    if (tx.message == WM_USER + 6) { // probability: the last result counts
        if (tx.seeded)
            Emit(out.own, m, ActionWord(LineAction::Probability, ID_SEED));
        if (ok && !tx.choices.empty())
            Emit(out.own, m, ActionWord(LineAction::Probability, tx.choices.back()));
        else if (x && !tx.seeded)
            ShownX(out.own, m);
        return;
    }
    // Conversions: each starts again from the x the transaction started from,
    // but for the time conversions, which go on from the one before.
    std::vector<int> kept;
    if (ok) {
        for (int id : tx.choices) {
            if (id != ID_HOURS_TO_HMS && id != ID_HMS_TO_HOURS)
                kept.clear();
            kept.push_back(id);
        }
    }
    for (int id : kept)
        Emit(out.own, m, ActionWord(LineAction::Convert, id));
    if (kept.empty() && x)
        ShownX(out.own, m);
}

// The statistic whose text is the value the dialog chose.
std::string StatisticLine(const std::string& value) {
    for (int k = 0; k < kStatistics; ++k) {
        char text[64];
        ErrorStateRecord failure = StatisticText(State.Stat, k, text, sizeof text);
        if (failure.MathError || failure.FpeKind || value != text)
            continue;
        std::string word = ActionWord(LineAction::Statistic, k);
        if (!word.empty())
            return word;
    }
    return {};
}

// ENTER and last x: their line, which a number typed next replaces.
void LeavesXToReplace(StepLines& s, Modes& m, const std::string& word, const Snapshot& before) {
    Emit(s.own, m, word);
    s.omittable = true;
    s.rounded = Rounds(before);
}

// A key that makes x the value of the display line, where a program line
// would not: "rnd" where the two differ.
void TakesShownX(StepLines& s, Modes& m, const Snapshot& before) {
    if (Rounds(before))
        ShownX(s.own, m);
}

// The step's own lines, from what the notes tell and the record shows.
StepLines Decide(int code, const Notes& n, const Snapshot& before, const Snapshot& after,
                 Modes& m) {
    StepLines s;
    const bool typedBefore = Typing(before);
    const bool typedAfter = Typing(after);

    if (n.settled) {
        TransactionLines(n.transaction, after, m, s);
        return s;
    }
    if (n.setX) {
        std::string word = StatisticLine(n.setXValue);
        if (!word.empty())
            Emit(s.own, m, word);
        else
            Comment(s.own, "statistic " + n.setXLabel);
        return s;
    }
    if (n.clear) {
        std::string what = "clear";
        if (n.clearX)
            what += " x";
        if (LOWORD(static_cast<std::uintptr_t>(n.clearParts)))
            what += " vars";
        if (HIWORD(static_cast<std::uintptr_t>(n.clearParts)))
            what += " sum";
        if (what != "clear")
            Comment(s.own, what);
        return s;
    }
    if (n.run) {
        std::string what = n.label == 0 ? "r/s" : n.label == '.' ? "xeq .." : "xeq ";
        if (n.label != 0 && n.label != '.')
            what += n.label;
        Comment(s.own, "ran the program (" + what + ")");
        return s;
    }
    if (n.reg) {
        const Word* st = n.regStatus;
        bool view = st[S_VIEW] == 1;
        std::string line = RegisterLine(st, n.regIndex);
        if (view) {
            // A view line stops a program: the step is a comment. The display
            // line shows the register, which the next operation takes as x.
            std::string shown = line.empty() ? "view" : "view" + line.substr(3);
            Comment(s.own, shown);
            if (!line.empty() && !ShowsError(after.display, after.stack[0], ModesOf(State)))
                s.shows = line;
        } else if (line.empty() || ShowsError(after.display, after.stack[0], ModesOf(State))) {
            Comment(s.own,
                    (line.empty() ? std::string("register") : line) + ": " + Shown(after.display));
        } else {
            Emit(s.own, m, line);
        }
        return s;
    }

    switch (code) {
    case CMD_COPY:
        Comment(s.own, "copy");
        TakesShownX(s, m, before);
        return s;
    case CMD_PASTE:
        if (after.status[S_NEWNUM] == 1 && !SameReal(before.stack[0], after.stack[0])) {
            Emit(s.own, m, ValueLine(after.stack[0], after.status[S_BASE]));
            s.replacesNumber = true;
            s.startsNumber = true;
        } else if (after.status[S_NEWNUM] == 1) {
            Emit(s.own, m, ValueLine(after.stack[0], after.status[S_BASE]));
            s.replacesNumber = true;
            s.startsNumber = true;
        }
        return s;
    case CMD_HELP:
    case CMD_HELP_CONTENTS:
    case CMD_HELP_ON_HELP:
    case CMD_HELP_SEARCH:
        Comment(s.own, "help");
        return s;
    case CMD_ABOUT:
        Comment(s.own, "about");
        return s;
    default:
        break;
    }

    if (!n.key) {
        // The entry keys, the prefixes, the label keys: nothing of their own.
        return s;
    }
    const int key = n.keyCode;
    switch (n.layer) {
    case TapeLayer::Primary:
        switch (key) {
        case IDC_KEY_ENTER:
            LeavesXToReplace(s, m, KeyWord(key), before);
            return s;
        case IDC_KEY_STO:
        case IDC_KEY_RCL:
            TakesShownX(s, m, before);
            return s;
        case IDC_KEY_C:
            if (typedBefore) {
                Emit(s.own, m, "0"); // the number being typed became 0
                s.replacesNumber = true;
            } else {
                // x becomes 0 where it stands: on the tape a 0 lifts the stack.
                Comment(s.own, "clear x");
                Emit(s.own, m, "0");
            }
            return s;
        case IDC_KEY_SIGN:
            if (typedBefore || typedAfter)
                return s; // the sign of the number being typed
            Emit(s.own, m, KeyWord(key));
            s.signOnly = before.status[S_NEWNUM] == 1 && before.status[S_NOLIFT] == 1;
            return s;
        case IDC_KEY_BACKSPACE:
        case IDC_KEY_E:
            return s; // entry
        default:
            break;
        }
        if (key >= '0' && key <= '9')
            return s;
        Emit(s.own, m, KeyWord(key));
        return s;
    case TapeLayer::Ctrl:
        switch (key) {
        case IDC_KEY_STO: // the cmplx prefix
            TakesShownX(s, m, before);
            return s;
        case IDC_KEY_ENTER: // last x
            LeavesXToReplace(s, m, CtrlWord(key), before);
            return s;
        case IDC_KEY_SUBTRACT:
            Comment(s.own, n.variables == IDOK ? "variables" : "memory");
            return s;
        default:
            break;
        }
        // The secondary functions with a line; the rest open dialogs (whose
        // messages tell the rest), are prefixes or do nothing.
        Emit(s.own, m, CtrlWord(key));
        return s;
    case TapeLayer::Hyp:
        Emit(s.own, m, HypWord(key));
        return s;
    case TapeLayer::Complex:
        Emit(s.own, m, ComplexWord(key));
        return s;
    case TapeLayer::CtrlHyp: {
        // hyp asin, hyp acos, hyp atan: no program line reaches them.
        const KeypadKey* row = FindKey(key);
        Comment(s.own, row && row->CtrlHyp.LastKey ? row->CtrlHyp.LastKey : "hyp");
        return s;
    }
    }
    return s;
}

// Whether a line is a comment.
bool IsComment(const std::string& line) {
    const ProgramCommand* c = MatchProgramLine(line.data(), static_cast<int>(line.size()));
    return !c || c->action == LineAction::Comment;
}

bool HasProgramLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (!IsComment(l))
            return true;
    return false;
}

// The step that left the x a number typed now replaces: the last ENTER or
// last x, with nothing but comments after it. Steps are numbered from the
// tape's start.
long long ReplacedStep() {
    if (g_tape.open && HasProgramLines(g_tape.current.lines))
        return -1;
    for (long long i = static_cast<long long>(g_tape.groups.size()) - 1; i >= 0; --i) {
        const Group& g = g_tape.groups[static_cast<std::size_t>(i)];
        if (g.signOnly)
            continue;
        if (g.omittable)
            return g_tape.dropped + i;
        if (HasProgramLines(g.lines))
            return -1;
    }
    return -1;
}

// Whether a later step or the number being typed stands in place of step
// number i's lines.
bool Replaced(long long i) {
    const Tape& t = g_tape;
    for (const Group& g : t.groups)
        if (g.replaces == i)
            return true;
    return (t.open && t.current.replaces == i) || (!t.now.number.empty() && t.now.replaces == i);
}

// As many steps as can be undone; the lines of older ones are kept as they
// stand.
constexpr std::size_t kUndoableSteps = 1000;

void KeepOldestStep() {
    Tape& t = g_tape;
    const Group& g = t.groups.front();
    const std::vector<std::string>& lines = Replaced(t.dropped) ? g.alt : g.lines;
    t.kept.insert(t.kept.end(), lines.begin(), lines.end());
    t.keptAfter = g.after;
    t.groups.pop_front();
    ++t.dropped;
}

// Whether a paste took a number: x is the pasted value and the display
// line shows it (an empty clipboard leaves " 0" and x as it was).
bool PasteTook(const Snapshot& after) {
    return after.status[S_NEWNUM] == 1 &&
           Formatted(after.stack[0], ModesOf(State)) == after.display;
}

void Record(int code) {
    Tape& t = g_tape;
    const Snapshot& before = t.before;
    const Snapshot after = Take();
    const Notes& n = t.notes;
    Pending p = t.now;
    const bool typedBefore = Typing(before);
    const bool typedAfter = Typing(after);
    const bool noLift = before.status[S_NEWNUM] == 1 && before.status[S_NOLIFT] == 1;
    const bool wipes =
        (n.key && n.layer == TapeLayer::Primary && n.keyCode == IDC_KEY_BACKSPACE && !typedAfter) ||
        (code == CMD_PASTE && !PasteTook(after));

    // What the step writes; its lines are made again below, after the lines
    // of the number its step ends, with the modes those leave.
    Modes scratch = p.modes;
    const StepLines shape = Decide(code, n, before, after, scratch);

    std::vector<std::string> lines;
    long long replaces = -1;
    auto takeReplaces = [&]() {
        replaces = p.replaces;
        p.replaces = -1;
    };
    const bool shownPending = !p.shown.empty();
    if (shape.replacesNumber) {
        // C while a number is typed, a paste: the line stands in place of the
        // number (or of what the display line showed), and replaces what it
        // replaced.
        if (!typedBefore && !shownPending)
            p.replaces = shape.startsNumber && noLift ? ReplacedStep() : -1;
        p.number.clear();
        p.shown.clear();
        takeReplaces();
    } else if (wipes) {
        // The entry is wiped: its lift stays, its digits go.
        p.number.clear();
        p.shown = "0";
    } else if (!typedBefore && typedAfter) {
        // A number begins; what the display line showed goes with it.
        p.number.clear();
        p.shown.clear();
        p.replaces = noLift ? ReplacedStep() : -1;
    } else if ((typedBefore && !typedAfter) || (shownPending && HasProgramLines(shape.own))) {
        takeReplaces();
        Flush(lines, p);
    }
    const std::vector<std::string> flushed = lines;

    StepLines s = Decide(code, n, before, after, p.modes);
    for (const std::string& l : s.own)
        lines.push_back(l);
    if (typedAfter)
        p.number = TypedLine(after.display);
    if (!s.shows.empty())
        p.shown = s.shows;
    else if (!p.shown.empty() && Formatted(after.stack[0], ModesOf(State)) == after.display)
        p.shown.clear(); // the display line shows x again

    std::vector<std::string> sync;
    Sync(sync, p.modes, ModesOf(State));
    for (const std::string& l : sync)
        lines.push_back(l);
    // The result comes after the lines that do something; a number line and
    // the comments of the steps that left x alone stand for themselves.
    bool numberOnly = s.own.size() == 1 && (shape.replacesNumber || shape.startsNumber);
    bool acts = HasProgramLines(s.own) && !numberOnly;
    bool commentMoved = !s.own.empty() && !HasProgramLines(s.own) &&
                        !SameReal(EffectiveX(before), EffectiveX(after));
    if (acts || !sync.empty() || commentMoved)
        Comment(lines, "x = " + Shown(after.display));

    t.now = p;
    NewGeneration();
    if (lines.empty() && replaces < 0 && !s.omittable && !s.signOnly)
        return;
    if (!t.open) {
        t.current = Group{};
        t.open = true;
    }
    for (const std::string& l : lines)
        t.current.lines.push_back(l);
    if (s.omittable) {
        // Without the ENTER line: the number lines before it, the lines that
        // make x the display line's value where ENTER did, the modes.
        t.current.omittable = true;
        t.current.alt = flushed;
        if (s.rounded) {
            Modes same = p.modes;
            RoundX(t.current.alt, same);
        }
        for (const std::string& l : sync)
            t.current.alt.push_back(l);
    }
    if (s.signOnly) {
        t.current.omittable = true;
        t.current.signOnly = true;
        t.current.alt = flushed;
        for (const std::string& l : sync)
            t.current.alt.push_back(l);
    }
    if (replaces >= 0)
        t.current.replaces = replaces;
    t.current.after = p;
}

// ---------------------------------------------------------------------------
// The step watchers
// ---------------------------------------------------------------------------

// A step that completes the prefix of the last one is part of it: its lines
// follow the prefix's, and what it is to a number typed next (an ENTER that
// the number replaces, a sign change of that x) it is as a whole, with the
// prefix's lines before its alternative ones.
void JoinGroup(Group& last, Group g) {
    const bool prefixActs = HasProgramLines(last.lines);
    if (g.omittable || g.signOnly) {
        std::vector<std::string> alt = last.lines;
        alt.insert(alt.end(), g.alt.begin(), g.alt.end());
        last.alt = std::move(alt);
    }
    last.lines.insert(last.lines.end(), g.lines.begin(), g.lines.end());
    last.omittable = g.omittable;
    last.signOnly = g.signOnly && !prefixActs;
    if (g.replaces >= 0)
        last.replaces = g.replaces;
    last.after = g.after;
}

} // namespace

void TapeStepWatcher(HWND, StepKind kind) {
    Tape& t = g_tape;
    switch (kind) {
    case StepKind::Changed:
    case StepKind::Joined: {
        Group g = t.open ? t.current : Group{};
        g.after = t.now;
        if (kind == StepKind::Joined && !t.groups.empty())
            JoinGroup(t.groups.back(), std::move(g));
        else
            t.groups.push_back(std::move(g));
        t.open = false;
        t.current = Group{};
        t.redo.clear();
        while (t.groups.size() > kUndoableSteps)
            KeepOldestStep();
        NewGeneration();
        return;
    }
    case StepKind::Dropped: {
        // The step and the prefix it joined left the record as it was:
        // neither is a step, and their lines wait for the next one, as the
        // lines of a step that changed nothing do (sto / b with b and x as
        // they were is still a line of the program).
        Group g = t.open ? t.current : Group{};
        g.after = t.now;
        if (!t.groups.empty()) {
            Group last = std::move(t.groups.back());
            t.groups.pop_back();
            JoinGroup(last, std::move(g));
            g = std::move(last);
        }
        t.current = std::move(g);
        t.open = true;
        t.redo.clear();
        NewGeneration();
        return;
    }
    case StepKind::Undone:
        t.recording = false; // a step that undo ended is no step of the tape
        t.open = false;
        t.current = Group{};
        if (!t.groups.empty()) {
            t.redo.push_back(std::move(t.groups.back()));
            t.groups.pop_back();
        }
        t.now = !t.groups.empty() ? t.groups.back().after : t.dropped > 0 ? t.keptAfter : t.start;
        NewGeneration();
        return;
    case StepKind::Redone:
        t.recording = false;
        t.open = false;
        t.current = Group{};
        if (!t.redo.empty()) {
            t.groups.push_back(std::move(t.redo.back()));
            t.redo.pop_back();
            t.now = t.groups.back().after;
        }
        NewGeneration();
        return;
    case StepKind::Running:
        return;
    }
}

namespace {

// ---------------------------------------------------------------------------
// The tape's start
// ---------------------------------------------------------------------------

std::string LetterOperand(int k) {
    return k == kIndexRegister ? std::string("i`") : std::string(1, static_cast<char>('a' + k));
}

// The values and modes in force when the tape begins, as lines that set
// them from a clean start: the registers, the stack, the modes, the flags.
void WriteStart(std::vector<std::string>& out, Modes& m) {
    out.push_back(kTapeTitle);
    Comment(out, "written by Vexilo as the keys were pressed; run it with r/s from a clean start");
    const Snapshot s = Take();
    const bool typed = Typing(s);
    bool values = false;
    for (int k = 0; k <= kIndexRegister; ++k)
        values = values || State.Variables[k] != 0;
    for (int k = 0; k < 4; ++k)
        values = values || State.Stack[k] != 0;
    if (values) {
        // The values are written in decimal and whole.
        m.base = static_cast<Word>(-1);
        m.display = static_cast<Word>(-1);
        Emit(out, m, ActionWord(LineAction::Base, ID_DECIMAL));
        Emit(out, m, ActionWord(LineAction::DisplayAll, ID_ALL));
        for (int k = 0; k <= kIndexRegister; ++k) {
            if (State.Variables[k] == 0)
                continue;
            std::string v = ValueLine(State.Variables[k], ID_DECIMAL);
            if (v.empty()) {
                Comment(out, "register " + LetterOperand(k) + " is not a number");
                continue;
            }
            Emit(out, m, v);
            Emit(out, m, ActionWord(LineAction::Store) + " " + LetterOperand(k));
        }
        // While a number is typed, the stack has already lifted for it: its
        // own line lifts it again.
        for (int k = 3; k >= (typed ? 1 : 0); --k) {
            std::string v = ValueLine(State.Stack[k], ID_DECIMAL);
            Emit(out, m, v.empty() ? "0" : v);
        }
    }
    if (State.Stat[0] != 0 || State.Stat[1] != 0 || State.Stat[2] != 0)
        Comment(out, "the sums were not 0: no line sets them");
    // The modes as they are, written whatever a clean start has.
    Modes want = ModesOf(State);
    m.base = static_cast<Word>(-1);
    m.display = static_cast<Word>(-1);
    m.angle = static_cast<Word>(-1);
    for (Word& f : m.flags)
        f = 0;
    Sync(out, m, want);
}

void EnsureStarted() {
    if (!g_tape.started)
        StartTape(nullptr);
}

std::string Render() {
    Tape& t = g_tape;
    std::string text;
    auto add = [&](const std::vector<std::string>& lines) {
        for (const std::string& l : lines) {
            text += l;
            text += '\n';
        }
    };
    std::vector<bool> replaced(t.groups.size(), false);
    auto mark = [&](long long step) {
        long long i = step - t.dropped;
        if (i >= 0 && i < static_cast<long long>(replaced.size()))
            replaced[static_cast<std::size_t>(i)] = true;
    };
    for (const Group& g : t.groups)
        mark(g.replaces);
    if (t.open)
        mark(t.current.replaces);
    if (!t.now.number.empty())
        mark(t.now.replaces);
    // The sign changes after a replaced ENTER go with it.
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (!replaced[i] || t.groups[i].signOnly)
            continue;
        for (std::size_t j = i + 1; j < replaced.size(); ++j) {
            if (t.groups[j].signOnly)
                replaced[j] = true;
            else if (HasProgramLines(t.groups[j].lines))
                break;
        }
    }
    add(t.header);
    add(t.kept);
    for (std::size_t i = 0; i < t.groups.size(); ++i)
        add(replaced[i] ? t.groups[i].alt : t.groups[i].lines);
    if (t.open)
        add(t.current.lines);
    // The number being typed, as if its entry ended now.
    Pending p = t.now;
    if (!p.shown.empty() || !p.number.empty()) {
        Modes want = p.modes;
        std::vector<std::string> lines;
        Flush(lines, p);
        Sync(lines, p.modes, want);
        add(lines);
    }
    return text;
}

void Refresh() {
    Tape& t = g_tape;
    EnsureStarted();
    if (t.shown == t.generation)
        return;
    t.text = Render();
    t.lines = 0;
    for (char c : t.text)
        t.lines += c == '\n';
    t.shown = t.generation;
}

} // namespace

std::string TapeText() {
    Refresh();
    return g_tape.text;
}

int TapeLineCount() {
    Refresh();
    return g_tape.lines;
}

unsigned TapeGeneration() {
    EnsureStarted();
    return g_tape.generation;
}

void ClearTape() {
    // A new tape from the values and modes now in force; the steps before
    // can no longer be undone from the tape.
    Tape& t = g_tape;
    t.groups.clear();
    t.kept.clear();
    t.dropped = 0;
    t.redo.clear();
    t.open = false;
    t.current = Group{};
    std::string number = t.now.number;
    std::string shown = t.now.shown;
    t.header.clear();
    Modes m;
    WriteStart(t.header, m);
    t.start = Pending{};
    t.start.modes = m;
    t.start.number = number;
    t.start.shown = shown;
    t.now = t.start;
    t.started = true;
    NewGeneration();
}

SaveResult SaveTape(const char* path) {
    std::string text = TapeText();
    return SaveWholeFile(path, text.data(), text.size());
}

void StartTape(HWND) {
    Tape& t = g_tape;
    unsigned generation = t.generation;
    t = Tape{};
    t.generation = generation;
    Modes m;
    WriteStart(t.header, m);
    t.start.modes = m;
    Snapshot s = Take();
    if (Typing(s))
        t.start.number = TypedLine(s.display);
    t.now = t.start;
    t.started = true;
    WatchSteps(TapeStepWatcher);
    NewGeneration();
}

void TapeCommandBegins(HWND, int) {
    Tape& t = g_tape;
    if (t.depth++ > 0)
        return;
    EnsureStarted();
    t.recording = State.Status[S_RUNNING] == 0;
    t.before = Take();
    t.notes = Notes{};
}

void TapeCommandEnds(HWND, int code) {
    Tape& t = g_tape;
    if (--t.depth > 0)
        return;
    t.depth = 0;
    if (!t.recording)
        return;
    t.recording = false;
    Record(code);
}

void TapeMessageBegins(HWND main, UINT msg, WPARAM wParam, LPARAM lParam) {
    Tape& t = g_tape;
    if (t.depth == 0)
        TapeCommandBegins(main, 0);
    else
        ++t.depth;
    if (!t.recording || State.Status[S_RUNNING] != 0)
        return;
    Notes& n = t.notes;
    switch (msg) {
    case WM_USER + 3:
        n.clear = true;
        n.clearX = wParam;
        n.clearParts = lParam;
        break;
    case WM_USER + 4:
    case WM_USER + 6:
    case WM_USER + 7:
        if (lParam != 0) {
            t.transaction = Transaction{};
            t.transaction.message = msg;
            t.transaction.startX = EffectiveX(Take());
            t.transaction.startLastX = State.Stack[4];
        }
        break;
    case WM_USER + 5: {
        std::uintptr_t label = wParam, value = static_cast<std::uintptr_t>(lParam);
        // Only texts (the statistics dialog's label and value) are taken.
        if (label >= 0x10000 && value >= 0x10000) {
            n.setX = true;
            n.setXLabel = reinterpret_cast<const char*>(label);
            n.setXValue = reinterpret_cast<const char*>(value);
        }
        break;
    }
    case WM_USER + 8:
        n.variables = wParam;
        break;
    default:
        break;
    }
}

void TapeMessageEnds(HWND main, UINT msg, WPARAM wParam, LPARAM) {
    Tape& t = g_tape;
    Transaction& tx = t.transaction;
    if (t.recording && State.Status[S_RUNNING] == 0 && tx.message == msg) {
        if (wParam == 1 || wParam == 2) {
            tx.end = wParam;
            t.notes.settled = true;
            t.notes.transaction = tx;
            tx = Transaction{};
        } else if (wParam != 0) {
            // A probability choice that failed shows its message and keeps
            // nothing.
            bool probability = msg == WM_USER + 6;
            bool failed = probability &&
                          ShowsError(State.Display, Transactions.PendingResult, ModesOf(State));
            if (probability && static_cast<int>(wParam) == ID_SEED)
                tx.seeded = tx.seeded || !failed;
            else if (!failed)
                tx.choices.push_back(static_cast<int>(wParam));
        }
    }
    TapeCommandEnds(main, 0);
}

void TapeKeyLayer(int code, TapeLayer layer) {
    Tape& t = g_tape;
    if (t.depth != 1 || !t.recording)
        return;
    t.notes.key = true;
    t.notes.keyCode = code;
    t.notes.layer = layer;
}

void TapeRegister(int index) {
    Tape& t = g_tape;
    if (t.depth != 1 || !t.recording)
        return;
    t.notes.reg = true;
    t.notes.regIndex = index;
    std::memcpy(t.notes.regStatus, State.Status, sizeof t.notes.regStatus);
}

void TapeRun(char label) {
    Tape& t = g_tape;
    if (t.depth != 1 || !t.recording)
        return;
    t.notes.run = true;
    t.notes.label = label;
}
