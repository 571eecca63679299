// The state file, the clipboard and help.
#pragma once

#include "calc/state.h"
#include "platform/profile.h"

#include <cstddef>
#include <string>

// Loads the record from the state file, applying the defaults when it holds
// no status words (a new file, or one without them).
void LoadState(CalcState* state);
// Saves the record to the state file. Returns false when the file was left
// as it stood (a full disk, a read-only file ...: the state of the run is
// then lost), after one line on standard error that names the file and
// the reason.
bool SaveState(const CalcState* state);
// Why the last save left the file as it stood: the file and the reason.
ProfileProblem StateSaveProblem();

// The tape file "vexilo.tape" beside the state file (shell/tape_file.cpp):
// the tape and the windows beside the calculator that were open.
struct TapeForm;
struct KeptWindows {
    bool stack = false;
    bool tape = false;
};
std::string TapeFilePath();
// Reads the tape file: false for none (a first start), and for a damaged
// one, after a line on standard error (a new tape then begins).
bool ReadTapeFile(TapeForm* form, KeptWindows* windows);
// Writes the tape file whole, as every file is saved; false when it was
// left as it stood, after one line on standard error.
bool SaveTapeFile(const KeptWindows& windows);
// Why the last save of the tape file left it as it stood.
ProfileProblem TapeSaveProblem();

// Whether the desktop's locale writes a decimal comma ("2,5"), as the
// system's profile tells ([intl] sDecimal).
bool LocaleWritesDecimalComma();
// Copy: x to the clipboard as text ("%.17LG", with a decimal comma where
// the locale writes one).
void CopyX(HWND hwnd);
// Puts len bytes of ANSI text on the clipboard as CF_TEXT (beeps when no
// memory can be had). Returns whether the clipboard took it.
bool CopyText(HWND hwnd, const char* text, std::size_t len);
// Reads a clipboard text of at most 50 characters into buffer (size >= 51).
// Returns false when the clipboard holds no text or is busy, and, with the
// default beep, when its text is longer or could not be read.
bool ReadClipboardText(HWND hwnd, char* buffer, int size);
// Enables the paste button and menu item when the clipboard holds text.
void UpdatePasteState(HWND hwnd);

// Help: contents (CMD_HELP, CMD_HELP_CONTENTS), search (CMD_HELP_SEARCH), how
// to use help (CMD_HELP_ON_HELP); close at exit.
void HelpCommand(HWND hwnd, int code);
void CloseHelp(HWND hwnd);
