/*
 * Turns a script into a shell command for the driver, runs it in a temporary tree and parses what
 * it prints. A TempTree comes first and must outlive the run, because HOME, the data directory,
 * the working directory and "$TMP" all derive from its path. RunDriver takes its command from
 * DriverCommand, and both substitute through NamesFor, so script and arguments agree on that path.
 */
#include "setup_driver.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace setuptest {

TempTree::TempTree(const std::string& name) {
    static int serial = 0;
    // The process id separates test processes running at once, the serial separates trees within
    // one: name "a" in process 42 gives "vexilo-setup-a-42-1" first.
    path_ = fs::temp_directory_path() / ("vexilo-setup-" + name + "-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(++serial));
    fs::remove_all(path_);
    fs::create_directories(path_ / "home");
}

TempTree::~TempTree() {
    // With an error code, a failed removal doesn't throw, which in a destructor would end the
    // process.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

scriptsuite::Names NamesFor(const TempTree& tree) {
    return {{"$TMP", tree.path().string()}};
}

std::string DriverCommand(bool dialogs, const TempTree& tree,
                          const std::vector<std::string>& args) {
    using scriptsuite::ShellWord;
    fs::path dir = tree.path();
    std::string cmd = "HOME=" + ShellWord((dir / "home").string()) +
                      " XDG_DATA_HOME=" + ShellWord((dir / "data").string()) + " LC_ALL=C ";
    // A checker that the driver runs under (valgrind), named by the test's
    // registration: words for the shell as they are.
    if (const char* wrapper = std::getenv("VEXILO_SETUP_DRIVE_WRAPPER"); wrapper && *wrapper)
        cmd += std::string(wrapper) + " ";
    // The Windows build's driver (through Wine), where the Windows tests name
    // it: words for the shell as they are.
    const char* windows = std::getenv("VEXILO_SETUP_DRIVE_WIN32");
    cmd += (windows && *windows ? std::string(windows) : ShellWord(VEXILO_SETUP_DRIVE)) +
           (dialogs ? " --dialogs" : "");
    // Substitution precedes quoting, so the tree's path becomes part of the quoted word.
    for (const std::string& a : args)
        cmd += " " + ShellWord(scriptsuite::Substitute(a, NamesFor(tree)));
    return cmd;
}

DriverRun RunDriver(const std::string& script, bool dialogs, const TempTree& tree,
                    const std::vector<std::string>& args) {
    scriptsuite::Output output =
        scriptsuite::RunShell(DriverCommand(dialogs, tree, args),
                              scriptsuite::Substitute(script, NamesFor(tree)), tree.path());
    DriverRun run;
    run.status = output.status;
    run.err = output.err;
    // A line that isn't JSON becomes a discarded value instead of throwing, so later outputs keep
    // their index.
    std::istringstream o(output.out);
    for (std::string line; std::getline(o, line);)
        run.outputs.push_back(json::parse(line, nullptr, false));
    return run;
}

json At(const json& obj, const std::string& path) {
    const json* v = scriptsuite::Find(obj, path);
    return v ? *v : json(nullptr);
}

std::string Quoted(const std::string& text) {
    // Line breaks come out as \n escapes, keeping the argument on one script line.
    return json(text).dump();
}

} // namespace setuptest
