// The View menu's commands, and what its windows share.
#include "view/view.h"

#include "calc/vexilo.h"
#include "view/windows.h"

#include <utility>

void OpenBeside(HWND main, HWND& window, int templateId, DLGPROC proc) {
    if (IsWindow(window)) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        BringWindowToTop(window);
        return;
    }
    HINSTANCE inst = State.Instance ? State.Instance : VexiloInstance();
    window = CreateDialog(inst, templateId, main, proc);
    if (!window) {
        MessageBeep(0);
        return;
    }
    PlaceBesideOwner(window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

bool BesideWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The calculator takes the keyboard: a key typed here is its key.
        if (HWND owner = GetParent(hwnd))
            PostMessage(owner, msg, wParam, lParam);
        return true;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Alt with a letter opens the calculator's menu of that letter. Alt
        // alone is no key of this window, which has no menu bar.
        if (HWND owner = GetParent(hwnd); owner && (wParam & 0xFF) != VK_MENU)
            PostMessage(owner, msg, wParam, lParam);
        return true;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return true;
    case WM_COMMAND:
        if (HWND owner = GetParent(hwnd); IsWindow(owner) && IsWindowEnabled(owner))
            SetFocus(owner);
        return true;
    default:
        return false;
    }
}

void ShowLines(HWND list, std::vector<std::string>& shown, std::vector<std::string> lines) {
    std::size_t same = 0;
    while (same < shown.size() && same < lines.size() && shown[same] == lines[same])
        ++same;
    for (std::size_t i = shown.size(); i > same; --i)
        SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(i - 1), 0);
    for (std::size_t i = same; i < lines.size(); ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines[i].c_str()));
    shown = std::move(lines);
}

bool OnViewCommand(HWND main, int code) {
    switch (code) {
    case CMD_VIEW_STACK:
        OpenStackWindow(main);
        return true;
    case CMD_VIEW_TAPE:
        OpenTapeWindow(main);
        return true;
    default:
        return false;
    }
}

void CloseViews(HWND) {
    CloseStackWindow();
    CloseTapeWindow();
}
