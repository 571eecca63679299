// The desktop menu entry of an installed calculator.
#pragma once

#include "vexilo_project.h"

#include <filesystem>
#include <string>

namespace vexsetup {

class WholeFiles;

// The file name of the entry (the application's identifier).
inline constexpr const char* kDesktopEntryName = VEXILO_APP_ID ".desktop";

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

// Adds the entry, for the applications directory (made when missing), to
// the files that are put in place together. Returns false with a reason
// when that fails.
bool AddDesktopEntry(WholeFiles& files, const std::filesystem::path& applications,
                     const std::string& entry, std::string& error);

} // namespace vexsetup
