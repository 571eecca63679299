/*
 * Translates Qt key events into Windows virtual-key codes, scan codes and the message data of a
 * key press or release, and finds the US keyboard key that stands for a given Windows key. A
 * native scan code is first turned into a PC scan code, then TranslateQtKey tries the tables from
 * the most specific to the most general, and KeyData packs the result. The reverse search in
 * UsKeyFor runs its candidate keys through TranslateQtKey itself, so the two directions agree.
 * Everything shared is constant; the order of the lookups and of the table rows decides which
 * match wins.
 */
#include "platform/qt/keymap.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>

#include <string_view>

namespace {

constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_OEM_102 = 0xE2;
constexpr int kDecimalScan = 0x53; // the keypad's decimal key

// The flag here is a fallback: when the event carries a known native scan code, the flag found
// with that code replaces it.
struct QtToVk {
    int qtKey;
    int vk;
    bool extended; // a key of the gray block beside the main block
};

// Keys that are not characters.
constexpr QtToVk kSpecialKeys[] = {
    {Qt::Key_Backspace, VK_BACK, false},
    {Qt::Key_Tab, VK_TAB, false},
    {Qt::Key_Backtab, VK_TAB, false},
    {Qt::Key_Clear, VK_CLEAR, false},
    {Qt::Key_Return, VK_RETURN, false},
    {Qt::Key_Enter, VK_RETURN, true},
    {Qt::Key_Shift, VK_SHIFT, false},
    {Qt::Key_Control, VK_CONTROL, false},
    {Qt::Key_Alt, VK_MENU, false},
    {Qt::Key_AltGr, VK_MENU, true},
    {Qt::Key_Pause, VK_PAUSE, false},
    {Qt::Key_CapsLock, VK_CAPITAL, false},
    {Qt::Key_Escape, VK_ESCAPE, false},
    {Qt::Key_Space, VK_SPACE, false},
    {Qt::Key_PageUp, VK_PRIOR, true},
    {Qt::Key_PageDown, VK_NEXT, true},
    {Qt::Key_End, VK_END, true},
    {Qt::Key_Home, VK_HOME, true},
    {Qt::Key_Left, VK_LEFT, true},
    {Qt::Key_Up, VK_UP, true},
    {Qt::Key_Right, VK_RIGHT, true},
    {Qt::Key_Down, VK_DOWN, true},
    {Qt::Key_Print, VK_SNAPSHOT, true},
    {Qt::Key_Insert, VK_INSERT, true},
    {Qt::Key_Delete, VK_DELETE, true},
    {Qt::Key_Meta, VK_LWIN, true},
    {Qt::Key_Super_L, VK_LWIN, true},
    {Qt::Key_Super_R, VK_RWIN, true},
    {Qt::Key_Menu, VK_APPS, true},
    {Qt::Key_NumLock, VK_NUMLOCK, false},
    {Qt::Key_ScrollLock, VK_SCROLL, false},
};

// The numeric keypad (Qt marks its keys with Qt::KeypadModifier): digits and
// operators with Num Lock, the navigation keys without it.
struct KeypadKey {
    int qtKey;
    int vk;
    // Used when the event brings no native scan code that PcScanCode knows; the same goes for
    // extended.
    int scan;
    bool extended;
};
// Two rows can share a scan code, because it names the physical key: 0x52 is both 0 and Insert,
// and only the virtual-key code tells the Num Lock state. The navigation rows are not extended,
// which sets them apart from the gray block's keys in kSpecialKeys.
constexpr KeypadKey kKeypadKeys[] = {
    {Qt::Key_0, VK_NUMPAD0 + 0, 0x52, false},
    {Qt::Key_1, VK_NUMPAD0 + 1, 0x4F, false},
    {Qt::Key_2, VK_NUMPAD0 + 2, 0x50, false},
    {Qt::Key_3, VK_NUMPAD0 + 3, 0x51, false},
    {Qt::Key_4, VK_NUMPAD0 + 4, 0x4B, false},
    {Qt::Key_5, VK_NUMPAD0 + 5, 0x4C, false},
    {Qt::Key_6, VK_NUMPAD0 + 6, 0x4D, false},
    {Qt::Key_7, VK_NUMPAD0 + 7, 0x47, false},
    {Qt::Key_8, VK_NUMPAD0 + 8, 0x48, false},
    {Qt::Key_9, VK_NUMPAD0 + 9, 0x49, false},
    {Qt::Key_Asterisk, VK_MULTIPLY, 0x37, false},
    {Qt::Key_Plus, VK_ADD, 0x4E, false},
    {Qt::Key_Minus, VK_SUBTRACT, 0x4A, false},
    {Qt::Key_Slash, VK_DIVIDE, 0x35, true},
    {Qt::Key_Period, VK_DECIMAL, kDecimalScan, false},
    {Qt::Key_Comma, VK_DECIMAL, kDecimalScan, false},
    {Qt::Key_Enter, VK_RETURN, 0x1C, true},
    {Qt::Key_Insert, VK_INSERT, 0x52, false},
    {Qt::Key_Delete, VK_DELETE, 0x53, false},
    {Qt::Key_End, VK_END, 0x4F, false},
    {Qt::Key_Down, VK_DOWN, 0x50, false},
    {Qt::Key_PageDown, VK_NEXT, 0x51, false},
    {Qt::Key_Left, VK_LEFT, 0x4B, false},
    {Qt::Key_Clear, VK_CLEAR, 0x4C, false},
    {Qt::Key_Right, VK_RIGHT, 0x4D, false},
    {Qt::Key_Home, VK_HOME, 0x47, false},
    {Qt::Key_Up, VK_UP, 0x48, false},
    {Qt::Key_PageUp, VK_PRIOR, 0x49, false},
};

// The virtual-key code of the non-letter keys of the main block, by position
// (the US layout): the digit row and the punctuation keys.
int VkAtPosition(int scan) {
    // Scan codes 0x02 to 0x0A are the digits 1 to 9 in order, so 0x05 gives '4'. The 0 key follows
    // the 9 and needs a case of its own.
    if (scan >= 0x02 && scan <= 0x0A)
        return '1' + (scan - 0x02);
    switch (scan) {
    case 0x0B:
        return '0';
    case 0x0C:
        return VK_OEM_MINUS;
    case 0x0D:
        return VK_OEM_PLUS;
    case 0x1A:
        return VK_OEM_4;
    case 0x1B:
        return VK_OEM_6;
    case 0x27:
        return VK_OEM_1;
    case 0x28:
        return VK_OEM_7;
    case 0x29:
        return VK_OEM_3;
    case 0x2B:
        return VK_OEM_5;
    case 0x33:
        return VK_OEM_COMMA;
    case 0x34:
        return VK_OEM_PERIOD;
    case 0x35:
        return VK_OEM_2;
    case 0x56:
        return VK_OEM_102;
    default:
        // Zero tells TranslateQtKey that the position is not one of these keys, so that it goes on
        // to the next rule.
        return 0;
    }
}

// The letter at a letter position of the US layout (for layouts whose
// letters are not Latin, whose keys Windows names by position).
int LetterAtPosition(int scan) {
    // Each row pairs the scan code of its leftmost letter with the letters that follow without a
    // gap: 0x20 is 2 past 0x1E, which gives 'D'.
    static constexpr struct {
        int first;
        std::string_view letters;
    } kRows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};
    for (const auto& row : kRows)
        if (scan >= row.first && scan < row.first + static_cast<int>(row.letters.size()))
            return row.letters[static_cast<std::size_t>(scan - row.first)];
    return 0;
}

// The virtual-key code of a punctuation character on a US keyboard,
// shifted or not.
int VkOfCharacter(int ch) {
    // Both characters of a key lead to the same code, since Shift is a key of its own in Windows:
    // '/' and '?' both give VK_OEM_2, and '!' gives the digit '1'.
    switch (ch) {
    case '-':
    case '_':
        return VK_OEM_MINUS;
    case '=':
    case '+':
        return VK_OEM_PLUS;
    case '[':
    case '{':
        return VK_OEM_4;
    case ']':
    case '}':
        return VK_OEM_6;
    case ';':
    case ':':
        return VK_OEM_1;
    case '\'':
    case '"':
        return VK_OEM_7;
    case '`':
    case '~':
        return VK_OEM_3;
    case '\\':
    case '|':
        return VK_OEM_5;
    case ',':
    case '<':
        return VK_OEM_COMMA;
    case '.':
    case '>':
        return VK_OEM_PERIOD;
    case '/':
    case '?':
        return VK_OEM_2;
    case '!':
        return '1';
    case '@':
        return '2';
    case '#':
        return '3';
    case '$':
        return '4';
    case '%':
        return '5';
    case '^':
        return '6';
    case '&':
        return '7';
    case '*':
        return '8';
    case '(':
        return '9';
    case ')':
        return '0';
    default:
        return 0;
    }
}

// The keys of a US PC keyboard by their evdev code: the main block, the
// gray block, the keypad with Num Lock on, then the keypad without it.
struct UsKeyRow {
    // The kernel's key number; the native scan code Qt reports under X11 and Wayland is 8 higher.
    int evdev;
    int qtKey;
    // Equal to qtKey when Shift does not change the Qt key; KeyName relies on this to decide
    // whether to write the modifier out.
    int shiftedQtKey;
    // Zero means that the key types no text.
    char text;
    char shiftedText;
    bool keypad;
};

// A key whose Qt key is its character's code (digits, punctuation).
constexpr UsKeyRow Char(int evdev, char c, char shifted) {
    return {evdev, c, shifted, c, shifted, false};
}
// Qt reports a letter key by its capital whether or not Shift is down, so only the text differs:
// 'Q' gives the texts 'q' and 'Q'.
constexpr UsKeyRow Letter(int evdev, char upper) {
    return {evdev, upper, upper, static_cast<char>(upper - 'A' + 'a'), upper, false};
}
constexpr UsKeyRow Named(int evdev, int qtKey, char text = 0) {
    return {evdev, qtKey, qtKey, text, text, false};
}
// The keypad mark makes UsKeyFor pass Qt::KeypadModifier, without which a digit would translate to
// the main block's digit.
constexpr UsKeyRow Pad(int evdev, int qtKey, char text = 0) {
    return {evdev, qtKey, qtKey, text, text, true};
}

// The first match wins in UsKeyFor, which does not compare the extended flag. Rows that agree in
// virtual-key and scan code therefore depend on their order: Return on the main block comes before
// Enter on the keypad (both VK_RETURN, 0x1C), and the gray Home before the keypad's Home (both
// VK_HOME, 0x47).
constexpr UsKeyRow kUsKeys[] = {
    Named(1, Qt::Key_Escape, 27),
    Char(2, '1', '!'),
    Char(3, '2', '@'),
    Char(4, '3', '#'),
    Char(5, '4', '$'),
    Char(6, '5', '%'),
    Char(7, '6', '^'),
    Char(8, '7', '&'),
    Char(9, '8', '*'),
    Char(10, '9', '('),
    Char(11, '0', ')'),
    Char(12, '-', '_'),
    Char(13, '=', '+'),
    Named(14, Qt::Key_Backspace, 8),
    {15, Qt::Key_Tab, Qt::Key_Backtab, 9, 9, false},
    Letter(16, 'Q'),
    Letter(17, 'W'),
    Letter(18, 'E'),
    Letter(19, 'R'),
    Letter(20, 'T'),
    Letter(21, 'Y'),
    Letter(22, 'U'),
    Letter(23, 'I'),
    Letter(24, 'O'),
    Letter(25, 'P'),
    Char(26, '[', '{'),
    Char(27, ']', '}'),
    Named(28, Qt::Key_Return, 13),
    Named(29, Qt::Key_Control),
    Letter(30, 'A'),
    Letter(31, 'S'),
    Letter(32, 'D'),
    Letter(33, 'F'),
    Letter(34, 'G'),
    Letter(35, 'H'),
    Letter(36, 'J'),
    Letter(37, 'K'),
    Letter(38, 'L'),
    Char(39, ';', ':'),
    Char(40, '\'', '"'),
    Char(41, '`', '~'),
    Named(42, Qt::Key_Shift),
    Char(43, '\\', '|'),
    Letter(44, 'Z'),
    Letter(45, 'X'),
    Letter(46, 'C'),
    Letter(47, 'V'),
    Letter(48, 'B'),
    Letter(49, 'N'),
    Letter(50, 'M'),
    Char(51, ',', '<'),
    Char(52, '.', '>'),
    Char(53, '/', '?'),
    Named(54, Qt::Key_Shift),
    Pad(55, Qt::Key_Asterisk, '*'),
    Named(56, Qt::Key_Alt),
    Named(57, Qt::Key_Space, ' '),
    Named(58, Qt::Key_CapsLock),
    Named(59, Qt::Key_F1),
    Named(60, Qt::Key_F2),
    Named(61, Qt::Key_F3),
    Named(62, Qt::Key_F4),
    Named(63, Qt::Key_F5),
    Named(64, Qt::Key_F6),
    Named(65, Qt::Key_F7),
    Named(66, Qt::Key_F8),
    Named(67, Qt::Key_F9),
    Named(68, Qt::Key_F10),
    Named(69, Qt::Key_NumLock),
    Named(70, Qt::Key_ScrollLock),
    Named(87, Qt::Key_F11),
    Named(88, Qt::Key_F12),
    // The gray block.
    Named(97, Qt::Key_Control),
    Named(99, Qt::Key_Print),
    Named(100, Qt::Key_AltGr),
    Named(102, Qt::Key_Home),
    Named(103, Qt::Key_Up),
    Named(104, Qt::Key_PageUp),
    Named(105, Qt::Key_Left),
    Named(106, Qt::Key_Right),
    Named(107, Qt::Key_End),
    Named(108, Qt::Key_Down),
    Named(109, Qt::Key_PageDown),
    Named(110, Qt::Key_Insert),
    Named(111, Qt::Key_Delete),
    Named(119, Qt::Key_Pause),
    Named(125, Qt::Key_Super_L),
    Named(126, Qt::Key_Super_R),
    Named(127, Qt::Key_Menu),
    // The keypad with Num Lock.
    Pad(71, Qt::Key_7, '7'),
    Pad(72, Qt::Key_8, '8'),
    Pad(73, Qt::Key_9, '9'),
    Pad(74, Qt::Key_Minus, '-'),
    Pad(75, Qt::Key_4, '4'),
    Pad(76, Qt::Key_5, '5'),
    Pad(77, Qt::Key_6, '6'),
    Pad(78, Qt::Key_Plus, '+'),
    Pad(79, Qt::Key_1, '1'),
    Pad(80, Qt::Key_2, '2'),
    Pad(81, Qt::Key_3, '3'),
    Pad(82, Qt::Key_0, '0'),
    Pad(83, Qt::Key_Period, '.'),
    Pad(96, Qt::Key_Enter, 13),
    Pad(98, Qt::Key_Slash, '/'),
    // The keypad without it.
    Pad(71, Qt::Key_Home),
    Pad(72, Qt::Key_Up),
    Pad(73, Qt::Key_PageUp),
    Pad(75, Qt::Key_Left),
    Pad(76, Qt::Key_Clear),
    Pad(77, Qt::Key_Right),
    Pad(79, Qt::Key_End),
    Pad(80, Qt::Key_Down),
    Pad(81, Qt::Key_PageDown),
    Pad(82, Qt::Key_Insert),
    Pad(83, Qt::Key_Delete),
};

} // namespace

// Searches by translating each row forward and comparing the outcome. For 'A' with scan code 0x1E
// it stops at the row of evdev code 30 and reports native code 38. On failure key is left
// untouched.
bool UsKeyFor(int vk, int scan, UsKey& key) {
    for (const UsKeyRow& row : kUsKeys) {
        // Adds the offset that PcScanCode takes off again.
        const auto native = static_cast<quint32>(row.evdev + 8);
        WindowsKey w =
            TranslateQtKey(row.qtKey, row.keypad ? Qt::KeypadModifier : Qt::NoModifier, native);
        // Both codes must agree, as neither is enough alone: the two Shift keys share a
        // virtual-key code, and keypad 7 and Home share a scan code.
        if (w.vk != vk || w.scan != scan)
            continue;
        key = {row.qtKey, row.shiftedQtKey, row.text, row.shiftedText, row.keypad, native};
        return true;
    }
    return false;
}

QString KeyName(int vk, bool shift) {
    UsKey key;
    // The scan code is derived from vk, so where several keys share a virtual-key code the one
    // this mapping picks is named. A key with no row in the US table gets an empty name.
    if (!UsKeyFor(vk, static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk))), key))
        return QString();
    const int qtKey = shift ? key.shiftedQtKey : key.qtKey;
    // Returned before the modifier is considered, so the name is the same with shift set.
    if (qtKey == Qt::Key_Control)
        return QStringLiteral("Ctrl");
    // A key whose shifted character has a name of its own is named by it.
    const bool namesShift = shift && key.shiftedQtKey == key.qtKey;
    // With shift, A keeps its Qt key and becomes "Shift+A", while 1 turns into "!" with no
    // modifier. PortableText keeps the names independent of the user's language.
    return QKeySequence(QKeyCombination(namesShift ? Qt::ShiftModifier : Qt::NoModifier,
                                        static_cast<Qt::Key>(qtKey)))
        .toString(QKeySequence::PortableText);
}

int PcScanCode(quint32 nativeScanCode, bool* extended) {
    *extended = false;
    // Besides meaning that no key is known, this keeps the unsigned value from being taken below
    // zero.
    if (nativeScanCode <= 8)
        return 0;
    int ev = static_cast<int>(nativeScanCode) - 8; // the evdev code
    // For example native code 38 is evdev 30, which is 0x1E, the A key. None of these keys is
    // extended.
    if (ev >= 1 && ev <= 88)
        return ev; // the main block and F1 to F12 are numbered as set 1
    // These evdev codes do not follow the PC numbering. Left is 105 and becomes 0x4B with the
    // extended flag; without the flag it would be the keypad's 4.
    static constexpr struct {
        int ev, scan;
        bool extended;
    } kGrayKeys[] = {
        {96, 0x1C, true},  {97, 0x1D, true},  {98, 0x35, true},  {99, 0x37, true},
        {100, 0x38, true}, {102, 0x47, true}, {103, 0x48, true}, {104, 0x49, true},
        {105, 0x4B, true}, {106, 0x4D, true}, {107, 0x4F, true}, {108, 0x50, true},
        {109, 0x51, true}, {110, 0x52, true}, {111, 0x53, true}, {119, 0x45, false},
        {125, 0x5B, true}, {126, 0x5C, true}, {127, 0x5D, true},
    };
    for (const auto& k : kGrayKeys)
        if (k.ev == ev) {
            *extended = k.extended;
            return k.scan;
        }
    // Zero makes TranslateQtKey fall back on the scan code and flag that go with the virtual-key
    // code.
    return 0;
}

WindowsKey TranslateQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                          bool decimalComma) {
    WindowsKey key;
    bool nativeExtended = false;
    const int nativeScan = PcScanCode(nativeScanCode, &nativeExtended);
    // Scan code and extended flag are taken as a pair from one source, the native code first. The
    // right Ctrl key shows why: Qt names it Key_Control like the left one, and only native code
    // 105 yields 0x1D with the extended flag.
    auto finish = [&](int vk, int defaultScan, bool defaultExtended) {
        key.vk = vk;
        if (nativeScan != 0) {
            key.scan = nativeScan;
            key.extended = nativeExtended;
        } else {
            key.scan = defaultScan;
            key.extended = defaultExtended;
        }
        return key;
    };

    // The keypad goes first because its keys carry the same Qt codes as others: a 5 with this
    // modifier must give VK_NUMPAD5, not '5'. A key not in the table falls through to the rules
    // below.
    if (modifiers & Qt::KeypadModifier)
        for (const auto& k : kKeypadKeys)
            if (k.qtKey == qtKey)
                return finish(k.vk, k.scan, k.extended);
    // The comma of a decimal-comma locale is the keypad's decimal key, scan
    // code and all: wherever the layout puts the comma, no correction by
    // position turns it into another key.
    if (decimalComma && qtKey == Qt::Key_Comma)
        return {VK_DECIMAL, kDecimalScan, false};

    // Searched before the character rules, which would otherwise try to place Space or Tab by
    // position or character.
    for (const auto& k : kSpecialKeys)
        if (k.qtKey == qtKey) {
            int scan = static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(k.vk)));
            return finish(k.vk, scan, k.extended);
        }
    // Both numberings run without gaps, so the distance from F1 carries over: F5 is VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        int vk = VK_F1 + (qtKey - Qt::Key_F1);
        return finish(vk, static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk))), false);
    }

    // Latin letters and digits go by what the key types, so the key at the US Q position that
    // types A on a French layout gives 'A'. Other keys go by position first: on that layout '&' at
    // 0x02 is '1', where the character rule would say '7'. The character rule serves events
    // without a usable position and punctuation on letter keys, such as Dvorak's ';' at 0x2C.
    // Last, a non-Latin letter takes the Latin one at its position: a Cyrillic letter at 0x1E
    // gives 'A'.
    int vk = 0;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        vk = 'A' + (qtKey - Qt::Key_A);
    else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        vk = '0' + (qtKey - Qt::Key_0);
    else if (nativeScan != 0 && VkAtPosition(nativeScan) != 0)
        vk = VkAtPosition(nativeScan);
    else if (qtKey > 0 && qtKey < 0x80 && VkOfCharacter(qtKey) != 0)
        vk = VkOfCharacter(qtKey);
    else if (nativeScan != 0)
        vk = LetterAtPosition(nativeScan);
    // No rule matched, so the result goes back as it was constructed, without even the native scan
    // code.
    if (vk == 0)
        return key;
    return finish(vk, static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk))), false);
}

WindowsKey TranslateQtKey(const QKeyEvent& event, bool decimalComma) {
    return TranslateQtKey(event.key(), event.modifiers(), event.nativeScanCode(), decimalComma);
}

// Asks the locale alone; the keyboard layout plays no part in the answer.
bool HasDecimalComma(const QLocale& locale) {
    return locale.decimalPoint() == QLatin1String(",");
}

// Builds the lParam of a Windows key message. Pressing the gray Left key (0x4B, extended) gives
// 0x014B0001, and releasing it gives 0xC14B0001.
LPARAM KeyData(const WindowsKey& key, bool release, bool repeat) {
    // The low word is the repeat count, which stays 1 for a held key too; a repeat shows in bit 30
    // instead.
    DWORD data = 1;
    // The mask confines the scan code to bits 16 to 23, so a larger value cannot spill into the
    // flags.
    data |= static_cast<DWORD>(key.scan & 0xFF) << 16;
    if (key.extended)
        data |= 1u << 24;
    // Bit 30 says that the key was down before this message, which is true of a release as well as
    // of a repeat.
    if (release || repeat)
        data |= 1u << 30;
    // Bit 31 marks the release; the unsigned constant matters, as a signed 1 shifted this far
    // would reach the sign bit.
    if (release)
        data |= 1u << 31;
    return static_cast<LPARAM>(data);
}
