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

// Key lines send these codes with the key-command message; 17 first selects
// the keypad's secondary layer.
constexpr ProgramCommand Key(const char* m, unsigned short code) {
    return {m, M::Whole, A::Keys, 0, 1, {code, 0, 0}};
}
constexpr ProgramCommand CtrlKey(const char* m, unsigned short code) {
    return {m, M::Whole, A::Keys, 0, 2, {17, code, 0}};
}
constexpr ProgramCommand Begins(const char* m, LineAction action, int arg = 0) {
    return {m, M::Begins, action, arg, 0, {0, 0, 0}};
}
// The hyperbolic lines go through the Reg key, whose secondary function is hyp.
constexpr ProgramCommand Hyperbolic(const char* m, unsigned short code) {
    return {m, M::Begins, A::Keys, 0, 3, {17, 82, code}};
}

constexpr ProgramCommand kCommands[] = {
    // 1: the key mnemonics (whole line)
    Key("sqrt", 81),
    Key("e^x", 88),
    Key("ln", 78),
    Key("y^x", 89),
    Key("inv", 86),
    Key("sum", 77),
    Key("reg", 82),
    Key("sin", 73),
    Key("cos", 79),
    Key("tan", 65),
    Key("enter", 13),
    Key("xuy", 85),
    Key("sign", 71),
    Key("/", 111),
    Key("x", 106),
    Key("-", 109),
    Key("+", 107),
    CtrlKey("x^2", 81),
    CtrlKey("10^x", 88),
    CtrlKey("log", 78),
    CtrlKey("%", 89),
    CtrlKey("%chg", 86),
    CtrlKey("sum-", 77),
    CtrlKey("Pi", 76),
    CtrlKey("asin", 73),
    CtrlKey("acos", 79),
    CtrlKey("atan", 65),
    CtrlKey("lastx", 13),
    // 2: a number
    {"", M::Number, A::Number, 0, 0, {0, 0, 0}},
    // 3 to 6
    Begins("stop", A::Stop),
    Begins("sto", A::Store),
    Begins("rcl", A::Recall),
    Begins("view", A::View),
    Begins("rem", A::Comment),
    Begins("program", A::Comment),
    // 7: the statistics, by their row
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
    // 8 to 13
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
    // 14, 15
    Hyperbolic("sinh", 73),
    Hyperbolic("cosh", 79),
    Hyperbolic("tanh", 65),
    Begins("cmplx", A::Complex),
    // 16: the conversions, by their radio identifier
    Begins("polarrect", A::Convert, 1104),
    Begins("rectpolar", A::Convert, 1103),
    Begins("degtorad", A::Convert, 1701),
    Begins("radtodeg", A::Convert, 1702),
    Begins("gradtorad", A::Convert, 1706),
    Begins("radtograd", A::Convert, 1705),
    Begins("gradtodeg", A::Convert, 1704),
    Begins("degtograd", A::Convert, 1703),
    Begins("hmstodec", A::Convert, 1502),
    Begins("dectohms", A::Convert, 1501),
    Begins("degftodegc", A::Convert, 1805),
    Begins("degctodegf", A::Convert, 1106),
    Begins("centtoin", A::Convert, 1811),
    Begins("intocent", A::Convert, 1812),
    Begins("metertoyd", A::Convert, 1817),
    Begins("ydtometer", A::Convert, 1818),
    Begins("kmtomile", A::Convert, 1815),
    Begins("miletokm", A::Convert, 1816),
    Begins("metertoft", A::Convert, 1813),
    Begins("fttometer", A::Convert, 1814),
    Begins("lbtokilo", A::Convert, 1808),
    Begins("kilotolb", A::Convert, 1809),
    Begins("gmtooz", A::Convert, 1819),
    Begins("oztogm", A::Convert, 1820),
    // 17 to 19: the modes, by their identifiers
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
    // 20, 21: the transactions, by their radio identifier
    Begins("ip", A::Parts, 601),
    Begins("fp", A::Parts, 605),
    Begins("rnd", A::Parts, 608),
    Begins("abs", A::Parts, 609),
    Begins("cn,r", A::Probability, 1001),
    Begins("pn,r", A::Probability, 1002),
    Begins("x!", A::Probability, 1004),
    Begins("random", A::Probability, 1006),
    Begins("seed", A::Probability, 1005),
    // 22 to 24
    Begins("beep", A::Beep),
    Begins("input", A::Input),
    Begins("pse", A::Pause),
    // 25: anything else, label lines included, is passed over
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
            if (length == n && std::memcmp(line, c.mnemonic, static_cast<std::size_t>(n)) == 0)
                return &c;
            break;
        case M::Begins:
            if (length >= n && std::memcmp(line, c.mnemonic, static_cast<std::size_t>(n)) == 0)
                return &c;
            break;
        case M::Number:
            return &c; // the first character decided
        }
    }
    return nullptr;
}

int RegisterOperand(const char* line, int length, int forms) {
    if (length <= 0)
        return kNoRegister;
    if ((forms & FORMS_INDIRECT) && EndsWith(line, length, "(i)"))
        return kIndirectOperand;
    if ((forms & FORMS_INDEX) && EndsWith(line, length, "i`"))
        return 26;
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
        {"sign", 71}, {"sin", 73}, {"cos", 79}, {"tan", 65}, {"inv", 86}, {"e^x", 88},
        {"y^x", 89},  {"ln", 78},  {"+", 107},  {"-", 109},  {"/", 111},  {"x", 106},
    };
    for (const auto& e : kEndings)
        if (EndsWith(line, length, e.tail))
            return e.code;
    return 0;
}
