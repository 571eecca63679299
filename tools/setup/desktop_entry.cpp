/*
 * Fills the paths of an installed program into an entry template and adds the result to a set of
 * files. The command path is escaped twice, and the order matters: ExecArgument quotes it as an
 * argument, then DesktopString escapes the backslashes which that quoting added. The other two
 * paths are plain strings and need only the second step.
 */
#include "tools/setup/desktop_entry.h"

#include "tools/setup/whole_file.h"

#include "desktop_entry_template.h"

#include <algorithm>
#include <string_view>
#include <utility>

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
        // This adds no reserved character, so a path with a percent sign and nothing else special
        // stays unquoted.
        if (c == '%')
            doubled += '%';
    }
    // An empty argument must be quoted as well, or it would vanish from the command line.
    if (!doubled.empty() && doubled.find_first_of(reserved) == std::string::npos)
        return doubled;
    std::string quoted = "\"";
    // Inside the quotes these four still need a backslash: /opt/a$b becomes "/opt/a\$b", and
    // DesktopString later makes that "/opt/a\\$b".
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
    // The template is the package's entry with places for the paths, so both
    // entries have the same keys (StartupWMClass among them).
    const std::pair<std::string_view, std::string> values[] = {
        {"{exec}", DesktopString(ExecArgument(program.string()))},
        {"{tryexec}", DesktopString(program.string())},
        {"{icon}", DesktopString(icon.string())},
    };
    std::string_view rest = kDesktopEntryTemplate;
    std::string e;
    // The template is consumed from the front and inserted values are not scanned again, so a path
    // that itself contains {icon} is kept as it is.
    while (!rest.empty()) {
        std::size_t brace = rest.find('{');
        // Without another brace the position is npos, and substr then takes the whole remainder.
        e += rest.substr(0, brace);
        if (brace == std::string_view::npos)
            break;
        rest.remove_prefix(brace);
        auto value = std::find_if(std::begin(values), std::end(values),
                                  [&](const auto& v) { return rest.starts_with(v.first); });
        if (value == std::end(values)) {
            // A brace that opens none of the places is ordinary text; stepping over it alone keeps
            // the loop moving.
            e += '{';
            rest.remove_prefix(1);
        } else {
            e += value->second;
            rest.remove_prefix(value->first.size());
        }
    }
    return e;
}

// The entry is added only when the directories could be made. Its file is readable by everyone and
// writable by its owner.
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
