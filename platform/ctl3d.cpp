/*
 * Counts registrations: Ctl3dRegister raises the count, Ctl3dUnregister lowers it, and the 3-D
 * look stays on while it is above zero; forcing failure blocks new registrations but leaves those
 * already made.
 */
#include "platform/ctl3d.h"

namespace {
bool g_forceFailure = false;
int g_registrations = 0;
} // namespace

BOOL Ctl3dRegister(HINSTANCE) {
    if (g_forceFailure)
        return FALSE;
    ++g_registrations;
    return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE) {
    return g_registrations > 0 ? TRUE : FALSE;
}
BOOL Ctl3dSubclassDlgEx(HWND, DWORD) {
    return g_registrations > 0 ? TRUE : FALSE;
}
BOOL Ctl3dColorChange() {
    return g_registrations > 0 ? TRUE : FALSE;
}

BOOL Ctl3dUnregister(HINSTANCE) {
    if (g_registrations == 0)
        return FALSE;
    --g_registrations;
    return TRUE;
}

bool Ctl3dActive() {
    return g_registrations > 0;
}
void Ctl3dForceFailure(bool fail) {
    g_forceFailure = fail;
}
