// The write of a whole buffer to a file descriptor, for the places that save
// files whole (the profile, the installer's files).
#pragma once

#include <cstddef>

// Writes all size bytes of data to fd, going on after a short write or an
// interrupted one. Returns false, with errno set by the write that failed
// (or left as it was when a write wrote nothing), when not every byte could
// be written.
bool WriteAllBytes(int fd, const void* data, std::size_t size);
