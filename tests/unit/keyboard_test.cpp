// Key translation and keyboard routing.
#include "calc/keyboard.h"
#include "calc_fixture.h"

#include <gtest/gtest.h>

namespace {

// One key with the status words it meets. The first three fields are the input of the key, the
// next three go into the status words, and expected is the code that must come out, with 0 for a
// key that does nothing.
struct Row {
    const char* name;
    int code;
    bool shift;
    Word sto, rcl, base;
    int expected;
    // It stands last with a default so that rows with no label pending can leave it out. Only 1
    // makes a letter name a label: 'C' gives 78 with 1 here, but 4444 with 'C' (67), the value of
    // the row for a running program.
    Word label = 0; // 1: xeq or gto waits for a label
};

// Builds the status words of one row in s, which must have room for kStatusWords words. The result
// is s itself; the return value is 0 for every row.
Word Status(const Row& r, Word* s) {
    // The caller's array is uninitialized, so every word is cleared first. Words that no row sets,
    // S_RUNNING among them, are therefore 0 in all rows.
    std::memset(s, 0, sizeof(Word) * kStatusWords);
    s[S_STO] = r.sto;
    s[S_RCL] = r.rcl;
    s[S_BASE] = r.base;
    s[S_LABEL] = r.label;
    return 0;
}

// Short names keep the table in columns. The base matters for letters: 'C' without Shift is 4444
// under D and B, but 78 under H.
constexpr Word D = ID_DECIMAL, H = ID_HEX, B = ID_BINARY;

// The same key appears under several states to pin down which state wins. 'A' is 65 in decimal
// base, 81 in hexadecimal base, 65 again there with Shift, and 81 whatever the base or Shift when
// a register or label is awaited.
const Row kRows[] = {
    // Keys that carry nothing.
    {"tab", 9, false, 0, 0, D, 0},
    {"clear", 12, false, 0, 0, D, 0},
    {"alt", 18, false, 0, 0, D, 0},
    {"escape", 27, false, 0, 0, D, 0},
    {"space", 32, false, 0, 0, D, 0},
    {"cursor_left", 37, false, 0, 0, D, 0},
    {"delete", 46, false, 0, 0, D, 0},
    {"colon_range", 58, false, 0, 0, D, 0},
    {"at_range", 64, false, 0, 0, D, 0},
    {"windows_key", 91, false, 0, 0, D, 0},
    {"keypad_separator", 108, false, 0, 0, D, 0},
    {"f1", 112, false, 0, 0, D, 0},
    {"numlock", 144, false, 0, 0, D, 0},
    {"oem_plus_unshifted", 187, false, 0, 0, D, 0},
    {"r_s_code_has_no_key", 136, false, 0, 0, D, 0},
    {"xeq_code_has_no_key", 216, false, 0, 0, D, 0},
    // Keypad digits.
    {"keypad_0", 96, false, 0, 0, D, '0'},
    {"keypad_9", 105, false, 0, 0, D, '9'},
    {"keypad_5_while_sto", 101, false, 1, 0, D, '5'},
    // keypad operators pass through
    {"keypad_times", 106, false, 0, 0, D, 106},
    {"keypad_plus", 107, false, 0, 0, D, 107},
    {"keypad_minus", 109, false, 0, 0, D, 109},
    {"keypad_point", 110, false, 0, 0, D, 110},
    {"keypad_divide", 111, false, 0, 0, D, 111},
    // A register letter is awaited.
    {"sto_A", 'A', false, 1, 0, D, 81},
    {"sto_B", 'B', false, 1, 0, D, 88},
    {"rcl_C", 'C', false, 0, 1, D, 78},
    {"sto_D", 'D', false, 1, 0, D, 89},
    {"sto_E", 'E', false, 1, 0, D, 86},
    {"sto_F", 'F', false, 1, 0, D, 77},
    {"sto_G", 'G', false, 1, 0, D, 84},
    {"sto_H", 'H', false, 1, 0, D, 76},
    {"sto_I", 'I', false, 1, 0, D, 82},
    {"sto_J", 'J', false, 1, 0, D, 73},
    {"sto_K", 'K', false, 1, 0, D, 79},
    {"sto_L", 'L', false, 1, 0, D, 65},
    {"sto_M", 'M', false, 1, 0, D, 13},
    {"sto_N", 'N', false, 1, 0, D, 85},
    {"sto_O", 'O', false, 1, 0, D, 71},
    {"sto_P", 'P', false, 1, 0, D, 69},
    {"sto_Q", 'Q', false, 1, 0, D, 55},
    {"sto_R", 'R', false, 1, 0, D, 56},
    {"sto_S", 'S', false, 1, 0, D, 57},
    {"sto_T", 'T', false, 1, 0, D, 52},
    {"sto_U", 'U', false, 1, 0, D, 53},
    {"sto_V", 'V', false, 1, 0, D, 54},
    {"sto_W", 'W', false, 1, 0, D, 49},
    {"sto_X", 'X', false, 1, 0, D, 50},
    {"sto_Y", 'Y', false, 1, 0, D, 51},
    {"sto_Z", 'Z', false, 1, 0, D, 48},
    {"sto_hex_A_names_register", 'A', false, 1, 0, H, 81},
    {"sto_digit_7_stays", '7', false, 1, 0, D, '7'},
    // A label is awaited (xeq, gto): a letter names the label, as it names
    // a register.
    {"xeq_A_label_A", 'A', false, 0, 0, D, 81, 1},
    {"xeq_C_label_C_not_clear", 'C', false, 0, 0, D, 78, 1},
    {"xeq_L_label_L", 'L', false, 0, 0, D, 65, 1},
    {"xeq_Z_label_Z", 'Z', false, 0, 0, D, 48, 1},
    {"xeq_hex_B_label_B", 'B', false, 0, 0, H, 88, 1},
    {"xeq_shift_A_label_A", 'A', true, 0, 0, D, 81, 1},
    {"xeq_digit_stays", '3', false, 0, 0, D, '3', 1},
    {"xeq_backspace_stays", 8, false, 0, 0, D, 8, 1},
    // A program running from label C: C is the clear key, which stops it.
    {"running_from_label_C_C_clears", 'C', false, 0, 0, D, 4444, 'C'},
    // r/s, xeq and gto: F5, F6, F7, with a register awaited too ((i) is r/s).
    {"f5_r_s", VK_F5, false, 0, 0, D, 136},
    {"f6_xeq", VK_F6, false, 0, 0, D, 216},
    {"f7_gto", VK_F7, false, 0, 0, D, 317},
    {"f5_r_s_while_sto", VK_F5, false, 1, 0, D, 136},
    {"f5_r_s_hex_shift", VK_F5, true, 0, 0, H, 136},
    {"f6_xeq_while_label", VK_F6, false, 0, 0, D, 216, 1},
    {"f8_nothing", VK_F7 + 1, false, 0, 0, D, 0},
    {"f4_nothing", VK_F5 - 1, false, 0, 0, D, 0},
    {"sto_enter_stays", 13, false, 1, 0, D, 13},
    // Hexadecimal base without Shift.
    {"hex_A", 'A', false, 0, 0, H, 81},
    {"hex_B", 'B', false, 0, 0, H, 88},
    {"hex_C", 'C', false, 0, 0, H, 78},
    {"hex_D", 'D', false, 0, 0, H, 89},
    {"hex_E", 'E', false, 0, 0, H, 86},
    {"hex_F", 'F', false, 0, 0, H, 77},
    {"hex_Q_sqrt_key", 'Q', false, 0, 0, H, 'Q'},
    {"hex_J_names_nothing", 'J', false, 0, 0, H, 0},
    {"hex_shift_A_tan", 'A', true, 0, 0, H, 65},
    {"hex_shift_C_clear", 'C', true, 0, 0, H, 4444},
    {"hex_shift_E_exponent", 'E', true, 0, 0, H, 'E'},
    {"hex_shift_F_off", 'F', true, 0, 0, H, 'F'},
    {"hex_shift_B_nothing", 'B', true, 0, 0, H, 0},
    // C is clear x.
    {"C_clear_x", 'C', false, 0, 0, D, 4444},
    {"C_clear_x_binary", 'C', false, 0, 0, B, 4444},
    // Letters that name no key.
    {"B_nothing", 'B', false, 0, 0, D, 0},
    {"D_nothing", 'D', false, 0, 0, D, 0},
    {"J_nothing", 'J', false, 0, 0, D, 0},
    {"K_nothing", 'K', false, 0, 0, D, 0},
    {"W_nothing", 'W', false, 0, 0, D, 0},
    {"Z_nothing", 'Z', false, 0, 0, D, 0},
    // everything else stays
    {"Q_sqrt", 'Q', false, 0, 0, D, 81},
    {"A_tan", 'A', false, 0, 0, D, 65},
    {"E_exponent", 'E', false, 0, 0, D, 69},
    {"F_off", 'F', false, 0, 0, D, 70},
    {"backspace", 8, false, 0, 0, D, 8},
    {"enter", 13, false, 0, 0, D, 13},
    {"shift", 16, false, 0, 0, D, 16},
    {"ctrl", 17, false, 0, 0, D, 17},
    {"digit_3", '3', false, 0, 0, D, '3'},
    {"ctrl_break_reaches_default", 3, false, 0, 0, D, 3},
};

class KeyTranslation : public ::testing::TestWithParam<Row> {};

// Calls the translation directly, without a window or the global State, so a row depends on
// nothing but its own fields and the rows can run in any order.
TEST_P(KeyTranslation, Row) {
    const Row& r = GetParam();
    Word s[kStatusWords];
    Status(r, s);
    EXPECT_EQ(TranslateKey(r.code, s, r.shift), r.expected);
}

// Each row becomes a test of its own, named by its first field. Google Test accepts only letters,
// digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Table, KeyTranslation, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.name; });

// One key as the keyboard reports it, before translation: the virtual-key code, the scan code of
// its place on the keyboard, and Shift.
struct ScanRow {
    const char* name;
    int vk, scan;
    bool shift;
    int expected;
};

// The place decides, not the virtual-key code. Code 190 gives 110 at scan code 0x34 but 109 at
// 0x0C, as the last row shows (0xBD + 1 is 190). Shift matters for 0x09 and 0x0D, and not for
// 0x0C, 0x34 and 0x35.
const ScanRow kScanRows[] = {
    {"slash", 191, 0x35, false, 111},
    {"slash_shifted", 191, 0x35, true, 111},
    {"eight", '8', 0x09, false, '8'},
    {"eight_shifted_is_times", '8', 0x09, true, 106},
    {"minus", 189, 0x0C, false, 109},
    {"minus_shifted", 189, 0x0C, true, 109},
    {"equals", 187, 0x0D, false, 187},
    {"equals_shifted_is_plus", 187, 0x0D, true, 107},
    {"period", 190, 0x34, false, 110},
    {"period_shifted", 190, 0x34, true, 110},
    {"other_keys_keep_their_code", 'Q', 0x10, true, 'Q'},
    // another layout: the German "-" key sends a different virtual-key code
    {"layout_independent_minus", 0xBD + 1, 0x0C, false, 109},
};

class ScanCorrection : public ::testing::TestWithParam<ScanRow> {};

TEST_P(ScanCorrection, Row) {
    const ScanRow& r = GetParam();
    EXPECT_EQ(CorrectByScanCode(r.vk, r.scan, r.shift), r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ScanCorrection, ::testing::ValuesIn(kScanRows),
                         [](const ::testing::TestParamInfo<ScanRow>& p) { return p.param.name; });

using KeyboardRouting = CalcFixture;

// Sends the raw messages itself, because the state between press and release has to be looked at.
TEST_F(KeyboardRouting, KeyDownPushesTheButtonAndOnlyTheReleaseActs) {
    HWND ctrl = GetDlgItem(hwnd, 17);
    // In lParam the low word is the repeat count, bits 16 to 23 hold the scan code, and bit 30
    // tells that the key was already down.
    SendMessage(hwnd, WM_KEYDOWN, VK_CONTROL, 1 | (0x1D << 16));
    SendMessage(hwnd, WM_KEYDOWN, VK_CONTROL, 1 | (0x1D << 16) | (1L << 30)); // auto-repeat
    // BM_GETSTATE returns several state bits together, so the pushed bit is masked out.
    EXPECT_TRUE(SendMessage(ctrl, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(State.Status[S_CTRL], 0);
    // A release carries bits 30 and 31 both set, hence 3L << 30.
    SendMessage(hwnd, WM_KEYUP, VK_CONTROL, 1 | (0x1D << 16) | (3L << 30));
    EXPECT_FALSE(SendMessage(ctrl, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(State.Status[S_CTRL], 1);
}

TEST_F(KeyboardRouting, TheKeyAfterAMenuSelectionIsDropped) {
    SendMessage(hwnd, WM_MENUSELECT, 80, 0);
    EXPECT_EQ(State.Status[S_MENUSKIP], 1);
    // The key-up of the key that closed the menu: dropped, the skip cleared.
    SendMessage(hwnd, WM_KEYUP, VK_CONTROL, 1 | (0x1D << 16) | (3L << 30));
    EXPECT_EQ(State.Status[S_MENUSKIP], 0);
    EXPECT_EQ(State.Status[S_CTRL], 0);
    // The skip covers a single release: the same key acts again here.
    Key(VK_CONTROL, 0x1D);
    EXPECT_EQ(State.Status[S_CTRL], 1);
}

// Sets S_RUNNING by hand, so no program file is needed. Each accepted stop clears the word, which
// is why it is set again before the next one.
TEST_F(KeyboardRouting, RunningProgramLocksKeysAndButtonsButRunStopAndC) {
    State.Status[S_RUNNING] = 1;
    // Ctrl is tried by key and then by button, since the lock has to hold on both paths.
    Key(VK_CONTROL, 0x1D);
    Command(17);
    EXPECT_EQ(State.Status[S_CTRL], 0);
    EXPECT_EQ(State.Status[S_RUNNING], 1);
    Key('C', 0x2E); // C stops the program
    EXPECT_EQ(State.Status[S_RUNNING], 0);
    State.Status[S_RUNNING] = 1;
    Command(136); // r/s stops it too
    EXPECT_EQ(State.Status[S_RUNNING], 0);
    State.Status[S_RUNNING] = 1;
    Command(4444);
    EXPECT_EQ(State.Status[S_RUNNING], 0);
}

TEST_F(KeyboardRouting, KeyCommandMessageBypassesTheLock) {
    State.Status[S_RUNNING] = 1;
    // The same code 17 that Command could not get through during a run takes effect when sent by
    // this message.
    SendMessage(hwnd, WM_USER + 10, 17, 0);
    EXPECT_EQ(State.Status[S_CTRL], 1);
}

// State is not reset between keys, so later codes also meet whatever the earlier ones left
// pending.
TEST_F(KeyboardRouting, CodesOutsideTheTablesNeverCrash) {
    // Some of these keys switch the calculator off (F, ctrl C): it is
    // started again, as a person would.
    auto alive = [&] {
        EXPECT_FALSE(State.Status[S_STO] == 1 && State.Status[S_RCL] == 1);
        // The lambda captures by reference, so the new handle replaces the fixture's own and the
        // next key goes to a living window. This has to follow every single key.
        if (!IsWindow(hwnd))
            hwnd = CreateMainWindow(VexiloInstance(), nullptr);
    };
    // 256 codes with 7 scan codes make 1792 keys. Five of the scan codes are those that get
    // corrected; 0 and 0xFF stand for the rest.
    for (int vk = 0; vk < 256; ++vk)
        for (int scan : {0, 0x09, 0x0C, 0x0D, 0x34, 0x35, 0xFF}) {
            Key(vk, scan);
            alive();
        }
    // 65535 is the largest identifier that the low word of a WM_COMMAND can carry.
    for (int code : {0, 1, 3, 7, 14, 15, 128, 135, 255, 256, 1000, 4443, 8887, 65535}) {
        Command(code);
        alive();
    }
    // With lParam 0 the message has no scan code and none of the bits of a normal release.
    SendMessage(hwnd, WM_KEYUP, 'Q', 0); // a key-up without its key-down
    alive();
}

} // namespace
