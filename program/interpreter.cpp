// The program interpreter: the current line, the return stack, the jumps
// and calls (whose label lines the index of the held text gives, as a
// search from the top would find them), and the loop that runs the held
// text one line at a time.
//
// Positions are places in the held text, kept in the record Interpreter
// beside the state record. Every (re)read sets the restart mark, so no
// position outlives its text; the interpreter also remembers which text its
// positions belong to and starts from the top of any other.
#include "program/program.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/fpu.h"
#include "calc/registers.h"
#include "calc/steps.h"

namespace {

// The label of a label, xeq or gto line: its last character.
char LastCharacter(const ProgramLine& line) {
    return ProgramText()[line.end - 1];
}

void EndProgram(HWND hwnd) {
    EndRun(hwnd, "idle");
}

// After every line: the main window's waiting messages, its controls' among
// them.
// Returns false when the run must not look at its text again: the window
// was destroyed (which released the text), or the text was released or read
// anew meanwhile.
bool DispatchWaitingMessages(HWND hwnd, unsigned generation) {
    MSG msg;
    while (PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (ProgramGeneration() != generation)
            break;
    }
    return ProgramGeneration() == generation;
}

// The run cannot go on with its text: gone with the window, or replaced.
void LostText(HWND hwnd) {
    if (!IsWindow(hwnd))
        return;
    EndProgram(hwnd);
}

} // namespace

void RunProgram(HWND hwnd) {
    SetDlgItemText(hwnd, IDC_PROGSTATUS, "executing");
    ShowStepItems(hwnd); // no undo while it runs

    if (Status()[S_INPUT] != 0) {
        SetDlgItemText(hwnd, IDC_PROMPT, "");
        State.Stack[0] = DisplayValue(State.Display, Status());
        int k = Status()[S_INPUT] - 'A';
        if (k >= 0 && k < 26) {
            Status()[S_STO] = 1;
            ClearFloatingPointExceptions();
            RegisterOp(hwnd, State.Display, &State.Stack[0], State.Variables, Status(), k);
        }
        Status()[S_INPUT] = 0;
    }

    if (!ProgramHeld()) {
        EndProgram(hwnd);
        return;
    }
    const unsigned generation = ProgramGeneration();
    if (Status()[S_RESTART] != 0 || Interpreter.Generation != generation) {
        Interpreter.Current = 0;
        Interpreter.Depth = 0;
        Interpreter.Generation = generation;
        Status()[S_RESTART] = 0;
    }

    // The text and its index stay as they are until the generation changes,
    // which ends the loop.
    const char* text = ProgramText();
    const int length = ProgramLength();
    const ProgramLine* const lines = Program.Index.Lines.data();
    const std::uint16_t* const lineOf = Program.Index.LineOf.data();
    // LineAt and the test for "rtn", on the text held now.
    auto lineAt = [&](int pos) {
        if (pos >= length)
            return ProgramLine{length, length, length};
        const ProgramLine& l = lines[lineOf[pos]];
        return pos == l.start ? l : ProgramLine{pos, pos > l.end ? pos : l.end, l.next};
    };
    auto returnsAt = [&](int pos) {
        return pos + 3 <= length && text[pos] == 'r' && text[pos + 1] == 't' &&
               text[pos + 2] == 'n';
    };
    // Every line but the first was looked at for "rtn" at the end of the
    // pass before (where the same line ends the run), and nothing that the
    // dispatch of the messages does moves the current line.
    bool first = true;
    for (;;) {
        if (ErrorPending()) {
            EndProgram(hwnd);
            return;
        }
        if (Status()[S_RUNNING] == 0) {
            SetDlgItemText(hwnd, IDC_PROGSTATUS, "idle");
            return;
        }
        ProgramLine line = lineAt(Interpreter.Current < 0 ? 0 : Interpreter.Current);
        if (first && returnsAt(line.start)) {
            EndProgram(hwnd);
            return;
        }
        first = false;

        if (Word label = Status()[S_LABEL]; label != 0) {
            Status()[S_LABEL] = 0;
            if (label != '.') {
                if (!FindLabelLine(static_cast<char>(label), false, &line)) {
                    EndRun(hwnd, "no label");
                    return;
                }
            }
        } else if (const ProgramCommand* command =
                       MatchProgramLine(text + line.start, line.Length())) {
            switch (command->action) {
            case LineAction::Goto:
                if (!FindLabelLine(LastCharacter(line), false, &line)) {
                    EndRun(hwnd, "no label");
                    return;
                }
                break;
            case LineAction::Call:
                if (Interpreter.Depth == kReturnStackDepth) {
                    SetDlgItemText(hwnd, IDC_DISPLAY, "SUBROUTINE ERROR");
                    break;
                }
                Interpreter.Returns[Interpreter.Depth++] = line.next;
                // A label that is not found before the first "rtn" line:
                // no message, on with the line after the xeq, and the
                // return position stays pushed.
                FindLabelLine(LastCharacter(line), true, &line);
                break;
            default: {
                LineOutcome outcome =
                    CarryOutLine(hwnd, *command, text + line.start, line.Length());
                if (ProgramGeneration() != generation) {
                    LostText(hwnd);
                    return;
                }
                if (outcome == LineOutcome::Ended)
                    return;
                if (outcome == LineOutcome::SkipNext)
                    line = lineAt(line.next);
                break;
            }
            }
        }

        // On to the line after the one the command left current at; a "rtn"
        // reached this way returns from the active subroutine.
        Interpreter.Current = line.next;
        if (Interpreter.Depth > 0 && returnsAt(Interpreter.Current))
            Interpreter.Current = Interpreter.Returns[--Interpreter.Depth];

        if (!DispatchWaitingMessages(hwnd, generation)) {
            LostText(hwnd);
            return;
        }
        StepRunning(hwnd);

        // The end of the text ends the run. The line a return went back to
        // is not looked at for "rtn" a second time above: beginning with
        // "rtn", it ends the run here.
        if (Interpreter.Current >= length || Interpreter.Current > kProgramBytes ||
            returnsAt(Interpreter.Current)) {
            EndProgram(hwnd);
            return;
        }
    }
}
