// The lines of one step.
//
// Where a key and its program line differ, the lines make the run agree
// with the keys:
// - Every operation reads x from the display line. A number typed in fixed
//   or scientific display is read whole while it is typed, but a number line
//   is shown rounded at once: such a number is written in "all" display,
//   and the display mode is set again after the step that took it.
// - sto, rcl, the cmplx prefix and copy make x the value the display line
//   shows (a shown result has more digits than the display line); the
//   program lines "sto" and "rcl" do not. Where the two differ, "reg" and
//   the value's number line make x that value; an ENTER that a number
//   replaces becomes "enter" and "reg".
// - Where the display line shows another value than x (after view, after
//   backspace or the Clear dialog wiped it), the next operation takes that
//   value: "reg" and the value's number line give it in place of x.
// - A step that no program line does (hyp asin, the Clear and Variables
//   dialogs, a program run) is named in a comment, and the lines after it
//   set what it changed: the registers, then the stack or only x.
#include "program/tape_step.h"

#include "calc/entry.h"
#include "calc/format_text.h"
#include "calc/keys.h"
#include "calc/messages.h"
#include "dialogs/statistics.h"
#include "program/tape_words.h"

#include <cmath>
#include <cstring>

namespace {

void Comment(std::vector<std::string>& out, const std::string& text) {
    out.push_back(CommentLine(text));
}

// x as the next operation reads it: the number being typed, x where the
// display line shows it (or an error's message over it), and otherwise
// the value the display line shows.
Real OperandOf(const CalcState& s) {
    if (Typing(s) || ShowsX(s) || IsDisplayMessage(s.Display, kDisplaySize))
        return EffectiveX(s);
    return DisplayValue(s.Display, s.Status);
}

// The lines of the conversion, parts and probability transactions: only
// what OK kept.
void TransactionLines(const Transaction& tx, const CalcState& after, Modes& m, StepLines& out) {
    bool x = !SameReal(tx.startX, after.Stack[0]);
    bool lastX = !SameReal(tx.startLastX, after.Stack[4]);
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
            TakeXLines(out.own, m, after.Stack[0]);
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
        TakeXLines(out.own, m, after.Stack[0]);
}

// The statistic whose text is the value the dialog chose.
std::string StatisticLine(const CalcState& s, const std::string& value) {
    for (int k = 0; k < kStatistics; ++k) {
        char text[64];
        ErrorStateRecord failure = StatisticText(s.Stat, k, text, sizeof text);
        if (failure.MathError || failure.FpeKind || value != text)
            continue;
        std::string word = ActionWord(LineAction::Statistic, k);
        if (!word.empty())
            return word;
    }
    return {};
}

// ENTER and last x: their line, which a number typed next replaces.
void LeavesXToReplace(StepLines& s, Modes& m, const std::string& word, const CalcState& before) {
    Emit(s.own, m, word);
    s.omittable = true;
    s.rounded = Rounds(before);
}

// A key that makes x the value of the display line, where a program line
// would not: that value's line in place of x where the two differ.
void TakesShownX(StepLines& s, Modes& m, const CalcState& before) {
    if (Rounds(before))
        TakeXLines(s.own, m, DisplayValue(before.Display, before.Status));
}

// The display line shows a value in place of x that the next operation takes.
void ShowsInPlaceOfX(StepLines& s, const CalcState& after, const Modes& m) {
    s.shows = true;
    Modes scratch = m;
    TakeXLines(s.shown, scratch, OperandOf(after));
}

// A step that no program line does: its comment, then what sets its effects.
void WithoutLine(StepLines& s, Modes& m, const std::string& what, const StepRecord& step) {
    Comment(s.own, what);
    const std::size_t lines = s.own.size();
    SetLines(s.own, m, step.before, step.after);
    if (!ShowsX(step.after) && !Typing(step.after))
        ShowsInPlaceOfX(s, step.after, m);
    else if (s.own.size() == lines && !Typing(step.after) &&
             std::strcmp(step.before.Display, step.after.Display) != 0)
        TakeXLines(s.own, m, step.after.Stack[0]); // the display line shows x again
}

// The last message of that number the step sent (the choice that stood).
const StepMessage* FindMessage(const StepRecord& step, UINT msg) {
    for (auto m = step.messages.rbegin(); m != step.messages.rend(); ++m)
        if (m->msg == msg)
            return &*m;
    return nullptr;
}

StepLines RegisterStepLines(const StepRecord& step, Modes& m) {
    StepLines s;
    const Word* st = step.registerStatus;
    const CalcState& after = step.after;
    std::string line = RegisterLine(st, step.registerIndex);
    if (st[S_VIEW] == 1) {
        // A view line stops a program: the step is a comment. The display
        // line shows the register, which the next operation takes as x.
        Comment(s.own, line.empty() ? "view" : "view" + line.substr(3));
        // A number being typed is not taken by view: x stays the x before it.
        // Where the display line went back to showing x, the lines show it.
        if (!SameReal(EffectiveX(step.before), after.Stack[0]) ||
            (ShowsX(after) && std::strcmp(step.before.Display, after.Display) != 0))
            TakeXLines(s.own, m, after.Stack[0]);
        if (!ShowsX(after))
            ShowsInPlaceOfX(s, after, m);
        return s;
    }
    if (line.empty() ||
        std::strncmp(after.Display, MSG_INVALID_INDEX, sizeof MSG_INVALID_INDEX - 1) == 0 ||
        (after.Display[0] == ' ' &&
         std::strncmp(after.Display + 1, MSG_INVALID_INDEX, sizeof MSG_INVALID_INDEX - 1) == 0)) {
        // "(i)" naming no register stops a program: a comment. The next
        // operation reads the message as 0.
        Comment(s.own,
                (line.empty() ? std::string("register") : line) + ": " + Shown(after.Display));
        s.shows = true;
        s.shownAtRest = false; // at rest x is as it was
        Modes scratch = m;
        TakeXLines(s.shown, scratch, 0);
        return s;
    }
    // A store or recall whose arithmetic fails shows its message as the
    // program's line does, and a program goes on after it.
    Emit(s.own, m, line);
    return s;
}

} // namespace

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

// A number that the display mode would show rounded is written in "all"
// display: the operation after it reads it whole, as it read the number
// being typed.
void Flush(std::vector<std::string>& out, Pending& p) {
    if (!p.shown.empty()) {
        for (const std::string& l : p.shown)
            Emit(out, p.modes, l);
    } else if (!p.number.empty()) {
        if (p.takesX)
            Emit(out, p.modes, KeyWord(IDC_KEY_REG));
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
    p.takesX = false;
}

void RoundX(std::vector<std::string>& out, Modes& m) {
    Emit(out, m, KeyWord(IDC_KEY_ENTER));
    Emit(out, m, KeyWord(IDC_KEY_REG));
}

bool ExactNumber(std::vector<std::string>& out, Modes& m, Real v) {
    if (!std::isfinite(v)) {
        // No number line gives these: keys give them from a number (and
        // show their message), leaving last x that number; 0 / 0 leaves t
        // the y below it.
        if (std::isnan(v)) {
            Emit(out, m, "0");
            Emit(out, m, KeyWord(IDC_KEY_ENTER));
            Emit(out, m, KeyWord(IDC_KEY_DIVIDE));
        } else {
            Emit(out, m, v < 0 ? "-0" : "0");
            Emit(out, m, KeyWord(IDC_KEY_INV));
        }
        return true;
    }
    if (LineGives(v, m.base)) {
        Emit(out, m, ValueLine(v, m.base));
        return true;
    }
    std::string line = ValueLine(v, ID_DECIMAL);
    if (line.empty())
        return false;
    const Word base = m.base;
    Emit(out, m, ActionWord(LineAction::Base, ID_DECIMAL));
    Emit(out, m, line);
    if (base != ID_DECIMAL)
        Emit(out, m, ActionWord(LineAction::Base, base));
    return true;
}

void TakeXLines(std::vector<std::string>& out, Modes& m, Real v) {
    Emit(out, m, KeyWord(IDC_KEY_REG));
    ExactNumber(out, m, v);
}

bool LastXLines(std::vector<std::string>& out, Modes& m, Real lastX) {
    // The arc tangent reads the display line: in decimal and "all" display
    // it shows the value whole.
    std::string line = ValueLine(lastX, ID_DECIMAL);
    if (line.empty())
        return false;
    const Word base = m.base;
    Emit(out, m, KeyWord(IDC_KEY_REG));
    if (base != ID_DECIMAL)
        Emit(out, m, ActionWord(LineAction::Base, ID_DECIMAL));
    if (m.display != ID_ALL)
        Emit(out, m, ActionWord(LineAction::DisplayAll, ID_ALL));
    Emit(out, m, line);
    Emit(out, m, CtrlWord(IDC_KEY_TAN));
    if (base != ID_DECIMAL)
        Emit(out, m, ActionWord(LineAction::Base, base));
    return true;
}

void SetLines(std::vector<std::string>& out, Modes& m, const CalcState& from, const CalcState& to) {
    bool registers = false;
    for (int k = 0; k <= kIndexRegister; ++k) {
        if (SameReal(from.Variables[k], to.Variables[k]))
            continue;
        // A register is set in decimal, where every finite value has its
        // number line; the base comes back before the stack is set.
        if (!LineGives(to.Variables[k], m.base) && std::isfinite(to.Variables[k]))
            Emit(out, m, ActionWord(LineAction::Base, ID_DECIMAL));
        ExactNumber(out, m, to.Variables[k]);
        Emit(out, m, ActionWord(LineAction::Store) + " " + LetterOperand(k));
        registers = true;
    }
    Modes want = m;
    want.base = to.Status[S_BASE];
    Sync(out, m, want);
    if (!std::equal(std::begin(from.Stat), std::end(from.Stat), std::begin(to.Stat),
                    [](Real a, Real b) { return SameReal(a, b); }))
        Comment(out, "the sums changed: no line sets them");
    // Last x: a number line in "all" display, which the arc tangent (defined
    // for every number) takes as its last x; x comes back below.
    bool lastX = false;
    if (!SameReal(from.Stack[4], to.Stack[4])) {
        if (LastXLines(out, m, to.Stack[4]))
            lastX = true;
        else
            Comment(out, "last x is not a number: no line sets it");
    }
    // x as the register holds it: what the display line shows in its place
    // is the step's shown value, and a number being typed is its own line.
    const Real x = to.Stack[0];
    const bool typed = Typing(to);
    bool above = false;
    for (int k = 1; k < 4; ++k)
        above = above || !SameReal(from.Stack[k], to.Stack[k]);
    if (registers || above) {
        // Four number lines: each lifts the one before.
        for (int k = 3; k >= 1; --k)
            if (!ExactNumber(out, m, to.Stack[k]))
                Emit(out, m, "0");
        if (!ExactNumber(out, m, x))
            Emit(out, m, "0");
    } else if (lastX || (!typed && !SameReal(EffectiveX(from), x))) {
        TakeXLines(out, m, x);
    }
}

bool FollowTransaction(const StepRecord& step, Transaction* tx, Transaction* settled) {
    bool done = false;
    for (const StepMessage& msg : step.messages) {
        if (msg.msg != WM_USER + 4 && msg.msg != WM_USER + 6 && msg.msg != WM_USER + 7)
            continue;
        if (msg.lParam != 0) {
            *tx = Transaction{};
            tx->message = msg.msg;
            tx->startX = msg.xBefore;
            tx->startLastX = msg.lastXBefore;
            continue;
        }
        if (tx->message != msg.msg)
            continue;
        if (msg.wParam == 1 || msg.wParam == 2) {
            tx->end = msg.wParam;
            *settled = *tx;
            *tx = Transaction{};
            done = true;
        } else if (msg.wParam != 0) {
            // A probability choice that failed shows its message and keeps
            // nothing.
            bool probability = msg.msg == WM_USER + 6;
            bool failed = probability &&
                          ShowsError(msg.displayAfter, msg.pendingResultAfter, ModesOf(step.after));
            if (probability && static_cast<int>(msg.wParam) == ID_SEED)
                tx->seeded = tx->seeded || !failed;
            else if (!failed)
                tx->choices.push_back(static_cast<int>(msg.wParam));
        }
    }
    return done;
}

StepLines StepOwnLines(const StepRecord& step, const Transaction* settled, Modes& m) {
    StepLines s;
    const CalcState& before = step.before;
    const CalcState& after = step.after;
    const bool typedBefore = Typing(before);
    const bool typedAfter = Typing(after);

    if (settled) {
        TransactionLines(*settled, after, m, s);
        return s;
    }
    if (const StepMessage* setX = FindMessage(step, WM_USER + 5); setX && !setX->value.empty()) {
        std::string word = StatisticLine(after, setX->value);
        if (!word.empty())
            Emit(s.own, m, word);
        else
            WithoutLine(s, m, "statistic " + setX->label, step);
        return s;
    }
    if (const StepMessage* clear = FindMessage(step, WM_USER + 3)) {
        std::string what = "clear";
        if (clear->wParam)
            what += " x";
        if (LOWORD(static_cast<std::uintptr_t>(clear->lParam)))
            what += " vars";
        if (HIWORD(static_cast<std::uintptr_t>(clear->lParam)))
            what += " sum";
        if (what != "clear")
            WithoutLine(s, m, what, step);
        return s;
    }
    if (step.run) {
        std::string what = step.label == 0 ? "r/s" : step.label == '.' ? "xeq .." : "xeq ";
        if (step.label != 0 && step.label != '.')
            what += step.label;
        WithoutLine(s, m, "ran the program (" + what + ")", step);
        return s;
    }
    if (step.registerDone)
        return RegisterStepLines(step, m);

    switch (step.command) {
    case CMD_COPY:
        Comment(s.own, "copy");
        TakesShownX(s, m, before);
        return s;
    case CMD_PASTE:
        if (after.Status[S_NEWNUM] == 1 && ShowsX(after)) {
            Emit(s.own, m, ValueLine(after.Stack[0], after.Status[S_BASE]));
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

    if (!step.key) {
        // The entry keys, the prefixes, the label keys: nothing of their own.
        return s;
    }
    const int key = step.keyCode;
    switch (step.layer) {
    case StepLayer::Primary:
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
                // x becomes 0 where it stands.
                Comment(s.own, "clear x");
                TakeXLines(s.own, m, 0);
            }
            return s;
        case IDC_KEY_SIGN:
            if (typedBefore || typedAfter)
                return s; // the sign of the number being typed
            Emit(s.own, m, KeyWord(key));
            s.signOnly = before.Status[S_NEWNUM] == 1 && before.Status[S_NOLIFT] == 1;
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
    case StepLayer::Ctrl:
        switch (key) {
        case IDC_KEY_STO: // the cmplx prefix
            TakesShownX(s, m, before);
            return s;
        case IDC_KEY_ENTER: // last x
            LeavesXToReplace(s, m, CtrlWord(key), before);
            return s;
        case IDC_KEY_SUBTRACT: {
            const StepMessage* variables = FindMessage(step, WM_USER + 8);
            WithoutLine(s, m, variables && variables->wParam == IDOK ? "variables" : "memory",
                        step);
            return s;
        }
        default:
            break;
        }
        // The secondary functions with a line; the rest open dialogs (whose
        // messages tell the rest), are prefixes or do nothing.
        Emit(s.own, m, CtrlWord(key));
        return s;
    case StepLayer::Hyp:
        Emit(s.own, m, HypWord(key));
        return s;
    case StepLayer::Complex:
        Emit(s.own, m, ComplexWord(key));
        return s;
    case StepLayer::CtrlHyp: {
        // hyp asin, hyp acos, hyp atan: no program line reaches them.
        const KeypadKey* row = FindKey(key);
        WithoutLine(s, m, row && row->CtrlHyp.LastKey ? row->CtrlHyp.LastKey : "hyp", step);
        return s;
    }
    }
    return s;
}
