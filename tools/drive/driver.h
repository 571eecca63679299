// The commands of a vexilo-drive script (see the README), carried out on a
// screen through its ScriptInput: the screen's input source while the
// calculator runs.
#pragma once

#include "platform/script_input.h"
#include "tools/script/script_driver.h"

#include <istream>
#include <string>

class Driver : public ScriptDriver {
  public:
    Driver(ScriptInput& input, std::istream& script)
        : ScriptDriver(script, During::On), input_(input) {}

  private:
    bool Execute(const ScriptLine& line) override;
    // The main window has been there and is gone.
    bool Gone() override;

    HWND Control(int line, const std::string& idText);
    bool Key(const ScriptLine& line);
    bool Type(const ScriptLine& line);
    void KeyHalf(int vk, int scan, bool shift, bool release);

    ScriptInput& input_;
    bool started_ = false; // the main window has been there
};
