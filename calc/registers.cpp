// Not built yet: the routines below keep their interface and do nothing.
#include "calc/registers.h"

void StartStore(HWND) {}
void StartRecall(HWND) {}
void StartView(HWND) {}
void ChooseRegisterOperator(HWND, int) {}
void RegisterKey(HWND, int) {}
void IndirectRegisterKey(HWND) {}
void CancelRegister(HWND) {}
void RegisterOp(HWND, char*, Real*, Real*, Word*, int) {}
void EnableRegisterLabels(HWND, BOOL) {}
