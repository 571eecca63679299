// The installed calculator's entry in the Start menu, on Windows: a
// shortcut (Vexilo.lnk) in the user's programs of the Start menu, written
// with the other files and put in place together with them.
#include "tools/setup/desktop_entry.h"

#include "platform/win32/native_system.h"
#include "tools/setup/whole_file.h"

namespace fs = std::filesystem;

namespace vexsetup {

bool EntryCanName(const fs::path&) {
    return true; // a shortcut names any path
}

std::string DesktopEntry(const fs::path& program, const fs::path& icon) {
    return w32::ShortcutBytes(w32::Utf8Of(program), w32::Utf8Of(icon),
                              "Vexilo RPN scientific calculator");
}

bool AddDesktopEntry(WholeFiles& files, const fs::path& applications, const std::string& entry,
                     std::string& error) {
    if (entry.empty()) {
        error = "the shell made no shortcut";
        return false;
    }
    return files.MakeDirectories(applications, fs::perms::owner_all, error) &&
           files.AddText(entry, applications / "Vexilo.lnk", fs::perms::owner_all, error);
}

} // namespace vexsetup
