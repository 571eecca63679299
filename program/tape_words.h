// The words of the tape: the program lines of keys, functions, registers and
// modes, taken from the interpreter's command table itself, so that every
// line written is one that the table reads back as meant.
#pragma once

#include "calc/state.h"
#include "program/program.h"

#include <string>
#include <vector>

// The key line that sends code alone ("sqrt", "+", "enter").
std::string KeyWord(int code);
// The key line of a key's secondary function: ctrl, then the key ("x^2").
std::string CtrlWord(int code);
// The hyperbolic line of a key: ctrl, reg (hyp), then the key ("sinh").
std::string HypWord(int code);
// "cmplx" and the key's own word ("cmplx sin").
std::string ComplexWord(int code);
// The mnemonic of the command of that action (and argument: a mode's
// identifier, a statistic's row, a choice of a transaction).
std::string ActionWord(LineAction action, int arg = 0);
// A word and its operand, separated by a blank; empty for no word.
std::string WithOperand(const std::string& word, const std::string& operand);
// The display mode's line: "fix 4", "sci 2", "all".
std::string DisplayLine(Word mode, Word digits);
// A register's operand: "a" to "z", the index register "i`".
std::string LetterOperand(int k);
// The register's line: "sto a", "rcl+ b", "sto i`", "rcl (i)"; empty when
// the status words name no store or recall.
std::string RegisterLine(const Word* status, int index);
// A comment line: "rem " and the text.
std::string CommentLine(const std::string& text);
// Whether a line does nothing when a program runs it (a comment, or a line
// the table does not know), and whether some of the lines do something.
bool IsComment(const std::string& line);
bool HasProgramLines(const std::vector<std::string>& lines);
