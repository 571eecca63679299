// Storage registers a to z and i: sto, rcl, view, storage and recall
// arithmetic, indirect addressing through i.
#pragma once

#include "calc/state.h"

void StartStore(HWND hwnd);  // sto with nothing pending
void StartRecall(HWND hwnd); // rcl with nothing pending
void StartView(HWND hwnd);   // view (ctrl layer of +) with nothing pending
// An operator key (+, -, X, ÷) while a register letter is awaited.
void ChooseRegisterOperator(HWND hwnd, int code);
// A letter key while a register letter is awaited: index 0 to 26.
void RegisterKey(HWND hwnd, int index);
// The (i) key while a register letter is awaited.
void IndirectRegisterKey(HWND hwnd);
// << or C while a register letter is awaited.
void CancelRegister(HWND hwnd);

// Performs the pending store, recall or view on register k and ends it.
// k outside 0 to 26 is a refused address: nothing is stored or recalled.
void RegisterOp(HWND hwnd, char* display, Real* x, Real* variables, Word* status, int k);

// The letter labels that a store or recall switches: IDC_LETTER_A to
// IDC_LETTER_INDIRECT, in hexadecimal base from IDC_LETTER_G on.
void EnableRegisterLabels(HWND hwnd, BOOL enable);
