// Errors of storage and recall arithmetic, reported on the display line as
// the operation ends, by every register form: as program lines (with the
// letter, index and indirect operands) and as keys. The register or x keeps
// what the failed computation left, and nothing of the error is left over
// for what comes next.
#include "calc_fixture.h"

#include "calc/keys.h"
#include "program/program.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace {

constexpr Real kInf = std::numeric_limits<Real>::infinity();
constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real kHuge = 1E4000L;
constexpr Real kBig = 1E4932L; // twice it is too large; its text reads back exactly

struct ErrorCase {
    const char* line; // the program line; the keys are the same operation
    Real x;
    Real r; // the register the line names (a, or i, or a through i = 1)
    const char* display;
    Real wantR;
    Real wantX;
};

const ErrorCase kCases[] = {
    {"sto/ a", 0, 5, "DIVISION BY ZERO", kInf, 0},
    {"sto/ a", 0, 0, "INVALID NUMBER", kNaN, 0},
    {"stox a", kHuge, kHuge, "OVERFLOW", kInf, kHuge},
    {"sto+ a", kBig, kBig, "OVERFLOW", kInf, kBig},
    {"sto- a", kBig, -kBig, "OVERFLOW", -kInf, kBig},
    {"rcl/ a", 5, 0, "DIVISION BY ZERO", 0, kInf},
    {"rcl/ a", 0, 0, "INVALID NUMBER", 0, kNaN},
    {"rclx a", kHuge, kHuge, "OVERFLOW", kHuge, kInf},
    {"rcl+ a", kBig, kBig, "OVERFLOW", kBig, kInf},
    {"rcl- a", -kBig, kBig, "OVERFLOW", kBig, -kInf},
    {"sto/ i`", 0, 5, "DIVISION BY ZERO", kInf, 0},
    {"rclx i`", kHuge, kHuge, "OVERFLOW", kHuge, kInf},
    {"sto/ (i)", 0, 5, "DIVISION BY ZERO", kInf, 0},
    {"rcl/ (i)", 0, 0, "INVALID NUMBER", 0, kNaN},
};

bool Same(Real a, Real b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

class RegisterErrors : public CalcFixture {
  protected:
    // The register a case's line names, set up for it.
    Real& Register(const ErrorCase& c) {
        std::string line = c.line;
        if (line.ends_with("i`"))
            return State.Variables[kIndexRegister];
        if (line.ends_with("(i)"))
            State.Variables[kIndexRegister] = 1; // register a
        return State.Variables[0];
    }
    void Start(const ErrorCase& c) {
        ResetCalculator();
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        hwnd = CreateMainWindow(VexiloInstance(), nullptr);
        Register(c) = c.r;
        State.Stack[0] = c.x;
        std::snprintf(State.Display, kDisplaySize, "% .17LG", c.x);
    }
    void Check(const ErrorCase& c, const char* how) {
        SCOPED_TRACE(std::string(c.line) + " " + how);
        EXPECT_EQ(Text(IDC_DISPLAY), c.display);
        EXPECT_TRUE(Same(Register(c), c.wantR)) << static_cast<double>(Register(c));
        EXPECT_TRUE(Same(State.Stack[0], c.wantX)) << static_cast<double>(State.Stack[0]);
        EXPECT_FALSE(ErrorPending()) << "reported, and cleared";
        EXPECT_EQ(State.Status[S_STO], 0);
        EXPECT_EQ(State.Status[S_RCL], 0);
        EXPECT_EQ(State.Status[S_REGOP], 0);
    }
};

// A program stops right after the line; r/s then runs a line that shows 7,
// with no error of its own.
TEST_F(RegisterErrors, AsProgramLines) {
    for (const ErrorCase& c : kCases) {
        Start(c);
        std::filesystem::path p = dir_ / "error.txt";
        {
            std::ofstream f(p, std::ios::binary | std::ios::trunc);
            f << c.line << "\nstop\n7\n";
        }
        ReleaseProgram();
        screen_.QueueFileAnswer(p.string());
        Command(IDC_KEY_RS); // chooses the file
        Register(c) = c.r;
        State.Stack[0] = c.x;
        Command(IDC_KEY_RS);
        Check(c, "in a program");
        Command(IDC_KEY_RS);
        EXPECT_EQ(Text(IDC_DISPLAY), " 7") << c.line;
        EXPECT_EQ(Text(IDC_PROGSTATUS), "idle") << c.line;
    }
}

// The same operation keyed: sto or rcl, the operator, the register's key.
TEST_F(RegisterErrors, AsKeys) {
    for (const ErrorCase& c : kCases) {
        Start(c);
        const std::string line = c.line;
        Command(line.starts_with("sto") ? IDC_KEY_STO : IDC_KEY_RCL);
        switch (line[3]) {
        case '+':
            Command(IDC_KEY_ADD);
            break;
        case '-':
            Command(IDC_KEY_SUBTRACT);
            break;
        case 'x':
            Command(IDC_KEY_MULTIPLY);
            break;
        default:
            Command(IDC_KEY_DIVIDE);
            break;
        }
        if (line.ends_with("i`"))
            Command(IDC_KEY_POINT);
        else if (line.ends_with("(i)"))
            Command(IDC_KEY_RS);
        else
            Command(LetterKeyCode('A'));
        Check(c, "keyed");
        Command('7');
        Command(IDC_KEY_ENTER);
        EXPECT_EQ(Text(IDC_DISPLAY), " 7") << c.line;
    }
}

} // namespace
