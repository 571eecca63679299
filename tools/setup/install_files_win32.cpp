// The files of an installation on Windows: the unpacked folder of the
// Windows programs (vexilo-VERSION-windows.zip) is the medium.
#include "tools/setup/install_files.h"

#include "tools/setup/desktop_entry.h"
#include "tools/setup/whole_file.h"

#include <system_error>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

// Directories, programs and data files alike get this one set.
constexpr fs::perms kPerms = fs::perms::owner_all;

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

// vexilo.exe and vexilo-drive.exe (both needed) and the icon vexilo.ico
// (needed), then README.txt and LICENSE.txt where they are.
std::optional<Medium> ReadMedium(const fs::path& root, std::string& error) {
    Medium m;
    // The order here is the order of the list and so of the copying; the first absent name ends
    // the read with its path in error.
    for (const char* needed : {"vexilo.exe", "vexilo-drive.exe", "vexilo.ico"}) {
        fs::path source = root / needed;
        if (!IsRegularFile(source)) {
            error = source.string() + ": " +
                    (fs::path(needed).extension() == ".ico" ? "the icon is missing"
                                                            : "the program is missing");
            return std::nullopt;
        }
        // The flag follows from the extension: vexilo-drive.exe gives true, vexilo.ico gives
        // false.
        m.files.push_back(MediumFile{source, needed, fs::path(needed).extension() == ".exe"});
    }
    for (const char* optional : {"README.txt", "LICENSE.txt"})
        if (IsRegularFile(root / optional))
            m.files.push_back(MediumFile{root / optional, optional, false});
    std::error_code ec;
    // Adds up the sizes after the list is complete, so optional files count too; a size that
    // cannot be read fails the whole read.
    for (const MediumFile& f : m.files) {
        std::uintmax_t size = fs::file_size(f.source, ec);
        if (ec) {
            error = f.source.string() + ": " + ec.message();
            return std::nullopt;
        }
        m.bytes += size;
    }
    return m;
}

// A constant is enough because ReadMedium refuses a medium without this icon.
fs::path InstalledIcon(const Medium&) {
    return "vexilo.ico";
}

bool InstallMedium(const Medium& medium, const fs::path& destination, const fs::path& applications,
                   std::string& error) {
    WholeFiles files;
    // One call serves all files, since ReadMedium gives them bare names as targets; a target with
    // a subdirectory would need its parent made as well.
    if (!files.MakeDirectories(destination, kPerms, error))
        return false;
    for (const MediumFile& f : medium.files)
        if (!files.AddCopy(f.source, destination / f.target, kPerms, error))
            return false;
    std::string entry =
        DesktopEntry(destination / "vexilo.exe", destination / InstalledIcon(medium));
    // PutInPlace must come last: the desktop entry has to be added first to go into place together
    // with the files it names, and if adding it fails nothing is put in place.
    return AddDesktopEntry(files, applications, entry, error) && files.PutInPlace(error);
}

} // namespace vexsetup
