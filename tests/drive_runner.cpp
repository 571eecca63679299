// Runs the driver scripts of tests/drive through vexilo-drive and checks
// their expectations (tests/script_suite.h), with these lines of its own:
//
//   #! ini TEXT       a line of vexilo.ini written before the next run
//                     starts (the first #! ini of a run replaces the file)
//
// A run's directory is its profile directory: `#! file vexilo.ini TEXT`.
// In the script's commands @PROGRAMS@ stands for the absolute directory of
// the program fixtures (tests/drive/programs) and @PROFILE@ for the run's
// profile directory: `open @PROGRAMS@/loop.txt`. A `#! restart` starts the
// next run with the same profile directory.
//
//   #! linux-only WHY  the script is not run on the Win32 screen (WHY says
//                      which behaviour of Linux it tests)
//
// Every script starts with a fresh, empty profile directory.
//
// Every script runs on the in-memory screen and, where the Qt screen is
// built, on the Qt screen (vexilo-drive --screen qt) under a private Xvfb
// of the test process (or Qt's offscreen platform where no X server
// starts). There its expectations must hold too, and each run must write
// what the in-memory screen's run writes, byte for byte.
//
// Where VEXILO_DRIVE_WIN32 is set (the Windows build's tests, under Wine),
// it is the command of the Windows driver (vexilo-drive.exe through Wine),
// and every script also runs on the Win32 screen (--screen win32), whose
// runs must write what this build's in-memory screen writes.
#include "tests/private_x_server.h"
#include "tests/script_suite.h"
#include "tools/drive/script_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

scriptsuite::NumberNames NumberNames(std::span<const ScriptName> names) {
    scriptsuite::NumberNames numbers;
    for (const ScriptName& n : names)
        numbers.emplace_back(n.name, n.value);
    return numbers;
}

// The expectations name the status words, registers and sums by the names
// of tools/drive/script_names.h (status[ctrl], vars[A], stat[samples]), and
// may write an identifier's name for its number (status[base] hex).
const scriptsuite::Suite& Suite() {
    static const scriptsuite::Suite suite{VEXILO_DRIVE_SCRIPTS,
                                          ".drive",
                                          {"print", "control"},
                                          {"ini", "linux-only"},
                                          false,
                                          {{"status", NumberNames(drivenames::kStatusWords)},
                                           {"vars", NumberNames(drivenames::kRegisters)},
                                           {"stat", NumberNames(drivenames::kSums)}},
                                          NumberNames(drivenames::kIdentifiers)};
    return suite;
}

// @PROGRAMS@ becomes the absolute directory of the program fixtures
// (tests/drive/programs), @PROFILE@ the run's profile directory.
scriptsuite::Names NamesFor(const fs::path& profile) {
    return {{"@PROGRAMS@", (fs::path(VEXILO_DRIVE_SCRIPTS) / "programs").string()},
            {"@PROFILE@", profile.string()}};
}

// The environment of a run on the Qt screen: the platform the desktop
// program chooses for the private X server, or the offscreen platform; a
// runtime directory of its own; none of the desktop's Qt settings.
std::string QtEnvironment(const fs::path& runtimeDir) {
    std::string unset = "env -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS "
                        "-u QT_FONT_DPI -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME ";
    std::string set = "XDG_RUNTIME_DIR='" + runtimeDir.string() + "' ";
    const std::string& display = PrivateXServer::Get().Display();
    if (display.empty())
        return unset + "-u DISPLAY " + set + "QT_QPA_PLATFORM=offscreen ";
    return unset + "-u QT_QPA_PLATFORM " + set + "DISPLAY=" + display + " ";
}

struct Param {
    std::string screen; // memory, qt or win32
    std::string script;
};

// The Windows driver's command, or nullptr where it is not run.
const char* Win32Driver() {
    return std::getenv("VEXILO_DRIVE_WIN32");
}
void PrintTo(const Param& p, std::ostream* os) {
    *os << p.script << " on the " << p.screen << " screen";
}

// What one run of the driver wrote.
struct RunOutput {
    std::string out;
    std::vector<std::string> errors; // the lines of standard error that start with "error:"
};

// Runs the script's runs on a screen, checks the expectations when check is
// set, and gives what each run wrote.
std::vector<RunOutput> RunScript(const fs::path& script, const std::vector<scriptsuite::Run>& runs,
                                 const std::string& screen, const fs::path& dir, bool check) {
    std::vector<RunOutput> outputs;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path runtime = dir.string() + "-runtime";
    std::string env;
    if (screen == "qt") {
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        env = QtEnvironment(runtime);
    }
    const scriptsuite::Names names = NamesFor(dir);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const scriptsuite::Run& run = runs[r];
        if (std::any_of(run.settings.begin(), run.settings.end(),
                        [](const scriptsuite::Directive& d) { return d.kind == "ini"; })) {
            std::ofstream ini(dir / "vexilo.ini", std::ios::binary | std::ios::trunc);
            for (const scriptsuite::Directive& d : run.settings)
                if (d.kind == "ini")
                    ini << d.rest << "\n";
        }
        std::string program =
            screen == "win32" ? std::string(Win32Driver()) : scriptsuite::ShellWord(VEXILO_DRIVE);
        std::string cmd = env + program + " --screen " + screen + " --profile-dir " +
                          scriptsuite::ShellWord(dir.string());
        scriptsuite::Output output =
            scriptsuite::RunShell(cmd, scriptsuite::Substitute(run.input, names), dir);
        RunOutput written{output.out, {}};
        {
            std::istringstream e(output.err);
            for (std::string l; std::getline(e, l);)
                if (l.rfind("error:", 0) == 0)
                    written.errors.push_back(l);
        }
        outputs.push_back(written);
        if (check)
            scriptsuite::CheckRun(Suite(), script,
                                  "run " + std::to_string(r + 1) + " of " + script.string(), run,
                                  output, dir, names);
    }
    fs::remove_all(runtime);
    return outputs;
}

class DriveScript : public ::testing::TestWithParam<Param> {};

// On the in-memory screen the script's expectations hold. On the Qt screen
// they hold too, and every run writes what it writes on the in-memory
// screen, byte for byte: its outputs and its error lines.
TEST_P(DriveScript, Expectations) {
    const Param& param = GetParam();
    fs::path script = fs::path(VEXILO_DRIVE_SCRIPTS) / (param.script + ".drive");
    std::vector<scriptsuite::Run> runs = scriptsuite::ParseScript(Suite(), script);
    fs::path dir = fs::temp_directory_path() / ("vexilo-drive-" + param.script + "-" +
                                                param.screen + "-" + std::to_string(::getpid()));
    const char* screenName = param.screen == "qt" ? "Qt" : "Win32";
    if (param.screen == "win32")
        for (const scriptsuite::Run& run : runs)
            for (const scriptsuite::Directive& d : run.settings)
                if (d.kind == "linux-only")
                    GTEST_SKIP() << "Linux only: " << d.rest;
    if (param.screen == "memory") {
        RunScript(script, runs, "memory", dir, true);
    } else {
        std::vector<RunOutput> memory = RunScript(script, runs, "memory", dir, false);
        std::vector<RunOutput> other = RunScript(script, runs, param.screen, dir, true);
        for (std::size_t r = 0; r < runs.size(); ++r) {
            EXPECT_EQ(other[r].out, memory[r].out)
                << "run " << r + 1 << " of " << script << " on the " << screenName << " screen";
            EXPECT_EQ(other[r].errors, memory[r].errors)
                << "run " << r + 1 << " of " << script << " on the " << screenName << " screen";
        }
    }
    fs::remove_all(dir);
}

std::vector<Param> Scripts(const std::string& screen) {
    std::vector<Param> params;
    if (screen == "win32" && !Win32Driver())
        return params;
    for (const std::string& name : scriptsuite::ScriptNames(Suite()))
        params.push_back({screen, name});
    return params;
}

std::string ParamName(const ::testing::TestParamInfo<Param>& param) {
    return scriptsuite::TestName(param.param.script);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DriveScript, ::testing::ValuesIn(Scripts("memory")), ParamName);
#ifdef VEXILO_DRIVE_QT
INSTANTIATE_TEST_SUITE_P(QtScreen, DriveScript, ::testing::ValuesIn(Scripts("qt")), ParamName);
#endif
INSTANTIATE_TEST_SUITE_P(Win32Screen, DriveScript, ::testing::ValuesIn(Scripts("win32")),
                         ParamName);

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
