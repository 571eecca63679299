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
    // The handle is stored only when CreateDialog returns, so WM_INITDIALOG has to work from its
    // own hwnd.
    window = CreateDialog(inst, templateId, main, proc);
    if (!window) {
        MessageBeep(0);
        return;
    }
    PlaceBesideOwner(window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

namespace {

// The window beside the calculator that its close button is closing now.
HWND g_closedByPerson = nullptr;

} // namespace

bool ClosedByPerson(HWND hwnd) {
    return hwnd == g_closedByPerson;
}

namespace {

// A button of a window beside the calculator is being pressed from that
// window's keyboard: the keyboard stays there.
bool g_pressedByKeyboard = false;

struct PressingByKeyboard {
    PressingByKeyboard() : was_(g_pressedByKeyboard) { g_pressedByKeyboard = true; }
    ~PressingByKeyboard() { g_pressedByKeyboard = was_; }
    PressingByKeyboard(const PressingByKeyboard&) = delete;
    PressingByKeyboard& operator=(const PressingByKeyboard&) = delete;

  private:
    bool was_;
};

// The letter a control's text marks with "&", upper case; 0 for none.
int MnemonicOfControl(HWND control) {
    char text[64] = "";
    GetWindowText(control, text, sizeof text);
    for (const char* p = text; p[0] && p[1]; ++p) {
        if (p[0] != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        char c = p[1];
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    }
    return 0;
}

bool IsNavigationKey(int vk) {
    return vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_PRIOR ||
           vk == VK_NEXT || vk == VK_HOME || vk == VK_END;
}

} // namespace

bool BesideWindowKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                     std::initializer_list<int> buttons) {
    const int vk = static_cast<int>(wParam & 0xFF);
    HWND focus = GetFocus();
    const bool focusHere = focus && focus != hwnd && GetParent(focus) == hwnd;
    MSG m{hwnd, msg, wParam, lParam, GetTickCount()};
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const bool listHere =
            focusHere && SendMessage(focus, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS;
        if (vk == VK_TAB || (focusHere && (vk == VK_SPACE || vk == VK_RETURN)) ||
            (listHere && IsNavigationKey(vk))) {
            PressingByKeyboard pressing;
            return IsDialogMessage(hwnd, &m) != FALSE;
        }
        // A modifier is the window's while its button has the focus (the
        // Shift of Shift+Tab): alone it is no key of the calculator's then.
        if (focusHere && (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU))
            return true;
        if (focusHere && vk == VK_ESCAPE) {
            // The keyboard goes back to the calculator.
            if (msg == WM_KEYDOWN)
                if (HWND owner = GetParent(hwnd); IsWindow(owner) && IsWindowEnabled(owner))
                    SetFocus(owner);
            return true;
        }
        return false;
    }
    case WM_SYSKEYDOWN:
        for (int id : buttons) {
            HWND button = GetDlgItem(hwnd, id);
            if (!button || !IsWindowEnabled(button) || !IsWindowVisible(button) ||
                MnemonicOfControl(button) != vk)
                continue;
            PressingByKeyboard pressing;
            SetFocus(button);
            SendMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(0, BN_CLICKED));
            return true;
        }
        return false;
    default:
        return false;
    }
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
        g_closedByPerson = hwnd;
        DestroyWindow(hwnd);
        g_closedByPerson = nullptr;
        return true;
    case WM_COMMAND:
        // A click gives the keyboard back to the calculator; a button
        // pressed from this window's keyboard leaves it here.
        if (HWND owner = GetParent(hwnd);
            !g_pressedByKeyboard && IsWindow(owner) && IsWindowEnabled(owner))
            SetFocus(owner);
        return true;
    default:
        return false;
    }
}

// shown must mirror the list box. Going from A B C to A X, same is 1: C and then B are deleted,
// last first so that the remaining indices hold, and X is appended.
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

bool StackWindowOpen() {
    return StackWindowShown();
}

bool TapeWindowOpen() {
    return TapeWindowShown();
}

void ForgetClosedViews() {
    ForgetClosedStackWindow();
    ForgetClosedTapeWindow();
}

// Either window may be closed already: each closer tests its handle first.
void CloseViews(HWND) {
    CloseStackWindow();
    CloseTapeWindow();
}
