// The tape: the words of each kind of step, the grouping by steps with undo
// and redo, saving, and the round trip: a tape of every kind of step, saved
// and run with r/s from a clean start, leaves the same x.
#include "calc_fixture.h"

#include "calc/entry.h"
#include "calc/format_text.h"
#include "calc/messages.h"
#include "calc/steps.h"
#include "platform/window_object.h"
#include "platform/winhelp.h"
#include "program/program.h"
#include "program/tape.h"
#include "tools/drive/driver.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

extern const HelpBook VexiloHelp;

namespace {

namespace fs = std::filesystem;

bool SameBits(Real a, Real b) {
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

std::string Format(Real v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return text;
}

class Tape : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        SendMessage(hwnd, WM_ACTIVATE, 1, 0);
        ClearTape();
    }

    // Runs a vexilo-drive script on the calculator: its clicks, keys and
    // dialogs, as a person would.
    void Drive(const std::string& script, bool strict = true) {
        std::istringstream in(script);
        Driver driver(screen_, in);
        screen_.SetInputSource([&](bool wait) { return driver.Deliver(wait); });
        while (driver.Deliver(true)) {
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        screen_.SetInputSource(nullptr);
        if (strict) {
            EXPECT_EQ(driver.Errors(), 0) << script;
        }
    }

    // x as the next operation reads it: the number being typed, or x with
    // all its digits where the display line shows x (after backspace it
    // shows 0 and x is that 0).
    static Real X() {
        bool typing = State.Status[S_NEWNUM] == 0 && std::strchr(State.Display, '_') != nullptr;
        if (typing)
            return DisplayValue(State.Display, State.Status);
        char shown[kDisplaySize];
        FormatDisplayText(shown, sizeof shown, State.Stack[0], State.Status[S_BASE],
                          State.Status[S_DISPMODE], State.Status[S_DIGITS]);
        bool showsX =
            std::strcmp(shown, State.Display) == 0 || IsDisplayMessage(State.Display, kDisplaySize);
        return showsX ? State.Stack[0] : DisplayValue(State.Display, State.Status);
    }

    // The lines of the tape after its start, without the result comments.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        std::istringstream in(TapeText());
        std::string line;
        bool body = false;
        while (std::getline(in, line)) {
            if (line.rfind("rem x = ", 0) == 0)
                continue;
            if (body)
                out.push_back(line);
            // The start ends with its mode lines; the body follows the angle.
            if (line == "deg" || line == "rad" || line == "grad")
                body = true;
        }
        return out;
    }

    // The calculator closed and started afresh, with no state file.
    void Restart() {
        DestroyWindow(hwnd);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ;
        fs::remove(dir_ / "vexilo.ini");
        ResetCalculator();
        hwnd = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(hwnd, nullptr);
        SendMessage(hwnd, WM_ACTIVATE, 1, 0);
    }

    // Saves the tape, starts a clean calculator and runs the tape with r/s.
    void RunTapeAfresh() {
        fs::path file = dir_ / "tape.txt";
        ASSERT_TRUE(SaveTape(file.string().c_str()));
        Restart();
        screen_.QueueFileAnswer(file.string());
        Command(IDC_KEY_RS); // chooses the file
        ASSERT_TRUE(ProgramHeld());
        Command(IDC_KEY_RS); // runs it
    }
};

// A session with every kind of step, a step a line of the driver's script
// (several commands where a step takes several: a dialog, a prefix and its
// key).
const char* const kSession[] = {
    "type 12.5",                                                  // a number
    "click enter",                                                // enter
    "type 1.5\nclick E\ntype 3\nclick sign",                      // an exponent and its sign
    "click /",                                                    // arithmetic
    "click sqrt",                                                 // a function
    "click ctrl\nclick sqrt",                                     // ctrl layer: x^2
    "click ctrl\nclick ln",                                       // log
    "type 7\nclick sign",                                         // a negative number
    "click ctrl\nclick y^x",                                      // %
    "click ctrl\nclick reg\nclick sin",                           // hyp: sinh
    "click ctrl\nclick rcl",                                      // Pi
    "click inv",                                                  //
    "click ctrl\nclick sin",                                      // asin
    "type 2\nclick sqrt",                                         // more digits than the display
    "click enter\ntype 3\nclick +",                               // ... read by enter
    "click sto\nclick sqrt",                                      // sto a
    "type 3\nclick rcl\nclick +\nclick sqrt",                     // rcl+ a
    "click sto\nclick +\nclick e^x",                              // sto+ b
    "click rcl\nclick x\nclick sqrt",                             // rclx a
    "type 3\nclick sto\nclick point",                             // sto i`
    "click sto\nclick r/s",                                       // sto (i): register c
    "click rcl\nclick ln",                                        // rcl c
    "type 3\nclick ctrl\nclick sto\nclick +",                     // cmplx +
    "click ctrl\nclick sto\nclick sin",                           // cmplx sin
    "click ctrl\nclick E\nclick fix\nselect digits 3\nclick ok",  // fix 4
    "type 2.718281828\nclick x",                                  // a number longer than fix shows
    "click ctrl\nclick E\nclick sci\nselect digits 2\nclick ok",  // sci 3
    "click ctrl\nclick E\nclick all\nclick ok",                   // all
    "type 255",                                                   //
    "click ctrl\nclick /\nclick hex\nclick ok",                   // hex
    "click sum\nclick key1\nclick enter\nclick +",                // F1 + F1 in hexadecimal
    "click ctrl\nclick /\nclick oct\nclick ok",                   // oct
    "click ctrl\nclick /\nclick dec\nclick ok",                   // dec
    "click ctrl\nclick sign\nclick rad\nclick ok",                // rad
    "type 1\nclick sin",                                          // sin in radians
    "click ctrl\nclick sign\nclick deg\nclick ok",                // deg
    "type 30\nclick ctrl\nclick key7\nclick centtoin\nclick ok",  // a conversion
    "type 2.5\nclick ctrl\nclick key7\nclick dectohms\nclick ok", // the time conversion
    "click ctrl\nclick E\nclick all\nclick ok",                   //
    "type 7.75\nclick sign\nclick ctrl\nclick xuy\nclick ip\nclick ok", // parts
    "click ctrl\nclick xuy\nclick abs\nclick ok",                       //
    "type 5\nclick ctrl\nclick key3\nclick x!\nclick ok",               // probability
    "type 42\nclick ctrl\nclick key3\nclick seed\nclick ok",            // seed
    "click ctrl\nclick key3\nclick random\nclick ok",                   // random
    "type 2\nclick enter\ntype 1\nclick sum",                           // statistics: (1, 2)
    "type 6\nclick enter\ntype 3\nclick sum",                           // (3, 6)
    "click ctrl\nclick key2\nclick xmean\nclick ok",                    // x mean
    "click ctrl\nclick key6\nclick flag1\nclick ok",                    // sf 1
    "clipboard 42.5\nclick paste",                                      // paste
    "click copy",                                                       // copy
    "menu about\nclick ok",                                             // about
    "click ctrl\nclick +\nclick sqrt",                                  // view a
    "click ctrl\nclick -\nclick system\nclick ok\nclick ok",            // memory
    "type 9\nclick enter\ntype 4\nclick -",                             //
};

// Every step of the session, from the start up to it, saved and run from a
// clean start, leaves x as the keys left it; at the end the registers, the
// modes and the flags agree too.
TEST_F(Tape, TheSessionRunFromACleanStartLeavesTheSameX) {
    std::string script;
    for (std::size_t i = 0; i < std::size(kSession); ++i) {
        script += kSession[i];
        script += "\n";
        Restart();
        ClearTape();
        Drive(script);
        const std::string text = TapeText();
        const Real x = X();
        const CalcState keys = State;
        RunTapeAfresh();
        ASSERT_TRUE(SameBits(X(), x)) << "after step " << i << " (" << kSession[i] << "): x "
                                      << Format(x) << ", the tape's " << Format(X()) << "\n"
                                      << text;
        if (i + 1 < std::size(kSession))
            continue;
        for (int k = 0; k <= kIndexRegister; ++k)
            EXPECT_TRUE(SameBits(State.Variables[k], keys.Variables[k])) << "register " << k;
        for (int w : {S_BASE, S_DISPMODE, S_DIGITS, S_ANGLE})
            EXPECT_EQ(State.Status[w], keys.Status[w]) << "status word " << w;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(State.ProgramFlags[k], keys.ProgramFlags[k]) << "flag " << k;
        EXPECT_EQ(Text(IDC_PROGSTATUS), "idle");
        // Every line is one the interpreter reads: a comment or a command.
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            EXPECT_NE(MatchProgramLine(line.data(), static_cast<int>(line.size())), nullptr)
                << line;
    }
}

struct WordRow {
    const char* name;
    const char* script;
    std::vector<std::string> lines; // the body of the tape, without the results
};

const WordRow kWordRows[] = {
    {"a_number_as_typed", "type 12.5", {"12.5"}},
    {"point_first", "click point\ntype 5\nclick sqrt", {"0.5", "sqrt"}},
    {"exponent_and_its_sign",
     "type 1.5\nclick E\ntype 3\nclick sign\nclick inv",
     {"1.5E-3", "inv"}},
    {"negative_number", "type 7\nclick sign\nclick inv", {"-7", "inv"}},
    {"sign_of_a_result", "type 7\nclick inv\nclick sign", {"7", "inv", "sign"}},
    {"backspace_edits", "type 123\nclick <<\ntype 4\nclick sqrt", {"124", "sqrt"}},
    {"enter_before_a_number_goes", "type 2\nclick enter\ntype 3\nclick x", {"2", "3", "x"}},
    {"enter_before_an_operation_stays", "type 2\nclick enter\nclick x", {"2", "enter", "x"}},
    {"enter_that_read_the_display",
     "type 2\nclick sqrt\nclick enter\ntype 1\nclick +",
     {"2", "sqrt", "enter", "reg", "1", "+"}},
    {"lastx_before_a_number_goes",
     "type 4\nclick sqrt\nclick ctrl\nclick enter\ntype 1\nclick +",
     {"4", "sqrt", "1", "+"}},
    {"a_sign_change_of_the_replaced_x_goes_too",
     "type 2\nclick enter\nclick sign\ntype 3\nclick x",
     {"2", "3", "x"}},
    {"lastx_stays",
     "type 4\nclick sqrt\nclick ctrl\nclick enter\nclick +",
     {"4", "sqrt", "lastx", "+"}},
    {"keys",
     "type 2\nclick e^x\nclick ln\nclick y^x\nclick xuy\nclick reg\nclick cos\nclick tan",
     {"2", "e^x", "ln", "y^x", "xuy", "reg", "cos", "tan"}},
    {"ctrl_layer",
     "type 2\nclick ctrl\nclick e^x\nclick ctrl\nclick inv\nclick ctrl\nclick cos\nclick ctrl\n"
     "click tan\nclick ctrl\nclick sum",
     {"2", "10^x", "%chg", "acos", "atan", "sum-"}},
    {"hyp",
     "type 1\nclick ctrl\nclick reg\nclick cos\nclick ctrl\nclick reg\nclick tan",
     {"1", "cosh", "tanh"}},
    {"hyp_waits_over_other_keys",
     "type 1\nclick ctrl\nclick reg\nclick sqrt\nclick sin",
     {"1", "sqrt", "sinh"}},
    {"hyp_asin_has_no_line",
     "type 1\nclick ctrl\nclick reg\nclick ctrl\nclick sin",
     {"1", "rem hyp asin", "reg", "1", "atan", "reg", "0.88137358701954302524"}},
    {"cmplx",
     "type 1\nclick ctrl\nclick sto\nclick x\nclick ctrl\nclick sto\nclick sign",
     {"1", "cmplx x", "cmplx sign"}},
    {"store_operators",
     "type 2\nclick sto\nclick -\nclick sqrt\nclick sto\nclick /\nclick e^x\nclick rcl\nclick x\n"
     "click ln",
     {"2", "sto- a", "sto/ b", "rclx c"}},
    {"letters_and_index",
     "type 2\nclick sto\nclick key0\nclick rcl\nclick point\nclick sto\nclick x",
     {"2", "sto z", "rcl i`"}},
    {"cancelled_store_writes_nothing", "type 2\nclick sto\nclick <<\nclick sqrt", {"2", "sqrt"}},
    {"number_after_a_cancelled_store",
     "type 2\nclick sto\nclick <<\ntype 5\nclick sqrt",
     {"25", "sqrt"}},
    {"invalid_index_is_a_comment",
     "type 2\nclick sto\nclick r/s",
     {"2", "rem sto (i): INVALID (i)"}},
    {"clear_x_while_typing",
     "type 2\nclick enter\ntype 5\nclick C\ntype 3\nclick +",
     {"2", "0", "reg", "3", "+"}},
    {"clear_x_after_a_result",
     "type 2\nclick sqrt\nclick C",
     {"2", "sqrt", "rem clear x", "reg", "0"}},
    {"display_modes",
     "click ctrl\nclick E\nclick fix\nselect digits 3\nclick ok\n"
     "click ctrl\nclick E\nclick sci\nclick ok\nclick ctrl\nclick E\nclick all\nclick ok",
     {"fix 4", "sci 4", "all"}},
    {"a_number_the_display_would_round",
     "click ctrl\nclick E\nclick fix\nselect digits 1\nclick ok\ntype 1.255\nclick sqrt",
     {"fix 2", "all", "1.255", "sqrt", "fix 2"}},
    {"a_number_the_display_shows_whole",
     "click ctrl\nclick E\nclick fix\nselect digits 1\nclick ok\ntype 1.5\nclick sqrt",
     {"fix 2", "1.5", "sqrt"}},
    {"bases_and_hexadecimal_letters",
     "click ctrl\nclick /\nclick hex\nclick ok\nclick e^x\nclick key1\nclick enter\n"
     "click ctrl\nclick /\nclick bin\nclick ok",
     {"hex", "0B1", "enter", "bin"}},
    {"angles", "click ctrl\nclick sign\nclick grad\nclick ok", {"grad"}},
    {"conversion_kept_by_ok",
     "type 10\nclick ctrl\nclick key7\nclick kilotolb\nclick gmtooz\nclick ok",
     {"10", "gmtooz"}},
    {"conversion_cancelled",
     "type 10\nclick ctrl\nclick key7\nclick kilotolb\nclick cancel",
     {"10"}},
    {"time_conversions_go_on",
     "type 2.5\nclick ctrl\nclick key7\nclick metertoft\nclick dectohms\nclick hmstodec\nclick ok",
     {"2.5", "metertoft", "dectohms", "hmstodec"}},
    {"parts", "type 2.5\nclick ctrl\nclick xuy\nclick fp\nclick ok", {"2.5", "fp"}},
    {"parts_round", "type 2.5\nclick ctrl\nclick xuy\nclick rnd\nclick ok", {"2.5", "rnd"}},
    {"probability",
     "type 5\nclick enter\ntype 2\nclick ctrl\nclick key3\nclick pn,r\nclick cn,r\nclick ok",
     {"5", "2", "cn,r"}},
    {"probability_failure_is_not_kept",
     "type 2.5\nclick ctrl\nclick key3\nclick x!\nclick ok",
     {"2.5"}},
    {"seed_then_another_choice",
     "type 7\nclick ctrl\nclick key3\nclick seed\nclick random\nclick ok",
     {"7", "seed", "random"}},
    {"statistics_by_name",
     "type 1\nclick sum\ntype 3\nclick sum\nclick ctrl\nclick key2\nclick xsum\nclick ymean\n"
     "click ok",
     {"1", "sum", "reg", "3", "sum", "ymean"}},
    {"flags",
     "click ctrl\nclick key6\nclick flag2\nclick flag0\nclick ok\nclick ctrl\nclick key6\n"
     "click flag2\nclick ok",
     {"sf 0", "sf 2", "cf 2"}},
    {"paste_replaces_the_number",
     "type 9\nclipboard 2.5E3\nclick paste\nclick sqrt",
     {"2500", "sqrt"}},
    {"paste_in_hexadecimal",
     "click ctrl\nclick /\nclick hex\nclick ok\nclipboard ff\nclick paste",
     {"hex", "0FF"}},
    {"view_then_an_operation_takes_the_register",
     "type 5\nclick sto\nclick sqrt\ntype 2\nclick ctrl\nclick +\nclick sqrt\nclick inv",
     {"5", "sto a", "2", "rem view a", "reg", "5", "inv"}},
    {"view_then_a_number",
     "type 5\nclick sto\nclick sqrt\nclick ctrl\nclick +\nclick sqrt\ntype 3",
     {"5", "sto a", "rem view a", "3"}},
    {"steps_without_lines",
     "type 2\nclick copy\ntype 5\nclick help\nclick ctrl\nclick +\nclick sqrt\nclick ctrl\n"
     "click <<\nclick clear-summation\nclick ok",
     {"rem copy", "rem help", "25", "rem view a", "reg", "2", "rem clear sum", "reg", "0"}},
};

TEST_F(Tape, TheWordOfEachKindOfStep) {
    for (const WordRow& row : kWordRows) {
        Restart();
        ClearTape();
        std::string script = row.script;
        Drive(script);
        EXPECT_EQ(Lines(), row.lines) << row.name << "\n" << TapeText();
    }
}

TEST_F(Tape, ItsLinesAreReadAsTheyAreMeant) {
    // The words the tape writes, matched by the interpreter's table.
    struct Row {
        const char* line;
        LineAction action;
        int arg;
    };
    const Row rows[] = {
        {"sto+ a", LineAction::Store, 0},        {"rclx b", LineAction::Recall, 0},
        {"sto (i)", LineAction::Store, 0},       {"rcl i`", LineAction::Recall, 0},
        {"cmplx sin", LineAction::Complex, 0},   {"deg", LineAction::Angle, ID_DEGREES},
        {"rad", LineAction::Angle, ID_RADIANS},  {"grad", LineAction::Angle, ID_GRADS},
        {"all", LineAction::DisplayAll, ID_ALL}, {"fix 12", LineAction::DisplayMode, ID_FIXED},
        {"rem x = 5", LineAction::Comment, 0},   {kTapeTitle, LineAction::Comment, 0},
        {"0FF", LineAction::Number, 0},          {"-0.5", LineAction::Number, 0},
    };
    for (const Row& r : rows) {
        const ProgramCommand* c = MatchProgramLine(r.line, static_cast<int>(std::strlen(r.line)));
        ASSERT_NE(c, nullptr) << r.line;
        EXPECT_EQ(c->action, r.action) << r.line;
        EXPECT_EQ(c->arg, r.arg) << r.line;
    }
    EXPECT_EQ(RegisterOperand("rcl i`", 6, FORMS_INDEX | FORMS_LETTER), kIndexRegister);
    EXPECT_EQ(ComplexEndingCode("cmplx sin", 9), IDC_KEY_SIN);
}

// Undo takes the last step's lines off the tape, redo puts them back; a new
// step after an undo forgets what could have been redone. (The undo itself
// is the calculator's: here the record is put back by hand and the watcher
// told, as undo tells it.)
TEST_F(Tape, UndoAndRedoTakeTheStepsLinesOffAndBack) {
    Drive("type 9\nclick sqrt");
    const CalcState beforeLn = State;
    Drive("click ln");
    const CalcState afterLn = State;
    EXPECT_EQ(Lines(), (std::vector<std::string>{"9", "sqrt", "ln"}));

    State = beforeLn;
    TapeStepWatcher(hwnd, StepKind::Undone);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"9", "sqrt"}));
    State = afterLn;
    TapeStepWatcher(hwnd, StepKind::Redone);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"9", "sqrt", "ln"}));

    State = beforeLn;
    TapeStepWatcher(hwnd, StepKind::Undone);
    Drive("click e^x");
    TapeStepWatcher(hwnd, StepKind::Redone); // nothing left to redo
    EXPECT_EQ(Lines(), (std::vector<std::string>{"9", "sqrt", "e^x"}));
}

// The calculator's own undo and redo: Ctrl+Z, Ctrl+Y and the Edit menu.
TEST_F(Tape, CtrlZAndTheEditMenuTakeStepsOffTheTape) {
    const char* ctrlZ = "keydown 17 0x1D\nkey 90 0x2C\nkeyup 17 0x1D";
    const char* ctrlY = "keydown 17 0x1D\nkey 89 0x15\nkeyup 17 0x1D";
    Drive("type 2\nclick enter\ntype 3\nclick x\nclick sqrt");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "3", "x", "sqrt"}));
    Drive(ctrlZ);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "3", "x"}));
    Drive(ctrlZ);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "3"})); // the number being typed
    Drive(ctrlZ);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "enter"}));
    Drive(ctrlY);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "3"}));
    Drive("menu redo\nmenu redo");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "3", "x", "sqrt"}));
    Drive("menu undo\nmenu undo\ntype 4\nclick +");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "34", "+"}));
    const Real x = X();
    RunTapeAfresh();
    EXPECT_TRUE(SameBits(X(), x)) << Format(X());
}

// A prefix and the step that completes it are one step of the tape too:
// undo takes their lines off together, redo puts them back, and the tape
// still leaves the x the keys left.
TEST_F(Tape, APrefixAndTheKeyThatCompletesItComeOffTogether) {
    const char* ctrlZ = "keydown 17 0x1D\nkey 90 0x2C\nkeyup 17 0x1D";
    const char* ctrlY = "keydown 17 0x1D\nkey 89 0x15\nkeyup 17 0x1D";
    // In fixed display the sto prefix makes x the shown value ("rnd").
    Drive("type 1\nclick enter\ntype 3\nclick /\nclick ctrl\nclick E\nclick fix\nselect "
          "digits 2\nclick ok");
    const std::vector<std::string> before = Lines();
    Drive("click sto\nclick +\nclick e^x\nclick ctrl\nclick sto\nclick sin");
    std::vector<std::string> after = Lines();
    ASSERT_GT(after.size(), before.size() + 2);
    EXPECT_NE(std::find(after.begin(), after.end(), "sto+ b"), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "cmplx sin"), after.end());
    Drive(ctrlZ);
    std::vector<std::string> once = Lines();
    EXPECT_NE(std::find(once.begin(), once.end(), "sto+ b"), once.end());
    EXPECT_EQ(std::find(once.begin(), once.end(), "cmplx sin"), once.end());
    Drive(ctrlZ);
    EXPECT_EQ(Lines(), before) << "the store and its prefix went together";
    Drive(ctrlY);
    Drive(ctrlY);
    EXPECT_EQ(Lines(), after);
    const Real x = X();
    RunTapeAfresh();
    EXPECT_TRUE(SameBits(X(), x)) << Format(X());
}

TEST_F(Tape, UndoOfTheNumberThatReplacedEnterBringsEnterBack) {
    Drive("type 2\nclick enter");
    const CalcState afterEnter = State;
    Drive("type 3");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "3"}));
    State = afterEnter;
    TapeStepWatcher(hwnd, StepKind::Undone);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "enter"}));
}

TEST_F(Tape, UndoWithinANumberTakesItsLastDigit) {
    Drive("type 12");
    const CalcState afterOne = State;
    Drive("type 3");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"123"}));
    State = afterOne;
    // The digit's step has no lines of its own; what stands after the step
    // before it is the number as it was.
    TapeStepWatcher(hwnd, StepKind::Undone);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12"}));
}

TEST_F(Tape, AProgramRunIsOneCommentAndRecordsNothingOfItsOwn) {
    fs::path program = dir_ / "double.txt";
    std::ofstream(program) << "2\nx\nsqrt\n";
    Drive("type 8\nclick enter");
    screen_.QueueFileAnswer(program.string());
    Command(IDC_KEY_RS); // chooses the file
    Command(IDC_KEY_RS); // runs it
    EXPECT_EQ(Text(IDC_PROGSTATUS), "idle");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"8", "enter", "rem ran the program (r/s)", "reg",
                                                 "16", "atan", "reg", "4"}));
    EXPECT_NE(TapeText().find("rem x = 4\n"), std::string::npos) << TapeText();
}

TEST_F(Tape, ItsStartSetsTheValuesAndModesInForce) {
    State.Variables[0] = 2.5L;
    State.Variables[kIndexRegister] = 3;
    State.Stack[0] = 1.0L / 3;
    State.Stack[1] = -7;
    State.Stack[3] = 1E300L;
    State.Status[S_ANGLE] = ID_GRADS;
    State.Status[S_DISPMODE] = ID_SCIENTIFIC;
    State.Status[S_DIGITS] = 5;
    State.ProgramFlags[3] = 1;
    SendMessage(hwnd, WM_USER + 2, ID_OCTAL, 0); // octal, x shown in it
    ClearTape();
    const CalcState start = State;
    const std::string text = TapeText();
    RunTapeAfresh();
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(SameBits(State.Stack[k], start.Stack[k])) << k << "\n" << text;
    EXPECT_TRUE(SameBits(State.Variables[0], 2.5L));
    EXPECT_TRUE(SameBits(State.Variables[kIndexRegister], 3));
    for (int w : {S_BASE, S_DISPMODE, S_DIGITS, S_ANGLE})
        EXPECT_EQ(State.Status[w], start.Status[w]) << "status word " << w;
    EXPECT_EQ(State.ProgramFlags[3], 1);
    EXPECT_EQ(text.rfind(std::string(kTapeTitle) + "\n", 0), 0u) << text;
}

TEST_F(Tape, StepsTooOldToUndoStayOnTheTape) {
    // The sign of the number being typed, changed many times over: steps
    // without lines, more of them than can be undone. (The ctrl key twice
    // is no step: the second ctrl takes the calculator back to before the
    // first.)
    std::string script = "type 2\nclick enter\ntype 3\n";
    for (int i = 0; i < 1200; ++i)
        script += "click sign\n";
    script += "click +\nclick sqrt\n";
    Drive(script);
    const Real x = X();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "3", "+", "sqrt"}));
    RunTapeAfresh();
    EXPECT_TRUE(SameBits(X(), x)) << Format(X());
}

TEST_F(Tape, ANumberBeingTypedIsOnTheTapeAndCountsItsLines) {
    const unsigned generation = TapeGeneration();
    const int lines = TapeLineCount();
    Drive("type 4");
    EXPECT_NE(TapeGeneration(), generation);
    EXPECT_EQ(TapeLineCount(), lines + 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"4"}));
    const unsigned typed = TapeGeneration();
    EXPECT_EQ(TapeGeneration(), typed); // no change, no new generation
    ClearTape();
    EXPECT_NE(TapeGeneration(), typed);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"4"})); // the number goes on being typed
}

TEST_F(Tape, SaveWritesTheWholeTextOrLeavesTheFileAsItWas) {
    Drive("type 2\nclick sqrt");
    fs::path file = dir_ / "saved.txt";
    ASSERT_TRUE(SaveTape(file.string().c_str()));
    std::ifstream in(file, std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, TapeText());

    EXPECT_FALSE(SaveTape((dir_ / "no-such-directory" / "t.txt").string().c_str()));

#ifndef _WIN32 // (a file size limit of the process: Linux only)
    // A full disk: the file may grow to no more than a few bytes.
    std::ofstream(file, std::ios::trunc) << "old";
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved2 = SaveTape(file.string().c_str());
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved2);
    std::ifstream again(file, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old");
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".saved.txt."), std::string::npos)
            << entry.path();
#endif
}

TEST(TapeHelp, ThePageNamesTheStepsWithoutALine) {
    const HelpPage* page = FindHelpPage(&VexiloHelp, "tape");
    ASSERT_NE(page, nullptr);
    std::string html = page->html;
    for (const char* step : {"hyp asin", "clear x", "Clear dialog", "Memory dialog", "view",
                             "copy, help and About", "program run", "8192"})
        EXPECT_NE(html.find(step), std::string::npos) << step;
}

} // namespace

namespace {

// Random sessions of the keys whose tape reproduces x exactly (the number
// keys, the stack, arithmetic, functions, registers, the ctrl layer).
TEST_F(Tape, RandomSessionsRunAgainToTheSameX) {
    const char* const keys[] = {
        "type 1",
        "type 2",
        "type 7",
        "click point",
        "type 0",
        "click E",
        "click sign",
        "click enter",
        "click +",
        "click -",
        "click x",
        "click /",
        "click sqrt",
        "click sin",
        "click cos",
        "click inv",
        "click xuy",
        "click reg",
        "click e^x",
        "click ln",
        "click ctrl\nclick sqrt",
        "click ctrl\nclick ln",
        "click ctrl\nclick enter",
        "click ctrl\nclick y^x",
        "click ctrl\nclick tan",
        "click sto\nclick sqrt",
        "click rcl\nclick sqrt",
        "click sto\nclick +\nclick e^x",
        "click rcl\nclick x\nclick e^x",
        "click rcl\nclick e^x",
        "click ctrl\nclick reg\nclick sin",
        "click ctrl\nclick sto\nclick +",
    };
    std::mt19937 rng(19);
    for (int session = 0; session < 300; ++session) {
        std::string script;
        int steps = std::uniform_int_distribution<int>(1, 30)(rng);
        for (int i = 0; i < steps; ++i) {
            script += keys[rng() % std::size(keys)];
            script += "\n";
        }
        Restart();
        ClearTape();
        Drive(script);
        const Real x = X();
        const std::string text = TapeText();
        RunTapeAfresh();
        EXPECT_TRUE(SameBits(X(), x)) << "session " << session << ": x " << Format(x)
                                      << ", the tape's " << Format(X()) << "\n"
                                      << script << "\n"
                                      << text;
    }
}

} // namespace

namespace {

// The state a tape must leave as the keys left it: x as the next operation
// reads it, the display line (but for a number being typed, whose line the
// tape writes whole), the registers and the sums.
struct Outcome {
    Real x;
    std::string display;
    Real variables[kIndexRegister + 1];
    Real stat[kStatSums];
    bool typing;
};

class TapeRoundTrip : public Tape {
  protected:
    Outcome Now() {
        Outcome o{};
        o.x = X();
        o.display = State.Display;
        o.typing = State.Status[S_NEWNUM] == 0 && std::strchr(State.Display, '_') != nullptr;
        for (int k = 0; k <= kIndexRegister; ++k)
            o.variables[k] = State.Variables[k];
        for (int k = 0; k < kStatSums; ++k)
            o.stat[k] = State.Stat[k];
        return o;
    }

    // What differs between the keys' outcome and the run's, empty for none.
    static std::string Differences(const Outcome& keys, const Outcome& run, bool sums) {
        std::ostringstream out;
        if (!SameBits(keys.x, run.x))
            out << "x " << Format(keys.x) << ", the tape's " << Format(run.x) << "; ";
        // A wiped display line (backspace, C, the Clear dialog) shows " 0"
        // in every display mode; a program shows 0 with the mode's digits.
        const bool wiped = keys.display == " 0" && run.x == 0 && keys.x == 0;
        if (!keys.typing && !wiped && keys.display != run.display)
            out << "display '" << keys.display << "', the tape's '" << run.display << "'; ";
        for (int k = 0; k <= kIndexRegister; ++k)
            if (!SameBits(keys.variables[k], run.variables[k]))
                out << "register " << k << " " << Format(keys.variables[k]) << ", the tape's "
                    << Format(run.variables[k]) << "; ";
        for (int k = 0; sums && k < kStatSums; ++k)
            if (!SameBits(keys.stat[k], run.stat[k]))
                out << "sum " << k << " " << Format(keys.stat[k]) << ", the tape's "
                    << Format(run.stat[k]) << "; ";
        return out.str();
    }

    // Saves the tape now, runs it from a clean start and compares; the
    // calculator is then the run's. A tape that says it could not set the
    // sums (they were not 0 where it began) is counted apart: what follows
    // from them differs.
    std::string CheckTape() {
        const Outcome keys = Now();
        const std::string text = TapeText();
        RunTapeAfresh();
        if (text.find("no line sets them") != std::string::npos) {
            ++unsettable;
            return {};
        }
        std::string diff = Differences(keys, Now(), true);
        return diff.empty() ? diff : diff + "\n" + text;
    }
    int unsettable = 0;
};

// What each kind of step must leave, saved right after it and run from a
// clean start: the kinds whose tapes once left another x, display line,
// register or sum than the keys.
struct KindRow {
    const char* name;
    const char* script;
};

const KindRow kKindRows[] = {
    {"number_after_sum", "type 2\nclick enter\ntype 3\nclick sum\ntype 7\nclick +"},
    {"number_after_sum_minus",
     "type 2\nclick enter\ntype 3\nclick ctrl\nclick sum\ntype 7\nclick x"},
    {"number_after_sum_at_rest", "type 4\nclick enter\ntype 3\nclick sum\ntype 9"},
    {"view_then_an_operation",
     "type 2\nclick sqrt\nclick sto\nclick sqrt\ntype 9\nclick enter\ntype 4\nclick ctrl\nclick "
     "+\nclick sqrt\nclick +"},
    {"view_at_rest",
     "type 2\nclick sqrt\nclick sto\nclick sqrt\ntype 9\nclick ctrl\nclick +\nclick sqrt"},
    {"recall_divide_by_zero", "type 5\nclick rcl\nclick /\nclick sqrt"},
    {"recall_divide_by_zero_then_plus",
     "type 5\nclick enter\nclick rcl\nclick /\nclick sqrt\nclick +"},
    {"store_zero_by_zero", "type 0\nclick sto\nclick /\nclick sqrt"},
    {"backspace_after_a_result", "type 2\nclick sqrt\nclick <<"},
    {"backspace_after_a_result_then_plus",
     "type 3\nclick enter\ntype 2\nclick sqrt\nclick <<\nclick +"},
    {"backspace_of_a_number_then_plus", "type 3\nclick enter\ntype 7\nclick <<\nclick +"},
    {"paste_after_a_result", "type 2\nclick sqrt\nclipboard 12.5\nclick paste\nclick +"},
    {"paste_after_enter", "type 2\nclick enter\nclipboard 12.5\nclick paste\nclick x"},
    {"paste_after_sum",
     "type 2\nclick enter\ntype 1\nclick sum\nclipboard 4\nclick paste\nclick x"},
    {"refused_paste_after_a_result", "type 2\nclick sqrt\nclipboard abc\nclick paste\nclick +"},
    {"hyp_asin",
     "type 2\nclick enter\ntype 3\nclick ctrl\nclick reg\nclick ctrl\nclick sin\nclick +"},
    {"hyp_acos", "type 3\nclick ctrl\nclick reg\nclick ctrl\nclick cos"},
    {"hyp_atan", "type 0.5\nclick ctrl\nclick reg\nclick ctrl\nclick tan"},
    {"variables_ok",
     "type 2.5\nclick sto\nclick sqrt\ntype 7\nclick ctrl\nclick -\nclick variables\nclick "
     "ok\nselect variables-list 0\nclick ok\nclick +"},
    {"clear_x",
     "type 2\nclick enter\ntype 3\nclick ctrl\nclick <<\nclick clear-x\nclick ok\nclick +"},
    {"clear_variables",
     "type 2\nclick sto\nclick sqrt\nclick sto\nclick e^x\nclick ctrl\nclick <<\nclick "
     "clear-variables\nclick ok\nclick rcl\nclick sqrt"},
    {"clear_sums_from_zero", "type 2\nclick ctrl\nclick <<\nclick clear-summation\nclick ok"},
    {"memory_dialog", "type 2\nclick ctrl\nclick -\nclick system\nclick ok\nclick ok\nclick sqrt"},
    {"clear_key_after_a_result", "type 3\nclick enter\ntype 2\nclick sqrt\nclick C\nclick +"},
    {"typed_then_view",
     "type 5\nclick sto\nclick sqrt\ntype 2\nclick ctrl\nclick +\nclick sqrt\nclick inv"},
};

TEST_F(TapeRoundTrip, EachKindOfStepLeavesWhatTheKeysLeft) {
    for (const KindRow& row : kKindRows) {
        Restart();
        ClearTape();
        Drive(row.script);
        EXPECT_EQ(CheckTape(), "") << row.name;
    }
}

// A program run is a step of its own: the lines after its comment set what
// it changed, the registers included.
TEST_F(TapeRoundTrip, AProgramRunLeavesItsRegistersAndX) {
    fs::path program = dir_ / "run.txt";
    std::ofstream(program) << "3\nsto b\nsqrt\nsto+ c\n2\n/\n";
    Drive("type 7\nclick enter");
    screen_.QueueFileAnswer(program.string());
    Command(IDC_KEY_RS);
    Command(IDC_KEY_RS);
    Drive("click +");
    EXPECT_EQ(CheckTape(), "");
}

// Sessions of every kind of step, the tape saved at random moments and run
// from a clean start; the tape cleared, steps undone and redone in between.
TEST_F(TapeRoundTrip, RandomSessionsOfEveryKindRunAgainToTheSameState) {
    const char* const steps[] = {
        "type 1",
        "type 2",
        "type 7",
        "type 0.5",
        "click point\ntype 3",
        "click E\ntype 2",
        "click sign",
        "click enter",
        "click <<",
        "click C",
        "click +",
        "click -",
        "click x",
        "click /",
        "click sqrt",
        "click sin",
        "click inv",
        "click xuy",
        "click reg",
        "click e^x",
        "click ln",
        "click y^x",
        "click ctrl\nclick sqrt",
        "click ctrl\nclick enter",
        "click ctrl\nclick y^x",
        "click ctrl\nclick rcl",
        "click sum",
        "click ctrl\nclick sum",
        "click sto\nclick sqrt",
        "click rcl\nclick sqrt",
        "click sto\nclick +\nclick e^x",
        "click rcl\nclick /\nclick e^x",
        "click rcl\nclick x\nclick ln",
        "click sto\nclick /\nclick ln",
        "click ctrl\nclick +\nclick sqrt",
        "click ctrl\nclick +\nclick e^x",
        "click ctrl\nclick reg\nclick sin",
        "click ctrl\nclick reg\nclick ctrl\nclick sin",
        "click ctrl\nclick reg\nclick ctrl\nclick tan",
        "click ctrl\nclick sto\nclick +",
        "click ctrl\nclick E\nclick fix\nselect digits 2\nclick ok",
        "click ctrl\nclick E\nclick all\nclick ok",
        "click ctrl\nclick /\nclick hex\nclick ok",
        "click ctrl\nclick /\nclick dec\nclick ok",
        "click ctrl\nclick sign\nclick rad\nclick ok",
        "click ctrl\nclick sign\nclick deg\nclick ok",
        "click ctrl\nclick key7\nclick centtoin\nclick ok",
        "click ctrl\nclick key7\nclick kilotolb\nclick cancel",
        "click ctrl\nclick xuy\nclick ip\nclick ok",
        "click ctrl\nclick key3\nclick x!\nclick ok",
        "click ctrl\nclick key2\nclick xmean\nclick ok",
        "click ctrl\nclick key6\nclick flag1\nclick ok",
        "click ctrl\nclick <<\nclick clear-x\nclick ok",
        "click ctrl\nclick <<\nclick clear-variables\nclick ok",
        "click ctrl\nclick -\nclick variables\nclick ok\nselect variables-list 0\nclick ok",
        "clipboard 42.5\nclick paste",
        "clipboard -0.125\nclick paste",
        "clipboard x1\nclick paste",
        "click copy",
        "undo",
        "undo",
        "redo",
        "clear tape",
    };
    std::mt19937 rng(7);
    int checked = 0;
    for (int session = 0; session < 60; ++session) {
        Restart();
        ClearTape();
        std::string script;
        const int n = std::uniform_int_distribution<int>(5, 40)(rng);
        for (int i = 0; i < n; ++i) {
            std::string step = steps[rng() % std::size(steps)];
            script += step + "\n";
            if (step == "undo")
                Drive("menu undo");
            else if (step == "redo")
                Drive("menu redo");
            else if (step == "clear tape")
                ClearTape();
            else
                Drive(step, false); // a control that is not there now is no step
            if (rng() % 6 != 0 && i + 1 < n)
                continue;
            // The tape saved now, run afresh; the session goes on from the
            // run's state, which is the keys' own.
            std::string diff = CheckTape();
            ++checked;
            ASSERT_EQ(diff, "") << "session " << session << " after:\n" << script;
            ClearTape();
        }
    }
    EXPECT_GT(checked - unsettable, 60);
}

} // namespace

namespace {

// The tape file beside the state file: the tape goes on after a restart,
// with the windows that were open; a damaged file gives a new tape.
class TapeFile : public Tape {
  protected:
    // The calculator closed and started again, its files kept.
    void Reopen() {
        DestroyWindow(hwnd);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ;
        ResetCalculator();
        hwnd = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(hwnd, nullptr);
        SendMessage(hwnd, WM_ACTIVATE, 1, 0);
    }
};

TEST_F(TapeFile, TheTapeGoesOnAfterARestartAndStillLeadsToX) {
    Drive("type 2\nclick sqrt\nclick sto\nclick sqrt\ntype 3\nclick /");
    const std::string before = TapeText();
    Reopen();
    EXPECT_TRUE(fs::exists(dir_ / "vexilo.tape"));
    const std::string after = TapeText();
    EXPECT_EQ(after.rfind(before.substr(0, before.size() - 1), 0), 0u) << after;
    // The state file gave x back with 17 digits: the tape says so and sets it.
    Drive("click inv\nclick rcl\nclick sqrt\nclick +");
    const Real x = X();
    RunTapeAfresh();
    EXPECT_TRUE(SameBits(X(), x)) << Format(X()) << "\n" << TapeText();
}

TEST_F(TapeFile, TheWindowsOpenAtCloseOpenAgain) {
    Drive("menu view-tape\ntype 4\nclick sqrt");
    Reopen();
    HWND tape = nullptr;
    for (HWND w : TopLevelWindows())
        if (w->dialogTemplate && w->dialogTemplate->id == IDD_TAPE && IsWindow(w))
            tape = w;
    ASSERT_NE(tape, nullptr) << "the tape window opened again";
    // Closed by its close button, it stays closed at the next start.
    SendMessage(tape, WM_CLOSE, 0, 0);
    Reopen();
    for (HWND w : TopLevelWindows())
        EXPECT_FALSE(w->dialogTemplate && w->dialogTemplate->id == IDD_TAPE && IsWindow(w));
}

TEST_F(TapeFile, ADamagedFileGivesANewTapeAndALine) {
    Drive("type 4\nclick sqrt");
    DestroyWindow(hwnd);
    std::ofstream(dir_ / "vexilo.tape", std::ios::trunc) << "vexilo tape 1\nwindows 0 1\nsteps x\n";
    ::testing::internal::CaptureStderr();
    Reopen();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not be read: a new tape begins"), std::string::npos) << err;
    EXPECT_EQ(Lines(), std::vector<std::string>{}) << TapeText();
    EXPECT_NE(TapeText().find("\n0\n2\n"), std::string::npos) << "x is set at its start";
}

TEST_F(TapeFile, ATapeFileThatCannotBeWrittenIsTheSavesReport) {
    Drive("type 4\nclick sqrt");
    fs::create_directories(dir_ / "vexilo.tape" / "inside");
    ProfileProblem problem;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveSession(&State, &problem));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The path as the calculator names it: the state file's directory and the name.
    EXPECT_EQ(problem.path, dir_.string() + "/vexilo.tape");
    EXPECT_NE(err.find("the tape of this run was not saved to"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory(dir_ / "vexilo.tape" / "inside")) << "left as it was";
    fs::remove_all(dir_ / "vexilo.tape");
}

// The tape keeps at most kTapeKeptSteps steps: with more it begins again,
// and what it holds stays bounded however long the session.
TEST_F(TapeFile, TheTapeIsBounded) {
    std::string script;
    for (long long i = 0; i < kTapeKeptSteps + 10; ++i)
        script += "click sign\n";
    Drive("type 3\nclick sqrt\n" + script);
    EXPECT_LE(TapeStepCount(), kTapeKeptSteps);
    EXPECT_LT(TapeLineCount(), 40);
    const Real x = X();
    RunTapeAfresh();
    EXPECT_TRUE(SameBits(X(), x)) << Format(X());
}

} // namespace
