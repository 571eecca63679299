// Dynamic libraries, as the setup toolkit loads the installer's dialog
// library: dlopen on Linux, LoadLibrary on Windows.
#pragma once

#include <string>

// Loads the library at path, for good (it is never unloaded). Returns
// nullptr, with error set, when it cannot be loaded.
void* LoadDynamicLibrary(const std::string& path, std::string& error);
// The address of the exported name in a loaded library, or nullptr.
void* DynamicSymbol(void* library, const char* name);
