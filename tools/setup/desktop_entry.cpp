#include "tools/setup/desktop_entry.h"

#include "tools/setup/whole_file.h"

namespace fs = std::filesystem;

namespace vexsetup {

std::string DesktopString(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string ExecArgument(const std::string& argument) {
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string doubled;
    for (char c : argument) {
        doubled += c;
        if (c == '%')
            doubled += '%';
    }
    if (!doubled.empty() && doubled.find_first_of(reserved) == std::string::npos)
        return doubled;
    std::string quoted = "\"";
    for (char c : doubled) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool EntryCanName(const fs::path& dir) {
    return dir.native().find('%') == std::string::npos;
}

std::string DesktopEntry(const fs::path& program, const fs::path& icon) {
    std::string e = "[Desktop Entry]\n";
    e += "Type=Application\n";
    e += "Version=1.4\n";
    e += "Name=Vexilo\n";
    e += "GenericName=Scientific Calculator\n";
    e += "Comment=RPN scientific calculator\n";
    e += "Exec=" + DesktopString(ExecArgument(program.string())) + "\n";
    e += "TryExec=" + DesktopString(program.string()) + "\n";
    e += "Icon=" + DesktopString(icon.string()) + "\n";
    e += "Terminal=false\n";
    e += "Categories=Utility;Calculator;\n";
    e += "Keywords=calculator;RPN;scientific;\n";
    return e;
}

bool AddDesktopEntry(WholeFiles& files, const fs::path& applications, const std::string& entry,
                     std::string& error) {
    // New directories of the user's data home are the user's alone.
    return files.MakeDirectories(applications, fs::perms::owner_all, error) &&
           files.AddText(entry, applications / kDesktopEntryName,
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read,
                         error);
}

} // namespace vexsetup
