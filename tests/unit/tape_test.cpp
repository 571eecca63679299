// The tape: the words of each kind of step, the grouping by steps with undo
// and redo, saving, and the round trip: a tape of every kind of step, saved
// and run with r/s from a clean start, leaves the same x.
#include "calc_fixture.h"

#include "calc/entry.h"
#include "calc/steps.h"
#include "program/program.h"
#include "program/tape.h"
#include "tools/drive/driver.h"

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class Tape : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        SendMessage(hwnd, WM_ACTIVATE, 1, 0);
        ClearTape();
    }

    // Runs a vexilo-drive script on the calculator: its clicks, keys and
    // dialogs, as a person would.
    void Drive(const std::string& script) {
        std::istringstream in(script);
        Driver driver(screen_, in);
        screen_.SetInputSource([&](bool wait) { return driver.Deliver(wait); });
        while (driver.Deliver(true)) {
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        screen_.SetInputSource(nullptr);
        EXPECT_EQ(driver.Errors(), 0) << script;
    }

    // x as every operation reads it: the number being typed, or the x register.
    static Real X() {
        bool typing = State.Status[S_NEWNUM] == 0 &&
                      std::strchr(State.Display, '_') != nullptr;
        return typing ? DisplayValue(State.Display, State.Status) : State.Stack[0];
    }

    // The lines of the tape after its start, without the result comments.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        std::istringstream in(TapeText());
        std::string line;
        bool body = false;
        while (std::getline(in, line)) {
            if (line.rfind("rem x = ", 0) == 0)
                continue;
            if (body)
                out.push_back(line);
            // The start ends with its mode lines; the body follows the angle.
            if (line == "deg" || line == "rad" || line == "grad")
                body = true;
        }
        return out;
    }

    // The calculator closed and started afresh, with no state file.
    void Restart() {
        DestroyWindow(hwnd);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ;
        fs::remove(dir_ / "vexilo.ini");
        ResetCalculator();
        hwnd = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(hwnd, nullptr);
        SendMessage(hwnd, WM_ACTIVATE, 1, 0);
    }

    // Saves the tape, starts a clean calculator and runs the tape with r/s.
    void RunTapeAfresh() {
        fs::path file = dir_ / "tape.txt";
        ASSERT_TRUE(SaveTape(file.string().c_str()));
        Restart();
        screen_.QueueFileAnswer(file.string());
        Command(IDC_KEY_RS); // chooses the file
        ASSERT_TRUE(ProgramHeld());
        Command(IDC_KEY_RS); // runs it
    }
};

TEST_F(Tape, Experiment) {
    Drive("type 2\nclick enter\ntype 3\nclick +\nclick sqrt\n");
    std::cerr << TapeText();
}

} // namespace
