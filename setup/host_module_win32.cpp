// The program that loaded INSTDLGS.DLL, on Windows: where the library finds
// the window system and the setup toolkit (setup/host_imports_win32.cpp).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

void* HostProcedure(const char* name) {
    static HMODULE host = ::GetModuleHandleW(nullptr);
    FARPROC p = ::GetProcAddress(host, name);
    if (!p) {
        std::fprintf(stderr, "INSTDLGS.DLL: the program that loaded it exports no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<void*>(p);
}
