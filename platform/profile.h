// Our stand-in for the private-profile (INI file) calls.
//
// A bare file name such as "vexilo.ini" is resolved in the profile
// directory: $XDG_CONFIG_HOME/vexilo (by default ~/.config/vexilo), or the
// directory set with SetProfileDirectory (vexilo-drive --profile-dir).
#pragma once

#include "platform/win.h"

#include <string>

// Sets the directory in which bare profile names are resolved.
void SetProfileDirectory(const std::string& dir);
// The directory in which bare profile names are resolved.
std::string ProfileDirectory();
// The full path of a profile file name.
std::string ProfilePath(const char* fileName);
