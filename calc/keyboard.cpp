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
    if (State.Status[S_MENUSKIP] == 1) {
        State.Status[S_MENUSKIP] = 0;
        return;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    int scan = static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFF);
    int code = CorrectByScanCode(static_cast<int>(wParam & 0xFFFF), scan, shift);
    code = TranslateKey(code, State.Status, shift);
    if (code == 0)
        return;
    HWND button = GetDlgItem(hwnd, code);
    if (msg == WM_KEYDOWN) {
        if (button)
            SendMessage(button, BM_SETSTATE, TRUE, 0);
        return;
    }
    if (button)
        SendMessage(button, BM_SETSTATE, FALSE, 0);
    if (State.Status[S_RUNNING] == 1 && code != 136 && code != 4444)
        return;
    CommandPath(hwnd, code, 0);
}
