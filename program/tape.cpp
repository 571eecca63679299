// The tape: the steps in the program language, grouped as the steps are.
//
// Each finished step (calc/steps.h) is read from its record: the record
// before and after it, and what was done. Its lines (program/tape_step.h)
// follow the lines of the number that the step ended. Where a key and its
// program line differ, the tape writes what makes the run agree with the
// keys:
// - A number is written when its entry ends, as its own line; a number line
//   always lifts the stack, so a number typed into the x that ENTER (or
//   last x) left to be replaced is written without that ENTER line, and one
//   typed into the x that sum left gets "reg" before it.
// - The modes (display, base, angle) and the flags are compared after every
//   step with those that the tape's lines leave, and the lines for the
//   difference are written.
//
// Steps are grouped as the step watchers tell them: undo takes the last
// step's lines off the tape and keeps them for redo. The steps that can be
// undone are kept as groups; older ones become plain lines that never change
// again, so a step costs the same however long the tape is.
#include "program/tape.h"

#include "calc/keys.h"
#include "platform/filewrite.h"
#include "program/tape_step.h"
#include "program/tape_words.h"

#include <deque>
#include <vector>

namespace {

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

// As many steps as can be undone; the lines of older ones are kept as they
// stand.
constexpr std::size_t kUndoableSteps = 1000;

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
    Transaction transaction; // a transaction that its messages left open
    // The tape began again since the last step (a Clear, an undo past its
    // beginning): a redo of a step before it begins it again too.
    bool beganAfterStep = false;
    unsigned generation = 1;
    unsigned beginning = 1;
    // The lines after the settled ones, made again when the generation changes.
    unsigned shown = 0;
    std::vector<std::string> tail;
};

Tape g_tape;

void NewGeneration() {
    ++g_tape.generation;
}

void Comment(std::vector<std::string>& out, const std::string& text) {
    out.push_back(CommentLine(text));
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
    return (t.open && t.current.replaces == i) ||
           ((!t.now.number.empty() || !t.now.shown.empty()) && t.now.replaces == i);
}

void BeginAgain(const std::string& why);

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
// line shows it (a refused paste leaves " 0" and x as it was).
bool PasteTook(const CalcState& after) {
    return after.Status[S_NEWNUM] == 1 && ShowsX(after);
}

std::vector<std::string> WipedLines(const Pending& p, bool typedBefore) {
    std::vector<std::string> out;
    Modes m = p.modes;
    if (typedBefore && !p.takesX)
        Emit(out, m, "0"); // the entry's lift stays, its digits go
    else
        TakeXLines(out, m, 0);
    return out;
}

void Record(const StepRecord& step) {
    Tape& t = g_tape;
    const CalcState& before = step.before;
    const CalcState& after = step.after;
    const int code = step.command;
    Pending p = t.now;
    const bool typedBefore = Typing(before);
    const bool typedAfter = Typing(after);
    const bool noLift = before.Status[S_NEWNUM] == 1 && before.Status[S_NOLIFT] == 1;
    const bool wipes = (step.key && step.layer == StepLayer::Primary &&
                        step.keyCode == IDC_KEY_BACKSPACE && !typedAfter && !step.registerDone) ||
                       (code == CMD_PASTE && !PasteTook(after));

    Transaction settledTx;
    const bool settles = FollowTransaction(step, &t.transaction, &settledTx);
    const Transaction* settled = settles ? &settledTx : nullptr;

    // What the step writes; its lines are made again below, after the lines
    // of the number its step ends, with the modes those leave.
    Modes scratch = p.modes;
    const StepLines shape = StepOwnLines(step, settled, scratch);

    std::vector<std::string> lines;
    long long replaces = -1;
    auto takeReplaces = [&]() {
        replaces = p.replaces;
        p.replaces = -1;
    };
    const bool shownPending = !p.shown.empty();
    bool dropsX = false; // the step's number line takes the place of x
    if (shape.replacesNumber) {
        // C while a number is typed, a paste: the line stands in place of the
        // number (or of what the display line showed), and replaces what it
        // replaced.
        if (!typedBefore && !shownPending) {
            p.replaces = shape.startsNumber && noLift ? ReplacedStep() : -1;
            dropsX = shape.startsNumber && noLift && p.replaces < 0;
        } else if (typedBefore) {
            dropsX = p.takesX;
        }
        if (shownPending && p.shownStays)
            Flush(lines, p);
        p.number.clear();
        p.shown.clear();
        p.takesX = false;
        takeReplaces();
    } else if (wipes) {
        p.shown = WipedLines(p, typedBefore);
        p.shownAtRest = true;
        p.shownStays = typedBefore && before.Status[S_NOLIFT] == 0 && !p.takesX;
        p.number.clear();
    } else if (!typedBefore && typedAfter) {
        // A number begins; what the display line showed goes with it, but for
        // a wiped entry's lift, which the keys made before this one's.
        if (shownPending && p.shownStays) {
            p.number.clear();
            Flush(lines, p);
        }
        p.number.clear();
        p.shown.clear();
        p.replaces = noLift ? ReplacedStep() : -1;
        p.takesX = noLift && p.replaces < 0;
    } else if ((typedBefore && !typedAfter) || (shownPending && HasProgramLines(shape.own))) {
        takeReplaces();
        Flush(lines, p);
    }
    const std::vector<std::string> flushed = lines;

    StepLines s = StepOwnLines(step, settled, p.modes);
    if (dropsX)
        Emit(lines, p.modes, KeyWord(IDC_KEY_REG));
    for (const std::string& l : s.own)
        lines.push_back(l);
    if (typedAfter)
        p.number = TypedLine(after.Display);
    if (s.shows) {
        p.shown = s.shown;
        p.shownAtRest = s.shownAtRest;
        p.shownStays = false;
    } else if (!p.shown.empty() && ShowsX(after)) {
        p.shown.clear(); // the display line shows x again
    }

    std::vector<std::string> sync;
    Sync(sync, p.modes, ModesOf(after));
    for (const std::string& l : sync)
        lines.push_back(l);
    // The result comes after the lines that do something; a number line and
    // the comments of the steps that left x alone stand for themselves.
    bool numberOnly = s.own.size() == 1 && (shape.replacesNumber || shape.startsNumber);
    bool acts = HasProgramLines(s.own) && !numberOnly;
    bool commentMoved = !s.own.empty() && !HasProgramLines(s.own) &&
                        !SameReal(EffectiveX(before), EffectiveX(after));
    if (acts || !sync.empty() || commentMoved)
        Comment(lines, "x = " + Shown(after.Display));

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

// The values and modes in force when the tape begins, as lines that set
// them from a clean start: the registers, the stack, the modes, the flags.
void WriteStart(std::vector<std::string>& out, Modes& m) {
    out.push_back(kTapeTitle);
    Comment(out, "written by Vexilo as the keys were pressed; run it with r/s from a clean start");
    const CalcState& s = State;
    const bool typed = Typing(s);
    // A clean start has 0 everywhere (and -0 is another value).
    auto set = [](Real v) { return !SameReal(v, 0); };
    bool values = false;
    for (int k = 0; k <= kIndexRegister; ++k)
        values = values || set(s.Variables[k]);
    for (int k = 0; k < 5; ++k)
        values = values || set(s.Stack[k]);
    if (values) {
        // The values are written in decimal and whole.
        m.base = static_cast<Word>(-1);
        m.display = static_cast<Word>(-1);
        Emit(out, m, ActionWord(LineAction::Base, ID_DECIMAL));
        Emit(out, m, ActionWord(LineAction::DisplayAll, ID_ALL));
        for (int k = 0; k <= kIndexRegister; ++k) {
            if (!set(s.Variables[k]))
                continue;
            ExactNumber(out, m, s.Variables[k]);
            Emit(out, m, ActionWord(LineAction::Store) + " " + LetterOperand(k));
        }
        // Last x, then the stack over what its lines left. While a number
        // is typed, the stack has already lifted for it: its own line lifts
        // it again.
        if (set(s.Stack[4]))
            LastXLines(out, m, s.Stack[4]);
        for (int k = 3; k >= (typed ? 1 : 0); --k)
            ExactNumber(out, m, s.Stack[k]);
    }
    for (int k = 0; k < kStatSums; ++k)
        if (s.Stat[k] != 0) {
            Comment(out, "the sums were not 0: no line sets them");
            break;
        }
    // The modes as they are, written whatever a clean start has.
    Modes want = ModesOf(s);
    m.base = static_cast<Word>(-1);
    m.display = static_cast<Word>(-1);
    m.angle = static_cast<Word>(-1);
    for (Word& f : m.flags)
        f = 0;
    Sync(out, m, want);
}

// A new tape from the values and modes now in force, the number being typed
// going on.
void BeginAgain(const std::string& why) {
    Tape& t = g_tape;
    const Pending now = t.now;
    t.groups.clear();
    t.kept.clear();
    t.dropped = 0;
    t.redo.clear();
    t.open = false;
    t.current = Group{};
    t.header.clear();
    Modes m;
    WriteStart(t.header, m);
    if (!why.empty())
        Comment(t.header, why);
    t.start = Pending{};
    t.start.modes = m;
    if (Typing(State))
        t.start.number = now.number.empty() ? TypedLine(State.Display) : now.number;
    t.start.shown = now.shown;
    t.start.shownAtRest = now.shownAtRest;
    t.start.takesX = now.takesX;
    t.now = t.start;
    t.started = true;
    t.beganAfterStep = true;
    ++t.beginning;
    NewGeneration();
}

void EnsureStarted() {
    if (!g_tape.started)
        StartTape(nullptr);
}

long long StepCount() {
    return g_tape.dropped + static_cast<long long>(g_tape.groups.size());
}

// The lines after the settled ones: the steps that can still change, the
// open step, the number being typed as if its entry ended now.
void RenderTail(std::vector<std::string>& out) {
    Tape& t = g_tape;
    out.clear();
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
    if (!t.now.number.empty() || !t.now.shown.empty())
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
    auto add = [&](const std::vector<std::string>& lines) {
        out.insert(out.end(), lines.begin(), lines.end());
    };
    for (std::size_t i = 0; i < t.groups.size(); ++i)
        add(replaced[i] ? t.groups[i].alt : t.groups[i].lines);
    if (t.open)
        add(t.current.lines);
    Pending p = t.now;
    if (!p.shownAtRest)
        p.shown.clear();
    if (!p.shown.empty() || !p.number.empty()) {
        Modes want = p.modes;
        std::vector<std::string> lines;
        Flush(lines, p);
        Sync(lines, p.modes, want);
        add(lines);
    }
}

void Refresh() {
    Tape& t = g_tape;
    EnsureStarted();
    if (t.shown == t.generation)
        return;
    RenderTail(t.tail);
    t.shown = t.generation;
}

std::size_t SettledCount() {
    return g_tape.header.size() + g_tape.kept.size();
}

} // namespace

void TapeStepWatcher(HWND, StepKind kind) {
    Tape& t = g_tape;
    EnsureStarted();
    const StepRecord& step = CurrentStep();
    switch (kind) {
    case StepKind::Changed:
    case StepKind::Joined: {
        Record(step);
        t.beganAfterStep = false;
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
        if (StepCount() > kTapeKeptSteps)
            BeginAgain("the tape began again here: it keeps " + std::to_string(kTapeKeptSteps) +
                       " steps");
        NewGeneration();
        return;
    }
    case StepKind::Unchanged:
        // Copy, help, a store that changed nothing: lines of the program all
        // the same, which wait for the next step.
        Record(step);
        return;
    case StepKind::Dropped: {
        // The step and the prefix it joined left the record as it was:
        // neither is a step, and their lines wait for the next one, as the
        // lines of a step that changed nothing do (sto / b with b and x as
        // they were is still a line of the program).
        Record(step);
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
        t.open = false;
        t.current = Group{};
        t.transaction = Transaction{};
        if (t.groups.empty()) {
            // Back past the tape's beginning (a Clear): it begins again here.
            BeginAgain("");
            return;
        }
        t.redo.push_back(std::move(t.groups.back()));
        t.groups.pop_back();
        t.now = !t.groups.empty() ? t.groups.back().after : t.dropped > 0 ? t.keptAfter : t.start;
        NewGeneration();
        return;
    case StepKind::Redone:
        t.open = false;
        t.current = Group{};
        t.transaction = Transaction{};
        if (t.redo.empty()) {
            if (t.beganAfterStep)
                BeginAgain("");
            return;
        }
        t.groups.push_back(std::move(t.redo.back()));
        t.redo.pop_back();
        t.now = t.groups.back().after;
        NewGeneration();
        return;
    case StepKind::Running:
        return;
    }
}

std::string TapeText() {
    Refresh();
    const Tape& t = g_tape;
    std::string text;
    for (const auto* part : {&t.header, &t.kept, &t.tail})
        for (const std::string& l : *part) {
            text += l;
            text += '\n';
        }
    return text;
}

int TapeLineCount() {
    Refresh();
    return static_cast<int>(SettledCount() + g_tape.tail.size());
}

const std::string& TapeLine(int i) {
    Refresh();
    const Tape& t = g_tape;
    static const std::string none;
    if (i < 0)
        return none;
    auto k = static_cast<std::size_t>(i);
    if (k < t.header.size())
        return t.header[k];
    k -= t.header.size();
    if (k < t.kept.size())
        return t.kept[k];
    k -= t.kept.size();
    return k < t.tail.size() ? t.tail[k] : none;
}

unsigned TapeGeneration() {
    EnsureStarted();
    return g_tape.generation;
}

int TapeSettledLines() {
    EnsureStarted();
    return static_cast<int>(SettledCount());
}

unsigned TapeBeginning() {
    EnsureStarted();
    return g_tape.beginning;
}

long long TapeStepCount() {
    EnsureStarted();
    return StepCount();
}

bool TapeHoldsSteps() {
    EnsureStarted();
    const Tape& t = g_tape;
    if (!t.kept.empty() || (t.open && !t.current.lines.empty()))
        return true;
    for (const Group& g : t.groups)
        if (!g.lines.empty())
            return true;
    return false;
}

void ClearTape() {
    // The steps before can no longer be undone from the tape: an undo past
    // this beginning begins it again there.
    EnsureStarted();
    BeginAgain("");
}

SaveResult SaveTape(const char* path) {
    std::string text = TapeText();
    return SaveWholeFile(path, text.data(), text.size());
}

TapeForm CurrentTapeForm() {
    Refresh();
    const Tape& t = g_tape;
    TapeForm f;
    f.start = t.header;
    f.body = t.kept;
    // The steps that can still change, as they stand now, without the
    // number being typed: the state file gives it back.
    Pending p = t.now;
    std::vector<std::string> tail;
    {
        Tape& w = g_tape;
        Pending saved = w.now;
        w.now.shown.clear();
        w.now.number.clear();
        RenderTail(tail);
        w.now = saved;
        w.shown = 0; // the tail is made again with the pending lines
    }
    f.body.insert(f.body.end(), tail.begin(), tail.end());
    f.steps = StepCount();
    f.modes[0] = p.modes.base;
    f.modes[1] = p.modes.display;
    f.modes[2] = p.modes.digits;
    f.modes[3] = p.modes.angle;
    for (int k = 0; k < 4; ++k)
        f.modes[4 + k] = p.modes.flags[k];
    f.shown = p.shown;
    f.shownAtRest = p.shownAtRest;
    for (int k = 0; k < 5; ++k)
        f.stack[k] = State.Stack[k];
    for (int k = 0; k <= kIndexRegister; ++k)
        f.variables[k] = State.Variables[k];
    for (int k = 0; k < kStatSums; ++k)
        f.stat[k] = State.Stat[k];
    return f;
}

void StartTape(HWND, const TapeForm* kept) {
    Tape& t = g_tape;
    const unsigned generation = t.generation;
    const unsigned beginning = t.beginning;
    t = Tape{};
    t.generation = generation;
    t.beginning = beginning + 1;
    t.started = true;
    WatchSteps(TapeStepWatcher);
    if (!kept) {
        Modes m;
        WriteStart(t.header, m);
        t.start.modes = m;
        if (Typing(State))
            t.start.number = TypedLine(State.Display);
        t.now = t.start;
        NewGeneration();
        return;
    }
    // The tape goes on where it stopped: its lines as they stood, then what
    // sets the values that came back otherwise than the tape left them.
    t.header = kept->start;
    t.kept = kept->body;
    t.dropped = kept->steps;
    Pending p;
    p.modes.base = kept->modes[0];
    p.modes.display = kept->modes[1];
    p.modes.digits = kept->modes[2];
    p.modes.angle = kept->modes[3];
    for (int k = 0; k < 4; ++k)
        p.modes.flags[k] = kept->modes[4 + k];
    p.shown = kept->shown;
    p.shownAtRest = kept->shownAtRest;
    CalcState was = State;
    for (int k = 0; k < 5; ++k)
        was.Stack[k] = kept->stack[k];
    for (int k = 0; k <= kIndexRegister; ++k)
        was.Variables[k] = kept->variables[k];
    for (int k = 0; k < kStatSums; ++k)
        was.Stat[k] = kept->stat[k];
    std::vector<std::string> lines;
    SetLines(lines, p.modes, was, State);
    Sync(lines, p.modes, ModesOf(State));
    if (!lines.empty()) {
        Comment(t.kept, "the calculator started again: its values as the state file gave them");
        t.kept.insert(t.kept.end(), lines.begin(), lines.end());
        p.shown.clear(); // the lines set x
    }
    if (Typing(State))
        p.number = TypedLine(State.Display);
    t.keptAfter = p;
    t.now = p;
    t.start = p;
    NewGeneration();
}
