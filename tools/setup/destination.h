// The destination directory: what the person typed, checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vexsetup {

// The path that the text of the path box names, or nullopt when it is not a
// valid destination: empty, relative, with control characters, with a name
// longer than the file system takes, leading through (or to) something that
// exists and is not a directory, the root directory (also through a link), or
// in the kernel's trees /proc, /sys and /dev or on a file system like theirs
// (also through a link). "~" and "~/..." start at home. The text is Windows
// ANSI, as the box holds it.
std::optional<std::filesystem::path> DestinationPath(const std::string& ansiText,
                                                     const std::filesystem::path& home);

// The deepest directory of path that exists (where the free space is asked).
std::filesystem::path ExistingAncestor(const std::filesystem::path& path);

// The bytes free for an unprivileged user on the file system of dir.
std::optional<std::uintmax_t> FreeSpaceOf(const std::filesystem::path& dir);

} // namespace vexsetup
