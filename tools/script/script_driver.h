// The delivery loop of a scripted driver: the screen's input source
// (ScriptInput::Source), which carries out a script's commands whenever the
// program waits for input, until one of them gave it input to act on, and
// (where the driver takes `during`) while a program runs and only looks
// for input. Each driver supplies its commands (Execute).
//
// `during N COMMAND` holds COMMAND back until the N-th look for input of a
// running program; where nothing runs and the program waits, it is carried
// out at once.
#pragma once

#include "platform/win.h"
#include "tools/script/script_reader.h"

#include <istream>
#include <optional>
#include <string>

class ScriptDriver {
  public:
    enum class During { Off, On };

    ScriptDriver(std::istream& script, During during)
        : script_(script), during_(during == During::On),
          ahead_(during_ ? Ahead::Unknown : Ahead::Other) {}
    virtual ~ScriptDriver() = default;
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // The input source. A running program looks for input after each of its
    // lines; most looks find no `during` ahead and end at once, without any
    // work on the script's text.
    bool Deliver(bool wait) {
        if (wait)
            return Wait();
        if (pending_ || ahead_ != Ahead::Other)
            Look();
        return true;
    }
    // Runs what is left of the script once nothing waits for input any more
    // (the reports still show the state).
    void Drain() {
        while (Deliver(true)) {
        }
    }
    // How many malformed commands the script had.
    int Errors() const { return script_.Errors(); }

  protected:
    // Runs one command. Returns true when it gave the program input to act
    // on (so the wait is over), false when it acted at once or only looked.
    virtual bool Execute(const ScriptLine& line) = 0;
    // Whether the program that the script drives has gone, which ends its
    // input: asked before a wait or a `during`, and after each command that
    // gave no input.
    virtual bool Gone() { return false; }

    // "error: LINE: REASON" on standard error, counted.
    void Error(int line, const std::string& reason) { script_.Error(line, reason); }
    // Control idText (a number, or one of the names) of window, or nullptr
    // after an error that names the window as `where` ("the dialog in
    // front").
    HWND ControlOf(HWND window, int line, const std::string& idText, const std::string& where,
                   std::span<const ScriptName> names = {});

  private:
    struct Pending {
        long count; // looks for input still to come before it is due
        ScriptLine command;
    };

    // What the line read ahead is, as far as a look for input cares.
    enum class Ahead { Unknown, Other, During };

    // The program waits for input: commands run until one gave input.
    bool Wait();
    // A look for input of a running program: a `during` command is counted
    // down and, when due, carried out.
    void Look();
    // Takes the line read ahead.
    void TakeLine() {
        script_.Take();
        ahead_ = during_ ? Ahead::Unknown : Ahead::Other;
    }
    std::optional<Pending> ParseDuring(const ScriptLine& line);
    // Execute, for a command that a `during` held back.
    bool ExecuteHeld(const ScriptLine& line);

    ScriptReader script_;
    bool during_;
    std::optional<Pending> pending_;
    Ahead ahead_;
};
