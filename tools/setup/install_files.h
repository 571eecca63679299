// The files of an installation: what the medium holds, and copying it into
// the destination.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexsetup {

// One file to install: where it comes from, where it goes (relative to the
// destination), and whether it is a program.
struct MediumFile {
    std::filesystem::path source;
    std::filesystem::path target;
    bool executable = false;
};

struct Medium {
    std::vector<MediumFile> files;
    std::uintmax_t bytes = 0; // what the files take
};

// The calculator on the medium rooted at root: bin/vexilo and
// bin/vexilo-drive (both needed), the help pages of share/vexilo/help (what
// there is) and the icon (share/icons/hicolor/32x32/apps/vexilo.png, else
// share/vexilo/vexilo.ico; one of them needed). nullopt with a reason when a
// needed file is missing.
std::optional<Medium> ReadMedium(const std::filesystem::path& root, std::string& error);

// Where the icon goes, relative to the destination (the desktop entry names it).
std::filesystem::path InstalledIcon(const Medium& medium);

// Installs the medium's files into destination (made when missing) and the
// desktop entry that names them into the applications directory (made too),
// all or nothing: each file is written whole beside its place, and they are
// put in place together only when all are written. A failure (returned with
// a reason) leaves both directories as they were found: nothing of the
// medium stays, the directories made for it go, and the files it would have
// replaced are there as they were.
//
// With a journal directory each step is written down in a journal there
// before it is taken, so that a run killed at any moment is finished or
// undone by the next (RecoverInstallJournals). interrupted is asked between
// the steps: when it says true the installation stops, is undone, and fails
// with the reason "interrupted".
bool InstallMedium(const Medium& medium, const std::filesystem::path& destination,
                   const std::filesystem::path& applications, std::string& error,
                   const std::filesystem::path& journals = {},
                   const std::function<bool()>& interrupted = {});

// The names of an existing destination that the installer does not write
// (anything but the programs, the icon and the help directory of the
// medium), sorted; empty for a destination that is not there or is empty.
std::vector<std::string> ForeignNames(const Medium& medium,
                                      const std::filesystem::path& destination);

} // namespace vexsetup
