// The About box: its five lines in their formats, from given figures and
// from this machine, and the commands that close it.
#include "calc_fixture.h"
#include "dialogs/dialogs.h"
#include "dialogs/sysinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

namespace {

// Checks the About box at two levels: the text lines that AboutLines makes from given figures, and
// the real dialog filled from the machine it runs on. Figures builds the input for the first
// level, so its texts can be compared exactly. The dialog's figures differ from machine to
// machine, so there only the pattern and the vertical order of the lines are tested. The last test
// sends commands to the open dialog and watches whether its window survives.
SystemFigures Figures(bool swap, unsigned long long bytes, int resources, bool fpu,
                      const char* cpu) {
    SystemFigures f{};
    f.SwapArea = swap;
    f.FreeBytes = bytes;
    f.FreeResources = resources;
    f.Coprocessor = fpu;
    std::strcpy(f.Processor, cpu);
    return f;
}

// The strings in lines stand in the order in which AboutLines fills its array, since the test
// compares them index by index.
struct LinesRow {
    const char* name;
    SystemFigures figures;
    const char* lines[kAboutLines];
};

// A kilobyte is 1000 bytes here and the rest is dropped: 999 gives 0, 1999 gives 1 and 68719476736
// gives 68719476. That last figure is 2 to the 36th, so a 32-bit byte count could not hold it.
const LinesRow kLines[] = {
    {"enhanced_1500000_bytes",
     Figures(true, 1500000, 87, true, "80486DX"),
     {"Mode: 386 Enhanced", "Memory: 1500 KB Free", "System Resources: 87% Free",
      "Math Coprocessor: Present", "Processor: 80486DX"}},
    {"standard_below_a_kilobyte",
     Figures(false, 999, 0, false, "unknown"),
     {"Mode: Standard", "Memory: 0 KB Free", "System Resources: 0% Free",
      "Math Coprocessor: Not present", "Processor: unknown"}},
    {"kilobytes_of_1000_bytes_rounded_down",
     Figures(false, 1999, 100, true, "x"),
     {"Mode: Standard", "Memory: 1 KB Free", "System Resources: 100% Free",
      "Math Coprocessor: Present", "Processor: x"}},
    {"beyond_32_bits",
     Figures(true, 68719476736ULL, 99, true, "AMD EPYC 7B13 64-Core Processor"),
     {"Mode: 386 Enhanced", "Memory: 68719476 KB Free", "System Resources: 99% Free",
      "Math Coprocessor: Present", "Processor: AMD EPYC 7B13 64-Core Processor"}},
};

class AboutLinesTest : public ::testing::TestWithParam<LinesRow> {};

TEST_P(AboutLinesTest, Formats) {
    const LinesRow& row = GetParam();
    AboutLine lines[kAboutLines];
    AboutLines(row.figures, lines);
    // The ids do not rise with the index: 2110 comes second and 2108 third. Sorting them would
    // pair the memory text with the resources control.
    const int controls[kAboutLines] = {2106, 2110, 2108, 2111, 2112};
    for (int i = 0; i < kAboutLines; ++i) {
        EXPECT_EQ(lines[i].Control, controls[i]);
        EXPECT_STREQ(lines[i].Text, row.lines[i]);
    }
}

std::string RowName(const ::testing::TestParamInfo<LinesRow>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(ModesAbout, AboutLinesTest, ::testing::ValuesIn(kLines), RowName);

class ModesAboutDialog : public CalcFixture {
  protected:
    // Creates the dialog modeless, so the call returns at once and the test can send it messages.
    // The caller destroys it.
    HWND Open() { return CreateDialogParam(VexiloInstance(), IDD_ABOUT, hwnd, ABOUTDLGPROC, 0); }
    static std::string Line(HWND dlg, int id) {
        char buf[128];
        GetDlgItemText(dlg, id, buf, sizeof buf);
        return buf;
    }
    // GetWindowRect answers in screen coordinates, where a smaller top is higher up. The values
    // are fit for comparing controls of one dialog, not as fixed positions.
    static LONG Top(HWND dlg, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, id), &r);
        return r.top;
    }
};

TEST_F(ModesAboutDialog, FiveLinesFromThisMachine) {
    HWND dlg = Open();
    ASSERT_NE(dlg, nullptr);
    const std::pair<int, const char*> lines[] = {
        {2106, "Mode: (386 Enhanced|Standard)"},
        {2110, "Memory: [0-9]+ KB Free"},
        {2108, "System Resources: ([0-9]|[1-9][0-9]|100)% Free"},
        {2111, "Math Coprocessor: (Present|Not present)"},
        {2112, "Processor: [ -~]+"},
    };
    // regex_match has to cover the whole text, so stray characters before or after a line fail.
    // The percent pattern admits 0 to 100 without leading zeros.
    for (auto& [id, pattern] : lines)
        EXPECT_TRUE(std::regex_match(Line(dlg, id), std::regex(pattern)))
            << id << ": " << Line(dlg, id);
    // In this order from the top, below the rule.
    EXPECT_LT(Top(dlg, 2105), Top(dlg, 2106));
    // Five lines give four neighbouring pairs. The comparison is strict, so two lines at the same
    // height fail as well.
    for (std::size_t i = 0; i + 1 < std::size(lines); ++i)
        EXPECT_LT(Top(dlg, lines[i].first), Top(dlg, lines[i + 1].first));
    EXPECT_EQ(Line(dlg, 2102), "Quorvane Vexilo");
    EXPECT_EQ(Line(dlg, 2103), "Version 4.0");
    DestroyWindow(dlg);
}

TEST_F(ModesAboutDialog, ClosedByOkAndCloseOnly) {
    HWND dlg = Open();
    ASSERT_NE(dlg, nullptr);
    // Escape reaches a dialog as IDCANCEL, which this one has to ignore, as it does the id of a
    // text line.
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); // Escape
    SendMessage(dlg, WM_COMMAND, 2106, 0);
    EXPECT_TRUE(IsWindow(dlg));
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(IsWindow(dlg));

    // OK has destroyed the first window, so the system menu's Close needs a dialog of its own.
    dlg = Open();
    ASSERT_NE(dlg, nullptr);
    SendMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); // Close of the system menu
    EXPECT_FALSE(IsWindow(dlg));
}

} // namespace
