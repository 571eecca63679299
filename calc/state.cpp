// The calculator's state and the records beside it, defined here (but for
// ErrorState, which lives with the number routines that record into it), and
// their reset.
#include "calc/state.h"

#include "platform/signals.h"

CalcState State;
TransactionRegisters Transactions;
HeldProgram Program;
InterpreterPosition Interpreter;
DialogParameters DialogParams;
MainWindowItems MainItems;
KeyPresses Presses;

void ResetCalculator() {
    State = CalcState{};
    ErrorState = ErrorStateRecord{};
    Transactions = TransactionRegisters{};
    Program = HeldProgram{};
    Interpreter = InterpreterPosition{};
    DialogParams = DialogParameters{};
    MainItems = MainWindowItems{};
    Presses = KeyPresses{};
    ForgetQuitRequests();
}
