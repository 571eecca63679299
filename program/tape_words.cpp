// The words of the tape, found in the interpreter's command table.
#include "program/tape_words.h"

#include "calc/steps.h"

namespace {

// Whether the table reads line as the entry `want`.
bool ReadsAs(const std::string& line, const ProgramCommand* want) {
    // Compares entry addresses, not text, so a line that the table matches to a different entry is
    // refused even if both entries have the same action. A null want gives false.
    return want && MatchProgramLine(line.data(), static_cast<int>(line.size())) == want;
}

// The first entry of the table for which pick holds.
template <typename Pick> const ProgramCommand* FindEntry(Pick pick) {
    int n = 0;
    const ProgramCommand* table = ProgramCommandTable(&n);
    // Table order decides between entries that both satisfy pick: the first wins, and later ones
    // aren't tried even if Mnemonic then rejects it.
    for (int i = 0; i < n; ++i)
        if (pick(table[i]))
            return &table[i];
    return nullptr;
}

// The mnemonic of an entry, when the table reads it back as that entry.
std::string Mnemonic(const ProgramCommand* c) {
    // The empty string means "no word"; callers test for it or pass it on.
    if (!c || !ReadsAs(c->mnemonic, c))
        return {};
    return c->mnemonic;
}

const ProgramCommand* KeyEntry(int code) {
    return FindEntry([code](const ProgramCommand& c) {
        // The count is tested before the code, so a longer sequence that merely starts with this
        // key doesn't qualify.
        return c.action == LineAction::Keys && c.count == 1 && c.codes[0] == code;
    });
}

const ProgramCommand* ActionEntry(LineAction action, int arg) {
    return FindEntry([=](const ProgramCommand& c) {
        return c.action == action && c.arg == arg && c.count == 0;
    });
}

} // namespace

std::string KeyWord(int code) {
    return Mnemonic(KeyEntry(code));
}

std::string CtrlWord(int code) {
    return Mnemonic(FindEntry([code](const ProgramCommand& c) {
        return c.action == LineAction::Keys && c.count == 2 && c.codes[0] == IDC_KEY_CTRL &&
               c.codes[1] == code;
    }));
}

std::string HypWord(int code) {
    return Mnemonic(FindEntry([code](const ProgramCommand& c) {
        return c.action == LineAction::Keys && c.count == 3 && c.codes[0] == IDC_KEY_CTRL &&
               c.codes[1] == IDC_KEY_REG && c.codes[2] == code;
    }));
}

std::string ActionWord(LineAction action, int arg) {
    return Mnemonic(ActionEntry(action, arg));
}

// The key's own word names the key as the line's ending.
std::string ComplexWord(int code) {
    const ProgramCommand* entry = ActionEntry(LineAction::Complex, 0);
    std::string key = KeyWord(code);
    if (!entry || key.empty())
        return {};
    std::string line = std::string(entry->mnemonic) + " " + key;
    // Both checks are needed: the first shows that the whole line still reads as the complex
    // entry, the second that its ending gives back this very key code.
    if (!ReadsAs(line, entry) ||
        ComplexEndingCode(line.data(), static_cast<int>(line.size())) != code)
        return {};
    return line;
}

std::string WithOperand(const std::string& word, const std::string& operand) {
    return word.empty() ? word : word + " " + operand;
}

std::string DisplayLine(Word mode, Word digits) {
    if (mode == ID_FIXED || mode == ID_SCIENTIFIC) {
        // Clamped to 0 through 99, so 120 digits are written as 99.
        int n = digits < 0 ? 0 : digits > 99 ? 99 : digits;
        return WithOperand(ActionWord(LineAction::DisplayMode, mode), std::to_string(n));
    }
    return ActionWord(LineAction::DisplayAll, ID_ALL);
}

std::string LetterOperand(int k) {
    // Letters count from 0: 0 gives "a", 25 gives "z". The range isn't checked here; RegisterLine
    // does that before it calls.
    return k == kIndexRegister ? std::string("i`") : std::string(1, static_cast<char>('a' + k));
}

std::string RegisterLine(const Word* status, int index) {
    bool store = status[S_STO] == 1;
    std::string verb = ActionWord(store ? LineAction::Store : LineAction::Recall);
    if (verb.empty())
        return {};
    // A nonzero operation must have a one-character key word, which joins the verb without a
    // blank: "sto" and "+" make "sto+". A longer word such as "sqrt" yields no line.
    if (Word op = status[S_REGOP]) {
        std::string sign = KeyWord(op); // "+", "-", "x", "/": the fourth character
        if (sign.size() != 1)
            return {};
        verb += sign;
    }
    std::string operand;
    // The indirect step is tested first because it has its own operand and never reaches
    // LetterOperand.
    if (index == kStepIndirect)
        operand = "(i)";
    else if (index == kIndexRegister || (index >= 0 && index < 26))
        operand = LetterOperand(index);
    else
        return {};
    return verb + " " + operand;
}

std::string CommentLine(const std::string& text) {
    return ActionWord(LineAction::Comment) + " " + text;
}

bool IsComment(const std::string& line) {
    const ProgramCommand* c = MatchProgramLine(line.data(), static_cast<int>(line.size()));
    // A line without a match counts as a comment, so HasProgramLines needs at least one recognised
    // line with another action.
    return !c || c->action == LineAction::Comment;
}

bool HasProgramLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (!IsComment(l))
            return true;
    return false;
}
