// Number entry: the display buffer is edited as text while a number is
// typed, and read back as a number (DisplayValue) by every operation.
#include "calc/entry.h"

#include "calc/command.h"
#include "calc/format.h"
#include "calc/format_text.h"
#include "calc/fpu.h"
#include "calc/keys.h"
#include "calc/messages.h"
#include "calc/pasted_number.h"
#include "calc/stack.h"
#include "shell/shell.h"

#include <cstring>

namespace {

char* Buf() {
    return State.Display;
}

// An entry position where a character, the cursor after it and the
// terminator still fit the buffer. A state file can hold any word here.
bool WritablePosition(int pos) {
    return pos >= 1 && pos + 2 < kDisplaySize;
}

bool HasChar(char ch) {
    return std::memchr(Buf(), ch, strnlen(Buf(), kDisplaySize)) != nullptr;
}

} // namespace

// The entry position that the mantissa may not reach (it holds one
// character less, the point included).
int MantissaLimit(Word base) {
    switch (base) {
    case ID_HEX:
        return 15;
    case ID_OCTAL:
        return 21;
    case ID_BINARY:
        return 30;
    default:
        return 17;
    }
}

Real DisplayValue(const char* display, const Word* status) {
    if (!display)
        return 0;
    std::size_t n = strnlen(display, kDisplaySize);
    // A message reads as 0 in every base, as it does in decimal base.
    if (IsDisplayMessage(display, n))
        return 0;
    switch (status[S_BASE]) {
    case ID_BINARY:
        return ReadInteger(display, n, 2);
    case ID_OCTAL:
        return ReadInteger(display, n, 8);
    case ID_HEX:
        return ReadInteger(display, n, 16);
    default:
        return ReadDecimal(display, n);
    }
}

void NewNumberStep(HWND, int code) {
    // Every command starts with clean floating-point flags: what ran before
    // it is not its error.
    ClearFloatingPointExceptions();
    if (Status()[S_NEWNUM] != 1)
        return;
    bool hexDigit = Status()[S_BASE] == ID_HEX && IsHexDigitKey(code);
    if (!((code >= '0' && code <= '9') || code == IDC_KEY_POINT || hexDigit))
        return;
    if (Status()[S_STO] == 1 || Status()[S_RCL] == 1 || Status()[S_LABEL] != 0 ||
        Status()[S_LABEL2] != 0)
        return;
    // With the ctrl layer on a digit key does its secondary function, but a
    // hexadecimal digit key is a digit whatever the layer: it starts its
    // number like any digit, rather than running on after the shown result.
    if (Status()[S_CTRL] == 1 && !hexDigit)
        return;
    if (Status()[S_NOLIFT] == 0)
        Lift(State.Stack);
    ResetEntry(Buf(), Status());
    Status()[S_NEWNUM] = 0;
}

void AppendChar(HWND hwnd, char ch) {
    Word* s = Status();
    if (s[S_EXPONENT] == 6)
        return;
    int pos = s[S_ENTRYPOS];
    if (!WritablePosition(pos))
        return;
    if (s[S_EXPONENT] == 0 && pos >= MantissaLimit(s[S_BASE]))
        return;
    if (s[S_EXPONENT] != 0)
        ++s[S_EXPONENT];
    char* b = Buf();
    b[pos] = ch;
    b[pos + 1] = '_';
    b[pos + 2] = '\0';
    State.KeyEcho[0] = ch;
    State.KeyEcho[1] = '\0';
    ShowLastKey(hwnd, State.KeyEcho);
    ShowDisplay(hwnd);
    s[S_ENTRYPOS] = static_cast<Word>(pos + 1);
}

void DigitKey(HWND hwnd, int code) {
    if (code == '0' && Status()[S_BASE] == ID_DECIMAL && Status()[S_ENTRYPOS] == 1) {
        // A number that starts with 0 starts as "0.".
        Buf()[1] = '0';
        Status()[S_ENTRYPOS] = 2;
        AppendChar(hwnd, '.');
        return;
    }
    AppendChar(hwnd, static_cast<char>(code));
}

void DecimalPointKey(HWND hwnd) {
    Word* s = Status();
    if (s[S_BASE] != ID_DECIMAL)
        return;
    // With no number being typed (the ctrl layer kept the new-number step
    // from starting one) the point has nothing to go into: it is refused
    // rather than written into the formatted x on the display line.
    bool refused = s[S_NEWNUM] == 1;
    if (!refused && s[S_ENTRYPOS] == 1) {
        Buf()[1] = '0';
        s[S_ENTRYPOS] = 2;
    }
    if (refused || s[S_EXPONENT] != 0 || HasChar('.')) {
        if (s[S_CTRL] == 1)
            EndCtrlLayer(hwnd);
        return;
    }
    ShowLastKey(hwnd, ".");
    AppendChar(hwnd, '.');
}

void ExponentKey(HWND hwnd) {
    Word* s = Status();
    // Outside decimal base there is no exponent, as there is no point: the
    // key is ignored, also after a result (where "E" would otherwise start
    // " 1E+_", which reads as the hexadecimal 1E).
    if (s[S_BASE] != ID_DECIMAL)
        return;
    bool newNumber = s[S_NEWNUM] == 1;
    if (!newNumber && HasChar('E'))
        return;
    if (newNumber) {
        if (s[S_NOLIFT] == 0)
            Lift(State.Stack);
        ResetEntry(Buf(), s);
    }
    int pos = s[S_ENTRYPOS];
    if (!WritablePosition(pos))
        return;
    s[S_EXPONENT] = 1;
    if (pos > 1 && Buf()[pos - 1] == '.')
        --pos;
    // An exponent needs a mantissa: "E" alone means 1E.
    if (newNumber || DisplayValue(Buf(), s) == 0) {
        Buf()[1] = '1';
        pos = 2;
        s[S_NEWNUM] = 0;
    }
    Buf()[pos] = 'E';
    s[S_ENTRYPOS] = static_cast<Word>(pos + 1);
    ShowLastKey(hwnd, "E");
    AppendChar(hwnd, '+');
}

void SignKey(HWND hwnd) {
    Word* s = Status();
    char* b = Buf();
    if (s[S_NEWNUM] == 0 && s[S_EXPONENT] != 0) {
        std::size_t n = strnlen(b, kDisplaySize);
        const char* e = static_cast<const char*>(std::memchr(b, 'E', n));
        if (e && static_cast<std::size_t>(e - b) + 1 < n) {
            char& sign = b[e - b + 1];
            sign = sign == '-' ? '+' : '-';
        }
    } else {
        b[0] = b[0] == '-' ? ' ' : '-';
        State.Stack[0] = -State.Stack[0];
    }
    ShowDisplay(hwnd);
}

void BackspaceKey(HWND hwnd) {
    Word* s = Status();
    char* b = Buf();
    int pos = s[S_ENTRYPOS];
    if (s[S_NEWNUM] == 1 || pos == 2) {
        ResetEntry(b, s);
        ShowDisplay(hwnd);
        s[S_NEWNUM] = 1;
    } else if (pos > 1 && pos < kDisplaySize) {
        auto back = [&]() {
            --pos;
            b[pos] = '_';
            b[pos + 1] = '\0';
        };
        back();
        if (s[S_EXPONENT] != 0) {
            --s[S_EXPONENT];
            if (s[S_EXPONENT] == 1) {
                // The "E" goes together with its sign.
                s[S_EXPONENT] = 0;
                if (pos > 1)
                    back();
            }
        }
        s[S_ENTRYPOS] = static_cast<Word>(pos);
        ShowDisplay(hwnd);
    }
}

void PasteKey(HWND hwnd) {
    Word* s = Status();
    char text[kDisplaySize];
    Real value = 0;
    bool taken = ReadClipboardText(hwnd, text, sizeof text);
    if (taken &&
        !ReadPastedNumber(text, sizeof text, s[S_BASE], LocaleWritesDecimalComma(), &value)) {
        MessageBeep(0); // a text that is no number is refused, not misread
        taken = false;
    }
    if (!taken) {
        // Nothing pasted: the display line shows " 0", x is unchanged and
        // the entry state stays. A number that was being typed goes on from
        // the reset " 0", so the next digit replaces it without a lift (the
        // first digit of the number already lifted the stack).
        ResetEntry(Buf(), s);
        ShowDisplay(hwnd);
        return;
    }
    // The pasted number starts as a typed one does: after a result it lifts
    // the stack (unless ENTER came before); a number being typed it replaces.
    if (s[S_NEWNUM] == 1 && s[S_NOLIFT] == 0)
        Lift(State.Stack);
    ResetEntry(Buf(), s);
    s[S_NEWNUM] = 0;
    ShowLastKey(hwnd, "paste");
    State.Stack[0] = value;
    ShowResult(hwnd, Buf(), &State.Stack[0], s);
}

void TakeDisplay(HWND hwnd) {
    State.Stack[0] = DisplayValue(State.Display, State.Status);
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}

void ShowLastKey(HWND hwnd, const char* text) {
    SetDlgItemText(hwnd, IDC_LASTKEY, text);
}
void ShowDisplay(HWND hwnd) {
    SetDlgItemText(hwnd, IDC_DISPLAY, State.Display);
}
