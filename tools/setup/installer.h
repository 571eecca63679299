// The Vexilo installer: the script that the setup toolkit runs, with the
// dialogs of INSTDLGS. It asks for a destination directory, checks it,
// copies the calculator into it and adds a desktop menu entry.
//
//   Welcome (100) -> Destination Path (300) -> [checks] -> copy -> 700
//   Cancel Setup anywhere -> Exit Setup (200): Exit -> 600, Continue -> back
//   an invalid path -> 6400, too little room -> 6300, then the path again
//   a failed copy -> Setup Error (400), and nothing of the copy stays
//   a destination that holds other files, or a desktop entry of another
//   installation -> a question (800, the installer's own template): Back
//   leaves them and goes back to the path, Continue installs there
//
// SIGTERM, SIGINT and SIGHUP end the run: a copy going on is undone first,
// as a failed one is. Every run first finishes or undoes what a run that
// was killed left (its journal in the journal directory).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vexsetup {

// How a run of the installer ended (the exit status of the programs).
enum class SetupResult {
    Installed = 0, // the success message was shown
    Failed = 1,    // the error message was shown, or the dialogs could not be had
    Exited = 2,    // the person left through Exit Setup
    Aborted = 3,   // the frame window went away (closed, or a failed symbol write)
};

struct InstallerOptions {
    std::filesystem::path library; // the dialog library, libinstdlgs.so
    std::filesystem::path medium;  // the tree the files come from (bin/, share/)
    std::filesystem::path home;    // where "~" leads
    std::filesystem::path defaultDestination;
    std::filesystem::path applications; // where the desktop entry goes
    std::filesystem::path journals;     // where the journals of the runs are
    // The bytes free for an unprivileged user on the file system that holds
    // the path (an existing directory), or nullopt when that cannot be told.
    std::function<std::optional<std::uintmax_t>(const std::filesystem::path&)> freeSpace;
};

// The options for a program at `program` (its own path): the library and the
// medium beside it in the tree it was built or unpacked into
// (PREFIX/bin/PROGRAM, PREFIX/lib/libinstdlgs.so, PREFIX/share/...), the
// destination ~/vexilo, the desktop entries of $XDG_DATA_HOME
// (~/.local/share by default) and the journals in $XDG_STATE_HOME/vexilo/setup
// (~/.local/state by default).
InstallerOptions DefaultInstallerOptions(const std::filesystem::path& program);

// The program's own path (/proc/self/exe), or argv0 when that cannot be read.
std::filesystem::path OwnProgramPath(const char* argv0);

// Runs the installer on the screen in use. Reasons for a failure are written
// to standard error.
SetupResult RunInstaller(const InstallerOptions& options);

} // namespace vexsetup
