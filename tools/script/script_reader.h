// The lines of a driver script on a stream, and the words and numbers in
// them: what every scripted driver (vexilo-drive, vexilo-setup-drive) reads
// its commands with.
//
// One command a line; blank lines and lines that start with "#" are
// skipped, a carriage return before the line end is dropped. One line can
// be read ahead and looked at before it is taken; its first word is split
// off once, so that looking at it again (a running program looks for input
// after each of its lines) costs nothing. A malformed command is reported
// as "error: LINE: REASON" on standard error and counted; the driver turns
// the count into its exit status.
#pragma once

#include "platform/win.h"

#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ScriptLine {
    std::string text;              // without the blanks before it
    int number = 0;                // counted from 1 in the stream
    std::string verb;              // the first word
    std::vector<std::string> args; // the words after it
    // The text after the verb and the one blank or tab that follows it, as
    // it is (a text typed may start with a blank).
    std::string Rest() const;
    // The text after the verb and the first `skip` words, without the
    // blanks around them ("" when there is nothing more).
    std::string After(int skip) const;
};

class ScriptReader {
  public:
    explicit ScriptReader(std::istream& in) : in_(in) {}

    // The next command line, read ahead (nullptr at the end of the stream).
    const ScriptLine* Peek();
    // Takes the line that Peek showed.
    void Take() { ahead_.reset(); }

    // Writes "error: LINE: REASON" on standard error and counts it.
    void Error(int line, const std::string& reason);
    int Errors() const { return errors_; }

  private:
    std::istream& in_;
    std::optional<ScriptLine> ahead_;
    int lineNo_ = 0;
    bool ended_ = false;
    int errors_ = 0;
};

// Splits a command text into its verb and words.
ScriptLine ParseScriptLine(const std::string& text, int number);

// A whole number in C notation (decimal, 0x hexadecimal, 0 octal), with
// nothing after it.
bool ParseScriptNumber(const std::string& s, long& out);
// The same in 64 bits everywhere, for the parameters of a message (a
// long has 32 on Windows).
bool ParseScriptNumber(const std::string& s, long long& out);

// A name a script may write instead of a number: a control's identifier, a
// mode, a command code.
struct ScriptName {
    const char* name;
    long value;
};

// A number as ParseScriptNumber reads it, or one of the names.
bool ParseScriptValue(const std::string& s, std::span<const ScriptName> names, long& out);
bool ParseScriptValue(const std::string& s, std::span<const ScriptName> names, long long& out);

// A message a script may name instead of giving its number. With offsets
// set, NAME+N stands for the message N after it (WM_USER+5).
struct ScriptMessageName {
    const char* name;
    UINT message;
    bool offsets = false;
};

// A message: one of the names, or a number as ParseScriptNumber reads it.
bool ParseScriptMessage(const std::string& s, std::span<const ScriptMessageName> names, long& out);
