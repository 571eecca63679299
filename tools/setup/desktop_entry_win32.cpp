// The installed calculator's entry in the Start menu, on Windows: a
// shortcut (Vexilo.lnk) in the user's programs of the Start menu, written
// with the other files and put in place together with them.
#include "tools/setup/desktop_entry.h"

#include "platform/win32/native_system.h"
#include "tools/setup/whole_file.h"

#include <system_error>

namespace fs = std::filesystem;

namespace vexsetup {

bool EntryCanName(const fs::path&) {
    return true; // a shortcut names any path
}

std::string DesktopEntry(const fs::path& program, const fs::path& icon) {
    return w32::ShortcutBytes(w32::Utf8Of(program), w32::Utf8Of(icon),
                              "Vexilo RPN scientific calculator");
}

fs::path DesktopEntryPlace(const fs::path& applications) {
    return applications / kDesktopEntryName; // a link in its place is replaced, as a file is
}

std::optional<std::string> OtherInstallationsEntry(const fs::path& applications,
                                                   const fs::path& program) {
    fs::path place = applications / kDesktopEntryName;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(place, ec)))
        return std::nullopt;
    std::string target = w32::ShortcutTarget(w32::Utf8Of(place));
    if (target.empty())
        return w32::Utf8Of(place); // a shortcut that names no program is another's
    fs::path exe = program;
    if (!exe.has_extension())
        exe += ".exe";
    // Paths on Windows are the same whatever the case of their letters.
    auto folded = [](std::string s) {
        for (char& c : s)
            c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return s;
    };
    if (folded(target) == folded(w32::Utf8Of(exe)))
        return std::nullopt;
    return target;
}

bool AddDesktopEntry(WholeFiles& files, const fs::path& applications, const std::string& entry,
                     std::string& error) {
    if (entry.empty()) {
        error = "the shell made no shortcut";
        return false;
    }
    return files.MakeDirectories(applications, fs::perms::owner_all, error) &&
           files.AddText(entry, DesktopEntryPlace(applications), fs::perms::owner_all, error);
}

} // namespace vexsetup
