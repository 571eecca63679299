// Not built yet: the routines below keep their interface and do nothing.
#include "shell/shell.h"

void CopyX(HWND) {}
bool ReadClipboardText(HWND, char*, int) { return false; }
void UpdatePasteState(HWND) {}
