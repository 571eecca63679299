// Desktop keys as the window system reads them: a Qt key event becomes a
// Windows virtual-key code and an IBM PC (set 1) scan code.
//
// Letters take their virtual-key code from the character the layout gives
// them (as Windows does), the digit row and the punctuation keys from their
// position, so that the keys the calculator corrects by scan code (the "/",
// "8", "-", "=" and "." positions) work on any layout. The numeric keypad
// gives VK_NUMPAD0 to VK_NUMPAD9 and the keypad operators with Num Lock, and
// the navigation keys without it; its decimal key (a point or a comma by
// the layout) gives VK_DECIMAL.
//
// Where the locale writes numbers with a decimal comma, the comma key is
// that decimal key: a person there types 1,5 for one and a half.
#pragma once

#include "platform/win.h"

#include <QString>
#include <Qt>
#include <QtGlobal>

class QKeyEvent;
class QLocale;

struct WindowsKey {
    int vk = 0;            // 0: the key has no virtual-key code (nothing is posted)
    int scan = 0;          // PC scan code, 0 when unknown
    bool extended = false; // the extended-key flag (bit 24 of the key data)
};

// The virtual-key code and scan code of a key. nativeScanCode is the
// platform's key code (an X11/Wayland key code: the evdev code plus 8), or 0
// when the platform gives none; the scan code then comes from the US layout.
// decimalComma: the locale's decimal separator is a comma.
WindowsKey TranslateQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                          bool decimalComma = false);
WindowsKey TranslateQtKey(const QKeyEvent& event, bool decimalComma = false);

// Whether the locale's decimal separator is a comma.
bool HasDecimalComma(const QLocale& locale);

// The PC scan code of an X11/Wayland key code (0 when it has none).
int PcScanCode(quint32 nativeScanCode, bool* extended);

// A key of a US keyboard as the desktop reports it: the Qt key and text of
// the key alone and with Shift, whether it is a key of the numeric keypad
// (Num Lock on), and its X11 key code.
struct UsKey {
    int qtKey = 0;
    int shiftedQtKey = 0;
    char text = 0; // the character it types (0: none)
    char shiftedText = 0;
    bool keypad = false;
    quint32 nativeScanCode = 0;
};

// The key of a US keyboard whose translation (TranslateQtKey) gives the
// virtual-key code vk and the scan code scan; false when no key does.
bool UsKeyFor(int vk, int scan, UsKey& key);

// The key of a US keyboard with virtual-key code vk, Shift held or not, as
// a shortcut names it: "Q", "*" (Shift+8), "Shift+A", "Return", "Ctrl";
// empty where the keyboard has no such key.
QString KeyName(int vk, bool shift);

// The key data (lParam) of WM_KEYDOWN and WM_KEYUP as Windows builds it: the
// repeat count 1, the scan code in bits 16 to 23, the extended flag in bit 24,
// the previous key state in bit 30 (set for a repeat and for a release) and
// the transition state in bit 31 (set for a release).
LPARAM KeyData(const WindowsKey& key, bool release, bool repeat);
