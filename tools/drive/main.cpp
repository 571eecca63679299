// vexilo-drive: the calculator driven by a script on standard input, on the
// in-memory screen or on the Qt screen. See the README for the commands.
//
// The same program is built twice: vexilo-drive without Qt, so that the
// in-memory screen starts without loading Qt's libraries, and
// vexilo-drive-qt with the Qt screen, which vexilo-drive becomes (exec) for
// --screen qt.
#include "calc/vexilo.h"
#include "platform/memscreen.h"
#include "platform/profile.h"
#include "tools/drive/driver.h"
#include "tools/options/standard_options.h"

#ifdef VEXILO_DRIVE_QT
#include "platform/qt/qtscreen_api.h"
#endif
#ifdef _WIN32
#include "platform/win32/win32screen_api.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <random>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    std::optional<std::string> profileDir;
    bool realProfile = false;
    std::string screen = "memory"; // memory, qt or (on Windows) win32
};

#ifdef _WIN32
constexpr bool kWin32Screen = true;
#else
constexpr bool kWin32Screen = false;
#endif

const vexopt::Option kOptions[] = {
#ifdef _WIN32
    {"--screen", "win32|memory",
     "the screen to run on: memory (the default, no display) or win32 (a window)"},
    {"--profile-dir", "DIR", "keep the state file vexilo.ini in DIR"},
    {"--real-profile", "", "keep it where the desktop program keeps it (%APPDATA%\\Vexilo)"},
#else
    {"--screen", "qt|memory",
     "the screen to run on: memory (the default, no display) or qt (a window)"},
    {"--profile-dir", "DIR", "keep the state file vexilo.ini in DIR"},
    {"--real-profile", "", "keep it where the desktop program keeps it ($XDG_CONFIG_HOME/vexilo)"},
#endif
};
const vexopt::Command kCommand{
    "vexilo-drive", "< SCRIPT",
    "Runs the calculator from the commands of SCRIPT, one a line, and prints\n"
    "its state as JSON where the script says print. Without --profile-dir or\n"
    "--real-profile the state file is kept in a temporary directory that is\n"
    "removed at the end, so the desktop program's own state is never touched.",
    kOptions};

const char* const kUsage =
    kWin32Screen
        ? "usage: vexilo-drive [--screen memory|win32] [--profile-dir DIR | --real-profile] < "
          "script\n"
        : "usage: vexilo-drive [--screen memory|qt] [--profile-dir DIR | --real-profile] < "
          "script\n";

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
        if (value("profile-dir", v) && !options.realProfile) {
            options.profileDir = v;
        } else if (a == "--real-profile" && !options.profileDir) {
            options.realProfile = true;
        } else if (value("screen", v) &&
                   (v == "memory" || (kWin32Screen ? v == "win32" : v == "qt"))) {
            options.screen = v;
        } else {
            std::cerr << kUsage;
            return false;
        }
    }
    return true;
}

#if !defined(VEXILO_DRIVE_QT) && defined(VEXILO_DRIVE_QT_PROGRAM)
// Becomes the program with the Qt screen, found beside this one (the build
// tree) or in the installed tree's libexec directory, with the same
// arguments, standard input and output. Returns only when it is not there.
void RunQtProgram(char** argv) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    for (const std::filesystem::path& p :
         {self.parent_path() / VEXILO_DRIVE_QT_PROGRAM,
          self.parent_path().parent_path() / "libexec" / "vexilo" / VEXILO_DRIVE_QT_PROGRAM})
        ::execv(p.c_str(), argv);
}
#endif

// The state of a run that names no profile directory: a directory of its
// own under $TMPDIR (or /tmp; on Windows %TEMP%), removed with what the run
// left in it.
class ScratchProfile {
  public:
#ifdef _WIN32
    ScratchProfile() {
        std::error_code error;
        std::filesystem::path tmp = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        std::random_device random; // the system's generator (rand_s)
        for (int tries = 0; tries < 100 && dir_.empty(); ++tries) {
            char tail[16];
            std::snprintf(tail, sizeof tail, "%08x", static_cast<unsigned>(random()));
            std::filesystem::path p = tmp / (std::string("vexilo-drive.") + tail);
            if (std::filesystem::create_directory(p, error)) {
                std::u8string u = p.generic_u8string();
                dir_.assign(u.begin(), u.end());
                path_ = p;
            }
        }
    }
    ~ScratchProfile() {
        std::error_code error;
        if (!dir_.empty())
            std::filesystem::remove_all(path_, error);
    }
#else
    ScratchProfile() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/vexilo-drive.XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()))
            dir_ = name.data();
    }
    ~ScratchProfile() {
        std::error_code error;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, error);
    }
#endif
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

    // Empty when no directory could be made.
    const std::string& Directory() const {
        return dir_;
    }

  private:
    std::string dir_;
#ifdef _WIN32
    std::filesystem::path path_;
#endif
};

// Where the run keeps its state: the named directory, the desktop
// program's, or a scratch directory. False (after a line on standard
// error) when the scratch directory cannot be made.
bool ChooseProfile(const Options& options, std::optional<ScratchProfile>& scratch) {
    if (options.profileDir) {
        SetProfileDirectory(*options.profileDir);
        return true;
    }
    if (options.realProfile)
        return true;
    scratch.emplace();
    if (scratch->Directory().empty()) {
        std::cerr << "vexilo-drive: no temporary directory for the state can be made\n";
        return false;
    }
    SetProfileDirectory(scratch->Directory());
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
#ifdef _WIN32
    // The reports are the same bytes as on Linux: no carriage returns.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (options.screen == "win32") {
        std::optional<ScratchProfile> scratch;
        if (!ChooseProfile(options, scratch))
            return 1;
        return RunOnScriptedWin32Screen(RunCalculator);
    }
#endif
#ifdef VEXILO_DRIVE_QT
    if (options.screen == "qt") {
        std::optional<ScratchProfile> scratch;
        if (!ChooseProfile(options, scratch))
            return 1;
        return RunOnScriptedQtScreen(argc, argv, RunCalculator);
    }
#else
    if (options.screen == "qt") {
#ifdef VEXILO_DRIVE_QT_PROGRAM
        RunQtProgram(argv);
#endif
        std::cerr << "vexilo-drive: the Qt screen is not installed\n";
        return 2;
    }
#endif
    // (Not before: the Qt program that took over makes its own.)
    std::optional<ScratchProfile> scratch;
    if (!ChooseProfile(options, scratch))
        return 1;
    MemoryScreen screen;
    SetScreen(&screen);
    int result = RunCalculator(screen);
    SetScreen(nullptr);
    return result;
}
