// The desktop menu entry of an installed calculator.
#pragma once

#include "vexilo_project.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vexsetup {

class WholeFiles;

// The file name of the entry (the application's identifier).
#ifdef _WIN32
inline constexpr const char* kDesktopEntryName = "Vexilo.lnk"; // a shortcut of the Start menu
#else
inline constexpr const char* kDesktopEntryName = VEXILO_APP_ID ".desktop";
#endif

// A value of type string: backslash, new line, tab and carriage return escaped.
std::string DesktopString(const std::string& value);

// One argument of an Exec key: quoted when it holds a reserved character,
// with '%' doubled. The Exec value made of such arguments is then a string
// value (DesktopString).
std::string ExecArgument(const std::string& argument);

// Whether an entry can name files under dir so that every reader finds them.
// A '%' cannot be: written '%%' in Exec as the format asks, it still names
// no program for GLib, which looks the program up before it expands the
// field codes.
bool EntryCanName(const std::filesystem::path& dir);

// The entry for the program and icon at these (absolute) paths: the
// package's entry, with these paths for Exec, TryExec and Icon.
std::string DesktopEntry(const std::filesystem::path& program, const std::filesystem::path& icon);

// Where the entry of the applications directory is written: its place
// there, or, where a symbolic link stands in that place (say into a
// repository of dotfiles), the file the links lead to, so that the link
// stays a link and the file it leads to is replaced in its own directory
// (a link that dangles into a directory that is not there is replaced).
std::filesystem::path DesktopEntryPlace(const std::filesystem::path& applications);

// The program that the entry of the applications directory names (its
// TryExec, else the first word of its Exec) when that entry is there and
// belongs to another installation than the one of program: the package's,
// one that `cmake --install` wrote, or one of this installer's elsewhere.
// An entry that names no program is another's too (its path is returned).
// nullopt when there is no entry or it is this installation's.
std::optional<std::string> OtherInstallationsEntry(const std::filesystem::path& applications,
                                                   const std::filesystem::path& program);

// Adds the entry, for the applications directory (made when missing), to
// the files that are put in place together (at DesktopEntryPlace). Returns
// false with a reason when that fails.
bool AddDesktopEntry(WholeFiles& files, const std::filesystem::path& applications,
                     const std::string& entry, std::string& error);

} // namespace vexsetup
