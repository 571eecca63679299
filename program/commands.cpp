// The interpreter's command table, in its order, and the operand forms.
//
// A line is taken by the first entry it matches. Most entries compare only
// the beginning of the line, so the order decides: "stop" is never a store,
// "radtodeg" is a conversion and not "rad", "x^2sum" is a statistic and not
// the key "x^2", "10^x" is the key and not the number 10.
//
// Matching stays a scan of the table in its order; it only skips the entries
// that cannot match because their first character differs from the line's.
// Those lists are worked out once from the table itself.
#include "program/program.h"

#include <array>
#include <cstring>

namespace {

using A = LineAction;
using M = LineMatch;

// Key lines send these codes with the key-command message; ctrl first
// selects the keypad's secondary layer.
constexpr ProgramCommand Key(const char* m, unsigned short code) {
    return {m, M::Whole, A::Keys, 0, 1, {code, 0, 0}};
}
constexpr ProgramCommand CtrlKey(const char* m, unsigned short code) {
    return {m, M::Whole, A::Keys, 0, 2, {IDC_KEY_CTRL, code, 0}};
}
constexpr ProgramCommand Begins(const char* m, LineAction action, int arg = 0) {
    return {m, M::Begins, action, arg, 0, {0, 0, 0}};
}
// The hyperbolic lines go through the Reg key, whose secondary function is hyp.
constexpr ProgramCommand Hyperbolic(const char* m, unsigned short code) {
    return {m, M::Begins, A::Keys, 0, 3, {IDC_KEY_CTRL, IDC_KEY_REG, code}};
}

constexpr ProgramCommand kCommands[] = {
    // The key mnemonics (the whole line).
    Key("sqrt", IDC_KEY_SQRT),
    Key("e^x", IDC_KEY_EXP),
    Key("ln", IDC_KEY_LN),
    Key("y^x", IDC_KEY_POWER),
    Key("inv", IDC_KEY_INV),
    Key("sum", IDC_KEY_SUM),
    Key("reg", IDC_KEY_REG),
    Key("sin", IDC_KEY_SIN),
    Key("cos", IDC_KEY_COS),
    Key("tan", IDC_KEY_TAN),
    Key("enter", IDC_KEY_ENTER),
    Key("xuy", IDC_KEY_XUY),
    Key("sign", IDC_KEY_SIGN),
    Key("/", IDC_KEY_DIVIDE),
    Key("x", IDC_KEY_MULTIPLY),
    Key("-", IDC_KEY_SUBTRACT),
    Key("+", IDC_KEY_ADD),
    CtrlKey("x^2", IDC_KEY_SQRT),
    CtrlKey("10^x", IDC_KEY_EXP),
    CtrlKey("log", IDC_KEY_LN),
    CtrlKey("%", IDC_KEY_POWER),
    CtrlKey("%chg", IDC_KEY_INV),
    CtrlKey("sum-", IDC_KEY_SUM),
    CtrlKey("Pi", IDC_KEY_RCL),
    CtrlKey("asin", IDC_KEY_SIN),
    CtrlKey("acos", IDC_KEY_COS),
    CtrlKey("atan", IDC_KEY_TAN),
    CtrlKey("lastx", IDC_KEY_ENTER),
    // A number.
    {"", M::Number, A::Number, 0, 0, {0, 0, 0}},
    // Stop, the registers, comments.
    Begins("stop", A::Stop),
    Begins("sto", A::Store),
    Begins("rcl", A::Recall),
    Begins("view", A::View),
    Begins("rem", A::Comment),
    Begins("program", A::Comment),
    // The statistics, by their row.
    Begins("samples", A::Statistic, 0),
    Begins("xsum", A::Statistic, 1),
    Begins("ysum", A::Statistic, 2),
    Begins("x^2sum", A::Statistic, 3),
    Begins("y^2sum", A::Statistic, 4),
    Begins("xysum", A::Statistic, 5),
    Begins("xmean", A::Statistic, 6),
    Begins("ymean", A::Statistic, 7),
    Begins("xwmean", A::Statistic, 8),
    Begins("sx", A::Statistic, 9),
    Begins("sy", A::Statistic, 10),
    Begins("slope", A::Statistic, 11),
    Begins("inter", A::Statistic, 12),
    Begins("corr", A::Statistic, 13),
    // The flags, the tests, the counters, the jumps and calls.
    Begins("sf", A::SetFlag),
    Begins("cf", A::ClearFlag),
    Begins("fs?", A::TestFlag),
    Begins("x<>y?", A::Test, TEST_XNEY),
    Begins("x<y?", A::Test, TEST_XLTY),
    Begins("x>y?", A::Test, TEST_XGTY),
    Begins("x=y?", A::Test, TEST_XEQY),
    Begins("x<>0?", A::Test, TEST_XNE0),
    Begins("x<0?", A::Test, TEST_XLT0),
    Begins("x>0?", A::Test, TEST_XGT0),
    Begins("x=0?", A::Test, TEST_XEQ0),
    Begins("isg", A::Increment),
    Begins("dse", A::Decrement),
    Begins("gto", A::Goto),
    Begins("xeq", A::Call),
    // The hyperbolic functions, the complex functions.
    Hyperbolic("sinh", IDC_KEY_SIN),
    Hyperbolic("cosh", IDC_KEY_COS),
    Hyperbolic("tanh", IDC_KEY_TAN),
    Begins("cmplx", A::Complex),
    // The conversions, by their radio identifier.
    Begins("polarrect", A::Convert, ID_POLAR_TO_RECT),
    Begins("rectpolar", A::Convert, ID_RECT_TO_POLAR),
    Begins("degtorad", A::Convert, ID_DEG_TO_RAD),
    Begins("radtodeg", A::Convert, ID_RAD_TO_DEG),
    Begins("gradtorad", A::Convert, ID_GRAD_TO_RAD),
    Begins("radtograd", A::Convert, ID_RAD_TO_GRAD),
    Begins("gradtodeg", A::Convert, ID_GRAD_TO_DEG),
    Begins("degtograd", A::Convert, ID_DEG_TO_GRAD),
    Begins("hmstodec", A::Convert, ID_HMS_TO_HOURS),
    Begins("dectohms", A::Convert, ID_HOURS_TO_HMS),
    Begins("degftodegc", A::Convert, ID_F_TO_C),
    Begins("degctodegf", A::Convert, ID_C_TO_F),
    Begins("centtoin", A::Convert, ID_CM_TO_IN),
    Begins("intocent", A::Convert, ID_IN_TO_CM),
    Begins("metertoyd", A::Convert, ID_M_TO_YD),
    Begins("ydtometer", A::Convert, ID_YD_TO_M),
    Begins("kmtomile", A::Convert, ID_KM_TO_MILE),
    Begins("miletokm", A::Convert, ID_MILE_TO_KM),
    Begins("metertoft", A::Convert, ID_M_TO_FT),
    Begins("fttometer", A::Convert, ID_FT_TO_M),
    Begins("lbtokilo", A::Convert, ID_LB_TO_KG),
    Begins("kilotolb", A::Convert, ID_KG_TO_LB),
    Begins("gmtooz", A::Convert, ID_G_TO_OZ),
    Begins("oztogm", A::Convert, ID_OZ_TO_G),
    // The modes, by their identifiers.
    Begins("hex", A::Base, ID_HEX),
    Begins("dec", A::Base, ID_DECIMAL),
    Begins("oct", A::Base, ID_OCTAL),
    Begins("bin", A::Base, ID_BINARY),
    Begins("all", A::DisplayAll, ID_ALL),
    Begins("fix", A::DisplayMode, ID_FIXED),
    Begins("sci", A::DisplayMode, ID_SCIENTIFIC),
    Begins("deg", A::Angle, ID_DEGREES),
    Begins("rad", A::Angle, ID_RADIANS),
    Begins("grad", A::Angle, ID_GRADS),
    // The parts and probability transactions, by their radio identifier.
    Begins("ip", A::Parts, ID_INTEGER),
    Begins("fp", A::Parts, ID_FRACTIONAL),
    Begins("rnd", A::Parts, ID_ROUND),
    Begins("abs", A::Parts, ID_ABSOLUTE),
    Begins("cn,r", A::Probability, ID_COMBINATION),
    Begins("pn,r", A::Probability, ID_PERMUTATION),
    Begins("x!", A::Probability, ID_FACTORIAL),
    Begins("random", A::Probability, ID_RANDOM),
    Begins("seed", A::Probability, ID_SEED),
    // Beep, input, pause.
    Begins("beep", A::Beep),
    Begins("input", A::Input),
    Begins("pse", A::Pause),
    // Anything else, label lines included, is passed over.
};

constexpr int kCommandCount = static_cast<int>(sizeof kCommands / sizeof kCommands[0]);
static_assert(kCommandCount < 256, "entry numbers are kept in bytes");

// For each first character, the entries that can match a line beginning
// with it, in table order.
struct FirstCharacterIndex {
    std::array<unsigned short, 257> start{};
    std::array<unsigned char, kCommandCount + 11> entries{}; // the number entry is listed 11 times
};

constexpr bool Starts(const ProgramCommand& c, unsigned ch) {
    if (c.match == M::Number)
        return (ch >= '0' && ch <= '9') || ch == '-';
    return static_cast<unsigned char>(c.mnemonic[0]) == ch;
}

constexpr FirstCharacterIndex BuildIndex() {
    FirstCharacterIndex index;
    int n = 0;
    for (unsigned ch = 0; ch < 256; ++ch) {
        index.start[ch] = static_cast<unsigned short>(n);
        for (int i = 0; i < kCommandCount; ++i)
            if (Starts(kCommands[i], ch))
                index.entries[n++] = static_cast<unsigned char>(i);
    }
    index.start[256] = static_cast<unsigned short>(n);
    return index;
}

constexpr FirstCharacterIndex kIndex = BuildIndex();
static_assert(kIndex.start[256] == kCommandCount + 10,
              "every entry is listed under its first character");

constexpr int Length(const char* s) {
    int n = 0;
    while (s[n])
        ++n;
    return n;
}

constexpr std::array<unsigned char, kCommandCount> BuildLengths() {
    std::array<unsigned char, kCommandCount> lengths{};
    for (int i = 0; i < kCommandCount; ++i)
        lengths[i] = static_cast<unsigned char>(Length(kCommands[i].mnemonic));
    return lengths;
}

constexpr std::array<unsigned char, kCommandCount> kLengths = BuildLengths();

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EndsWith(const char* line, int length, const char* tail) {
    int n = static_cast<int>(std::strlen(tail));
    return length >= n && std::memcmp(line + length - n, tail, static_cast<std::size_t>(n)) == 0;
}

// Whether the line begins with the mnemonic's n characters, its first one
// already known to be the same. (The mnemonics are a few characters long:
// a loop beats a call of memcmp.)
bool SameAfterFirst(const char* line, const char* mnemonic, int n) {
    for (int i = 1; i < n; ++i)
        if (line[i] != mnemonic[i])
            return false;
    return true;
}

} // namespace

const ProgramCommand* MatchProgramLine(const char* line, int length) {
    if (length <= 0)
        return nullptr;
    unsigned ch = static_cast<unsigned char>(line[0]);
    for (int k = kIndex.start[ch]; k < kIndex.start[ch + 1]; ++k) {
        int i = kIndex.entries[k];
        const ProgramCommand& c = kCommands[i];
        int n = kLengths[i];
        switch (c.match) {
        case M::Whole:
            if (length == n && SameAfterFirst(line, c.mnemonic, n))
                return &c;
            break;
        case M::Begins:
            if (length >= n && SameAfterFirst(line, c.mnemonic, n))
                return &c;
            break;
        case M::Number:
            return &c; // the first character decided
        }
    }
    return nullptr;
}

const ProgramCommand* ProgramCommandTable(int* count) {
    *count = kCommandCount;
    return kCommands;
}

int RegisterOperand(const char* line, int length, int forms) {
    if (length <= 0)
        return kNoRegister;
    if ((forms & FORMS_INDIRECT) && EndsWith(line, length, "(i)"))
        return kIndirectOperand;
    if ((forms & FORMS_INDEX) && EndsWith(line, length, "i`"))
        return kIndexRegister;
    char last = line[length - 1];
    if ((forms & FORMS_LETTER) && IsLetter(last))
        return (last >= 'a' ? last - 'a' : last - 'A');
    return kNoRegister;
}

int DigitCountOperand(const char* line, int length) {
    int i = length >= 2 ? length - 2 : 0;
    while (i < length && line[i] == ' ')
        ++i;
    int n = 0;
    for (; i < length && line[i] >= '0' && line[i] <= '9'; ++i)
        n = n * 10 + (line[i] - '0');
    return n;
}

int ComplexEndingCode(const char* line, int length) {
    static constexpr struct {
        const char* tail;
        int code;
    } kEndings[] = {
        {"sign", IDC_KEY_SIGN},  {"sin", IDC_KEY_SIN},  {"cos", IDC_KEY_COS},
        {"tan", IDC_KEY_TAN},    {"inv", IDC_KEY_INV},  {"e^x", IDC_KEY_EXP},
        {"y^x", IDC_KEY_POWER},  {"ln", IDC_KEY_LN},    {"+", IDC_KEY_ADD},
        {"-", IDC_KEY_SUBTRACT}, {"/", IDC_KEY_DIVIDE}, {"x", IDC_KEY_MULTIPLY},
    };
    for (const auto& e : kEndings)
        if (EndsWith(line, length, e.tail))
            return e.code;
    return 0;
}
