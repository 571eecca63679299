// The key table against the main window's template: every keypad button has
// its row and every row its button, and each register letter is the one of
// the letter label at the key's lower right.
#include "calc_fixture.h"

#include "calc/keys.h"
#include "platform/window_object.h"

#include <set>

namespace {

class KeyTable : public CalcFixture {};

// The command buttons above the display area, which are no keypad keys.
const std::set<int> kCommandButtons = {CMD_COPY, CMD_PASTE, CMD_HELP, CMD_OFF};

TEST_F(KeyTable, EveryKeypadButtonHasItsRowAndEveryRowItsButton) {
    std::set<int> buttons;
    for (HWND c : hwnd->children)
        if (c->kind == ControlKind::PushButton && !kCommandButtons.count(c->id))
            buttons.insert(c->id);
    EXPECT_EQ(buttons.size(), 37u);
    for (int id : buttons) {
        const KeypadKey* key = FindKey(id);
        ASSERT_NE(key, nullptr) << "no row for button " << id;
        EXPECT_EQ(key->Code, id);
    }
    for (int code = 0; code <= CMD_TAKE_DISPLAY; ++code) {
        if (FindKey(code)) {
            EXPECT_TRUE(buttons.count(code)) << "no button for row " << code;
        }
    }
}

// A letter label stands at the lower right of its key: it begins where the
// key ends, on the key's lower half.
TEST_F(KeyTable, EachLetterIsTheOneOfTheLabelBesideItsKey) {
    int lettered = 0;
    for (HWND c : hwnd->children) {
        const KeypadKey* key = FindKey(c->id);
        if (!key || key->Letter == 0 || c->kind != ControlKind::PushButton)
            continue;
        ++lettered;
        SCOPED_TRACE(c->text);
        HWND label = GetDlgItem(hwnd, IDC_LETTER_A + RegisterIndex(*key));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, std::string(1, key->Letter));
        const RECT& k = c->dialogRect;
        const RECT& l = label->dialogRect;
        EXPECT_GE(l.left, k.right - 1);
        EXPECT_LE(l.left, k.right + 2);
        EXPECT_GT(l.top, (k.top + k.bottom) / 2 - 2);
        EXPECT_LT(l.top, k.bottom);
        if (HasRegisterLetter(*key)) {
            EXPECT_EQ(LetterKeyCode(key->Letter), key->Code);
        }
    }
    EXPECT_EQ(lettered, 27); // A to Z and i
}

// The six keys that enter the hexadecimal digits are the ones whose letter
// labels stay lit in hexadecimal base.
TEST_F(KeyTable, HexadecimalDigitKeys) {
    const struct {
        int code;
        char digit;
    } kDigits[] = {{IDC_KEY_SQRT, 'A'},  {IDC_KEY_EXP, 'B'}, {IDC_KEY_LN, 'C'},
                   {IDC_KEY_POWER, 'D'}, {IDC_KEY_INV, 'E'}, {IDC_KEY_SUM, 'F'}};
    int digits = 0;
    for (int code = 0; code <= CMD_TAKE_DISPLAY; ++code)
        if (IsHexDigitKey(code))
            ++digits;
    EXPECT_EQ(digits, 6);
    for (const auto& d : kDigits) {
        ASSERT_TRUE(IsHexDigitKey(d.code));
        EXPECT_EQ(HexDigitOf(*FindKey(d.code)), d.digit);
    }
}

} // namespace
