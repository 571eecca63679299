// The tape: the recorder of the steps in the program language.
#include "program/tape.h"

std::string TapeText() {
    return {};
}

int TapeLineCount() {
    return 0;
}

unsigned TapeGeneration() {
    return 0;
}

void ClearTape() {}

bool SaveTape(const char*) {
    return false;
}
