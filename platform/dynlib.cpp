/*
 * Wraps dlopen and dlsym, turning a failed load into an error text.
 */
#include "platform/dynlib.h"

#include <dlfcn.h>

void* LoadDynamicLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW makes unresolved functions fail here rather than at a later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : ("cannot load " + path);
    }
    return handle;
}

void* DynamicSymbol(void* library, const char* name) {
    return ::dlsym(library, name);
}
