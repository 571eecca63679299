/*
 * Carries a window system's tops, controls, menus, clipboard and input over to real Win32 windows,
 * with text crossing as code page 1252 bytes. Start stores the listener and makes the classes, so
 * it precedes window creation; NewTop then makes the parent that NewControl needs. Each window
 * keeps its caller's object in GWLP_USERDATA, and TopProc hands that pointer back when it reports
 * to g_events. The caller runs the loop itself: Wait sleeps until there is input, Dispatch offers
 * keys to the listener and passes on the rest. The later functions imitate a person's clicks, keys
 * and menu choices through the same messages.
 */
#include "platform/win32/native_ui.h"

#include "platform/win32/native_system.h"

#include <windows.h>

#include <algorithm>

#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <cwctype>
#include <map>
#include <utility>

namespace w32ui {

namespace {

// IsOurTop recognises our top windows by this class name, so a window of another class gets no key
// handling in Dispatch.
constexpr wchar_t kTopClass[] = L"VexiloWindow";
constexpr wchar_t kClipboardClass[] = L"VexiloClipboard";
// The window property under which NewTop leaves the font that NewControl later gives to each
// child.
constexpr wchar_t kFontProperty[] = L"VexiloFont";
// A fixed code page, not the system's own, so the same bytes stand for the same letters whatever
// the user's locale is.
constexpr UINT kAnsi = 1252;

// Borrowed from the caller of Start and not deleted here. It is null before Start and after Stop,
// while messages may still arrive, hence the test before each use.
Events* g_events = nullptr;
HINSTANCE g_instance = nullptr;
HWND g_clipboardWindow = nullptr; // the listener, and the owner of our own texts
HWND g_otherProgram = nullptr;    // a script's "other program" on the clipboard
// Read when a window or an icon control is created, so SetIconFromFile has to run first for it to
// show there.
HICON g_icon = nullptr;
bool g_settingText = false; // our own SetWindowText: no EN_CHANGE is the person's
// Fonts by face and point size, shared between windows; a window must not delete the one it is
// given.
std::map<std::pair<std::wstring, int>, HFONT> g_fonts;

// Asks for the length first, then converts. The size is passed explicitly, so no terminator is
// needed or counted, and zero bytes inside the text survive.
std::wstring FromAnsi(const std::string& ansi) {
    if (ansi.empty())
        return {};
    int n = ::MultiByteToWideChar(kAnsi, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(kAnsi, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
    return wide;
}

// The reverse of FromAnsi, and lossy: a character that code page 1252 lacks becomes "?".
// WC_NO_BEST_FIT_CHARS stops the system from putting a look-alike there, such as "A" for an A with
// a macron.
std::string ToAnsi(const std::wstring& wide) {
    if (wide.empty())
        return {};
    int n = ::WideCharToMultiByte(kAnsi, WC_NO_BEST_FIT_CHARS, wide.data(),
                                  static_cast<int>(wide.size()), nullptr, 0, "?", nullptr);
    std::string ansi(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(kAnsi, WC_NO_BEST_FIT_CHARS, wide.data(),
                              static_cast<int>(wide.size()), ansi.data(), n, "?", nullptr);
    return ansi;
}

// The length the system reports may be larger than the real one, so the text is cut to the number
// of characters that were actually copied. The extra place is for the terminator.
std::wstring WindowTextOf(HWND hwnd) {
    int n = ::GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    n = ::GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

// Null for a null window, for one whose user pointer is not yet set, and for one that Destroy has
// cleared; callers treat these alike.
void* UserOf(HWND hwnd) {
    return hwnd ? reinterpret_cast<void*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

bool IsOurTop(HWND hwnd) {
    wchar_t name[32];
    return hwnd && ::GetClassNameW(hwnd, name, 32) && lstrcmpW(name, kTopClass) == 0;
}

// The comparison ignores case because the system's class is named "Edit" while NewControl asks for
// "EDIT".
bool IsEdit(HWND hwnd) {
    wchar_t name[16];
    return hwnd && ::GetClassNameW(hwnd, name, 16) && lstrcmpiW(name, L"Edit") == 0;
}

// The face that stands for a template's font: the dialog face of the
// system for "MS Sans Serif" and "Helv"; the system font (bold) for none.
HFONT FontFor(const std::string& fontName, int pointSize) {
    std::wstring face = fontName.empty() ? L"" : FromAnsi(fontName);
    if (face == L"MS Sans Serif" || face == L"Helv" || face == L"MS Shell Dlg")
        face = L"MS Shell Dlg";
    // A template without a font gets 10 points; one that names a font without a usable size gets
    // 8.
    int size = fontName.empty() ? 10 : (pointSize > 0 ? pointSize : 8);
    // The key holds the empty face of a nameless font, although "MS Shell Dlg" is used to create
    // it. That keeps this bold font apart from a normal one of the same size.
    auto key = std::make_pair(face, size);
    if (auto it = g_fonts.find(key); it != g_fonts.end())
        return it->second;
    HDC dc = ::GetDC(nullptr);
    // Points to pixels at the screen's resolution: 8 points at 96 per inch is 8 * 96 / 72, rounded
    // to 11. The minus sign asks for the height of the characters without the internal leading.
    int height = -::MulDiv(size, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, dc);
    HFONT font =
        ::CreateFontW(height, 0, 0, 0, fontName.empty() ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH, face.empty() ? L"MS Shell Dlg" : face.c_str());
    g_fonts[key] = font;
    return font;
}

// Handles the messages that the system sends to a top window and turns them into calls of
// g_events. It runs inside DispatchMessage, but also directly within calls such as SendMessage or
// SetWindowText, so the listener can be entered while one of this namespace's functions is still
// at work.
LRESULT CALLBACK TopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    void* user = UserOf(hwnd);
    switch (msg) {
    case WM_COMMAND: {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (!g_events)
            break;
        // Without a control handle the command is from a menu (high word 0) or an accelerator
        // (high word 1). The first kind alone is reported; PostMenuChoice builds the same form.
        if (!control) {
            if (HIWORD(wParam) == 0 && user)
                g_events->MenuChosen(user, LOWORD(wParam));
            return 0;
        }
        void* c = UserOf(control);
        // A control has no user pointer until NewControl has finished creating it, and none after
        // Destroy has cleared it. Notifications from those moments are dropped here.
        if (!c)
            return 0;
        switch (HIWORD(wParam)) {
        case BN_CLICKED:
            g_events->Clicked(c);
            break;
        // Sent when the person changes the selection; LB_SETCURSEL does not cause it, so
        // SelectItem is not echoed back as a choice.
        case LBN_SELCHANGE: {
            LRESULT index = ::SendMessageW(control, LB_GETCURSEL, 0, 0);
            if (index != LB_ERR)
                g_events->ListChose(c, static_cast<int>(index));
            break;
        }
        case EN_CHANGE:
            // An edit box sends this notification during SetWindowText too. Without the flag, text
            // set by the program would come back as typing.
            if (!g_settingText)
                g_events->EditTyped(c, ToAnsi(WindowTextOf(control)));
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_INITMENUPOPUP:
        // The high word is set for the system menu, which is not part of the bar; otherwise the
        // low word is the popup's position in the bar.
        if (!HIWORD(lParam) && g_events && user)
            g_events->MenuOpens(user, LOWORD(lParam));
        return 0;
    // Returning 0 without DefWindowProc keeps the window open, as the default handling would
    // destroy it. The listener decides, and the window goes when Destroy is called.
    case WM_CLOSE:
        if (g_events && user)
            g_events->CloseAsked(user);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // wParam is zero when the end of the session was called off after the question; then
        // nothing is reported.
        if (wParam && g_events)
            g_events->SessionEnds();
        return 0;
    case WM_EXITMENULOOP:
        if (g_events)
            g_events->MenuLoopEnded();
        break;
    // Still goes on to DefWindowProc, which gives the activated window the keyboard focus.
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && g_events && user)
            g_events->Activated(user);
        break;
    // The system sends this to the owner while a menu or a modal dialog runs its own loop and has
    // no messages left. Dispatch is not looping then, so this is where the listener gets a turn.
    case WM_ENTERIDLE:
        if (g_events)
            g_events->SystemLoopIdle();
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The texts and buttons stand on the dialog's face.
        ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_BTNFACE));
        // A system brush, which belongs to the system and must not be deleted. The text's
        // background colour set above matches it, so no differently coloured box appears behind
        // the letters.
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Serves both clipboard windows. Our own texts are owned by g_clipboardWindow and go unreported; a
// change by any other owner is reported, with true when the owner is a window of this process,
// such as g_otherProgram.
LRESULT CALLBACK ClipboardProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLIPBOARDUPDATE) {
        HWND owner = ::GetClipboardOwner();
        DWORD process = 0;
        if (owner)
            ::GetWindowThreadProcessId(owner, &process);
        if (hwnd == g_clipboardWindow && owner != g_clipboardWindow && g_events)
            g_events->ClipboardChanged(owner && process == ::GetCurrentProcessId());
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Replaces the whole content of the clipboard with one format. The owner window matters:
// ClipboardProc tells our own texts from others by it.
bool PutOnClipboard(HWND owner, UINT format, const void* data, std::size_t size) {
    bool ok = false;
    // One program at a time can hold the clipboard open, so opening is tried up to 20 times with a
    // pause of 5 ms after each failure.
    for (int attempt = 0; attempt < 20 && !ok; ++attempt) {
        ok = ::OpenClipboard(owner);
        if (!ok)
            ::Sleep(5); // another program has it open for a moment
    }
    if (!ok)
        return false;
    ::EmptyClipboard();
    // The clipboard takes movable global memory. Once SetClipboardData succeeds, the block belongs
    // to the system and must not be freed here; a block it refuses is still ours.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (mem) {
        if (void* p = ::GlobalLock(mem)) {
            std::memcpy(p, data, size);
            ::GlobalUnlock(mem);
            ok = ::SetClipboardData(format, mem) != nullptr;
        }
        if (!ok)
            ::GlobalFree(mem);
    }
    ::CloseClipboard();
    return ok;
}

// Makes the dialog's list of zero-separated pairs that ends with an empty string: "Text|*.txt"
// becomes "Text", zero, "*.txt", zero, zero.
std::wstring FilterText(const std::string& ansiFilter) {
    std::wstring f = FromAnsi(ansiFilter);
    for (wchar_t& c : f)
        if (c == L'|')
            c = L'\0';
    f.push_back(L'\0');
    f.push_back(L'\0');
    return f;
}

// Runs the system's modal dialog and returns when the person is done. Cancelling and an error both
// give false, with path left as it was.
bool FileDialog(Native owner, const std::string& ansiFilter, const std::string& extension,
                bool save, std::string& path) {
    // The structure below keeps bare pointers into these three strings, so they must live,
    // unchanged in size, until the dialog returns.
    std::wstring filter = FilterText(ansiFilter);
    std::wstring ext = FromAnsi(extension);
    std::wstring name(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = static_cast<HWND>(owner);
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    // OFN_NOCHANGEDIR keeps browsing from moving the process's current folder, on which relative
    // paths depend. Saving asks before it replaces a file; opening accepts existing files alone.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL ok = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
    if (!ok)
        return false;
    // The buffer is still 32768 characters long, so it is cut at the first zero before conversion;
    // otherwise the zeros would become part of the path.
    name.resize(::lstrlenW(name.c_str()));
    path = w32::ProgramPath(name);
    return !path.empty();
}

} // namespace

// Must succeed before windows are made, as it registers their class and sets g_instance. On
// failure why holds the step and the system's error number.
bool Start(Events* events, std::string& why) {
    g_events = events;
    g_instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TopProc;
    wc.hInstance = g_instance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = ::LoadIconW(g_instance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kTopClass;
    // Stop leaves the classes registered, so a second Start in the same process meets an existing
    // class, which is no failure.
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        why = "cannot register a window class (error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    WNDCLASSEXW cc{};
    cc.cbSize = sizeof cc;
    cc.lpfnWndProc = ClipboardProc;
    cc.hInstance = g_instance;
    cc.lpszClassName = kClipboardClass;
    ::RegisterClassExW(&cc);
    // A message-only window: it is not shown and has no place on the desktop, yet it can own the
    // clipboard and be told of its changes.
    g_clipboardWindow = ::CreateWindowExW(0, kClipboardClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, g_instance, nullptr);
    if (!g_clipboardWindow) {
        why = "cannot open a window (error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    ::AddClipboardFormatListener(g_clipboardWindow);
    return true;
}

// Ends the reports and removes the clipboard windows. Top windows are the caller's to destroy; the
// fonts and the icon stay for a later Start.
void Stop() {
    if (g_clipboardWindow) {
        ::RemoveClipboardFormatListener(g_clipboardWindow);
        ::DestroyWindow(g_clipboardWindow);
        g_clipboardWindow = nullptr;
    }
    if (g_otherProgram) {
        ::DestroyWindow(g_otherProgram);
        g_otherProgram = nullptr;
    }
    g_events = nullptr;
}

// Works out the base units of a dialog font, by which template coordinates are scaled to pixels.
// It uses the same cached font as NewTop, so the layout fits the text that is drawn.
Units UnitsOf(const std::string& fontName, int pointSize) {
    Units u;
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, FontFor(fontName, pointSize));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    SIZE size{};
    const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ::GetTextExtentPoint32W(dc, letters, 52, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // The average width of the 52 letters, rounded to the nearest pixel. A total of 338 gives 338
    // / 26 = 13, then (13 + 1) / 2 = 7, for an average of 6.5.
    u.baseX = static_cast<int>((size.cx / 26 + 1) / 2);
    u.baseY = static_cast<int>(tm.tmHeight);
    if (u.baseX <= 0)
        u.baseX = 6;
    if (u.baseY <= 0)
        u.baseY = 13;
    return u;
}

// Creates the window hidden; Show brings it up. w and h are the client area's size without a menu,
// and SetMenu later grows the window for the bar. The user pointer is set after creation, so
// messages sent during it reach no user object.
Native NewTop(void* user, const std::string& ansiTitle, const Frame& frame, int x, int y, int w,
              int h, Native owner, const std::string& fontName, int pointSize) {
    DWORD style = WS_OVERLAPPED;
    if (frame.caption)
        style |= WS_CAPTION;
    else if (frame.dialogFrame)
        style |= WS_DLGFRAME;
    if (frame.systemMenu)
        style |= WS_SYSMENU;
    if (frame.minimizeBox)
        style |= WS_MINIMIZEBOX;
    if (!frame.dialogFrame)
        style |= WS_THICKFRAME;
    DWORD exStyle = frame.dialogFrame ? WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT : 0;
    // Widens the wanted client area to the outer size. The rectangle's left and top become
    // negative, which is why differences are passed as width and height.
    RECT r{0, 0, w, h};
    ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    // A negative x leaves the place to the system, and y is then ignored.
    HWND hwnd =
        ::CreateWindowExW(exStyle, kTopClass, FromAnsi(ansiTitle).c_str(), style,
                          x < 0 ? CW_USEDEFAULT : x, x < 0 ? CW_USEDEFAULT : y, r.right - r.left,
                          r.bottom - r.top, static_cast<HWND>(owner), nullptr, g_instance, nullptr);
    if (!hwnd)
        return nullptr;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(user));
    ::SetPropW(hwnd, kFontProperty, FontFor(fontName, pointSize));
    if (g_icon) {
        ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(g_icon));
        ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(g_icon));
    }
    return hwnd;
}

// Creates a hidden child of a window made by NewTop, whose font it takes over. Positions are
// pixels in the parent's client area.
Native NewControl(Native top, void* user, Control kind, const std::string& ansiText, int x, int y,
                  int w, int h, bool hasVScroll, bool hasHScroll, bool multiLine) {
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD;
    DWORD exStyle = 0;
    switch (kind) {
    case Control::PushButton:
        cls = L"BUTTON";
        style |= BS_PUSHBUTTON;
        break;
    case Control::DefPushButton:
        cls = L"BUTTON";
        style |= BS_DEFPUSHBUTTON;
        break;
    case Control::CheckBox:
        cls = L"BUTTON";
        style |= BS_CHECKBOX; // not automatic: the window system owns the check
        break;
    case Control::RadioButton:
        cls = L"BUTTON";
        // Not automatic either: a click is reported, and the mark changes when SetCheck is called.
        style |= BS_RADIOBUTTON;
        break;
    case Control::GroupBox:
        cls = L"BUTTON";
        style |= BS_GROUPBOX;
        break;
    case Control::TextLeft:
        style |= SS_LEFT;
        break;
    case Control::TextCenter:
        style |= SS_CENTER;
        break;
    case Control::TextRight:
        style |= SS_RIGHT;
        break;
    case Control::TextNoWrap:
        style |= SS_LEFTNOWORDWRAP;
        break;
    case Control::Frame:
        style |= SS_ETCHEDFRAME;
        break;
    case Control::Rect:
        style |= SS_GRAYRECT;
        break;
    case Control::Icon:
        style |= SS_ICON | SS_CENTERIMAGE;
        break;
    case Control::Edit:
        cls = L"EDIT";
        style |= ES_AUTOHSCROLL | (multiLine ? ES_MULTILINE | ES_AUTOVSCROLL : 0);
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    case Control::ListBox:
        cls = L"LISTBOX";
        // LBS_NOTIFY is what makes the list send LBN_SELCHANGE to TopProc. LBS_NOINTEGRALHEIGHT
        // keeps the exact height asked for instead of rounding it down to whole rows.
        style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
        if (hasHScroll)
            style |= WS_HSCROLL;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    }
    // A list box has had its vertical bar added above, whatever hasVScroll says.
    if (hasVScroll && kind != Control::ListBox)
        style |= WS_VSCROLL;
    // An icon control gets no text, because the system would take the text of such a control as
    // the name of an icon resource.
    HWND hwnd =
        ::CreateWindowExW(exStyle, cls, kind == Control::Icon ? L"" : FromAnsi(ansiText).c_str(),
                          style, x, y, w, h, static_cast<HWND>(top), nullptr, g_instance, nullptr);
    if (!hwnd)
        return nullptr;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(user));
    if (HANDLE font = ::GetPropW(static_cast<HWND>(top), kFontProperty))
        ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (kind == Control::Icon && g_icon)
        ::SendMessageW(hwnd, STM_SETICON, reinterpret_cast<WPARAM>(g_icon), 0);
    return hwnd;
}

// The pointer is cleared first because destruction itself sends messages, and those must not reach
// the caller's object. IsWindow covers a control that has already gone together with its top
// window.
void Destroy(Native window) {
    if (window && ::IsWindow(static_cast<HWND>(window))) {
        ::SetWindowLongPtrW(static_cast<HWND>(window), GWLP_USERDATA, 0);
        ::DestroyWindow(static_cast<HWND>(window));
    }
}

void SetText(Native window, const std::string& ansiText) {
    HWND hwnd = static_cast<HWND>(window);
    std::wstring text = FromAnsi(ansiText);
    // Setting the same text again would move the caret of an edit box to the start and repaint for
    // nothing, for instance when the program repeats what the person has just typed.
    if (WindowTextOf(hwnd) == text)
        return;
    // SetWindowText sends its notifications before it returns, so the flag needs to cover just
    // this call.
    g_settingText = true;
    ::SetWindowTextW(hwnd, text.c_str());
    g_settingText = false;
}

void Enable(Native window, bool enabled) {
    ::EnableWindow(static_cast<HWND>(window), enabled);
}

void Show(Native window, bool visible, bool activate) {
    HWND hwnd = static_cast<HWND>(window);
    if (visible == (::IsWindowVisible(hwnd) != FALSE))
        return;
    ::ShowWindow(hwnd, !visible ? SW_HIDE : activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    // Paints a new top window at once, rather than when the queue next runs empty.
    if (visible && IsOurTop(hwnd))
        ::UpdateWindow(hwnd);
}

// Tells whether the window and its parents are all marked as shown; it may still be covered by
// other windows.
bool IsShown(Native window) {
    return ::IsWindowVisible(static_cast<HWND>(window)) != FALSE;
}

// Changes the mark without a BN_CLICKED, so the listener does not hear of it as a click.
void SetCheck(Native button, bool checked) {
    ::SendMessageW(static_cast<HWND>(button), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED,
                   0);
}

// Draws the button pressed or released; this alone does not count as a click.
void SetPushed(Native button, bool pushed) {
    ::SendMessageW(static_cast<HWND>(button), BM_SETSTATE, pushed ? TRUE : FALSE, 0);
}

void SetDefault(Native button, bool isDefault) {
    ::SendMessageW(static_cast<HWND>(button), BM_SETSTYLE,
                   isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// Keeps the first keep entries and puts the new ones after them. Drawing is off meanwhile, so the
// list is repainted once at the end instead of after each change.
void ReplaceItems(Native list, std::size_t keep, const std::vector<std::string>& ansiItems) {
    HWND hwnd = static_cast<HWND>(list);
    ::SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    LRESULT count = ::SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
    // Deletes from the end, so the remaining indexes stay valid. With 5 entries and keep 2 it
    // removes 4, 3 and 2; when keep is at least the count, nothing goes.
    for (LRESULT i = count; i-- > static_cast<LRESULT>(keep);)
        ::SendMessageW(hwnd, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    for (const std::string& item : ansiItems)
        ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FromAnsi(item).c_str()));
    ::SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

// An index of -1 clears the selection.
void SelectItem(Native list, int index) {
    ::SendMessageW(static_cast<HWND>(list), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The positions count characters, with end exclusive; 0 and -1 select the whole text.
void SelectText(Native edit, int start, int end) {
    ::SendMessageW(static_cast<HWND>(edit), EM_SETSEL, static_cast<WPARAM>(start),
                   static_cast<LPARAM>(end));
}

void Focus(Native window) {
    HWND hwnd = static_cast<HWND>(window);
    if (::GetFocus() != hwnd)
        ::SetFocus(hwnd);
}

void Raise(Native top) {
    ::SetWindowPos(static_cast<HWND>(top), HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PlaceAt(Native top, int x, int y) {
    ::SetWindowPos(static_cast<HWND>(top), nullptr, x, y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The outer rectangle in screen coordinates, frame included; right and bottom lie just past the
// last pixel.
void FrameRect(Native top, int& left, int& top_, int& right, int& bottom) {
    RECT r{};
    ::GetWindowRect(static_cast<HWND>(top), &r);
    left = r.left;
    top_ = r.top;
    right = r.right;
    bottom = r.bottom;
}

void ClientOrigin(Native top, int& x, int& y) {
    POINT p{0, 0};
    ::ClientToScreen(static_cast<HWND>(top), &p);
    x = p.x;
    y = p.y;
}

void WorkArea(int& left, int& top_, int& right, int& bottom) {
    // The primary screen without the taskbar. The values set here remain if the system cannot
    // answer.
    RECT r{0, 0, 1024, 768};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    left = r.left;
    top_ = r.top;
    right = r.right;
    bottom = r.bottom;
}

bool OpenDocument(const std::string& path) {
    std::wstring wide = w32::Wide(path);
    HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute returns a number in the form of a handle: values up to 32 are errors.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// Takes the bytes of an .ico file: a header of 6 bytes, then 16 for each image's entry. Data too
// short for one entry, or without a suitable image, leaves the icon as it was.
void SetIconFromFile(const unsigned char* data, std::size_t size) {
    if (!data || size < 6 + 16)
        return;
    // The icon directory's entries: the largest image up to 32 pixels.
    const unsigned count = data[4] | (data[5] << 8);
    int best = -1, bestSize = 0;
    // The second condition keeps each entry read here wholly inside the data, even when the
    // header's count claims more.
    for (unsigned i = 0; i < count && 6 + 16 * (i + 1) <= size; ++i) {
        // The width has one byte, in which 0 stands for 256. From images of 16, 32 and 48 pixels
        // the one of 32 is taken; of two equal widths, the first.
        int w = data[6 + 16 * i] ? data[6 + 16 * i] : 256;
        if (w <= 32 && w > bestSize) {
            best = static_cast<int>(i);
            bestSize = w;
        }
    }
    if (best < 0)
        return;
    const unsigned char* e = data + 6 + 16 * best;
    // Both numbers are stored with the lowest byte first and are put together byte by byte, so the
    // data needs no alignment.
    DWORD bytes = e[8] | (e[9] << 8) | (e[10] << 16) | (static_cast<DWORD>(e[11]) << 24);
    DWORD offset = e[12] | (e[13] << 8) | (e[14] << 16) | (static_cast<DWORD>(e[15]) << 24);
    // The offset is tested first so that size - offset cannot wrap round; adding the two numbers
    // instead could overflow and let a wrong range pass.
    if (offset > size || bytes > size - offset)
        return;
    g_icon = ::CreateIconFromResourceEx(const_cast<PBYTE>(data + offset), bytes, TRUE, 0x00030000,
                                        bestSize, bestSize, LR_DEFAULTCOLOR);
}

// Brings the window's menu bar in line with bar. Where the shape fits, the present menu stays and
// just its grayed states are set, so its handles remain valid; otherwise a new menu is built. An
// empty bar removes the menu.
void SetMenu(Native top, const std::vector<MenuEntry>& bar) {
    HWND hwnd = static_cast<HWND>(top);
    HMENU old = ::GetMenu(hwnd);
    // The same shape: only the states of the items change.
    auto sameShape = [&](HMENU menu) {
        if (!menu || ::GetMenuItemCount(menu) != static_cast<int>(bar.size()))
            return false;
        for (std::size_t p = 0; p < bar.size(); ++p) {
            HMENU popup = ::GetSubMenu(menu, static_cast<int>(p));
            if (!popup || ::GetMenuItemCount(popup) != static_cast<int>(bar[p].items.size()))
                return false;
            for (std::size_t i = 0; i < bar[p].items.size(); ++i)
                if (!bar[p].items[i].separator && ::GetMenuItemID(popup, static_cast<int>(i)) !=
                                                      static_cast<UINT>(bar[p].items[i].id))
                    return false;
        }
        return true;
    };
    if (sameShape(old)) {
        for (std::size_t p = 0; p < bar.size(); ++p) {
            HMENU popup = ::GetSubMenu(old, static_cast<int>(p));
            ::EnableMenuItem(old, static_cast<UINT>(p),
                             MF_BYPOSITION | (bar[p].grayed ? MF_GRAYED : MF_ENABLED));
            for (std::size_t i = 0; i < bar[p].items.size(); ++i)
                if (!bar[p].items[i].separator)
                    ::EnableMenuItem(popup, static_cast<UINT>(i),
                                     MF_BYPOSITION |
                                         (bar[p].items[i].grayed ? MF_GRAYED : MF_ENABLED));
        }
        ::DrawMenuBar(hwnd);
        return;
    }
    // Read before the bar is replaced, since a menu bar takes its height from the client area.
    RECT client{};
    ::GetClientRect(hwnd, &client);
    HMENU menu = nullptr;
    if (!bar.empty()) {
        menu = ::CreateMenu();
        for (const MenuEntry& p : bar) {
            HMENU popup = ::CreatePopupMenu();
            for (const MenuEntry& item : p.items) {
                if (item.separator)
                    ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
                else
                    ::AppendMenuW(popup, MF_STRING | (item.grayed ? MF_GRAYED : MF_ENABLED),
                                  static_cast<UINT_PTR>(item.id), FromAnsi(item.ansiText).c_str());
            }
            ::AppendMenuW(menu, MF_POPUP | (p.grayed ? MF_GRAYED : MF_ENABLED),
                          reinterpret_cast<UINT_PTR>(popup), FromAnsi(p.ansiText).c_str());
        }
    }
    ::SetMenu(hwnd, menu);
    // SetMenu lets go of the former menu without freeing it. DestroyMenu frees its popups too; the
    // new menu belongs to the window from now on.
    if (old)
        ::DestroyMenu(old);
    // The client area keeps its size under the new bar.
    RECT r{0, 0, client.right, client.bottom};
    ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)),
                         menu != nullptr,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    ::SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Works on the window's own copy of the system menu; the close button in the caption follows the
// state of this item.
void SetCloseEnabled(Native top, bool enabled) {
    if (HMENU system = ::GetSystemMenu(static_cast<HWND>(top), FALSE))
        ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Handles the messages that are waiting and returns without blocking. The result counts all
// messages taken out, including those dropped below, so 0 means that the queue was empty.
int Dispatch() {
    int count = 0;
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        ++count;
        if (m.message == WM_QUIT)
            continue; // the window system ends its own loop
        HWND top = m.hwnd ? ::GetAncestor(m.hwnd, GA_ROOT) : nullptr;
        // Messages for windows under another kind of top, such as the system's dialogs, pass
        // through untouched.
        bool ours = IsOurTop(top);
        switch (m.message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            if (ours && g_events) {
                bool release = m.message == WM_KEYUP || m.message == WM_SYSKEYUP;
                bool system = m.message == WM_SYSKEYDOWN || m.message == WM_SYSKEYUP;
                // Null when the key went to the top window itself and no control has the focus.
                void* focus = m.hwnd == top ? nullptr : UserOf(m.hwnd);
                // A false answer means that the listener has used up the key. Skipping
                // TranslateMessage then also keeps its character from being made, so an edit box
                // does not receive it.
                if (!g_events->Key(UserOf(top), focus, release, system,
                                   static_cast<unsigned>(m.wParam),
                                   static_cast<std::uint32_t>(m.lParam)))
                    continue;
            }
            break;
        case WM_CHAR:
        case WM_DEADCHAR:
            // Typing is an edit box's; the window system makes its own
            // characters from the keys it is given.
            if (ours && !IsEdit(m.hwnd))
                continue;
            break;
        default:
            break;
        }
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
    return count;
}

// Sleeps until the event is set, input arrives or the time is over; the caller finds out which.
// MWMO_INPUTAVAILABLE also wakes it for input that was seen earlier but is still queued. A null
// event leaves input and time alone.
void Wait(void* event, unsigned timeoutMs) {
    HANDLE handles[1] = {static_cast<HANDLE>(event)};
    ::MsgWaitForMultipleObjectsEx(event ? 1 : 0, event ? handles : nullptr, timeoutMs, QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
}

bool ClipboardOffersText() {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

// Gives at most count UTF-16 units from the start of the clipboard's text. On false, ansiText is
// unchanged. Plain CF_TEXT is covered as well, as the system offers it converted to Unicode.
bool ClipboardTextStart(std::string& ansiText, std::size_t count) {
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT))
        return false;
    bool ok = false;
    for (int attempt = 0; attempt < 20 && !ok; ++attempt) {
        ok = ::OpenClipboard(g_clipboardWindow);
        if (!ok)
            ::Sleep(5);
    }
    if (!ok)
        return false;
    ok = false;
    if (HANDLE mem = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(::GlobalLock(mem))) {
            // The size of the memory block limits the search as well, so a text that another
            // program left without a terminator is not read past its end.
            std::size_t max = std::min(::GlobalSize(mem) / sizeof(wchar_t), count);
            std::size_t n = 0;
            while (n < max && p[n])
                ++n;
            // Copied before the unlock: the memory belongs to the clipboard, may change after it
            // is closed, and must not be freed here.
            ansiText = ToAnsi(std::wstring(p, n));
            ::GlobalUnlock(mem);
            ok = true;
        }
    }
    ::CloseClipboard();
    return ok;
}

// Owned by g_clipboardWindow, so ClipboardProc does not report this change back. The size includes
// the terminating zero that the format requires.
void SetClipboardText(const std::string& ansiText) {
    std::wstring text = FromAnsi(ansiText);
    PutOnClipboard(g_clipboardWindow, CF_UNICODETEXT, text.c_str(),
                   (text.size() + 1) * sizeof(wchar_t));
}

// Uses a second window as owner, so ClipboardProc reports the change, with true because the window
// is of this process. A null text puts a picture there instead, which leaves the clipboard without
// any text.
void SetClipboardAsAnotherProgram(const std::string* utf8Text) {
    if (!g_otherProgram)
        g_otherProgram = ::CreateWindowExW(0, kClipboardClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                           nullptr, g_instance, nullptr);
    if (utf8Text) {
        std::wstring text = w32::Wide(*utf8Text);
        PutOnClipboard(g_otherProgram, CF_UNICODETEXT, text.c_str(),
                       (text.size() + 1) * sizeof(wchar_t));
    } else {
        // A picture of one white pixel.
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = 1;
        header.biHeight = 1;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        // The format is the header followed directly by the pixels; one pixel of 32 bits fills a
        // row of 4 bytes, with no padding.
        unsigned char dib[sizeof header + 4];
        std::memcpy(dib, &header, sizeof header);
        std::memset(dib + sizeof header, 0xFF, 4);
        PutOnClipboard(g_otherProgram, CF_DIB, dib, sizeof dib);
    }
}

bool OpenFileDialog(Native owner, const std::string& ansiFilter, std::string& path) {
    return FileDialog(owner, ansiFilter, "", false, path);
}

bool SaveFileDialog(Native owner, const std::string& ansiFilter, const std::string& extension,
                    std::string& path) {
    return FileDialog(owner, ansiFilter, extension, true, path);
}

void Beep() {
    ::MessageBeep(MB_OK);
}

// The high bit tells that the key is down at this moment. This is the keyboard's own state, not
// the table that PostKey sets for the thread.
bool KeyDown(unsigned vk) {
    return (::GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0;
}

// Presses and releases in the middle of the control, so the button's own code makes the
// BN_CLICKED. The listener's Clicked has thus run by the time this returns.
void PostClick(Native control) {
    HWND hwnd = static_cast<HWND>(control);
    RECT r{};
    ::GetClientRect(hwnd, &r);
    LPARAM at = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
    // Sent, as BM_CLICK sends them: nothing the system does meanwhile (a
    // window manager's activation of a window) comes between the press and
    // the release.
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

void PostListClick(Native list, int index) {
    HWND hwnd = static_cast<HWND>(list);
    // The person scrolls the entry into view, then clicks it.
    RECT client{};
    ::GetClientRect(hwnd, &client);
    RECT item{};
    // Fails for an index that is not in the list; then nothing is clicked.
    if (::SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return;
    // Scrolling moves the entry, so its rectangle is asked for again; the earlier one would aim at
    // another row.
    if (item.top < client.top || item.bottom > client.bottom) {
        ::SendMessageW(hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        ::SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
    }
    LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

// Posts a key to the queue, where Dispatch offers it to the listener like a real one.
void PostKey(Native top, bool release, unsigned vk, std::uint32_t keyData, bool shift, bool control,
             bool alt) {
    // A posted key does not change the key state, so the thread's table is set directly;
    // TranslateMessage looks there for Shift and the like. It is set at once while the message
    // waits, so a second PostKey before Dispatch would replace the modifiers of the first.
    BYTE state[256] = {};
    if (shift)
        state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    if (control)
        state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    if (alt)
        state[VK_MENU] = state[VK_LMENU] = 0x80;
    if (!release && vk < 256)
        state[vk] |= 0x80;
    ::SetKeyboardState(state);
    HWND focus = ::GetFocus();
    // The focused control gets the key when it is inside this window, otherwise the window itself,
    // as Dispatch expects.
    HWND target = focus && ::GetAncestor(focus, GA_ROOT) == static_cast<HWND>(top)
                      ? focus
                      : static_cast<HWND>(top);
    // Windows sends keys held with Alt, and F10, as system keys: F with alt set is posted as
    // WM_SYSKEYDOWN with bit 29 set.
    bool system = alt || vk == VK_F10 || (vk == VK_MENU && !release);
    UINT msg = release ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    if (alt && !release)
        keyData |= 1u << 29; // the context code: Alt is held
    ::PostMessageW(target, msg, vk, static_cast<LPARAM>(keyData));
}

// The position in the bar of the popup that holds the command, or -1 when there is no bar or no
// such item.
int MenuPopupOf(Native top, int id) {
    HMENU bar = ::GetMenu(static_cast<HWND>(top));
    for (int p = 0; bar && p < ::GetMenuItemCount(bar); ++p)
        if (HMENU popup = ::GetSubMenu(bar, p))
            for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
                if (::GetMenuItemID(popup, i) == static_cast<UINT>(id))
                    return p;
    return -1;
}

int MenuPopupCount(Native top) {
    HMENU bar = ::GetMenu(static_cast<HWND>(top));
    return bar ? ::GetMenuItemCount(bar) : 0;
}

// Sends what the system sends just before it shows a popup, without showing one. TopProc calls
// MenuOpens, so the listener can bring the items up to date, and no menu loop starts.
void OpenMenuPopup(Native top, int index) {
    HWND hwnd = static_cast<HWND>(top);
    HMENU bar = ::GetMenu(hwnd);
    HMENU popup = bar ? ::GetSubMenu(bar, index) : nullptr;
    if (!popup)
        return;
    ::SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    ::SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                   MAKELPARAM(index, FALSE));
}

bool MenuItemGrayed(Native top, int id) {
    HMENU bar = ::GetMenu(static_cast<HWND>(top));
    // An id that is not in the menu gives all bits set, as does a missing bar; both count as
    // grayed, since neither can be chosen.
    UINT state = bar ? ::GetMenuState(bar, static_cast<UINT>(id), MF_BYCOMMAND) : 0xFFFFFFFFu;
    return state == 0xFFFFFFFFu || (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

// Takes the way of Alt and a letter: 'F' is passed on as 'f'. The real menu opens when Dispatch
// handles the message, and its loop runs inside that call until the menu closes; meanwhile the
// listener hears SystemLoopIdle, then MenuLoopEnded.
void OpenMenuByLetter(Native top, unsigned vk) {
    HWND hwnd = static_cast<HWND>(top);
    ::SetForegroundWindow(hwnd);
    ::PostMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(::towlower(vk)));
}

// The zero high word and the null control are the marks by which TopProc knows a menu choice.
void PostMenuChoice(Native top, int id) {
    ::PostMessageW(static_cast<HWND>(top), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Goes through the system command, as the close button does; DefWindowProc turns it into WM_CLOSE,
// which TopProc reports as CloseAsked.
void PostClose(Native top) {
    ::PostMessageW(static_cast<HWND>(top), WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace w32ui
