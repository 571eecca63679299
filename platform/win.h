// The Windows-like API that the calculator and the installer dialogs call.
//
// This is our own small window system: windows with classes and window
// procedures, child controls built from dialog templates, a message queue,
// modal dialogs with a nested message loop, menus, and a few system calls.
// It keeps the Windows names and message numbers so that the calculator's
// code reads as a Windows program does. What a call does here is written
// beside it; where it differs from what a Windows programmer would expect,
// the comment says so.
//
// The window system draws nothing itself: a Screen (platform/screen.h) shows
// the windows and feeds input. The in-memory screen runs without a display
// (tests, vexilo-drive); the Qt screen (platform/qt/) draws on the desktop.
//
// Texts are 8-bit Windows ANSI (code page 1252) everywhere in this API.
// Everything runs on one thread.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t; // wide enough to carry a pointer (WM_USER+5)
using LPARAM = std::intptr_t;  // wide enough to carry a pointer
using LRESULT = std::intptr_t;
using ATOM = WORD;

struct WindowObject; // owned by the window system
struct MenuObject;
struct ModuleObject;
using HWND = WindowObject*;
using HMENU = MenuObject*;
using HINSTANCE = const ModuleObject*; // a module: its name and its resources
using HICON = const void*;
using HCURSOR = const void*;
using HBRUSH = std::uintptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = DLGPROC;

constexpr WORD LOWORD(std::uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELONG(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return MAKELONG(lo, hi);
}

struct POINT {
    LONG x, y;
};
struct RECT {
    LONG left, top, right, bottom;
};

// WM_CREATE's lParam points to this.
struct CREATESTRUCT {
    LPARAM lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    DWORD style;
    const char* lpszName;
    const char* lpszClass;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
// A key pressed or released while Alt is held (and Ctrl is not), the Alt
// key itself included: the keys of the menus and mnemonics, not typing.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
constexpr UINT WM_CHANGECBCHAIN = 0x030D;
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100; // lParam: the mnemonic key (Alt with a letter)
constexpr WPARAM SC_RESTORE = 0xF120;

// WM_COMMAND, as in Windows 3.1: wParam is the control or menu identifier,
// the high word of lParam the notification code. The low word of lParam is
// always 0 here (a window handle does not fit into 16 bits).
constexpr WORD BN_CLICKED = 0;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;

// WM_GETDLGCODE: which keys a control of a dialog takes itself, and what it
// is to the dialog manager. wParam is the virtual-key code of the key the
// dialog manager is about to handle (0 when it only asks).
constexpr UINT DLGC_WANTARROWS = 0x0001;      // the arrow keys
constexpr UINT DLGC_WANTTAB = 0x0002;         // Tab
constexpr UINT DLGC_WANTALLKEYS = 0x0004;     // every key (Enter and Escape too)
constexpr UINT DLGC_HASSETSEL = 0x0008;       // an edit box: EM_SETSEL selects its text
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;   // the default push button
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020; // another push button
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080; // typing: letters are not mnemonics
constexpr UINT DLGC_STATIC = 0x0100;    // a text or group box: takes no focus
constexpr UINT DLGC_BUTTON = 0x2000;    // a button of any kind

// Dialog command identifiers
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Buttons
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3; // wParam nonzero: drawn pushed; 0: released
constexpr UINT BM_CLICK = 0x00F5;    // the control is clicked as by the mouse
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_PUSHED = 4;

// Edit boxes
constexpr UINT EM_GETSEL = 0x00B0;    // returns MAKELONG(start, end)
constexpr UINT EM_SETSEL = 0x00B1;    // Windows 3.1 form: lParam = MAKELONG(start, end)
constexpr UINT EM_LIMITTEXT = 0x00C5; // wParam = the most characters the box takes

// List boxes
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr LRESULT LB_ERR = -1;

// ---------------------------------------------------------------------------
// Styles
// ---------------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_SETFONT = 0x0040;

constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_TYPEMASK = 0xF;

constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_BLACKRECT = 0x4;
constexpr DWORD SS_GRAYRECT = 0x5;
constexpr DWORD SS_WHITERECT = 0x6;
constexpr DWORD SS_BLACKFRAME = 0x7;
constexpr DWORD SS_GRAYFRAME = 0x8;
constexpr DWORD SS_WHITEFRAME = 0x9;
constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOPREFIX = 0x80;

constexpr DWORD ES_LEFT = 0x0;
constexpr DWORD ES_CENTER = 0x1;
constexpr DWORD ES_RIGHT = 0x2;
constexpr DWORD ES_MULTILINE = 0x4;
constexpr DWORD ES_UPPERCASE = 0x8;
constexpr DWORD ES_LOWERCASE = 0x10;
constexpr DWORD ES_PASSWORD = 0x20;
constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_NOHIDESEL = 0x100;
constexpr DWORD ES_OEMCONVERT = 0x400;

constexpr DWORD LBS_NOTIFY = 0x1;
constexpr DWORD LBS_SORT = 0x2;
constexpr DWORD LBS_STANDARD = 0x00A00003;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

constexpr int DLGWINDOWEXTRA = 30;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_BTNFACE = 15;

// ShowWindow
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNOACTIVATE = 4;

// Menus
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SYSMENU = 0x2000;

// PeekMessage
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Virtual keys
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;      // ;:
constexpr int VK_OEM_PLUS = 0xBB;   // =+
constexpr int VK_OEM_COMMA = 0xBC;  // ,<
constexpr int VK_OEM_MINUS = 0xBD;  // -_
constexpr int VK_OEM_PERIOD = 0xBE; // .>
constexpr int VK_OEM_2 = 0xBF;      // /?
constexpr int VK_OEM_3 = 0xC0;      // `~
constexpr int VK_OEM_4 = 0xDB;      // [{
constexpr int VK_OEM_5 = 0xDC;      // \|
constexpr int VK_OEM_6 = 0xDD;      // ]}
constexpr int VK_OEM_7 = 0xDE;      // '"

// MessageBeep
constexpr UINT MB_OK = 0;

// ---------------------------------------------------------------------------
// Window classes and windows
// ---------------------------------------------------------------------------

// Registers a window class. Returns a nonzero atom, or 0 when a class of that
// name is already registered (as a second registration fails on Windows).
ATOM RegisterClass(const WNDCLASS* wc);

// Whether a class of that name is registered (case-insensitive). Serves the
// "previous instance" test of a program entry: a second calculator in the same
// process finds the class of the first.
BOOL ClassRegistered(const char* className);

// The window that hwnd stands for still exists.
BOOL IsWindow(HWND hwnd);

// Destroys a window, its children and the windows it owns: WM_DESTROY is sent
// to the window first, then to its children. A modal dialog loop whose window
// is destroyed ends. Returns FALSE for a window that no longer exists.
BOOL DestroyWindow(HWND hwnd);

// Calls the window procedure directly and returns its result. A window that no
// longer exists gets nothing and 0 is returned.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Puts a message at the end of the queue. hwnd may be nullptr (a thread
// message, as for WM_QUIT). Always succeeds.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Ends the message loop: WM_QUIT with the code is retrieved after the
// messages already queued.
void PostQuitMessage(int exitCode);

// Takes the next message for hwnd (or any window when hwnd is nullptr) from
// the queue, waiting for input from the screen while none is there. Returns
// FALSE for WM_QUIT, TRUE otherwise.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);

// As GetMessage, without waiting: the screen is asked for input that is
// already waiting, and FALSE is returned when no message is there. With
// PM_REMOVE the message is taken out of the queue.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);

// Does nothing: key messages carry their virtual-key code and key data, and no
// WM_CHAR is generated (the calculator reads only key-down and key-up).
BOOL TranslateMessage(const MSG* msg);

// Calls the window procedure of msg->hwnd with the message.
LRESULT DispatchMessage(const MSG* msg);

// The default window procedure: WM_CLOSE destroys the window; WM_SYSCOMMAND
// SC_CLOSE sends WM_CLOSE; WM_GETTEXT and WM_SETTEXT read and write the text.
// WM_SYSKEYDOWN of a letter or digit (Alt with it) is WM_SYSCOMMAND
// SC_KEYMENU with the key: the popup of the window's menu bar whose
// mnemonic it is opens, with its first item chosen, and takes the keys
// until it closes; a key that is no menu's mnemonic sounds the default
// beep.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Gives the keyboard focus to hwnd, sending WM_KILLFOCUS and WM_SETFOCUS.
// Returns the window that had it.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// Enables or disables a window (WM_ENABLE is sent). Returns whether it was
// disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Shows or hides a window. Showing a top-level window sends WM_SHOWWINDOW
// (wParam TRUE) and then, for a window that is not disabled, WM_ACTIVATE.
// Returns whether it was visible before.
// SW_SHOWNOACTIVATE shows a top-level window without activating it: the
// window that takes input stays in front (FrontWindow), and the screen
// leaves the keyboard with it.
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL IsWindowVisible(HWND hwnd);
// Puts a top-level window over the others on the screen, without
// activating it.
BOOL BringWindowToTop(HWND hwnd);
// Not a Windows call: the window (not shown yet) opens beside its owner on
// the screen, to the right where there is room, instead of over it; for the
// windows that stand next to the calculator. Windows programs place such a
// window themselves from their owner's screen rectangle, which the window
// system does not know here (only the screen does).
void PlaceBesideOwner(HWND hwnd);

HWND GetParent(HWND hwnd); // the parent of a child, else the owner
HWND GetDlgItem(HWND dlg, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetDlgItemText(HWND dlg, int id, const char* text);
// Copies at most size - 1 characters and the terminator; returns the count copied.
UINT GetDlgItemText(HWND dlg, int id, char* buffer, int size);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
// Checks the button last and unchecks the others from first to last.
BOOL CheckRadioButton(HWND dlg, int first, int last, int check);

// The client rectangle in pixels of the screen's own dialog-unit conversion.
BOOL GetWindowRect(HWND hwnd, RECT* rect);

// ---------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------

// Creates a modeless dialog from dialog template `templateId` of module inst.
// When the template names a class, the dialog is a window of that class and
// its messages go to the class's window procedure (proc must then be null);
// otherwise the dialog's own default procedure calls proc. WM_CREATE (for a
// class window) or WM_INITDIALOG with `param` (for a dialog procedure) is sent
// after the controls exist. Returns nullptr when the template is missing.
HWND CreateDialogParam(HINSTANCE inst, int templateId, HWND parent, DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE inst, int templateId, HWND parent, DLGPROC proc) {
    return CreateDialogParam(inst, templateId, parent, proc, 0);
}

// Shows a modal dialog: the owner is disabled while it is open, a nested
// message loop runs until EndDialog, then the owner is enabled and activated
// again. Returns the result passed to EndDialog, or -1 when the template is
// missing.
int DialogBoxParam(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc, LPARAM param);
inline int DialogBox(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc) {
    return DialogBoxParam(inst, templateId, owner, proc, 0);
}

// Ends the modal dialog with a result; it is destroyed when its loop returns.
BOOL EndDialog(HWND dlg, int result);

// The dialog manager's keyboard for a modeless dialog: a key message for
// the dialog or one of its controls is taken as a modal dialog takes it
// (Tab and the arrows move the focus, Enter presses the focused or default
// push button, Space the focused button, a letter is a mnemonic); returns
// TRUE when it was a key message of the dialog.
BOOL IsDialogMessage(HWND dlg, MSG* msg);

// The dialog procedure's default handling (the dialog window's own
// procedure): Escape is IDCANCEL and Enter the default push button's
// identifier; both are sent as WM_COMMAND to the dialog.
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// A callable instance of a dialog procedure: here the procedure itself.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE inst);
void FreeProcInstance(FARPROC proc);

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------
HMENU GetMenu(HWND hwnd);
// The system menu: Restore, Move, Size, Minimize, Maximize, Close.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Returns the previous state (MF_ENABLED or MF_GRAYED), or -1 for no such item.
int EnableMenuItem(HMENU menu, UINT id, UINT enable);
// MF_GRAYED, MF_ENABLED, or -1 for no such item.
int GetMenuState(HMENU menu, UINT id, UINT flags);

// ---------------------------------------------------------------------------
// Resources and modules
// ---------------------------------------------------------------------------
// Copies string resource id into the buffer (at most size - 1 characters and
// the terminator); returns the count copied, 0 for a missing string.
int LoadString(HINSTANCE inst, UINT id, char* buffer, int size);
HICON LoadIcon(HINSTANCE inst, int id);
HCURSOR LoadCursor(HINSTANCE inst, int id); // IDC_ARROW with inst nullptr
constexpr int IDC_ARROW = 32512;

// ---------------------------------------------------------------------------
// System
// ---------------------------------------------------------------------------
// Whether the key is down now: the high bit is set (the result is negative) as
// on Windows. The state follows the key messages as they are retrieved.
short GetKeyState(int vk);

// Sounds the default beep (through the screen) and counts it.
BOOL MessageBeep(UINT type);

// Milliseconds since the start of the process.
DWORD GetTickCount();

// Scan code of the key vk on an IBM PC keyboard with a US layout, or 0.
UINT MapVirtualKeyToScan(UINT vk);
