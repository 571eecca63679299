/*
 * Keeps one process-wide describer callback and, before asking it about a live window, clears the
 * result so no old fields remain.
 */
#include "platform/accessibility.h"

namespace {
AccessibleDescriber g_describer = nullptr;
}

void SetAccessibleDescriber(AccessibleDescriber describer) {
    g_describer = describer;
}

bool DescribeForScreenReader(HWND control, AccessibleDescription* description) {
    if (!g_describer || !IsWindow(control) || !description)
        return false;
    *description = AccessibleDescription{};
    return g_describer(control, description);
}
