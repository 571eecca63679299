// How the build's compilers (vexilo-rc, vexilo-helpc) write what they
// generate.
#pragma once

#include <optional>
#include <string>

// Writes text as the whole file at path: into path + ".tmp" first, which is
// renamed over path only once it is complete, so that a compiler that is cut
// off or fails never leaves half a source behind that looks up to date.
// Returns nullopt, or the file that could not be written (the temporary file
// is removed then).
std::optional<std::string> ReplaceFile(const std::string& path, const std::string& text);
