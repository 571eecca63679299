// The key table: one row per keypad key, with its command code, the register
// letter it stands for while a register or label is awaited, and what it
// does in each layer: its primary function, its ctrl-layer function, its
// variants after the cmplx and hyp prefixes, and the texts these show in the
// last-key line.
//
// The table holds what each key does; the command path (calc/command.cpp)
// decides in which layer a key acts: a waiting register letter, a waiting
// label, a hexadecimal digit, the ctrl layer, the hyp and cmplx prefixes,
// then the primary function, and the keys that route themselves (sto, rcl,
// the operators, the point, <<, C, r/s, xeq, gto, ctrl).
#pragma once

#include "calc/state.h"

// What a key does in one layer: its routine, and the text the last-key line
// shows before it runs. No text where the routine writes its own (the digits
// echo what they type; the prompts of sto, rcl and view; E, which is refused
// outside decimal base) or where the dialog it opens writes it. No routine:
// the key does nothing in that layer.
struct KeyFunction {
    void (*Run)(HWND hwnd);
    const char* LastKey;
};

// What becomes of the ctrl layer after a key's ctrl-layer function.
enum class AfterCtrl : unsigned char {
    Ends,  // it ends, unless the function closed the calculator
    Stays, // it stays on: "8" and "9"
    Own,   // the function ends it itself, or not: "mem" only after a choice, "off"
};

struct KeypadKey {
    int Code;    // the command code, which is the button's identifier
    char Letter; // the register letter "A" to "Z", "i" for the point, or 0
    KeyFunction Primary;
    KeyFunction Ctrl;
    AfterCtrl CtrlEnd;
    KeyFunction Complex; // after the cmplx prefix, where the key has a complex variant
    KeyFunction Hyp;     // after the hyp prefix: sinh, cosh, tanh
    KeyFunction CtrlHyp; // the ctrl-layer function after the hyp prefix: hyp asin ...
};

// The row of a command code, or nullptr for a code that no keypad key has.
const KeypadKey* FindKey(int code);

// The code of the key that carries register letter L ("A" to "Z").
int LetterKeyCode(char letter);

// Whether the key stands for one of the registers a to z: its letter names
// a register and a label alike.
inline bool HasRegisterLetter(const KeypadKey& key) {
    return key.Letter >= 'A' && key.Letter <= 'Z';
}

// The register a key names while a register letter is awaited: a to z are 0
// to 25, then the index register i.
inline int RegisterIndex(const KeypadKey& key) {
    return key.Letter == 'i' ? kIndexRegister : key.Letter - 'A';
}

// The hexadecimal digit a key enters in hexadecimal base, or 0: the six keys
// that carry the register letters A to F enter those digits (and their
// letter labels stay lit there).
inline char HexDigitOf(const KeypadKey& key) {
    return key.Letter >= 'A' && key.Letter <= 'F' ? key.Letter : 0;
}

// Whether code is the code of a key that enters a hexadecimal digit.
inline bool IsHexDigitKey(int code) {
    const KeypadKey* key = FindKey(code);
    return key && HexDigitOf(*key) != 0;
}

// Shows the function's last-key text, if it has one, and runs its routine.
void RunKeyFunction(HWND hwnd, const KeyFunction& function);
