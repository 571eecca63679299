// The calls of INSTDLGS.DLL into the program that loads it, on Windows.
//
// On Linux the library leaves the window system's and the toolkit's calls
// undefined and the dynamic linker takes them from the program, which
// exports them. A Windows DLL imports each call from a module it names;
// the library is loaded by more than one program (the installer, its
// scripted driver), so it takes each call from the program that loaded it
// by the name the program exports (the compiler's name of the C++ call),
// the first time it is made.
#include "platform/resources.h"
#include "platform/setupkit.h"
#include "platform/win.h"

void* HostProcedure(const char* name); // setup/host_module_win32.cpp

namespace {

template <typename F> F Host(const char* name) {
    return reinterpret_cast<F>(HostProcedure(name));
}

} // namespace

#define VEXILO_HOST_CALL(ret, fn, exported, params, args)                                          \
    ret fn params {                                                                                \
        static auto call = Host<ret(*) params>(exported);                                          \
        return call args;                                                                          \
    }

VEXILO_HOST_CALL(HINSTANCE, RegisterModule, "_Z14RegisterModulePK13ResourceTable",
                 (const ResourceTable* table), (table))
VEXILO_HOST_CALL(BOOL, DestroyWindow, "_Z13DestroyWindowP12WindowObject", (HWND hwnd), (hwnd))
VEXILO_HOST_CALL(HWND, SetFocus, "_Z8SetFocusP12WindowObject", (HWND hwnd), (hwnd))
VEXILO_HOST_CALL(BOOL, ShowWindow, "_Z10ShowWindowP12WindowObjecti", (HWND hwnd, int cmd),
                 (hwnd, cmd))
VEXILO_HOST_CALL(HWND, GetParent, "_Z9GetParentP12WindowObject", (HWND hwnd), (hwnd))
VEXILO_HOST_CALL(HWND, GetDlgItem, "_Z10GetDlgItemP12WindowObjecti", (HWND dlg, int id), (dlg, id))
VEXILO_HOST_CALL(BOOL, SetDlgItemText, "_Z14SetDlgItemTextP12WindowObjectiPKc",
                 (HWND dlg, int id, const char* text), (dlg, id, text))
VEXILO_HOST_CALL(UINT, GetDlgItemText, "_Z14GetDlgItemTextP12WindowObjectiPci",
                 (HWND dlg, int id, char* buffer, int size), (dlg, id, buffer, size))
VEXILO_HOST_CALL(LRESULT, SendDlgItemMessage, "_Z18SendDlgItemMessageP12WindowObjectijyx",
                 (HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam),
                 (dlg, id, msg, wParam, lParam))

extern "C" {
VEXILO_HOST_CALL(int, CBGETSYMBOLVALUE, "CBGETSYMBOLVALUE",
                 (const char* name, char* buffer, int size), (name, buffer, size))
VEXILO_HOST_CALL(WORD, USGETLISTLENGTH, "USGETLISTLENGTH", (const char* name), (name))
VEXILO_HOST_CALL(int, CBGETLISTITEM, "CBGETLISTITEM",
                 (const char* name, WORD item, char* buffer, int size), (name, item, buffer, size))
VEXILO_HOST_CALL(BOOL, FSETSYMBOLVALUE, "FSETSYMBOLVALUE", (const char* name, const char* value),
                 (name, value))
VEXILO_HOST_CALL(BOOL, REACTIVATESETUPSCRIPT, "REACTIVATESETUPSCRIPT", (), ())
VEXILO_HOST_CALL(HWND, HDLGSHOWHELP, "HDLGSHOWHELP", (), ())
}
