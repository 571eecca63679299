/*
 * Builds the text of a desktop entry, finds the file it belongs in and tells whether an entry
 * already there is another installation's. DesktopEntry fills the template with escaped paths, and
 * AddDesktopEntry hands a finished text to WholeFiles for the place that DesktopEntryPlace finds.
 * OtherInstallationsEntry knows its own entry by comparing TryExec with the same DesktopString
 * form that DesktopEntry writes, so the two must change together.
 */
#include "tools/setup/desktop_entry.h"

#include "tools/setup/whole_file.h"

#include "desktop_entry_template.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace vexsetup {

std::string DesktopString(const std::string& value) {
    std::string out;
    // One pass over the input, so the backslashes added here are not escaped again.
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

// The result still has to go through DesktopString, which doubles the backslashes added here: /a
// b$c becomes "/a b\$c" here and "/a b\\$c" in the file.
std::string ExecArgument(const std::string& argument) {
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string doubled;
    for (char c : argument) {
        doubled += c;
        if (c == '%')
            doubled += '%';
    }
    // An empty argument falls through to the quotes, since without them it would vanish from the
    // command line.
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
    // The template is the package's entry with places for the paths, so both
    // entries have the same keys (StartupWMClass among them).
    const std::pair<std::string_view, std::string> values[] = {
        {"{exec}", DesktopString(ExecArgument(program.string()))},
        {"{tryexec}", DesktopString(program.string())},
        {"{icon}", DesktopString(icon.string())},
    };
    // Values go straight to the output and are never searched again, so a path that itself
    // contains {icon} stays as it is.
    std::string_view rest = kDesktopEntryTemplate;
    std::string e;
    while (!rest.empty()) {
        std::size_t brace = rest.find('{');
        e += rest.substr(0, brace);
        if (brace == std::string_view::npos)
            break;
        rest.remove_prefix(brace);
        auto value = std::find_if(std::begin(values), std::end(values),
                                  [&](const auto& v) { return rest.starts_with(v.first); });
        if (value == std::end(values)) {
            // A brace that starts no known place is ordinary text; dropping it from rest keeps the
            // loop moving.
            e += '{';
            rest.remove_prefix(1);
        } else {
            e += value->second;
            rest.remove_prefix(value->first.size());
        }
    }
    return e;
}

fs::path DesktopEntryPlace(const fs::path& applications) {
    fs::path place = applications / kDesktopEntryName;
    // As many links as the kernel follows in one path.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // symlink_status looks at the link itself, and a missing file is no link either, so the
        // walk also ends at a target that does not exist yet.
        if (!fs::is_symlink(fs::symlink_status(place, ec)))
            // A link that dangles into a directory that is not there is
            // replaced, as no entry.
            return fs::is_directory(place.parent_path(), ec) ? place
                                                             : applications / kDesktopEntryName;
        fs::path to = fs::read_symlink(place, ec);
        if (ec || to.empty())
            return place;
        // A relative target counts from the link's own directory: ../dots/x in /h/apps leads to
        // /h/apps/../dots/x.
        place = to.is_absolute() ? to : place.parent_path() / to;
    }
    // Links that run in a circle end here, and the first link is the place to write.
    return applications / kDesktopEntryName;
}

std::optional<std::string> OtherInstallationsEntry(const fs::path& applications,
                                                   const fs::path& program) {
    fs::path place = applications / kDesktopEntryName;
    std::error_code ec;
    // A dangling link counts as an entry: it cannot be opened below, so no line is read and its
    // own path is returned.
    if (!fs::exists(fs::symlink_status(place, ec)))
        return std::nullopt;
    std::ifstream in(place, std::ios::binary);
    std::string line, tryExec, exec;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Other groups, such as those of desktop actions, may have an Exec of their own, which
        // must not replace the main one.
        if (!line.empty() && line[0] == '[')
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.rfind("TryExec=", 0) == 0)
            tryExec = line.substr(8);
        else if (inEntry && line.rfind("Exec=", 0) == 0)
            exec = line.substr(5);
    }
    // This installer writes TryExec as the program's path, a string value.
    if (!tryExec.empty() && tryExec == DesktopString(program.string()))
        return std::nullopt;
    if (!tryExec.empty())
        return tryExec;
    if (!exec.empty())
        return exec.substr(0, exec.find(' '));
    return place.string();
}

bool AddDesktopEntry(WholeFiles& files, const fs::path& applications, const std::string& entry,
                     std::string& error) {
    // New directories of the user's data home are the user's alone.
    fs::path place = DesktopEntryPlace(applications);
    // The place was worked out before the directories are made; if applications is missing, it is
    // simply the entry's name in there. When making them fails, no file is added.
    return files.MakeDirectories(applications, fs::perms::owner_all, error) &&
           files.AddText(entry, place,
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read,
                         error);
}

} // namespace vexsetup
