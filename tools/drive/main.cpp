// vexilo-drive: the calculator driven by a script on standard input, on the
// in-memory screen or on the Qt screen. See the README for the commands.
#include "calc/vexilo.h"
#include "platform/memscreen.h"
#include "platform/profile.h"
#include "tools/drive/driver.h"
#include "tools/options/standard_options.h"

#ifdef VEXILO_DRIVE_QT
#include "platform/qt/qtscreen_api.h"
#endif

#include <iostream>
#include <optional>
#include <string>

namespace {

struct Options {
    std::optional<std::string> profileDir;
    std::string screen = "memory"; // memory or qt
};

const vexopt::Option kOptions[] = {
    {"--screen", "qt|memory",
     "the screen to run on: memory (the default, no display) or qt (a window)"},
    {"--profile-dir", "DIR", "keep the state file vexilo.ini in DIR"},
};
const vexopt::Command kCommand{"vexilo-drive", "< SCRIPT",
                               "Runs the calculator from the commands of SCRIPT, one a line, and "
                               "prints\nits state as JSON where the script says print.",
                               kOptions};

const char kUsage[] = "usage: vexilo-drive [--screen memory|qt] [--profile-dir DIR] < script\n";

// The command line, after --help and --version were answered. Returns false
// (after the usage text) when it is wrong.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name, std::string& out) {
            std::string flag = std::string("--") + name;
            if (a == flag && i + 1 < argc) {
                out = argv[++i];
                return true;
            }
            if (a.rfind(flag + "=", 0) == 0) {
                out = a.substr(flag.size() + 1);
                return true;
            }
            return false;
        };
        std::string v;
        if (value("profile-dir", v)) {
            options.profileDir = v;
        } else if (value("screen", v) && (v == "memory" || v == "qt")) {
            options.screen = v;
        } else {
            std::cerr << kUsage;
            return false;
        }
    }
#ifndef VEXILO_DRIVE_QT
    if (options.screen == "qt") {
        std::cerr << "vexilo-drive: built without the Qt screen\n";
        return false;
    }
#endif
    return true;
}

int RunCalculator(ScriptInput& input) {
    Driver driver(input, std::cin);
    input.SetInputSource([&](bool wait) { return driver.Deliver(wait); });
    VexiloMain(VexiloInstance(), nullptr, "", SW_SHOW);
    input.SetInputSource(nullptr);
    return driver.Errors() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (int status = vexopt::AnswerStandardOptions(argc, argv, kCommand); status >= 0)
        return status;
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (options.profileDir)
        SetProfileDirectory(*options.profileDir);
#ifdef VEXILO_DRIVE_QT
    if (options.screen == "qt")
        return RunOnScriptedQtScreen(argc, argv, RunCalculator);
#endif
    MemoryScreen screen;
    SetScreen(&screen);
    int result = RunCalculator(screen);
    SetScreen(nullptr);
    return result;
}
