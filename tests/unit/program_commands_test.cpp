// The interpreter's command table: the match kinds in the table's order and
// the operand forms read from the end of a line.
#include "program/program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Looks up program lines in the interpreter's command table and checks which entry takes each
// line, which key codes or dialog identifier that entry carries, and what is read from the end of
// the line. Match passes text and length to MatchProgramLine, and Taker turns the answer into a
// name that can be compared. The operand tests do not go through the table: they call the readers
// directly with a complete line, mnemonic included, because the readers work backwards from its
// end.
const ProgramCommand* Match(const std::string& line) {
    return MatchProgramLine(line.data(), static_cast<int>(line.size()));
}

// The mnemonic that takes the line, "number" for a number line, or "" for a
// line that is passed over.
std::string Taker(const std::string& line) {
    const ProgramCommand* c = Match(line);
    // A line that no entry takes, such as "rtn", gives a null pointer. It becomes an empty name,
    // so such lines can stand in the same table as the others.
    if (!c)
        return "";
    // A number line is recognised by its match kind, since its text, say "3.5", is no mnemonic
    // that could be compared.
    return c->match == LineMatch::Number ? "number" : c->mnemonic;
}

// A line and the entry expected to take it. Where several entries could fit, taker says which one
// has to win: "degtorad" also begins with "deg", and "10^x" also begins with a digit. With a blank
// after it, "10^x " is no longer the whole-line key and falls to the number entry.
struct TakerCase {
    const char* line;
    const char* taker;
};

// Every entry is reached by its own mnemonic, and the order decides where a
// line begins with several.
const TakerCase kTakers[] = {
    // whole-line keys: exactly the mnemonic, nothing around it
    {"sqrt", "sqrt"},
    {"sqrt ", ""},
    {" sqrt", ""},
    {"Sqrt", ""},
    {"e^x", "e^x"},
    {"ln", "ln"},
    {"y^x", "y^x"},
    {"inv", "inv"},
    {"sum", "sum"},
    {"reg", "reg"},
    {"sin", "sin"},
    {"cos", "cos"},
    {"tan", "tan"},
    {"enter", "enter"},
    {"xuy", "xuy"},
    {"sign", "sign"},
    {"/", "/"},
    {"x", "x"},
    {"-", "-"},
    {"+", "+"},
    {"x^2", "x^2"},
    {"10^x", "10^x"},
    {"log", "log"},
    {"%", "%"},
    {"%chg", "%chg"},
    {"sum-", "sum-"},
    {"Pi", "Pi"},
    {"pi", ""},
    {"asin", "asin"},
    {"acos", "acos"},
    {"atan", "atan"},
    {"lastx", "lastx"},
    // numbers: a digit or "-" first, unless the line is a key
    {"3.5", "number"},
    {"-2", "number"},
    {"6.02e23", "number"},
    {"0FF", "number"},
    {"10^x ", "number"},
    {"- 5", "number"},
    // the lines that begin with a mnemonic
    {"stop", "stop"},
    {"sto a", "sto"},
    {"stoa", "sto"},
    {"store", "sto"},
    {"rcl/ d", "rcl"},
    {"view b", "view"},
    {"rem find the roots", "rem"},
    {"remark", "rem"},
    {"program ROOTS", "program"},
    {"samples", "samples"},
    {"xsum", "xsum"},
    {"ysum", "ysum"},
    {"x^2sum", "x^2sum"},
    {"y^2sum", "y^2sum"},
    {"xysum", "xysum"},
    {"xmean", "xmean"},
    {"ymean", "ymean"},
    {"xwmean", "xwmean"},
    {"sx", "sx"},
    {"sy", "sy"},
    {"slope", "slope"},
    {"inter", "inter"},
    {"corr", "corr"},
    {"sf 1", "sf"},
    {"cf 1", "cf"},
    {"fs? 2", "fs?"},
    {"x<>y?", "x<>y?"},
    {"x<y?", "x<y?"},
    {"x>y?", "x>y?"},
    {"x=y?", "x=y?"},
    {"x<>0?", "x<>0?"},
    {"x<0?", "x<0?"},
    {"x>0?", "x>0?"},
    {"x=0?", "x=0?"},
    {"isg a", "isg"},
    {"dse b", "dse"},
    {"gto 7", "gto"},
    {"xeq a", "xeq"},
    {"sinh", "sinh"},
    {"cosh", "cosh"},
    {"tanh", "tanh"},
    {"cmplx sin", "cmplx"},
    {"polarrect", "polarrect"},
    {"rectpolar", "rectpolar"},
    {"degtorad", "degtorad"},
    {"radtodeg", "radtodeg"},
    {"gradtorad", "gradtorad"},
    {"radtograd", "radtograd"},
    {"gradtodeg", "gradtodeg"},
    {"degtograd", "degtograd"},
    {"hmstodec", "hmstodec"},
    {"dectohms", "dectohms"},
    {"degftodegc", "degftodegc"},
    {"degctodegf", "degctodegf"},
    {"centtoin", "centtoin"},
    {"intocent", "intocent"},
    {"metertoyd", "metertoyd"},
    {"ydtometer", "ydtometer"},
    {"kmtomile", "kmtomile"},
    {"miletokm", "miletokm"},
    {"metertoft", "metertoft"},
    {"fttometer", "fttometer"},
    {"lbtokilo", "lbtokilo"},
    {"kilotolb", "kilotolb"},
    {"gmtooz", "gmtooz"},
    {"oztogm", "oztogm"},
    {"hex", "hex"},
    {"dec", "dec"},
    {"oct", "oct"},
    {"bin", "bin"},
    {"all", "all"},
    {"fix 4", "fix"},
    {"fixed", "fix"},
    {"sci 10", "sci"},
    {"deg", "deg"},
    {"rad", "rad"},
    {"grad", "grad"},
    {"ip", "ip"},
    {"fp", "fp"},
    {"rnd", "rnd"},
    {"abs", "abs"},
    {"cn,r", "cn,r"},
    {"pn,r", "pn,r"},
    {"x!", "x!"},
    {"random", "random"},
    {"seed", "seed"},
    {"beep", "beep"},
    {"input a", "input"},
    {"pse", "pse"},
    // passed over
    {"lbl A", ""},
    {"rtn", ""},
    {"", ""},
    {"  indented", ""},
    {"unknown", ""},
    {"\xff\xfe", ""},
};

class CommandTable : public ::testing::TestWithParam<TakerCase> {};

TEST_P(CommandTable, TakesTheLine) {
    EXPECT_EQ(Taker(GetParam().line), GetParam().taker);
}

// No name function is given, so the cases are numbered. Lines such as "x<y?" or "sum-" could not
// serve as test names.
INSTANTIATE_TEST_SUITE_P(Lines, CommandTable, ::testing::ValuesIn(kTakers));

// The key codes that a line sends.
TEST(CommandTable, KeyCodes) {
    // A shifted function is sent as the prefix key and then the base key: "x^2" is 17 followed by
    // the 81 of "sqrt", and "lastx" is 17 followed by the 13 of "enter". The hyperbolic functions
    // take two prefixes, 17 and 82, before the third code.
    const struct {
        const char* line;
        std::initializer_list<int> codes;
    } cases[] = {
        {"sqrt", {81}},         {"enter", {13}},        {"/", {111}},        {"x", {106}},
        {"x^2", {17, 81}},      {"Pi", {17, 76}},       {"lastx", {17, 13}}, {"sinh", {17, 82, 73}},
        {"cosh", {17, 82, 79}}, {"tanh", {17, 82, 65}},
    };
    for (const auto& c : cases) {
        const ProgramCommand* m = Match(c.line);
        ASSERT_NE(m, nullptr) << c.line;
        // The count is checked first and ends the test if it differs. The loop below then reads
        // only codes that the entry has, and a surplus code cannot go unnoticed.
        ASSERT_EQ(m->count, c.codes.size()) << c.line;
        int i = 0;
        for (int code : c.codes)
            EXPECT_EQ(m->codes[i++], code) << c.line;
    }
}

// The dialog functions carry the identifiers their dialogs use.
TEST(CommandTable, DialogIdentifiers) {
    // What arg means depends on the action: a command identifier for a conversion, a mode for
    // base, angle or display, a number for a statistic. Zero is a valid value, as "samples" shows.
    // The digits of "fix 2" are not in arg, which is ID_FIXED; DigitCountOperand reads them from
    // the line.
    const struct {
        const char* line;
        LineAction action;
        int arg;
    } cases[] = {
        {"polarrect", LineAction::Convert, 1104},
        {"rectpolar", LineAction::Convert, 1103},
        {"dectohms", LineAction::Convert, 1501},
        {"oztogm", LineAction::Convert, 1820},
        {"ip", LineAction::Parts, 601},
        {"abs", LineAction::Parts, 609},
        {"random", LineAction::Probability, 1006},
        {"seed", LineAction::Probability, 1005},
        {"hex", LineAction::Base, ID_HEX},
        {"bin", LineAction::Base, ID_BINARY},
        {"fix 2", LineAction::DisplayMode, ID_FIXED},
        {"sci", LineAction::DisplayMode, ID_SCIENTIFIC},
        {"grad", LineAction::Angle, ID_GRADS},
        {"corr", LineAction::Statistic, 13},
        {"samples", LineAction::Statistic, 0},
    };
    for (const auto& c : cases) {
        const ProgramCommand* m = Match(c.line);
        ASSERT_NE(m, nullptr) << c.line;
        EXPECT_EQ(m->action, c.action) << c.line;
        EXPECT_EQ(m->arg, c.arg) << c.line;
    }
}

// Hands over the whole line with its length; forms says which kinds of operand the command
// accepts.
int Operand(const std::string& line, int forms) {
    return RegisterOperand(line.data(), static_cast<int>(line.size()), forms);
}

// The widest mask. Rows with fewer forms show that an operand which is valid elsewhere is refused.
constexpr int kAll = FORMS_LETTER | FORMS_INDEX | FORMS_INDIRECT;

// The end of the line decides, so "sto a " with a blank after the letter names no register. Case
// does not matter: "a" gives 0 and "Z" gives 25. A plain "i" is the ninth letter, 8, while the
// mark after it makes it the index register, 26. With FORMS_LETTER alone "input i`" gives
// kNoRegister and does not fall back to the letter.
TEST(RegisterOperand, Forms) {
    const struct {
        const char* line;
        int forms;
        int want;
    } cases[] = {
        {"sto a", kAll, 0},
        {"stoZ", kAll, 25},
        {"sto+ b", kAll, 1},
        {"sto i", kAll, 8}, // the letter register I
        {"sto i`", kAll, 26},
        {"sto (i)", kAll, kIndirectOperand},
        {"sto a ", kAll, kNoRegister},
        {"sto 5", kAll, kNoRegister},
        {"view i`", FORMS_LETTER | FORMS_INDEX, 26},
        {"view (i)", FORMS_LETTER | FORMS_INDEX, kNoRegister},
        {"input i`", FORMS_LETTER, kNoRegister},
        {"isg Q", FORMS_LETTER, 16},
        {"", kAll, kNoRegister},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Operand(c.line, c.forms), c.want) << '"' << c.line << '"';
}

// Only two characters are looked at. "sci 10" reads "10" and "fix 4" reads " 4", where the blank
// is skipped. "fix4" reads "x4", which does not begin with a number and gives 0, and so does the
// "-4" of "fix -4". In "4x" the reading stops after the 4.
TEST(DigitCountOperand, LastTwoCharacters) {
    const struct {
        const char* line;
        int want;
    } cases[] = {
        {"fix 4", 4},  {"sci 10", 10}, {"fix4", 0},   {"fix 99", 99},
        {"fix -4", 0}, {"fix", 0},     {"fix 4x", 4}, {"sci  7", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigitCountOperand(c.line, static_cast<int>(std::strlen(c.line))), c.want)
            << '"' << c.line << '"';
}

// The endings are compared one after the other, and the order shows where one is part of another:
// "e^x" and "y^x" also end in "x", so they have to be tried before the multiplication, or both
// would give 106. "cmplx asin" gives 73 because it ends in "sin". Capitals do not match, and a
// line with no known ending gives 0.
TEST(ComplexEnding, TestedInOrder) {
    const struct {
        const char* line;
        int want;
    } cases[] = {
        {"cmplx sign", 71}, {"cmplx sin", 73}, {"cmplx cos", 79}, {"cmplx tan", 65},
        {"cmplx inv", 86},  {"cmplx e^x", 88}, {"cmplx y^x", 89}, {"cmplx ln", 78},
        {"cmplx +", 107},   {"cmplx -", 109},  {"cmplx /", 111},  {"cmplx x", 106},
        {"cmplx X", 0},     {"cmplx ", 0},     {"cmplx", 106}, // a bare line ends in "x"
        {"cmplx asin", 73},
    };
    // The failure text puts the line in quotes, so that a blank at its end, as in "cmplx ", can be
    // seen.
    for (const auto& c : cases)
        EXPECT_EQ(ComplexEndingCode(c.line, static_cast<int>(std::strlen(c.line))), c.want)
            << '"' << c.line << '"';
}

} // namespace
