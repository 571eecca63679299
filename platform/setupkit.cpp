// The setup toolkit stand-in: symbol table, frame window, dialog manager.
#include "platform/setupkit.h"

#include "platform/dynlib.h"
#include "platform/resources.h"
#include "platform/window_system.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr const char* kFrameClass = "SetupFrame";

// The frame window's template: a plain window of the frame class, sized to
// hold the largest installer dialog with a margin.
const DialogTemplate kFrameTemplates[] = {
    {1, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, 0, 320, 200, "",
     kFrameClass, 0, "Helv", 8, nullptr, 0},
};
const ResourceTable kToolkitResources = {
    "SETUPKIT", "Setup toolkit", kFrameTemplates, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
    0};

// The templates field keeps the module exactly as StartDialog received it, null included, because
// a later StartDialog compares it with its own argument to recognise the dialog in front.
struct ShownEntry {
    setupkit::ShownDialog shown;
    HINSTANCE templates;
};

// The one state shared by the calls of the dialog library and those of the installer. ResetSymbols
// clears the texts, switches and counters but leaves the windows, the loaded library and the
// dialog stack alone.
struct Toolkit {
    std::map<std::string, std::string> symbols;
    std::map<std::string, std::vector<std::string>> lists;
    std::string failingWrites; // "", "*" or a symbol name
    bool unwrittenReads = false;

    HWND frame = nullptr;
    void* library = nullptr;
    HINSTANCE module = nullptr;
    // A stack with the oldest dialog first and the one in front at the back. Go through Shown() to
    // read it, since a dialog can be destroyed without PopDialogs and its entry then lingers here.
    std::vector<ShownEntry> shown;
    HWND help = nullptr;

    // Raised by REACTIVATESETUPSCRIPT and lowered by StartDialog and WaitForScript. It is a flag,
    // not a count, so several calls before the loop looks again wake the script once.
    bool reactivated = false;
    int reactivations = 0;
    int helpRequests = 0;
};

Toolkit& Kit() {
    static Toolkit kit;
    return kit;
}

// Returning the full length lets a caller notice a cut: "HELLO" with size 4 stores "HEL" and the
// terminator, and returns 5. A null buffer or a size of 0 only asks for the length.
int CopyCut(const std::string& value, char* buffer, int size) {
    if (Kit().unwrittenReads)
        return 0;
    // The size test must come before the subtraction: a size of 0 would give -1, which becomes a
    // huge unsigned limit and would let the copy overrun the buffer.
    if (buffer && size > 0) {
        std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(value.size());
}

// Drops the dialogs that are gone (a procedure destroyed the frame, say).
std::vector<ShownEntry>& Shown() {
    auto& s = Kit().shown;
    s.erase(std::remove_if(s.begin(), s.end(),
                           [](const ShownEntry& e) { return !IsWindow(e.shown.dialog); }),
            s.end());
    return s;
}

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ACTIVATE:
        // Coming back to the installer: the dialog in front may let the
        // script run on.
        if (LOWORD(wParam) != WA_INACTIVE)
            if (HWND front = setupkit::DialogInFront())
                SendMessage(front, setupkit::kMsgReactivate, 0, 0);
        return 0;
    case WM_DESTROY:
        // The comparison keeps the destruction of an earlier frame from clearing the handle of a
        // newer one. The quit message is posted in both cases.
        if (Kit().frame == hwnd)
            Kit().frame = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

BOOL HelpProc(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG)
        return TRUE;
    // The notification code is taken from the high word of lParam, the 16-bit Windows layout, not
    // from wParam. Kit().help keeps its old handle after the close, so its readers test it with
    // IsWindow.
    if (msg == WM_COMMAND && HIWORD(static_cast<std::uintptr_t>(lParam)) == BN_CLICKED) {
        DestroyWindow(dlg);
        return TRUE;
    }
    return FALSE;
}

bool IsKeyMessage(UINT m) {
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

// The keys act on the dialog in front as the dialog manager of a modal
// dialog takes them.
bool DialogKey(MSG msg) {
    HWND front = setupkit::DialogInFront();
    if (!front || !IsWindowEnabled(front))
        return false;
    // Keys aimed at the frame or at no window are redirected to the dialog in front. msg is a
    // copy, so when this function returns false WaitForScript still dispatches the message to its
    // original target.
    if (msg.hwnd == Kit().frame || msg.hwnd == nullptr)
        msg.hwnd = front;
    return winsys::DialogKeyMessage(front, msg);
}

} // namespace

// ---------------------------------------------------------------------------
// The calls of a dialog library
// ---------------------------------------------------------------------------
extern "C" {

int CBGETSYMBOLVALUE(const char* name, char* buffer, int size) {
    return CopyCut(setupkit::Symbol(name ? name : ""), buffer, size);
}

WORD USGETLISTLENGTH(const char* name) {
    auto it = Kit().lists.find(name ? name : "");
    if (it == Kit().lists.end())
        return 0;
    // The count is capped at 65535, the largest value a WORD holds; without the cap a list of
    // 65536 items would report 0.
    return static_cast<WORD>(std::min<std::size_t>(it->second.size(), 0xFFFF));
}

int CBGETLISTITEM(const char* name, WORD item, char* buffer, int size) {
    auto it = Kit().lists.find(name ? name : "");
    std::string value;
    // Items count from 1, so item 3 reads index 2. Item 0 is refused here as well, before the
    // subtraction could wrap, and reads as the empty text.
    if (it != Kit().lists.end() && item >= 1 && item <= it->second.size())
        value = it->second[item - 1u];
    return CopyCut(value, buffer, size);
}

BOOL FSETSYMBOLVALUE(const char* name, const char* value) {
    if (!name)
        return FALSE;
    const std::string& failing = Kit().failingWrites;
    if (failing == "*" || (!failing.empty() && failing == name))
        return FALSE;
    // A null value stores the empty text, so the symbol then counts as set for HasSymbol.
    Kit().symbols[name] = value ? value : "";
    return TRUE;
}

BOOL REACTIVATESETUPSCRIPT() {
    // Nothing is interrupted here: WaitForScript tests the flag between messages, so the calling
    // dialog procedure finishes its message first.
    Kit().reactivated = true;
    ++Kit().reactivations;
    return TRUE;
}

HWND HDLGSHOWHELP() {
    Toolkit& kit = Kit();
    ++kit.helpRequests;
    std::vector<ShownEntry>& shown = Shown();
    if (shown.empty() || shown.back().shown.helpTemplate == 0 || !IsWindow(kit.frame))
        return nullptr;
    // A repeated request returns the help dialog that is already open, even if it was opened for
    // another dialog.
    if (IsWindow(kit.help))
        return kit.help;
    const ShownEntry& front = shown.back();
    HINSTANCE inst = front.templates ? front.templates : kit.module;
    kit.help = CreateDialogParam(inst, front.shown.helpTemplate, kit.frame, HelpProc, 0);
    if (kit.help && !IsWindowVisible(kit.help))
        ShowWindow(kit.help, SW_SHOWNORMAL);
    return kit.help;
}

} // extern "C"

namespace setupkit {

void SetSymbol(const std::string& name, const std::string& value) {
    Kit().symbols[name] = value;
}

std::string Symbol(const std::string& name) {
    auto it = Kit().symbols.find(name);
    return it == Kit().symbols.end() ? std::string() : it->second;
}

bool HasSymbol(const std::string& name) {
    return Kit().symbols.count(name) != 0;
}

std::vector<std::pair<std::string, std::string>> Symbols() {
    return {Kit().symbols.begin(), Kit().symbols.end()};
}

void SetList(const std::string& name, std::vector<std::string> items) {
    Kit().lists[name] = std::move(items);
}

std::vector<std::string> List(const std::string& name) {
    auto it = Kit().lists.find(name);
    return it == Kit().lists.end() ? std::vector<std::string>() : it->second;
}

void FailSymbolWrites(const std::string& which) {
    Kit().failingWrites = which;
}

void LeaveReadsUnwritten(bool on) {
    Kit().unwrittenReads = on;
}

void ResetSymbols() {
    Toolkit& kit = Kit();
    kit.symbols.clear();
    kit.lists.clear();
    kit.failingWrites.clear();
    kit.unwrittenReads = false;
    kit.reactivated = false;
    kit.reactivations = 0;
    kit.helpRequests = 0;
}

HWND CreateFrameWindow(const char* title) {
    if (!ClassRegistered(kFrameClass)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszClassName = kFrameClass;
        RegisterClass(&wc);
    }
    HINSTANCE inst = RegisterModule(&kToolkitResources);
    // No dialog procedure is passed; the template names the frame class, whose window procedure
    // FrameProc does the work.
    HWND frame = CreateDialogParam(inst, 1, nullptr, nullptr, 0);
    if (!frame)
        return nullptr;
    SetWindowText(frame, title ? title : "");
    Kit().frame = frame;
    ShowWindow(frame, SW_SHOWNORMAL);
    return frame;
}

HWND FrameWindow() {
    return IsWindow(Kit().frame) ? Kit().frame : nullptr;
}

bool LoadDialogLibrary(const std::string& path, const char* moduleName, std::string& error) {
    // The library's resources belong to the module registry for good, so the
    // library is never unloaded.
    void* handle = LoadDynamicLibrary(path, error);
    if (!handle)
        return false;
    HINSTANCE module = FindModule(moduleName);
    if (!module) {
        error = path + " registers no module " + (moduleName ? moduleName : "");
        return false;
    }
    // Handle and module are stored together, after both steps have succeeded, so a failed load
    // leaves an earlier library in use.
    Kit().library = handle;
    Kit().module = module;
    return true;
}

HINSTANCE DialogLibrary() {
    return Kit().module;
}

HWND StartDialog(int templateId, const char* procName, int helpTemplate, HINSTANCE templates) {
    Toolkit& kit = Kit();
    if (!IsWindow(kit.frame) || !kit.library || !procName)
        return nullptr;
    std::vector<ShownEntry>& shown = Shown();
    // Cleared before the dialog is created or sent a message: a leftover wake-up is dropped, while
    // one that the procedure requests during WM_INITDIALOG still ends the next WaitForScript.
    kit.reactivated = false;
    // Only the dialog in front is compared. The same template further down the stack gets a second
    // dialog, and on a match procName and helpTemplate are ignored in favour of those already
    // stored.
    if (!shown.empty() && shown.back().shown.templateId == templateId &&
        shown.back().templates == templates) {
        HWND front = shown.back().shown.dialog;
        SendMessage(front, kMsgReinitDialog, 0, 0);
        // The procedure may have destroyed the dialog while handling the message.
        return IsWindow(front) ? front : nullptr;
    }
    HINSTANCE inst = templates ? templates : kit.module;
    void* symbol = DynamicSymbol(kit.library, procName);
    // Procedure and template are both checked before anything is created, so a failure leaves the
    // dialog below enabled and in front.
    if (!symbol || !FindDialogTemplate(inst, templateId))
        return nullptr;
    DLGPROC proc = reinterpret_cast<DLGPROC>(symbol);
    HWND below = shown.empty() ? nullptr : shown.back().shown.dialog;
    HWND dlg = CreateDialogParam(inst, templateId, kit.frame, proc, 0);
    if (!IsWindow(dlg))
        return nullptr;
    // Only the dialog in front takes input.
    if (below)
        EnableWindow(below, FALSE);
    // The entry is added after creation, so while WM_INITDIALOG runs DialogInFront still names the
    // dialog below.
    Kit().shown.push_back(ShownEntry{ShownDialog{dlg, templateId, proc, helpTemplate}, templates});
    if (!IsWindowVisible(dlg))
        ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

std::optional<std::string> WaitForScript() {
    Toolkit& kit = Kit();
    MSG msg;
    // The flag is tested before waiting, so a wake-up already requested during StartDialog returns
    // without taking a message from the queue.
    while (!kit.reactivated) {
        if (!IsWindow(kit.frame))
            return std::nullopt;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // GetMessage has removed the quit message, so it is posted again with the same exit
            // code for the outer loops to end too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return std::nullopt;
        }
        if (msg.message == WM_NULL)
            continue;
        if (IsKeyMessage(msg.message) && DialogKey(msg))
            continue;
        DispatchMessage(&msg);
    }
    kit.reactivated = false;
    // A procedure can wake the script and destroy the frame in the same message; the destroyed
    // frame takes precedence.
    if (!IsWindow(kit.frame))
        return std::nullopt;
    // An unset DLGEVENT gives an empty string, which differs from the nullopt that means the wait
    // was broken off.
    return Symbol("DLGEVENT");
}

std::optional<std::string> RunDialog(int templateId, const char* procName, int helpTemplate) {
    if (!StartDialog(templateId, procName, helpTemplate))
        return std::nullopt;
    return WaitForScript();
}

// With A, B and C shown, a count of 2 destroys C, then B, and enables A. A count of 0 destroys
// nothing but still enables the front dialog, which matters when the one above it destroyed
// itself.
void PopDialogs(int count) {
    std::vector<ShownEntry>& shown = Shown();
    // The help shown for the dialog in front goes with it.
    if (count != 0 && !shown.empty() && IsWindow(Kit().help))
        DestroyWindow(Kit().help);
    bool popped = false;
    while (count != 0 && !shown.empty()) {
        HWND dlg = shown.back().shown.dialog;
        // The entry leaves the stack before its window is destroyed, so code that runs during
        // WM_DESTROY no longer finds the dying dialog in front.
        shown.pop_back();
        DestroyWindow(dlg);
        popped = true;
        // A count of -1 is not decremented and so runs until the stack is empty; a positive count
        // larger than the stack stops there too.
        if (count > 0)
            --count;
    }
    if (!shown.empty()) {
        HWND front = shown.back().shown.dialog;
        EnableWindow(front, TRUE);
        // The dialog in front again takes the keys where it left them.
        if (popped)
            winsys::RestoreDialogFocus(front);
    }
}

std::vector<ShownDialog> ShownDialogs() {
    std::vector<ShownDialog> out;
    for (const ShownEntry& e : Shown())
        out.push_back(e.shown);
    return out;
}

HWND DialogInFront() {
    std::vector<ShownEntry>& shown = Shown();
    return shown.empty() ? nullptr : shown.back().shown.dialog;
}

HWND HelpDialog() {
    return IsWindow(Kit().help) ? Kit().help : nullptr;
}

int ReactivationCount() {
    return Kit().reactivations;
}
int HelpRequestCount() {
    return Kit().helpRequests;
}

} // namespace setupkit
