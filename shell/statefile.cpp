// Not built yet: the routines below keep their interface and do nothing.
#include "shell/shell.h"

#include <cstring>

// A start without a state file.
void LoadState(CalcState* state) {
    std::strcpy(state->Display, " 0");
    state->LastKey[0] = '\0';
    Word* s = state->Status;
    s[13] = 6;
    s[5] = ID_DEGREES;
    s[12] = ID_ALL;
    s[11] = ID_DECIMAL;
    s[7] = 0;
    s[6] = 0;
    s[10] = 0;
    s[3] = 1;
}
void SaveState(const CalcState*) {}
