// Keyboard routing and key translation.
#include "calc/keyboard.h"

#include "calc/command.h"

namespace {

// The command code of the key that carries each register letter A to Z.
constexpr int kLetterKeys[26] = {81, 88, 78, 89, 86, 77, 84, 76, 82, 73, 79, 65, 13,
                                 85, 71, 69, 55, 56, 57, 52, 53, 54, 49, 50, 51, 48};

bool IsDeadCode(int c) {
    return (c >= 9 && c <= 12) || (c >= 18 && c <= 47) || (c >= 58 && c <= 64) ||
           (c >= 91 && c <= 95) || c == 108 || c >= 112;
}

// Keys held together with Ctrl, and Shift+Insert, are chords: they choose
// the Edit menu's items as in every desktop program. A chord not in the
// table does nothing; the Ctrl of any chord does not switch the ctrl layer.
struct Chord {
    int vk;
    bool ctrl, shift;
    int menuItem;
};
constexpr Chord kChords[] = {
    {'C', true, false, 80},       // Copy
    {VK_INSERT, true, false, 80}, // Copy
    {'V', true, false, 83},       // Paste
    {VK_INSERT, false, true, 83}, // Paste
};

// The modifier keys: held with another key they make no chord themselves.
bool IsModifier(int vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

// What the keyboard routing decided at each key's press, by virtual-key
// code: the command its release carries out (a key code, or a menu item of
// a chord), whose button is drawn pushed meanwhile. Code 0: the press did
// not reach the main window (it went to a dialog or a menu) or carries
// nothing, and the release does nothing. Kept beside the record, not saved.
struct Press {
    int code = 0;
    bool menuItem = false;
};
constexpr int kKeys = 256;
Press g_presses[kKeys];

void DrawPushed(HWND hwnd, int code, bool pushed) {
    if (HWND button = GetDlgItem(hwnd, code))
        SendMessage(button, BM_SETSTATE, pushed ? TRUE : FALSE, 0);
}

void ForgetPress(HWND hwnd, int vk) {
    Press& p = g_presses[vk];
    if (p.code != 0)
        DrawPushed(hwnd, p.code, false);
    p = Press{};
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
    Press press;
    if (!IsModifier(vk) && (ctrl || FindChord(vk, ctrl, shift))) {
        // The Ctrl held for it is no longer a press of the ctrl key.
        if (ctrl)
            ForgetPress(hwnd, VK_CONTROL);
        if (const Chord* chord = FindChord(vk, ctrl, shift))
            press = Press{chord->menuItem, true};
    } else {
        int scan = static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFF);
        int code = CorrectByScanCode(static_cast<int>(wParam & 0xFFFF), scan, shift);
        press.code = TranslateKey(code, State.Status, shift);
    }
    if (press.code == 0)
        return;
    g_presses[vk] = press;
    DrawPushed(hwnd, press.code, true);
}

} // namespace

int CorrectByScanCode(int vk, int scanCode, bool shift) {
    switch (scanCode) {
    case 0x35: return 111;
    case 0x09: return shift ? 106 : vk;
    case 0x0C: return 109;
    case 0x0D: return shift ? 107 : vk;
    case 0x34: return 110;
    default: return vk;
    }
}

int TranslateKey(int c, const Word* status, bool shift) {
    // Codes 112 to 145 and every code from 136 up carry nothing.
    if (IsDeadCode(c))
        return 0;
    if (c >= 96 && c <= 105)
        return c - 96 + '0';
    if (status[S_STO] == 1 || status[S_RCL] == 1) {
        if (c >= 'A' && c <= 'Z')
            return kLetterKeys[c - 'A'];
        return c;
    }
    if (status[S_BASE] == ID_HEX && !shift) {
        if (c >= 'A' && c <= 'F')
            return kLetterKeys[c - 'A'];
    } else if (c == 'C') {
        return 4444;
    }
    switch (c) {
    case 66: case 68: case 74: case 75: case 87: case 90:
        return 0;
    default:
        return c;
    }
}

void KeyboardRouting(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int vk = static_cast<int>(wParam & 0xFF);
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
    Press press = g_presses[vk];
    if (press.code == 0)
        return;
    ForgetPress(hwnd, vk);
    if (press.menuItem) {
        // As the menu's item: nothing while it is grayed.
        UINT state = static_cast<UINT>(GetMenuState(GetMenu(hwnd), press.code, MF_BYCOMMAND));
        if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) == 0)
            SendMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(press.code), 0);
        return;
    }
    if (State.Status[S_RUNNING] == 1 && press.code != 136 && press.code != 4444)
        return;
    CommandPath(hwnd, press.code, 0);
}

void ForgetKeyPresses(HWND hwnd) {
    for (int vk = 0; vk < kKeys; ++vk)
        ForgetPress(hwnd, vk);
}
