// The desktop menu entry of an installed calculator.
#pragma once

#include "vexilo_project.h"

#include <filesystem>
#include <string>

namespace vexsetup {

// The file name of the entry (the application's identifier).
inline constexpr const char* kDesktopEntryName = VEXILO_APP_ID ".desktop";

// A value of type string: backslash, new line, tab and carriage return escaped.
std::string DesktopString(const std::string& value);

// One argument of an Exec key: quoted when it holds a reserved character,
// with '%' doubled. The Exec value made of such arguments is then a string
// value (DesktopString).
std::string ExecArgument(const std::string& argument);

// The entry for the program and icon at these (absolute) paths: the
// package's entry, with these paths for Exec, TryExec and Icon.
std::string DesktopEntry(const std::filesystem::path& program, const std::filesystem::path& icon);

// Writes the entry into the applications directory (made when missing) as a
// whole file: written beside its place, then renamed into it. Returns false
// with a reason when that fails.
bool WriteDesktopEntry(const std::filesystem::path& applications, const std::string& entry,
                       std::string& error);

} // namespace vexsetup
