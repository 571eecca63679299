// Random programs from a fixed seed: lines made of the mnemonics with random
// operands, blanks, carriage returns and stray bytes, run (and continued
// after every stop) with a bound on the lines each run may take. Whatever
// the text, the interpreter stays inside it: under the sanitizer build any
// read or write outside a buffer ends the test.
#include "calc_fixture.h"

#include "calc/format.h"
#include "program/program.h"

#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// The beginnings of lines: every mnemonic but "pse" (whose pause would only
// make the test slow), and some near misses.
const char* const kWords[] = {
    "sqrt",       "e^x",
    "ln",         "y^x",
    "inv",        "sum",
    "reg",        "sin",
    "cos",        "tan",
    "enter",      "xuy",
    "sign",       "/",
    "x",          "-",
    "+",          "x^2",
    "10^x",       "log",
    "%",          "%chg",
    "sum-",       "Pi",
    "asin",       "acos",
    "atan",       "lastx",
    "1",          "-2.5",
    "6e300",      "-1e-300",
    "0FF",        "123456789012345678",
    "stop",       "sto",
    "rcl",        "view",
    "rem",        "program",
    "samples",    "xsum",
    "ysum",       "x^2sum",
    "y^2sum",     "xysum",
    "xmean",      "ymean",
    "xwmean",     "sx",
    "sy",         "slope",
    "inter",      "corr",
    "sf",         "cf",
    "fs?",        "x<>y?",
    "x<y?",       "x>y?",
    "x=y?",       "x<>0?",
    "x<0?",       "x>0?",
    "x=0?",       "isg",
    "dse",        "gto",
    "xeq",        "lbl",
    "rtn",        "sinh",
    "cosh",       "tanh",
    "cmplx",      "polarrect",
    "rectpolar",  "degtorad",
    "hmstodec",   "dectohms",
    "degftodegc", "kilotolb",
    "hex",        "dec",
    "oct",        "bin",
    "all",        "fix",
    "sci",        "deg",
    "rad",        "grad",
    "ip",         "fp",
    "rnd",        "abs",
    "cn,r",       "pn,r",
    "x!",         "random",
    "seed",       "beep",
    "input",      "",
    " ",          "\r",
    "\xff",
};
const char* const kEndings[] = {"",    " a", "b",    " (i)", " i`", "+ c",  "- d",  "x e",
                                "/ f", " 0", " 3",   " 9",   " 99", " A",   " B",   " z",
                                " ",   "\r", " sin", " +",   " x",  " e^x", "\x01", " i"};

class RandomPrograms : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        // Each run may look for messages this often; then it is stopped as
        // the C key would stop it. A wait for input (a modal dialog that a
        // program opened) finds none and the dialog is cancelled.
        screen_.SetInputSource([this](bool wait) {
            if (wait)
                return false;
            ++looks_;
            if (++polls_ > kLinesPerRun)
                State.Status[S_RUNNING] = 0;
            return true;
        });
    }

    std::string RandomText(std::mt19937& rng) {
        std::string text;
        int lines = std::uniform_int_distribution<int>(1, 40)(rng);
        for (int i = 0; i < lines; ++i) {
            text += kWords[rng() % std::size(kWords)];
            text += kEndings[rng() % std::size(kEndings)];
            if (rng() % 17 == 0)
                text += static_cast<char>(rng() % 256);
            text += rng() % 5 == 0 ? "\r\n" : "\n";
        }
        if (rng() % 4 == 0 && !text.empty())
            text.pop_back(); // no line feed after the last line
        return text;
    }

    // What a program left pending (a register letter, a label, the ctrl
    // layer) would make the next key the keypad's business instead of a run.
    void LeaveNothingPending() {
        State.Status[S_STO] = State.Status[S_RCL] = State.Status[S_REGOP] = 0;
        State.Status[S_VIEW] = State.Status[S_LABEL] = State.Status[S_CTRL] = 0;
        ErrorState = ErrorStateRecord{};
    }

    static constexpr int kLinesPerRun = 400;
    int polls_ = 0;
    long looks_ = 0; // over all runs: the lines run
};

TEST_F(RandomPrograms, StayInsideTheirText) {
    std::mt19937 rng(20240607);
    for (int program = 0; program < 1000; ++program) {
        fs::path file = dir_ / ("random" + std::to_string(program) + ".txt");
        std::string text = RandomText(rng);
        {
            std::ofstream f(file, std::ios::binary | std::ios::trunc);
            f << text;
        }
        ReleaseProgram();
        screen_.QueueFileAnswer(file.string());
        Command(136);
        ASSERT_TRUE(ProgramHeld()) << "program " << program;
        // Run and continue after each stop, a few times, and start once from
        // a label as the keypad does.
        for (int run = 0; run < 4; ++run) {
            polls_ = 0;
            LeaveNothingPending();
            Command(run == 3 ? 216 : 136);
            if (run == 3)
                Command(81); // the label A
            ASSERT_EQ(State.Status[S_RUNNING], 0) << "program " << program << ":\n" << text;
            EXPECT_TRUE(IsWindow(hwnd));
        }
        LeaveNothingPending();
        State.Status[S_INPUT] = 0;
    }
    EXPECT_GT(looks_, 20000) << "the programs hardly ran";
}

} // namespace
