/*
 * Forwards library loading and symbol lookup to the w32 layer without further checks.
 */
#include "platform/dynlib.h"

#include "platform/win32/native_system.h"

void* LoadDynamicLibrary(const std::string& path, std::string& error) {
    return w32::LoadLibraryFile(path, error);
}

void* DynamicSymbol(void* library, const char* name) {
    return w32::LibrarySymbol(library, name);
}
