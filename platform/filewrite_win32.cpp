// The whole-file write on Windows: a new file beside the target, flushed to
// the disk and moved over it with write-through (platform/win32/native_system.h).
#include "platform/filewrite.h"

#include "platform/win32/native_system.h"

BOOL WriteWholeFile(const char* path, const void* data, std::size_t size) {
    if (!path || !*path)
        return FALSE;
    return w32::ReplaceWholeFile(path, data, size) ? TRUE : FALSE;
}
