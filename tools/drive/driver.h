// The commands of a vexilo-drive script (see the README), carried out on a
// screen through its ScriptInput: the screen's input source while the
// calculator runs.
#pragma once

#include "platform/script_input.h"
#include "tools/drive/script.h"

#include <istream>
#include <optional>
#include <string>

class Driver {
  public:
    Driver(ScriptInput& input, std::istream& script) : input_(input), script_(script) {}

    // The screen's input source (ScriptInput::Source). A running program
    // looks for input after each of its lines; most looks find no `during`
    // ahead and end at once, without any work on the script's text.
    bool Deliver(bool wait) {
        if (wait)
            return Wait();
        if (pending_ || ahead_ != Ahead::Other)
            Look();
        return true;
    }
    // How many malformed commands the script had.
    int Errors() const { return script_.Errors(); }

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
        ahead_ = Ahead::Unknown;
    }
    std::optional<Pending> ParseDuring(const ScriptLine& line);
    bool Execute(const ScriptLine& line);
    HWND Control(int line, const std::string& idText);
    bool Key(const ScriptLine& line);
    bool Type(const ScriptLine& line);
    void KeyHalf(int vk, int scan, bool shift, bool release);
    void Error(int line, const std::string& reason) { script_.Error(line, reason); }

    ScriptInput& input_;
    ScriptReader script_;
    std::optional<Pending> pending_;
    Ahead ahead_ = Ahead::Unknown;
    bool started_ = false; // the main window has been there
};
