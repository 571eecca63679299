// Number entry and the display line: the editing keys, the new-number step,
// the value of the display line, paste.
#pragma once

#include "calc/state.h"

// The display text read as a number in the current base (status word 11).
Real DisplayValue(const char* display, const Word* status);

// Before the dispatch of code c: starts a new number (lift, reset) when a
// digit, point or hexadecimal digit key begins one.
void NewNumberStep(HWND hwnd, int code);

// The entry position that the mantissa may not reach in the base (decimal
// for any other word): the mantissa holds one character less, the point
// included.
int MantissaLimit(Word base);

// Appends one character to the number being typed, within the limits.
void AppendChar(HWND hwnd, char ch);

void DigitKey(HWND hwnd, int code);    // 48 to 57, refused digits already dropped
void HexDigitKey(HWND hwnd, int code); // 81, 88, 78, 89, 86, 77 in hexadecimal base
void DecimalPointKey(HWND hwnd);       // 110, after a waiting register or label
void ExponentKey(HWND hwnd);           // 69, primary layer
void SignKey(HWND hwnd);               // 71, primary layer, no cmplx prefix
void BackspaceKey(HWND hwnd);          // 8, primary layer
void PasteKey(HWND hwnd);              // 83
void TakeDisplay(HWND hwnd);           // 8888: x = value of the display line; ShowResult

// Writes a text to the last-key line.
void ShowLastKey(HWND hwnd, const char* text);
// Shows the display buffer on the display line.
void ShowDisplay(HWND hwnd);
