// The About box: the program's name and version, and five
// lines about this machine (their meaning here is in dialogs/sysinfo.h).
#include "dialogs/dialogs.h"

#include "dialogs/sysinfo.h"

#include <cstdio>

void AboutLines(const SystemFigures& f, AboutLine lines[kAboutLines]) {
    lines[0].Control = IDC_ABOUT_MODE;
    std::snprintf(lines[0].Text, sizeof lines[0].Text, "Mode: %s",
                  f.SwapArea ? "386 Enhanced" : "Standard");
    lines[1].Control = IDC_ABOUT_MEMORY;
    std::snprintf(lines[1].Text, sizeof lines[1].Text, "Memory: %lu KB Free",
                  static_cast<unsigned long>(f.FreeBytes / 1000)); // a kilobyte of 1000 bytes
    lines[2].Control = IDC_ABOUT_RESOURCES;
    std::snprintf(lines[2].Text, sizeof lines[2].Text, "System Resources: %i%% Free",
                  f.FreeResources);
    lines[3].Control = IDC_ABOUT_COPROCESSOR;
    std::snprintf(lines[3].Text, sizeof lines[3].Text, "Math Coprocessor: %s",
                  f.Coprocessor ? "Present" : "Not present");
    lines[4].Control = IDC_ABOUT_PROCESSOR;
    std::snprintf(lines[4].Text, sizeof lines[4].Text, "Processor: %s", f.Processor);
}

BOOL ABOUTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        AboutLine lines[kAboutLines];
        AboutLines(ReadSystemFigures(), lines);
        for (const AboutLine& line : lines)
            SetDlgItemText(dlg, line.Control, line.Text);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK)
            EndDialog(dlg, IDOK);
        return TRUE; // Escape and everything else: ignored
    case WM_CLOSE:   // the Close command of the system menu
        EndDialog(dlg, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}
