// The calculator's state and the records beside it: the one place where
// they are defined.
#include "calc/state.h"

CalcState State;
ErrorStateRecord ErrorState;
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
}
