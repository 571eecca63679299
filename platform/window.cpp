// Windows, classes, the message queue and focus.
#include "platform/window_system.h"

#include "platform/signals.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

struct WindowClass {
    WNDCLASS wc;
    std::string name;
};

std::vector<WindowClass>& Classes() {
    static std::vector<WindowClass> classes;
    return classes;
}

// The window records in creation order. A destroyed window's record is
// freed only when no message is being handled and no modal loop runs
// (PurgeDestroyed), so no routine still working with it finds it freed.
std::vector<std::unique_ptr<WindowObject>>& AllWindows() {
    static std::vector<std::unique_ptr<WindowObject>> windows;
    return windows;
}

// The handles of the windows that exist: a handle is checked here before
// its record is touched, so a stale handle is always harmless.
std::unordered_set<HWND>& LiveWindows() {
    static std::unordered_set<HWND> live;
    return live;
}

int g_sendDepth = 0;
// The depth of SendMessage at which the handling of a message looks for
// input in a loop of its own (Screen::BusyLoop), or 0.
int g_busyLoopDepth = 0;

void PurgeDestroyed() {
    if (g_sendDepth != 0 || winsys::ModalDepth() != 0)
        return;
    auto& all = AllWindows();
    // The predicate frees the menus as a side effect, which works because remove_if applies it
    // exactly once to each element. It must come before the erase: the record holds its menus as
    // plain handles, and the handles go with the record.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const std::unique_ptr<WindowObject>& w) {
                                 if (!w->destroyed)
                                     return false;
                                 winsys::FreeMenu(w->menu);
                                 winsys::FreeMenu(w->systemMenu);
                                 return true;
                             }),
              all.end());
}

// Asked for on every look for a message: always inlined.
[[gnu::always_inline]] inline std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}

Screen* g_screen = nullptr;
bool g_screenLeavesFloat = false;
HWND g_focus = nullptr;
// The window shown beside the window in front that the person gave the
// keyboard to (TakeKeyboard), or nullptr: its keys go to it.
HWND g_keyWindow = nullptr;
// The quit request is a flag, not a queued message, so TakeMessage can hand out matching queued
// messages first. A second PostQuitMessage before retrieval only replaces the exit code.
bool g_quitPosted = false;
int g_quitCode = 0;
short g_keyDown[256] = {};
int g_beeps = 0;

bool SameName(const std::string& a, const char* b) {
    return winsys::ToUpperAscii(a) == winsys::ToUpperAscii(b ? b : "");
}

// Follows parent links only, not owner links: a control belongs to its dialog, but a dialog does
// not belong to the window that owns it. A window counts as its own descendant.
bool IsOrDescends(HWND hwnd, HWND ancestor) {
    for (HWND w = hwnd; w; w = w->parent)
        if (w == ancestor)
            return true;
    return false;
}

// Both bounds are inclusive, and 0 with 0 means no limit on the message number. With a window
// filter set, a message that has a null handle never matches.
bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
    if (filter && !IsOrDescends(m.hwnd, filter))
        return false;
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}

bool IsKeyMessage(UINT m) {
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

// The key state follows the key messages as the program retrieves them.
void TrackKeys(const MSG& m) {
    if (!IsKeyMessage(m.message))
        return;
    int vk = static_cast<int>(m.wParam & 0xFF);
    g_keyDown[vk] = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN ? 1 : 0;
}

// The keys as the screens handed them in (PostKeyInput), which decide
// whether the next one is a system key: Alt is down, Ctrl is not.
bool g_inputDown[256] = {};
bool g_keyWithAlt = false; // a key went down while Alt was held

// Scans in posting order and takes the first match; messages that do not match keep their places.
// A look without removal changes neither the queue nor the key state.
bool TakeMessage(MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!Matches(*it, filter, lo, hi))
            continue;
        *msg = *it;
        if (remove) {
            q.erase(it);
            TrackKeys(*msg);
        }
        return true;
    }
    // Reached only when no queued message matches. The quit goes to a caller without a window
    // filter, whatever its message range, and stays pending until a call removes it.
    if (g_quitPosted && filter == nullptr) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, GetTickCount()};
        if (remove)
            g_quitPosted = false;
        return true;
    }
    return false;
}

// The caller must have checked g_screen. A false result means that no more input will come, and
// GetMessage then starts closing windows.
bool WaitOnScreen() {
    winsys::ScreenTurn turn;
    return g_screen->WaitForInput();
}

// The whole window and its ancestors are enabled: input may reach it.
bool AcceptsInput(HWND hwnd) {
    for (HWND w = hwnd; w; w = w->parent)
        if (!w->enabled)
            return false;
    return true;
}

bool IsInputMessage(UINT m) {
    return IsKeyMessage(m) || m == winsys::kMsgClick || m == winsys::kMsgSelect;
}

// A child that is destroyed leaves its parent's look-up by identifier; a
// later live child with the same identifier (if any) takes its place. (The
// list of children keeps the handles of children freed long ago: a handle
// is looked at only once it is known to be live.)
void ForgetChild(HWND child) {
    HWND parent = child->parent;
    if (!winsys::Live(parent))
        return;
    auto it = parent->childById.find(child->id);
    if (it == parent->childById.end() || it->second != child)
        return;
    parent->childById.erase(it);
    for (HWND c : parent->children)
        if (c != child && winsys::Live(c) && c->id == child->id) {
            parent->childById.emplace(c->id, c);
            break;
        }
}

void DestroyTree(HWND hwnd) {
    if (!winsys::Live(hwnd))
        return;
    // Windows owned by this one go first, newest first.
    auto& all = AllWindows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        HWND w = it->get();
        if (!w->destroyed && w->owner == hwnd && w->parent == nullptr)
            DestroyTree(w);
    }
    if (g_screen) {
        winsys::ScreenTurn turn;
        g_screen->WindowDestroyed(hwnd);
    }
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : hwnd->children)
        if (winsys::Live(child)) {
            // A child dialog (an installer's) takes its own controls with it.
            if (!child->children.empty()) {
                DestroyTree(child);
                continue;
            }
            SendMessage(child, WM_DESTROY, 0, 0);
            child->destroyed = true;
            LiveWindows().erase(child);
            ForgetChild(child);
        }
    hwnd->destroyed = true;
    hwnd->visible = false;
    LiveWindows().erase(hwnd);
    ForgetChild(hwnd);
    if (g_focus && (g_focus == hwnd || g_focus->parent == hwnd))
        g_focus = nullptr;
    if (g_keyWindow == hwnd)
        g_keyWindow = nullptr;
    hwnd->endRequested = true; // a modal loop of this dialog ends
    winsys::EndMenuKeys(hwnd);
}

} // namespace

namespace winsys {

// Changes only the bytes a to z, so the result does not depend on the locale and other bytes pass
// through as they are.
std::string ToUpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool Live(HWND hwnd) {
    return hwnd != nullptr && LiveWindows().count(hwnd) != 0;
}

// Each record has its own heap allocation, so the handle, which is the record's address, stays the
// same when the vector grows. The new window is live at once, but not yet visible.
HWND NewWindow() {
    AllWindows().push_back(std::make_unique<WindowObject>());
    HWND w = AllWindows().back().get();
    LiveWindows().insert(w);
    return w;
}

void AddChild(HWND parent, HWND child) {
    parent->children.push_back(child);
    auto [it, added] = parent->childById.emplace(child->id, child);
    if (!added && !Live(it->second))
        it->second = child;
}

bool ScreenLeavesFloatEnvironment() {
    return g_screenLeavesFloat;
}

void NotifyScreen(HWND hwnd, WindowChange what) {
    if (g_screen && Live(hwnd) && !g_screen->ShowsChangeLater(hwnd, what)) {
        winsys::ScreenTurn turn;
        g_screen->WindowChanged(hwnd, what);
    }
}

} // namespace winsys

using winsys::Live;

void SetScreen(Screen* screen) {
    g_screen = screen;
    g_busyLoopDepth = 0; // the new screen hears of the next loop
    g_screenLeavesFloat = screen && screen->LeavesFloatEnvironment();
}

void ReleaseDestroyedWindows() {
    PurgeDestroyed();
}
Screen* GetScreen() {
    return g_screen;
}

// Returns 0 for a missing name or one already registered in any letter case. The size is read
// after the insertion, so the first class gets 0xC001 and the second 0xC002.
ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || ClassRegistered(wc->lpszClassName))
        return 0;
    Classes().push_back(WindowClass{*wc, wc->lpszClassName});
    return static_cast<ATOM>(0xC000 + Classes().size());
}

BOOL ClassRegistered(const char* className) {
    for (auto& c : Classes())
        if (SameName(c.name, className))
            return TRUE;
    return FALSE;
}

// The registered class of that name, for the dialog creation code.
const WNDCLASS* FindWindowClass(const char* className) {
    // The result points into the class vector, so it holds only until another RegisterClass makes
    // the vector grow.
    for (auto& c : Classes())
        if (SameName(c.name, className))
            return &c.wc;
    return nullptr;
}

BOOL IsWindow(HWND hwnd) {
    return Live(hwnd) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!IsWindow(hwnd))
        return FALSE;
    DestroyTree(hwnd);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!Live(hwnd))
        return 0;
    ++g_sendDepth;
    LRESULT r = hwnd->wndProc ? hwnd->wndProc(hwnd, msg, wParam, lParam)
                              : DefWindowProc(hwnd, msg, wParam, lParam);
    --g_sendDepth;
    if (g_sendDepth < g_busyLoopDepth) {
        // The handling that looked for input in a loop has returned.
        g_busyLoopDepth = 0;
        if (g_screen) {
            winsys::ScreenTurn turn;
            g_screen->BusyLoop(false);
        }
    }
    return r;
}

// Only appends to the queue: no procedure runs until a loop retrieves the message and dispatches
// it.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Queue().push_back(MSG{hwnd, msg, wParam, lParam, GetTickCount()});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    PurgeDestroyed();
    for (;;) {
        ServeQuitRequest(); // a quit signal closes the main windows
        if (TakeMessage(msg, hwnd, filterMin, filterMax, true))
            return msg->message != WM_QUIT;
        if (!g_screen || !WaitOnScreen()) {
            // No input will ever come: the loop would wait for ever. Close
            // what is open so the program can end normally.
            NoteEndOfInput();
            HWND front = FrontWindow();
            if (front && front->modal) {
                EndDialog(front, IDCANCEL);
                *msg = MSG{front, WM_NULL, 0, 0, GetTickCount()};
                return TRUE;
            }
            if (front) {
                CloseFromSystemMenu(front);
                continue;
            }
            *msg = MSG{nullptr, WM_QUIT, 0, 0, GetTickCount()};
            return FALSE;
        }
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    ServeQuitRequest();
    if (g_busyLoopDepth == 0 && g_sendDepth > 0 && g_screen) {
        g_busyLoopDepth = g_sendDepth;
        winsys::ScreenTurn turn;
        g_screen->BusyLoop(true);
    }
    // A running program looks after every line, and mostly finds nothing.
    auto nothing = [] { return Queue().empty() && !g_quitPosted; };
    if (nothing() || !TakeMessage(msg, hwnd, filterMin, filterMax, false)) {
        if (g_screen && g_screen->LookForInput()) {
            winsys::ScreenTurn turn;
            g_screen->PollInput();
        }
        if (nothing())
            return FALSE;
    }
    return TakeMessage(msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0) ? TRUE
                                                                                      : FALSE;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !Live(msg->hwnd))
        return 0;
    // A menu open from the keyboard takes the keys; a click closes it.
    if (IsKeyMessage(msg->message) && winsys::MenuKeyMessage(*msg))
        return 0;
    if (msg->message == winsys::kMsgClick || msg->message == winsys::kMsgSelect)
        winsys::EndMenuKeys(nullptr);
    if (IsInputMessage(msg->message) && !AcceptsInput(msg->hwnd))
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!Live(hwnd))
        return 0;
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        else if ((wParam & 0xFFF0) == SC_KEYMENU)
            winsys::KeyMenu(hwnd, static_cast<int>(lParam));
        return 0;
    case WM_SYSKEYDOWN: {
        // Alt with a letter or digit: the menu whose mnemonic it is.
        const int vk = static_cast<int>(wParam & 0xFF);
        if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, vk);
        return 0;
    }
    case WM_SYSKEYUP:
        // Alt pressed and released alone: the menu bar.
        if ((wParam & 0xFF) == VK_MENU)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SETTEXT:
        hwnd->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        winsys::NotifyScreen(hwnd, WindowChange::Text);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        std::size_t n = std::min<std::size_t>(hwnd->text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), hwnd->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(hwnd->text.size());
    default:
        return 0;
    }
}

HWND SetFocus(HWND hwnd) {
    HWND old = g_focus;
    if (hwnd == old)
        return old;
    if (hwnd && !Live(hwnd))
        return old;
    g_focus = hwnd;
    if (Live(hwnd) && Live(hwnd->parent))
        hwnd->parent->focusSave = hwnd;
    // The keyboard goes with the focus to the window that holds it.
    if (Live(hwnd)) {
        HWND top = hwnd;
        while (top->parent)
            top = top->parent;
        g_keyWindow = top->shownInactive ? top : nullptr;
    }
    if (Live(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (Live(hwnd)) {
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        winsys::NotifyScreen(hwnd, WindowChange::Focus);
    }
    // The window that lost the focus is told too, so that its focus mark
    // (and a dialog's default button) can go.
    if (Live(old) && g_focus != old)
        winsys::NotifyScreen(old, WindowChange::Focus);
    return old;
}

HWND GetFocus() {
    return Live(g_focus) ? g_focus : nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    if (!Live(hwnd))
        return FALSE;
    // The result tells whether the window was disabled before the call, not whether the call
    // worked. WM_ENABLE and the screen's notice follow only a real change.
    BOOL wasDisabled = hwnd->enabled ? FALSE : TRUE;
    bool now = enable != FALSE;
    if (hwnd->enabled != now) {
        hwnd->enabled = now;
        SendMessage(hwnd, WM_ENABLE, now ? TRUE : FALSE, 0);
        winsys::NotifyScreen(hwnd, WindowChange::Enabled);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    return Live(hwnd) && hwnd->enabled ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    if (!Live(hwnd))
        return FALSE;
    BOOL was = hwnd->visible ? TRUE : FALSE;
    bool show = cmdShow != SW_HIDE;
    if (show && hwnd->parent == nullptr)
        hwnd->shownInactive = cmdShow == SW_SHOWNOACTIVATE;
    if (hwnd->visible == show)
        return was;
    hwnd->visible = show;
    if (!show && g_keyWindow == hwnd)
        g_keyWindow = nullptr;
    bool topLevel = hwnd->parent == nullptr;
    if (topLevel)
        SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    winsys::NotifyScreen(hwnd, WindowChange::Visible);
    if (topLevel && show && cmdShow != SW_SHOWNOACTIVATE && hwnd->enabled)
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
    return was;
}

BOOL BringWindowToTop(HWND hwnd) {
    if (!Live(hwnd) || hwnd->parent != nullptr)
        return FALSE;
    winsys::NotifyScreen(hwnd, WindowChange::Raised);
    return TRUE;
}

void PlaceBesideOwner(HWND hwnd) {
    if (Live(hwnd))
        hwnd->besideOwner = true;
}

BOOL IsWindowVisible(HWND hwnd) {
    return Live(hwnd) && hwnd->visible ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    if (!Live(hwnd))
        return nullptr;
    // A control answers with its parent, a top-level window or dialog with its owner, which may be
    // null.
    return hwnd->parent ? hwnd->parent : hwnd->owner;
}

HWND GetDlgItem(HWND dlg, int id) {
    if (!Live(dlg))
        return nullptr;
    auto it = dlg->childById.find(id);
    return it != dlg->childById.end() ? it->second : nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    return Live(hwnd) ? hwnd->id : 0;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    if (!Live(hwnd))
        return FALSE;
    // Goes through WM_SETTEXT and not straight to the record, so a procedure of the window's own
    // can act on the change. Null text counts as empty.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                        : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so the caller has a terminated string even when the window is gone.
    buffer[0] = '\0';
    if (!Live(hwnd))
        return 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND dlg, int id, const char* text) {
    return SetWindowText(GetDlgItem(dlg, id), text);
}

UINT GetDlgItemText(HWND dlg, int id, char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    return static_cast<UINT>(GetWindowText(GetDlgItem(dlg, id), buffer, size));
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dlg, id), msg, wParam, lParam);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
    HWND b = GetDlgItem(dlg, id);
    if (!b)
        return FALSE;
    SendMessage(b, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
    if (!Live(dlg))
        return FALSE;
    // Goes by id alone, whatever kind the control is. With first 10, last 12 and check 11, control
    // 11 is checked and 10 and 12 are cleared; a check outside the range clears them all.
    for (HWND c : dlg->children)
        if (Live(c) && c->id >= first && c->id <= last)
            SendMessage(c, BM_SETCHECK, c->id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!Live(hwnd) || !rect)
        return FALSE;
    *rect = hwnd->dialogRect;
    return TRUE;
}

short GetKeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    // Only the high bit is reported, so a held key gives a negative value. The state is that of
    // the key messages retrieved so far, not of the keyboard at this moment.
    return g_keyDown[vk] ? static_cast<short>(0x8000) : 0;
}

BOOL MessageBeep(UINT) {
    ++g_beeps;
    if (g_screen) {
        winsys::ScreenTurn turn;
        g_screen->Beep();
    }
    return TRUE;
}

int BeepCount() {
    return g_beeps;
}

DWORD GetTickCount() {
    // Time runs from the first call, not from system start, and the steady clock keeps changes of
    // the system time out of it.
    static const auto start = std::chrono::steady_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return static_cast<DWORD>(ms.count());
}

HWND FrontWindow() {
    if (HWND m = winsys::InnermostModal())
        return m;
    // A window shown without activation (one beside the calculator) is in
    // front only when no other window is there.
    HWND front = nullptr, inactive = nullptr;
    // The list is in creation order and later windows overwrite earlier ones, so the newest
    // visible window of each sort wins. Hidden windows and child controls do not count.
    for (auto& w : AllWindows())
        if (!w->destroyed && w->parent == nullptr && w->visible)
            (w->shownInactive ? inactive : front) = w.get();
    return front ? front : inactive;
}

void TakeKeyboard(HWND hwnd) {
    g_keyWindow = Live(hwnd) && hwnd->parent == nullptr && hwnd->visible && hwnd->shownInactive
                      ? hwnd
                      : nullptr;
}

HWND KeyWindow() {
    if (HWND m = winsys::InnermostModal())
        return m;
    if (Live(g_keyWindow) && g_keyWindow->visible && g_keyWindow->enabled)
        return g_keyWindow;
    return FrontWindow();
}

// Hidden windows are included, unlike in FrontWindow.
std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> out;
    for (auto& w : AllWindows())
        if (!w->destroyed && w->parent == nullptr)
            out.push_back(w.get());
    return out;
}

void PostKeyInput(HWND target, int vk, LPARAM data, bool release) {
    const int key = vk & 0xFF;
    const bool alt = g_inputDown[VK_MENU], ctrl = g_inputDown[VK_CONTROL];
    bool system;
    if (key == VK_MENU) {
        if (!release && !alt)
            g_keyWithAlt = false;
        // Alt's release is a system key only when nothing went down with it.
        system = !ctrl && (!release || !g_keyWithAlt);
    } else {
        system = alt && !ctrl;
        if (alt && !release)
            g_keyWithAlt = true;
    }
    if (!release && g_inputDown[key])
        data |= static_cast<LPARAM>(1L << 30); // a repeat: the key was down
    g_inputDown[key] = !release;
    UINT msg = release ? WM_KEYUP : WM_KEYDOWN;
    if (system) {
        msg = release ? WM_SYSKEYUP : WM_SYSKEYDOWN;
        data |= static_cast<LPARAM>(1L << 29);
    }
    if (target)
        PostMessage(target, msg, static_cast<WPARAM>(vk), data);
}

bool KeyInputHeld(int vk) {
    return vk >= 0 && vk < 256 && g_inputDown[vk];
}

void ForgetKeyInput(int vk) {
    if (vk >= 0 && vk < 256)
        g_inputDown[vk] = false;
}

void CloseFromSystemMenu(HWND hwnd) {
    // Posted, not sent, so the close takes its turn in the queue and is dispatched by the running
    // loop, as a choice from the menu would be.
    if (Live(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}
