/*
 * Reads an unpacked medium into a list of files with relative targets, then installs that list.
 * ReadMedium builds the list and fails before anything is written; InstalledIcon, ForeignNames and
 * InstallMedium work from the list alone and do not look at the medium's layout again.
 * InstallMedium passes the copies and the desktop entry through one WholeFiles object, so the
 * final PutInPlace covers both.
 */
#include "tools/setup/install_files.h"

#include "tools/setup/desktop_entry.h"
#include "tools/setup/install_journal.h"
#include "tools/setup/whole_file.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

// Mode 0755, used for directories as well as programs: without the execute bits other users could
// not enter the help directory.
constexpr fs::perms kProgramPerms = fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec;
constexpr fs::perms kFilePerms =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

#ifndef _WIN32
// The error_code overload turns a failed lookup into false instead of an exception, so an
// unreachable path counts as missing.
bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
#endif

} // namespace

#ifndef _WIN32 // (the unpacked Windows zip: tools/setup/medium_win32.cpp)
std::optional<Medium> ReadMedium(const fs::path& root, std::string& error) {
    Medium m;
    // The bin level is dropped on installing: root/bin/vexilo gets the target vexilo, directly
    // under the destination.
    for (const char* program : {"vexilo", "vexilo-drive"}) {
        fs::path source = root / "bin" / program;
        if (!IsRegularFile(source)) {
            error = source.string() + ": the program is missing";
            return std::nullopt;
        }
        m.files.push_back(MediumFile{source, program, true});
    }

    fs::path png = root / "share/icons/hicolor/32x32/apps/vexilo.png";
    fs::path ico = root / "share/vexilo/vexilo.ico";
    if (IsRegularFile(png)) {
        m.files.push_back(MediumFile{png, "vexilo.png", false});
    } else if (IsRegularFile(ico)) {
        m.files.push_back(MediumFile{ico, "vexilo.ico", false});
    } else {
        error = png.string() + ": the icon is missing";
        return std::nullopt;
    }

    fs::path help = root / "share/vexilo/help";
    std::error_code ec;
    if (fs::is_directory(help, ec)) {
        std::vector<MediumFile> pages;
        // A failed open or increment ends the loop with ec set, so the check after it tells an
        // error from a normal end.
        for (fs::recursive_directory_iterator it(help, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file(ec))
                pages.push_back(MediumFile{
                    it->path(), fs::path("help") / it->path().lexically_relative(help), false});
        }
        if (ec) {
            error = help.string() + ": " + ec.message();
            return std::nullopt;
        }
        // Directory iteration has no fixed order; sorting makes the install order repeatable.
        std::sort(pages.begin(), pages.end(),
                  [](const MediumFile& a, const MediumFile& b) { return a.target < b.target; });
        m.files.insert(m.files.end(), pages.begin(), pages.end());
    }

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
#endif

fs::path InstalledIcon(const Medium& medium) {
    for (const MediumFile& f : medium.files)
        if (f.target == "vexilo.png" || f.target == "vexilo.ico")
            return f.target;
    return {};
}

std::vector<std::string> ForeignNames(const Medium& medium, const fs::path& destination) {
    std::set<std::string> ours = {"vexilo.png", "vexilo.ico"};
    // Only the first component counts: help/a/b.html adds "help", so whatever lies inside an
    // existing help directory is not reported.
    for (const MediumFile& f : medium.files)
        ours.insert(f.target.begin()->string());
    std::vector<std::string> foreign;
    std::error_code ec;
    for (fs::directory_iterator it(destination, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!ours.count(name))
            foreign.push_back(name);
    }
    std::sort(foreign.begin(), foreign.end());
    return foreign;
}

bool InstallMedium(const Medium& medium, const fs::path& destination, const fs::path& applications,
                   std::string& error, const fs::path& journals,
                   const std::function<bool()>& interrupted) {
    InstallJournal journal;
    // With no journal directory the journal stays unopened, and its appends then succeed without
    // writing anything.
    if (!journals.empty() && !journal.Open(journals, destination, error))
        return false;
    // Holds a pointer to journal, which must be declared first so that it is destroyed last.
    WholeFiles files(&journal, interrupted);
    for (const MediumFile& f : medium.files) {
        fs::path target = destination / f.target;
        // The parent is the destination itself for programs and icon, but a subdirectory for help
        // pages, so it is requested for each file.
        if (!files.MakeDirectories(target.parent_path(), kProgramPerms, error) ||
            !files.AddCopy(f.source, target, f.executable ? kProgramPerms : kFilePerms, error))
            return false;
    }
    std::string entry = DesktopEntry(destination / "vexilo", destination / InstalledIcon(medium));
    return AddDesktopEntry(files, applications, entry, error) && files.PutInPlace(error);
}

} // namespace vexsetup
