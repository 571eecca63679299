// The Variables dialog's list and how a selection reaches the display line.
#include "calc_fixture.h"
#include "dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Opens the Variables dialog on a test's own registers and display buffer and reads the list back
// through list box messages. Open hands both pointers over in param_, Lines collects the entries
// and Select picks one and lets the resulting messages run. A selection shows up in two places,
// the buffer passed in and the display control of the main window, and the tests compare both.
class ModesVariables : public CalcFixture {
  protected:
    HWND Open(Real* vars, char* display) {
        param_ = VariablesDialogParam{vars, display};
        // The dialog gets the address of param_, not a copy. Because the dialog is modeless and
        // outlives this call, the block is a member; a local one would be gone while the dialog is
        // open.
        return CreateDialogParam(VexiloInstance(), IDD_VARIABLES, hwnd, VIEWDLGPROC,
                                 reinterpret_cast<LPARAM>(&param_));
    }
    static std::vector<std::string> Lines(HWND dlg) {
        std::vector<std::string> lines;
        LRESULT n = SendDlgItemMessage(dlg, 2036, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buf[128];
            SendDlgItemMessage(dlg, 2036, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(buf));
            lines.push_back(buf);
        }
        return lines;
    }
    static void Select(HWND dlg, int index) {
        SelectListItem(GetDlgItem(dlg, 2036), index);
        // Runs whatever the selection has posted before the test looks at the result. PeekMessage
        // does not wait, so the loop ends when the queue is empty.
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    VariablesDialogParam param_{};
};

struct ListRow {
    const char* name;
    std::vector<std::pair<int, Real>> registers; // index, value; the rest are 0
    std::vector<std::string> lines;
};

const Real kInf = std::numeric_limits<Real>::infinity();

// Index 0 to 25 stand for A to Z and 26 for i; 27 to 29 are not listed. Zero values are left out,
// and a zero in A empties the whole list: {A = 0, B = 5} gives no line. Negative zero counts as
// zero too. Numbers show up to 17 digits, and an exponent has at least three digits, so 1E20 reads
// 1E+020.
const std::vector<ListRow> kListRows = {
    {"a_zero_b_five_lists_nothing", {{1, 5}}, {}},
    {"a_zero_lists_nothing_whatever_the_rest", {{1, 5}, {25, 1}, {26, 3}}, {}},
    {"a_and_b", {{0, 2.5L}, {1, -1}}, {"A = 2.5", "B = -1"}},
    {"zeros_are_left_out", {{0, 1}, {2, 3}, {25, 26}}, {"A = 1", "C = 3", "Z = 26"}},
    {"index_register_small_i", {{0, 1}, {26, 7}}, {"A = 1", "i = 7"}},
    {"spare_slots_not_listed", {{0, 1}, {27, 9}, {28, 9}, {29, 9}}, {"A = 1"}},
    {"seventeen_digits", {{0, 1.0L / 3}}, {"A = 0.33333333333333333"}},
    {"three_digit_exponents",
     {{0, 1E20L}, {1, -2.5E-7L}, {2, 1E-300L}},
     {"A = 1E+020", "B = -2.5E-007", "C = 1E-300"}},
    {"extended_range", {{0, 1.5E4000L}}, {"A = 1.5E+4000"}},
    {"negative_zero_is_zero", {{0, -0.0L}, {1, 4}}, {}},
    {"infinity_is_listed", {{0, 1}, {1, kInf}}, {"A = 1", "B = INF"}},
};

TEST_F(ModesVariables, ListLines) {
    for (const ListRow& row : kListRows) {
        // Fresh zeros for each row, so that a register set by one row cannot appear in the list of
        // the next.
        Real vars[kVariables] = {};
        for (auto& [k, v] : row.registers)
            vars[k] = v;
        char display[kDisplaySize] = " 0";
        HWND dlg = Open(vars, display);
        ASSERT_NE(dlg, nullptr) << row.name;
        EXPECT_EQ(Lines(dlg), row.lines) << row.name;
        DestroyWindow(dlg);
    }
}

struct SelectRow {
    const char* name;
    const char* before; // the display buffer when the dialog opens
    Real value;         // register A
    const char* buffer; // the display buffer after the selection
    const char* line;   // the display line after it
};

// In each row the buffer is the display line with one more blank in front, the sign position. From
// "-4", choosing 2.5 gives the buffer "  2.5" and the line " 2.5"; choosing -1 gives "  -1" and "
// -1", where the minus belongs to the number.
const SelectRow kSelectRows[] = {
    {"positive_after_blank", " 5", 2.5L, "  2.5", " 2.5"},
    {"negative_after_blank", " 5", -1, "  -1", " -1"},
    // The copied number brings its own sign: a "-" or the first letter of a
    // message in the sign position would make the line read as 0.
    {"after_negative_x", "-4", 2.5L, "  2.5", " 2.5"},
    {"after_message", "DIVISION BY ZERO", 7, "  7", " 7"},
    {"while_typing", " 12_", 3, "  3", " 3"},
    {"longest_number", " 0", -1.2345678901234567E-4000L, "  -1.2345678901234567E-4000",
     " -1.2345678901234567E-4000"},
};

TEST_F(ModesVariables, SelectionGoesToTheDisplayLine) {
    for (const SelectRow& row : kSelectRows) {
        Real vars[kVariables] = {};
        vars[0] = row.value;
        char display[kDisplaySize] = {};
        std::snprintf(display, sizeof display, "%s", row.before);
        // Puts the old text into the main window as well, so the later comparison shows that the
        // selection replaced it there.
        SetDlgItemText(hwnd, IDC_DISPLAY, display);
        HWND dlg = Open(vars, display);
        ASSERT_NE(dlg, nullptr) << row.name;
        Select(dlg, 0);
        EXPECT_STREQ(display, row.buffer) << row.name;
        EXPECT_EQ(Text(IDC_DISPLAY), row.line) << row.name;
        DestroyWindow(dlg);
    }
}

TEST_F(ModesVariables, OkAndCancelSettleAndClose) {
    // OK (1) and Cancel (2, also Escape) are sent on as WM_USER+8; nothing else closes.
    for (int command : {IDOK, IDCANCEL}) {
        Real vars[kVariables] = {};
        char display[kDisplaySize] = " 0";
        HWND dlg = Open(vars, display);
        ASSERT_NE(dlg, nullptr);
        // The notification code sits in the high word of lParam, and wParam holds just the control
        // id. Neither this double click nor command 505 may close the dialog.
        SendMessage(dlg, WM_COMMAND, 2036, MAKELONG(0, LBN_DBLCLK));
        SendMessage(dlg, WM_COMMAND, 505, 0);
        EXPECT_TRUE(IsWindow(dlg));
        SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(command), 0);
        EXPECT_FALSE(IsWindow(dlg)) << command;
    }
}

} // namespace
