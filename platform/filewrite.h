// Writing a whole file that a person chose (the tape saved as a program):
// the text goes to a temporary file in the same directory, which is renamed
// over the file only once it is complete, so that the file is never left
// half written.
#pragma once

#include "platform/win.h"

#include <cstddef>

// Writes size bytes of data as the whole file at path. Returns FALSE, with
// the file as it was (and no temporary file left), when any step fails: a
// directory that cannot be written, a full disk.
BOOL WriteWholeFile(const char* path, const void* data, std::size_t size);
