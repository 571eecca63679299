// Keyboard routing and key translation.
#include "calc/keyboard.h"

#include "calc/command.h"
#include "calc/keys.h"

namespace {

// Tab, Clear, Alt, Pause, Caps Lock, Escape, the space bar, the cursor and
// editing keys, the keypad separator, the function keys and every code above
// them (Num Lock, Scroll Lock, the punctuation keys not corrected by scan
// code), and the codes between the digits and the letters and after them.
bool IsDeadCode(int c) {
    return (c >= VK_TAB && c <= VK_CLEAR) || (c >= VK_MENU && c <= '/') || (c >= ':' && c <= '@') ||
           (c >= '[' && c <= '_') || c == VK_SEPARATOR || c >= VK_F1;
}

// The keys of r/s, xeq and gto, which no letter of the keyboard gives:
// function keys, the same on every layout.
struct ProgramKey {
    int vk;
    int code;
};
constexpr ProgramKey kProgramKeys[] = {
    {VK_F5, IDC_KEY_RS},
    {VK_F6, IDC_KEY_XEQ},
    {VK_F7, IDC_KEY_GTO},
};

int ProgramKeyCode(int vk) {
    for (const ProgramKey& k : kProgramKeys)
        if (k.vk == vk)
            return k.code;
    return 0;
}

// Keys held together with Ctrl, and Shift+Insert, are chords: they choose
// the Edit menu's items as in every desktop program. A chord not in the
// table does nothing; the Ctrl of any chord does not switch the ctrl layer.
struct Chord {
    int vk;
    bool ctrl, shift;
    int menuItem;
};
// clang-format off
constexpr Chord kChords[] = {
    {'C', true, false, CMD_COPY},
    {VK_INSERT, true, false, CMD_COPY},
    {'V', true, false, CMD_PASTE},
    {VK_INSERT, false, true, CMD_PASTE},
    {'Z', true, false, CMD_UNDO},
    {'Y', true, false, CMD_REDO},
    {'Z', true, true, CMD_REDO},
};
// clang-format on

// The modifier keys: held with another key they make no chord themselves.
bool IsModifier(int vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

// What the routing decided at each key's press is the record Presses beside
// the state record (calc/state.h).

void DrawPushed(HWND hwnd, int code, bool pushed) {
    if (HWND button = GetDlgItem(hwnd, code))
        SendMessage(button, BM_SETSTATE, pushed ? TRUE : FALSE, 0);
}

void ForgetPress(HWND hwnd, int vk) {
    KeyPress& p = Presses.ByKey[vk];
    if (p.Code != 0)
        DrawPushed(hwnd, p.Code, false);
    p = KeyPress{};
}

const Chord* FindChord(int vk, bool ctrl, bool shift) {
    for (const Chord& c : kChords)
        if (c.vk == vk && c.ctrl == ctrl && c.shift == shift)
            return &c;
    return nullptr;
}

// The command of a key is decided when it is pressed, with the Shift state
// of that moment: Shift released before the key changes nothing.
void KeyDown(HWND hwnd, int vk, WPARAM wParam, LPARAM lParam) {
    // A repeat keeps what the press decided (and a repeat alone, of a press
    // made elsewhere, decides nothing).
    if (lParam & (1L << 30))
        return;
    ForgetPress(hwnd, vk);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    KeyPress press;
    if (!IsModifier(vk) && (ctrl || FindChord(vk, ctrl, shift))) {
        // The Ctrl held for it is no longer a press of the ctrl key.
        if (ctrl)
            ForgetPress(hwnd, VK_CONTROL);
        if (const Chord* chord = FindChord(vk, ctrl, shift))
            press = KeyPress{chord->menuItem, true};
    } else {
        int scan = static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFF);
        int code = CorrectByScanCode(static_cast<int>(wParam & 0xFFFF), scan, shift);
        press.Code = TranslateKey(code, State.Status, shift);
    }
    if (press.Code == 0)
        return;
    Presses.ByKey[vk] = press;
    DrawPushed(hwnd, press.Code, true);
}

} // namespace

int CorrectByScanCode(int vk, int scanCode, bool shift) {
    // clang-format off
    switch (scanCode) {
    case 0x35: return IDC_KEY_DIVIDE;                // "/"
    case 0x09: return shift ? IDC_KEY_MULTIPLY : vk; // "8"
    case 0x0C: return IDC_KEY_SUBTRACT;              // "-"
    case 0x0D: return shift ? IDC_KEY_ADD : vk;      // "="
    case 0x34: return IDC_KEY_POINT;                 // "."
    default: return vk;
    }
    // clang-format on
}

int TranslateKey(int c, const Word* status, bool shift) {
    if (int code = ProgramKeyCode(c))
        return code;
    if (IsDeadCode(c))
        return 0;
    if (c >= VK_NUMPAD0 && c <= VK_NUMPAD0 + 9)
        return c - VK_NUMPAD0 + '0';
    // While a register or a label is awaited, a typed letter names it: the
    // key that carries the letter.
    if (status[S_STO] == 1 || status[S_RCL] == 1 || status[S_LABEL] == 1) {
        if (c >= 'A' && c <= 'Z')
            return LetterKeyCode(static_cast<char>(c));
        return c;
    }
    if (status[S_BASE] == ID_HEX && !shift) {
        // The key that carries the letter enters that digit.
        if (c >= 'A' && c <= 'F')
            return LetterKeyCode(static_cast<char>(c));
    } else if (c == 'C') {
        return IDC_KEY_C;
    }
    // clang-format off
    switch (c) {
    case 'B': case 'D': case 'J': case 'K': case 'W': case 'Z':
        return 0;
    default:
        return c;
    }
    // clang-format on
}

void KeyboardRouting(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int vk = static_cast<int>(wParam & 0xFF);
    if (msg == WM_SYSKEYUP) {
        ForgetPress(hwnd, vk);
        return;
    }
    if (State.Status[S_MENUSKIP] == 1) {
        State.Status[S_MENUSKIP] = 0;
        // The skip is for the release of a key whose press went to the menu
        // (the Enter or the letter that chose an item): nothing of it may act
        // later. A key pressed after the menu closed (a choice made with the
        // mouse) is the person's next key and is taken as usual; dropping its
        // press would lose the key, since only a press taken here acts.
        if (msg == WM_KEYUP) {
            ForgetPress(hwnd, vk);
            return;
        }
    }
    if (msg == WM_KEYDOWN) {
        KeyDown(hwnd, vk, wParam, lParam);
        return;
    }
    // Only a key whose press the main window took acts, with what was
    // decided at the press: the Enter that closed a dialog, or a key pressed
    // in a menu, does nothing here.
    KeyPress press = Presses.ByKey[vk];
    if (press.Code == 0)
        return;
    ForgetPress(hwnd, vk);
    if (press.MenuItem) {
        // As the menu's item: nothing while it is grayed.
        UINT state = static_cast<UINT>(GetMenuState(GetMenu(hwnd), press.Code, MF_BYCOMMAND));
        if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) == 0)
            SendMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(press.Code), 0);
        return;
    }
    if (State.Status[S_RUNNING] == 1 && press.Code != IDC_KEY_RS && press.Code != IDC_KEY_C)
        return;
    CommandPath(hwnd, press.Code, 0);
}

void ForgetKeyPresses(HWND hwnd) {
    for (int vk = 0; vk < kVirtualKeys; ++vk)
        ForgetPress(hwnd, vk);
}
