// Files written whole: each is made beside its place under a temporary name
// and renamed into it, so that a reader never finds half a file.
#pragma once

#include <filesystem>
#include <string>

namespace vexsetup {

// Makes dir and its missing parents with these permissions.
bool MakeDirectories(const std::filesystem::path& dir, std::filesystem::perms perms,
                     std::string& error);

// Puts a copy of source at target, with these permissions.
bool ReplaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& target,
                     std::filesystem::perms perms, std::string& error);

// Puts a file holding text at target, with these permissions.
bool ReplaceWithText(const std::string& text, const std::filesystem::path& target,
                     std::filesystem::perms perms, std::string& error);

} // namespace vexsetup
