// Which label line a jump, a call or a start from the keypad goes to: the
// first label line from the top whose last character is the label, without
// regard to case; for a call only one before the first "rtn" line. The same
// after the file changed on disk, where the new text's lines count.
#include "calc_fixture.h"

#include "calc/keys.h"
#include "program/program.h"

#include <chrono>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ProgramLabels : public CalcFixture {
  protected:
    // Writes the program file, each write with a modification time ten
    // seconds after the one before.
    fs::path Write(const std::string& text) {
        fs::path p = dir_ / "labels.txt";
        {
            std::ofstream f(p, std::ios::binary | std::ios::trunc);
            f << text;
        }
        stamp_ += 10s;
        fs::last_write_time(p, stamp_);
        return p;
    }
    void Choose(const fs::path& path) {
        screen_.QueueFileAnswer(path.string());
        Command(IDC_KEY_RS);
    }
    // start: 0 for r/s, else a label letter started with xeq.
    void Start(char start) {
        if (start == 0) {
            Command(IDC_KEY_RS);
            return;
        }
        Command(IDC_KEY_XEQ);
        Command(LetterKeyCode(start));
    }
    std::string Stack() {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.17Lg %.17Lg %.17Lg", State.Stack[0], State.Stack[1],
                      State.Stack[2]);
        return buf;
    }

    fs::file_time_type stamp_ = fs::file_time_type::clock::now() - 1h;
};

struct LabelCase {
    const char* name;
    const char* text;
    char start;          // 0: r/s; else xeq and that letter
    const char* stack;   // x, y, z afterwards
    const char* pstatus; // the program-status field afterwards
};

const LabelCase kLabelCases[] = {
    {"gto takes the first of two", "gto a\nlbl A\n1\nstop\nlbl A\n2\n", 0, "1 0 0", "idle"},
    {"either case", "gto B\nlbl b\n1\nstop\nlbl B\n2\n", 0, "1 0 0", "idle"},
    {"gto goes past rtn", "gto a\nrtn\nlbl A\n3\n", 0, "3 0 0", "idle"},
    {"gto finds no label", "gto q\n1\n", 0, "0 0 0", "no label"},
    {"a label with a line feed alone ends there", "gto A\nlbl A\r\n4\n", 0, "4 0 0", "idle"},
    {"a blank after the label is its label", "gto A\nlbl A \n4\n", 0, "0 0 0", "no label"},
    {"a label of three characters", "gto l\n9\nlbl\n5\n", 0, "5 0 0", "idle"},
    {"a digit label", "gto 7\n1\nlbl 7\n2\n", 0, "2 0 0", "idle"},
    {"a character beyond ASCII", "gto \xE9\n1\nlbl \xC9\n2\nlbl \xE9\n3\n", 0, "3 0 0", "idle"},
    {"xeq takes the first of two", "xeq a\nstop\nlbl A\n1\nrtn\nlbl A\n2\nrtn\n", 0, "1 0 0",
     "idle"},
    // The label stands only after the first rtn: no call, and the lines up
    // to that rtn run twice.
    {"xeq stops at the first rtn", "1\nxeq A\n5\nrtn\nlbl A\n2\nrtn\n", 0, "5 5 1", "idle"},
    {"xeq finds a label below it", "1\nxeq A\nstop\nlbl A\n6\nrtn\n", 0, "6 1 0", "idle"},
    {"the keypad takes the first of two", "lbl A\n1\nstop\nlbl a\n2\n", 'A', "1 0 0", "idle"},
    {"the keypad goes past rtn", "stop\nrtn\nlbl B\n8\n", 'B', "8 0 0", "idle"},
    // The top line is looked at for "rtn" before the label is looked for.
    {"the keypad meets rtn first", "rtn\nlbl B\n8\n", 'B', "0 0 0", "idle"},
    {"the keypad finds no label", "lbl A\n1\n", 'C', "0 0 0", "no label"},
};

TEST_F(ProgramLabels, TheFirstLabelLineFromTheTop) {
    for (const LabelCase& c : kLabelCases) {
        ResetCalculator();
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        hwnd = CreateMainWindow(VexiloInstance(), nullptr);
        Choose(Write(c.text));
        ASSERT_TRUE(ProgramHeld()) << c.name;
        Start(c.start);
        EXPECT_EQ(Stack(), c.stack) << c.name;
        EXPECT_EQ(Text(IDC_PROGSTATUS), c.pstatus) << c.name;
    }
}

// A text read again (the file changed on disk) has its own label lines:
// the labels move, appear and go with it.
TEST_F(ProgramLabels, AChangedFileHasItsOwnLabels) {
    Choose(Write("gto A\n1\nlbl A\n2\nstop\n"));
    Start(0);
    EXPECT_EQ(Stack(), "2 0 0");
    Write("gto A\nlbl A\n3\nstop\nlbl A\n4\n");
    Start(0);
    EXPECT_EQ(Stack(), "3 2 0");
    Write("gto A\nlbl B\n5\n");
    Start(0);
    EXPECT_EQ(Text(IDC_PROGSTATUS), "no label");
    Write("stop\nlbl B\n5\nrtn\nlbl C\n6\n");
    Start('C'); // the label key lifts the stack first
    EXPECT_EQ(Stack(), "6 3 3");
    Write("lbl C\n7\n");
    Start('C');
    EXPECT_EQ(Stack(), "7 6 6");
}

} // namespace
