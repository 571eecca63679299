// Desktop keys become WM_KEYDOWN and WM_KEYUP with the Windows virtual-key
// code and the PC scan code, as the keyboard routing reads them.
#include "platform/qt/keymap.h"
#include "qt_fixture.h"

#include <QLocale>

using namespace qttest;

namespace {

// One row of a translation table: qtKey, mods and native go into TranslateQtKey, and vk, scan and
// extended are what must come out.
struct KeyCase {
    // Becomes part of the test's name through CaseName, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers mods;
    // Not the same number as scan for every key: the keypad slash comes in as X(98) and must give
    // 0x35 with the extended flag, while Q comes in as X(0x10) and gives 0x10.
    quint32 native;
    int vk;
    int scan;
    // Tells apart keys that share a scan code: the main Enter and the keypad's are both 0x1C, and
    // the two Ctrl keys are both 0x1D.
    bool extended;
};

// A failing case is named by its name.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
// Separates keys that Qt gives the same key value: Key_Minus with it is VK_SUBTRACT, without it
// VK_OEM_MINUS.
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// The rows with Shift expect the key and not the character: an asterisk typed as Shift+8 gives '8'
// with scan code 0x09, the same as the bare key would.
const KeyCase kKeyCases[] = {
    {"letter_q", Qt::Key_Q, kNone, X(0x10), 'Q', 0x10, false},
    {"shifted_letter", Qt::Key_Q, kShift, X(0x10), 'Q', 0x10, false},
    {"digit_7", Qt::Key_7, kNone, X(0x08), '7', 0x08, false},
    {"star_is_shift_8", Qt::Key_Asterisk, kShift, X(0x09), '8', 0x09, false},
    {"equals", Qt::Key_Equal, kNone, X(0x0D), VK_OEM_PLUS, 0x0D, false},
    {"plus_is_shift_equals", Qt::Key_Plus, kShift, X(0x0D), VK_OEM_PLUS, 0x0D, false},
    {"minus", Qt::Key_Minus, kNone, X(0x0C), VK_OEM_MINUS, 0x0C, false},
    {"period", Qt::Key_Period, kNone, X(0x34), VK_OEM_PERIOD, 0x34, false},
    {"comma", Qt::Key_Comma, kNone, X(0x33), VK_OEM_COMMA, 0x33, false},
    {"slash", Qt::Key_Slash, kNone, X(0x35), VK_OEM_2, 0x35, false},
    {"keypad_slash", Qt::Key_Slash, kPad, X(98), VK_DIVIDE, 0x35, true},
    {"keypad_star", Qt::Key_Asterisk, kPad, X(55), VK_MULTIPLY, 0x37, false},
    {"keypad_minus", Qt::Key_Minus, kPad, X(74), VK_SUBTRACT, 0x4A, false},
    {"keypad_plus", Qt::Key_Plus, kPad, X(78), VK_ADD, 0x4E, false},
    {"keypad_point", Qt::Key_Period, kPad, X(83), VK_DECIMAL, 0x53, false},
    {"keypad_comma_point", Qt::Key_Comma, kPad, X(83), VK_DECIMAL, 0x53, false},
    {"keypad_7_num_lock", Qt::Key_7, kPad, X(71), VK_NUMPAD0 + 7, 0x47, false},
    {"keypad_0_num_lock", Qt::Key_0, kPad, X(82), VK_NUMPAD0, 0x52, false},
    {"keypad_home_no_num_lock", Qt::Key_Home, kPad, X(71), VK_HOME, 0x47, false},
    {"keypad_enter", Qt::Key_Enter, kPad, X(96), VK_RETURN, 0x1C, true},
    {"return", Qt::Key_Return, kNone, X(28), VK_RETURN, 0x1C, false},
    {"backspace", Qt::Key_Backspace, kNone, X(14), VK_BACK, 0x0E, false},
    {"left_shift", Qt::Key_Shift, kShift, X(42), VK_SHIFT, 0x2A, false},
    {"right_shift", Qt::Key_Shift, kShift, X(54), VK_SHIFT, 0x36, false},
    {"left_ctrl", Qt::Key_Control, Qt::ControlModifier, X(29), VK_CONTROL, 0x1D, false},
    {"right_ctrl", Qt::Key_Control, Qt::ControlModifier, X(97), VK_CONTROL, 0x1D, true},
    {"arrow_right", Qt::Key_Right, kNone, X(106), VK_RIGHT, 0x4D, true},
    {"f1", Qt::Key_F1, kNone, X(59), VK_F1, 0x3B, false},
    {"escape", Qt::Key_Escape, kNone, X(1), VK_ESCAPE, 0x01, false},
    // Other layouts: letters by the layout's character, other keys by place.
    {"german_z_at_us_y", Qt::Key_Z, kNone, X(0x15), 'Z', 0x15, false},
    {"german_minus_at_us_slash", Qt::Key_Minus, kNone, X(0x35), VK_OEM_2, 0x35, false},
    {"azerty_ampersand_at_1", Qt::Key_Ampersand, kNone, X(0x02), '1', 0x02, false},
    {"azerty_comma_at_us_m", Qt::Key_Comma, kNone, X(0x32), VK_OEM_COMMA, 0x32, false},
    {"cyrillic_at_us_q", 0x6ca, kNone, X(0x10), 'Q', 0x10, false},
    // No key code from the platform: the US layout's.
    {"no_code_letter", Qt::Key_Q, kNone, 0, 'Q', 0x10, false},
    {"no_code_star", Qt::Key_Asterisk, kShift, 0, '8', 0x09, false},
    {"no_code_plus", Qt::Key_Plus, kShift, 0, VK_OEM_PLUS, 0x0D, false},
    {"no_code_keypad_9", Qt::Key_9, kPad, 0, VK_NUMPAD0 + 9, 0x49, false},
    {"no_code_arrow", Qt::Key_Up, kNone, 0, VK_UP, 0x48, true},
};

// Where the locale writes a decimal comma, the comma key is the keypad's
// decimal key wherever the layout has it; the point and the keypad's
// decimal key stay as they are.
const KeyCase kDecimalCommaCases[] = {
    {"comma", Qt::Key_Comma, kNone, X(0x33), VK_DECIMAL, 0x53, false},
    {"azerty_comma_at_us_m", Qt::Key_Comma, kNone, X(0x32), VK_DECIMAL, 0x53, false},
    // The Russian layout's comma is Shift and the key at the US slash,
    // whose place alone would make it the divide key.
    {"russian_comma_at_us_slash", Qt::Key_Comma, kShift, X(0x35), VK_DECIMAL, 0x53, false},
    {"no_code_comma", Qt::Key_Comma, kNone, 0, VK_DECIMAL, 0x53, false},
    {"period", Qt::Key_Period, kNone, X(0x34), VK_OEM_PERIOD, 0x34, false},
    {"keypad_comma", Qt::Key_Comma, kPad, X(83), VK_DECIMAL, 0x53, false},
    {"keypad_point", Qt::Key_Period, kPad, X(83), VK_DECIMAL, 0x53, false},
    {"less_is_shift_comma", Qt::Key_Less, kShift, X(0x33), VK_OEM_COMMA, 0x33, false},
    {"german_semicolon_is_shift_comma", Qt::Key_Semicolon, kShift, X(0x33), VK_OEM_COMMA, 0x33,
     false},
};

// Dialog procedure that ends the dialog at its first WM_COMMAND and makes the command's wParam the
// result of DialogBoxParam, so a test can read which command arrived. FALSE for every other
// message leaves it to the default handling.
BOOL EndOnCommand(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg != WM_COMMAND)
        return FALSE;
    EndDialog(dlg, static_cast<int>(wParam));
    return TRUE;
}

// Two fixtures over the same row type, because the tables need different calls: this one leaves
// the decimal comma argument of TranslateQtKey at its default, the other passes true.
class KeyTable : public ::testing::TestWithParam<KeyCase> {};
class DecimalCommaKeyTable : public ::testing::TestWithParam<KeyCase> {};

// Replaces the numeric suffix that GoogleTest would use, so a row shows up as
// Keys/KeyTable.GivesTheWindowsKey/letter_q. Both tables may have a row called "comma", since the
// suite's name differs.
std::string CaseName(const ::testing::TestParamInfo<KeyCase>& param) {
    return param.param.name;
}

} // namespace

TEST_P(KeyTable, GivesTheWindowsKey) {
    const KeyCase& c = GetParam();
    WindowsKey k = TranslateQtKey(c.qtKey, c.mods, c.native);
    EXPECT_EQ(k.vk, c.vk);
    EXPECT_EQ(k.scan, c.scan);
    EXPECT_EQ(k.extended, c.extended);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(kKeyCases), CaseName);

TEST_P(DecimalCommaKeyTable, GivesTheWindowsKey) {
    const KeyCase& c = GetParam();
    // With the flag set, the row "comma" at X(0x33) must turn from VK_OEM_COMMA, 0x33 into
    // VK_DECIMAL, 0x53. Shift with the same key gives Key_Less, which is no comma, and must stay
    // VK_OEM_COMMA.
    WindowsKey k = TranslateQtKey(c.qtKey, c.mods, c.native, true);
    EXPECT_EQ(k.vk, c.vk);
    EXPECT_EQ(k.scan, c.scan);
    EXPECT_EQ(k.extended, c.extended);
}

INSTANTIATE_TEST_SUITE_P(Keys, DecimalCommaKeyTable, ::testing::ValuesIn(kDecimalCommaCases),
                         CaseName);

// The language alone is not enough: German gives a comma for Germany and none for Switzerland, so
// the territory has to reach HasDecimalComma too.
TEST(KeyMap, TheLocalesDecimalSeparatorDecidesTheComma) {
    const struct {
        QLocale locale;
        bool comma;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), true},
        {QLocale(QLocale::French, QLocale::France), true},
        {QLocale(QLocale::Russian, QLocale::Russia), true},
        {QLocale(QLocale::German, QLocale::Switzerland), false},
        {QLocale(QLocale::English, QLocale::UnitedStates), false},
        {QLocale::c(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasDecimalComma(c.locale), c.comma) << c.locale.name().toStdString();
}

// A vk of 0 means that no Windows key was found. The native code is 0 in all three calls, so there
// is no place on the keyboard to fall back on, unlike the Cyrillic row of the table, which is
// found by its place.
TEST(KeyMap, KeysWithoutAVirtualKeyCodeGiveNone) {
    EXPECT_EQ(TranslateQtKey(Qt::Key_unknown, Qt::NoModifier, 0).vk, 0);
    EXPECT_EQ(TranslateQtKey(Qt::Key_Dead_Acute, Qt::NoModifier, 0).vk, 0);
    EXPECT_EQ(TranslateQtKey(0x20AC, Qt::NoModifier, 0).vk, 0); // the euro sign
}

// A script's key (a virtual-key code and a scan code) becomes the key event
// of the US keyboard's key that gives them: the keyboard translation reads
// both back from it, alone and with Shift.
TEST(KeyMap, EveryKeyOfTheUsKeyboardIsFoundByItsCodes) {
    int found = 0;
    for (int vk = 1; vk < 256; ++vk) {
        int scan = static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk)));
        // A scan code of 0 marks a virtual-key code that no key gives, so there is nothing to look
        // up.
        if (scan == 0)
            continue;
        UsKey key;
        ASSERT_TRUE(UsKeyFor(vk, scan, key)) << "vk " << vk;
        // The keypad modifier has to go back in, or the keypad's minus would be read as the main
        // one and return VK_OEM_MINUS.
        Qt::KeyboardModifiers pad = key.keypad ? kPad : kNone;
        // The shifted key value is passed without the Shift modifier, so the key value and native
        // code alone must lead back. For '8' at 0x09 both Key_8 and Key_Asterisk have to return
        // '8' and 0x09.
        for (int qtKey : {key.qtKey, key.shiftedQtKey}) {
            WindowsKey back = TranslateQtKey(qtKey, pad, key.nativeScanCode);
            EXPECT_EQ(back.vk, vk) << "Qt key " << qtKey;
            EXPECT_EQ(back.scan, scan) << "Qt key " << qtKey;
        }
        ++found;
    }
    // Keeps the test from passing with nothing checked, as it would if the scan code lookup gave 0
    // for every code.
    EXPECT_GT(found, 90) << "the keys of the scan code table";
    UsKey key;
    // VK_RETURN with 0x1C fits two keys, X(28) and X(96), and UsKeyFor is not told about the
    // extended flag, so the order of its search decides.
    ASSERT_TRUE(UsKeyFor(VK_RETURN, 0x1C, key));
    EXPECT_EQ(key.nativeScanCode, X(28)) << "the main Enter before the keypad's";
    ASSERT_TRUE(UsKeyFor('8', 0x09, key));
    EXPECT_EQ(key.shiftedQtKey, Qt::Key_Asterisk);
    EXPECT_EQ(key.shiftedText, '*');
}

// Both codes must belong to one key. 'Q' and 0x35 each exist on the US keyboard, but on different
// keys, so the pair finds nothing.
TEST(KeyMap, CodesThatNoKeyGivesFindNone) {
    UsKey key;
    EXPECT_FALSE(UsKeyFor(3, 0x46, key)) << "Ctrl+Break's code";
    EXPECT_FALSE(UsKeyFor('Q', 0x35, key)) << "Q at the place of /";
    EXPECT_FALSE(UsKeyFor(0, 0, key));
}

// The low word is the repeat count, here 1; the scan code is in bits 16 to 23, the extended flag
// in bit 24, the previous state in bit 30 and the transition in bit 31. For Q, 0x10 shifted left
// by 16 plus 1 is 0x00100001.
TEST(KeyMap, KeyDataCarriesScanCodeAndTransitionBits) {
    WindowsKey q{'Q', 0x10, false};
    EXPECT_EQ(KeyData(q, false, false), 0x00100001);
    EXPECT_EQ(KeyData(q, false, true), 0x40100001);
    // A key that goes up was down before, so bit 30 is set along with bit 31 although the last
    // argument is false.
    EXPECT_EQ(KeyData(q, true, false), static_cast<LPARAM>(0xC0100001u));
    WindowsKey divide{VK_DIVIDE, 0x35, true};
    // 0x35 in bits 16 to 23 gives 0x00350000, the extended flag adds 0x01000000 and the count adds
    // 1.
    EXPECT_EQ(KeyData(divide, false, false), 0x01350001);
}

TEST_F(QtScreenTest, KeyPressAndReleaseArePostedToTheWindowInFront) {
    HWND w = CreateTestWindow();
    QWidget* top = screen->TopOf(w);
    SendKey(top, QEvent::KeyPress, Qt::Key_Asterisk, kShift, X(0x09), QStringLiteral("*"));
    SendKey(top, QEvent::KeyRelease, Qt::Key_Asterisk, kShift, X(0x09), QStringLiteral("*"));
    std::vector<MSG> q = TakeQueue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].hwnd, w);
    EXPECT_EQ(q[0].message, WM_KEYDOWN);
    EXPECT_EQ(q[0].wParam, static_cast<WPARAM>('8'));
    // The mask keeps the scan code alone and drops the flags above it, which differ between the
    // press and the release.
    EXPECT_EQ((q[0].lParam >> 16) & 0xFF, 0x09);
    EXPECT_EQ(q[1].message, WM_KEYUP);
    EXPECT_EQ(q[1].wParam, static_cast<WPARAM>('8'));
    EXPECT_EQ((q[1].lParam >> 16) & 0xFF, 0x09);
}

TEST_F(QtScreenTest, KeysOnAControlGoToTheWindowInFront) {
    HWND w = CreateTestWindow();
    // The event is delivered to the button's widget, yet the message must carry the handle of the
    // window that holds it, not the button's.
    SendKey(Control(w, kGo), QEvent::KeyPress, Qt::Key_7, kNone, X(0x08), QStringLiteral("7"));
    std::vector<MSG> q = TakeQueue();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].hwnd, w);
    EXPECT_EQ(q[0].wParam, static_cast<WPARAM>('7'));
}

TEST_F(QtScreenTest, HoldingAKeyRepeatsKeyDownsAndGivesOneKeyUp) {
    HWND w = CreateTestWindow();
    QWidget* top = screen->TopOf(w);
    SendKey(top, QEvent::KeyPress, Qt::Key_5, kNone, X(0x06), QStringLiteral("5"));
    for (int i = 0; i < 3; ++i) {
        // Auto-repeat arrives here as pairs of release and press, both flagged as repeats. The
        // flagged releases must vanish and the flagged presses become further key downs.
        SendKey(top, QEvent::KeyRelease, Qt::Key_5, kNone, X(0x06), QStringLiteral("5"), true);
        SendKey(top, QEvent::KeyPress, Qt::Key_5, kNone, X(0x06), QStringLiteral("5"), true);
    }
    SendKey(top, QEvent::KeyRelease, Qt::Key_5, kNone, X(0x06), QStringLiteral("5"));
    std::vector<MSG> q = TakeQueue();
    // One first press, three repeats and the final release: 1 + 3 + 1 messages. The assertion also
    // guards the indexing below.
    ASSERT_EQ(q.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].message, WM_KEYDOWN) << i;
        // Bit 30 is the previous state: clear on the first key down and set on each repeat, which
        // is how a receiver can tell them apart.
        EXPECT_EQ((q[i].lParam >> 30) & 1, i == 0 ? 0 : 1) << "previous state of " << i;
    }
    EXPECT_EQ(q[4].message, WM_KEYUP);
}

// With the X server's detectable auto-repeat a held key repeats as presses
// alone: a press of a key still down is its repeat. Every release goes on
// at once, without waiting to see whether a press follows it.
TEST_F(QtScreenTest, APressOfAKeyStillDownIsARepeatAndAReleaseGoesOnAtOnce) {
    HWND w = CreateTestWindow();
    QWidget* top = screen->TopOf(w);
    // Builds the event itself in order to set the time stamp. The auto-repeat flag stays false, so
    // only the key's being down already can mark a press as a repeat.
    auto send = [&](QEvent::Type type, quint64 time) {
        QKeyEvent e(type, Qt::Key_7, kNone, X(0x08), 0, 0, QStringLiteral("7"));
        e.setTimestamp(time);
        QApplication::sendEvent(top, &e);
    };
    // Empties the queue and reduces each message to its type and its previous-state bit, so the
    // next call reports only what was sent in between.
    auto seen = [this] {
        std::vector<std::pair<UINT, bool>> out;
        for (const MSG& m : TakeQueue())
            out.emplace_back(m.message, ((m.lParam >> 30) & 1) != 0);
        return out;
    };
    using Seen = std::vector<std::pair<UINT, bool>>;
    send(QEvent::KeyPress, 100);
    send(QEvent::KeyPress, 600);
    send(QEvent::KeyPress, 640);
    send(QEvent::KeyRelease, 900); // let go
    EXPECT_EQ(
        seen(),
        (Seen{{WM_KEYDOWN, false}, {WM_KEYDOWN, true}, {WM_KEYDOWN, true}, {WM_KEYUP, true}}));

    // Two strokes, the second's press with the first's release's time
    // stamp: two strokes, posted as they come.
    send(QEvent::KeyPress, 1000);
    send(QEvent::KeyRelease, 1100);
    // Has the same time stamp as the release before it and still must come out with a clear
    // previous state: the release at 1100 has already ended the first stroke.
    send(QEvent::KeyPress, 1100);
    send(QEvent::KeyRelease, 1250);
    EXPECT_EQ(seen(),
              (Seen{{WM_KEYDOWN, false}, {WM_KEYUP, true}, {WM_KEYDOWN, false}, {WM_KEYUP, true}}));
}

// A key let go while another program had the keyboard: when a window of
// ours takes the keyboard again, the key is no longer taken to be down, and
// its next press is a press (on a platform that does not tell which keys
// are down, every key but the modifiers is forgotten).
TEST_F(QtScreenTest, AKeyLetGoElsewhereIsNoRepeatAfterwards) {
    HWND w = CreateTestWindow();
    QWidget* top = screen->TopOf(w);
    SendKey(top, QEvent::KeyPress, Qt::Key_7, kNone, X(0x08), QStringLiteral("7"));
    // Sent directly to stand for the window getting the keyboard back. No release is sent before
    // it, so without the forgetting the second press would have bit 30 set.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(top, &activate);
    SendKey(top, QEvent::KeyPress, Qt::Key_7, kNone, X(0x08), QStringLiteral("7"));
    std::vector<MSG> q = TakeQueue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ((q[0].lParam >> 30) & 1, 0);
    EXPECT_EQ((q[1].lParam >> 30) & 1, 0) << "its release went elsewhere";
    // Lets the key go again so that the test ends with none held; the message this leaves is
    // discarded.
    SendKey(top, QEvent::KeyRelease, Qt::Key_7, kNone, X(0x08), QStringLiteral("7"));
    TakeQueue();
}

TEST_F(QtScreenTest, ShiftHasKeyMessagesOfItsOwnAndGetKeyStateFollowsThem) {
    HWND w = CreateTestWindow();
    QWidget* top = screen->TopOf(w);
    SendKey(top, QEvent::KeyPress, Qt::Key_Shift, kShift, X(42));
    SendKey(top, QEvent::KeyPress, Qt::Key_A, kShift, X(0x1E), QStringLiteral("A"));
    SendKey(top, QEvent::KeyRelease, Qt::Key_A, kShift, X(0x1E), QStringLiteral("A"));
    SendKey(top, QEvent::KeyRelease, Qt::Key_Shift, kNone, X(42));
    MSG m;
    std::vector<std::pair<UINT, WPARAM>> seen;
    std::vector<bool> shiftHeld;
    // All four events are already queued, and Shift is up again, before the first message is
    // taken. GetKeyState must follow the messages as they are removed, so it is read right after
    // each one; read after the loop, it would show only the final state.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        seen.emplace_back(m.message, m.wParam);
        shiftHeld.push_back(GetKeyState(VK_SHIFT) < 0);
    }
    std::vector<std::pair<UINT, WPARAM>> want = {
        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_SHIFT}};
    EXPECT_EQ(seen, want);
    // Shift counts as held from its own key down up to, but not including, its own key up, so both
    // messages of A see it down.
    EXPECT_EQ(shiftHeld, (std::vector<bool>{true, true, true, false}));
}

TEST_F(QtScreenTest, KeysGoToTheModalDialogInFront) {
    HWND w = CreateTestWindow();
    HWND dlg = nullptr;
    // DialogBoxParam returns only when the dialog has ended, so the key has to be sent from inside
    // its message loop. The timer is set beforehand and fires once that loop runs; the captured
    // locals are still alive then.
    QTimer::singleShot(0, [&] {
        dlg = FrontWindow();
        // Aimed at the owner's widget on purpose: the key must still end up with the dialog in
        // front of it.
        SendKey(screen->TopOf(w), QEvent::KeyPress, Qt::Key_Escape, kNone, X(1));
    });
    int result = DialogBoxParam(TestInstance(), kTestDialog, w, EndOnCommand, 0);
    EXPECT_NE(dlg, w);
    // The dialog manager turns Escape into a WM_COMMAND with IDCANCEL, and EndOnCommand passes
    // that on as the result.
    EXPECT_EQ(result, IDCANCEL) << "Escape reached the dialog manager of the dialog";
}
