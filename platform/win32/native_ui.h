// The Windows user interface under the Win32 screen: real windows, stock
// controls, menus, the message loop, the clipboard and the common dialogs,
// behind plain C++ types. This file's implementation is the one place of the
// screen that includes <windows.h>, whose names our Windows-like API
// (platform/win.h) shares; the screen (platform/win32/win32screen.h) sees
// only this.
//
// Texts cross in Windows ANSI (code page 1252), as the window system keeps
// them, and are converted to and from the system's UTF-16 here. Every
// native window carries the screen's pointer for it (user), which the
// events hand back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace w32ui {

using Native = void*; // a window of Windows (an HWND)

enum class Control {
    PushButton,
    DefPushButton,
    CheckBox, // drawn checked or not as the window system says: the check is its own
    RadioButton,
    GroupBox,
    TextLeft,
    TextCenter,
    TextRight,
    TextNoWrap,
    Frame, // an etched rectangle
    Rect,  // a filled rectangle
    Icon,  // the program's icon
    Edit,
    ListBox,
};

// What happens at the screen, for the screen to hand to the window system.
class Events {
  public:
    virtual ~Events() = default;
    // A button was clicked (BN_CLICKED).
    virtual void Clicked(void* control) = 0;
    // The person chose an entry of a list box.
    virtual void ListChose(void* list, int index) = 0;
    // The person typed into an edit box: its whole text now.
    virtual void EditTyped(void* edit, const std::string& ansiText) = 0;
    // A key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP) for
    // a window of top. Returns whether the native window is to have it too
    // (typing in an edit box, the system's menu keys).
    virtual bool Key(void* top, void* focus, bool release, bool system, unsigned vk,
                     std::uint32_t keyData) = 0;
    // A popup of the menu bar opens (index), or (-1) an item was chosen.
    virtual void MenuOpens(void* top, int index) = 0;
    virtual void MenuChosen(void* top, int id) = 0;
    // The close button, the system menu's Close, Alt+F4.
    virtual void CloseAsked(void* top) = 0;
    // The session ends (logoff, shutdown): the state is to be saved now.
    virtual void SessionEnds() = 0;
    // Another program changed the clipboard (or, inProcess, another window
    // of this process: a script's other program).
    virtual void ClipboardChanged(bool inProcess) = 0;
    // A modal loop of the system (a menu, a dialog of the system) waits for
    // input.
    virtual void SystemLoopIdle() {}
    // The system's menu loop ended: the key releases it took are not coming.
    virtual void MenuLoopEnded() {}
    // The person (or the system) activated a top-level window.
    virtual void Activated(void* top) {}
};

// Starts the user interface (window classes, the font, the clipboard's
// listener) for the events. Returns false, with why, when no window can be
// made.
bool Start(Events* events, std::string& why);
void Stop();

// The dialog base units of the template font (fontName may be empty: the
// system font, bold).
struct Units {
    int baseX = 6;
    int baseY = 13;
};
Units UnitsOf(const std::string& fontName, int pointSize);

struct Frame {
    bool caption = true;
    bool systemMenu = true;
    bool minimizeBox = false;
    bool dialogFrame = true; // a fixed frame; otherwise a sizing one
};

// A top-level window with a client area of w by h pixels at x, y (a
// negative x: where the system places it), owned by owner.
Native NewTop(void* user, const std::string& ansiTitle, const Frame& frame, int x, int y, int w,
              int h, Native owner, const std::string& fontName, int pointSize);
// A control of a top-level window, at x, y (client pixels), w by h.
Native NewControl(Native top, void* user, Control kind, const std::string& ansiText, int x, int y,
                  int w, int h, bool hasVScroll, bool hasHScroll, bool multiLine);
void Destroy(Native window);

void SetText(Native window, const std::string& ansiText);
void Enable(Native window, bool enabled);
// Shows or hides; a top-level window shown with activate comes to the front.
void Show(Native window, bool visible, bool activate);
bool IsShown(Native window);
void SetCheck(Native button, bool checked);
void SetPushed(Native button, bool pushed);
// Draws the push button as the default one, or not.
void SetDefault(Native button, bool isDefault);
// The list's items from keep on are replaced by items.
void ReplaceItems(Native list, std::size_t keep, const std::vector<std::string>& ansiItems);
void SelectItem(Native list, int index);
void SelectText(Native edit, int start, int end);
void Focus(Native window);
void Raise(Native top);
// Moves a top-level window's frame to x, y (screen pixels); the frame's
// rectangle.
void PlaceAt(Native top, int x, int y);
void FrameRect(Native top, int& left, int& top_, int& right, int& bottom);
// Where the client area's top left corner is on the screen.
void ClientOrigin(Native top, int& x, int& y);
// The work area of the screen (without the task bar).
void WorkArea(int& left, int& top_, int& right, int& bottom);
// Opens a document (a help page) with the program the person has for it.
bool OpenDocument(const std::string& path);
// A class icon for the top-level windows, from the data of an .ico file.
void SetIconFromFile(const unsigned char* data, std::size_t size);

// Menus: the bar of a top-level window as popups of items.
struct MenuEntry {
    std::string ansiText; // "&" marks the mnemonic; empty with separator
    int id = 0;
    bool grayed = false;
    bool separator = false;
    std::vector<MenuEntry> items; // a popup's
};
// Sets the menu bar (an empty list removes it). An unchanged shape only has
// its items' states brought up to date.
void SetMenu(Native top, const std::vector<MenuEntry>& bar);
// Grays or enables the system menu's Close.
void SetCloseEnabled(Native top, bool enabled);

// The message loop. Dispatch hands every waiting message to its window (the
// key messages go through Events::Key first) and returns how many there
// were. Wait waits for a message or for event (a HANDLE, may be null).
int Dispatch();
void Wait(void* event, unsigned timeoutMs = 0xFFFFFFFFu);

// Whether the clipboard offers text; its text's first count characters in
// ANSI (false: no text, or it could not be had); putting text on it.
bool ClipboardOffersText();
bool ClipboardTextStart(std::string& ansiText, std::size_t count);
void SetClipboardText(const std::string& ansiText);
// For a script: another program's window puts text (or, with nullptr,
// only a picture) on the clipboard.
void SetClipboardAsAnotherProgram(const std::string* utf8Text);

// The common file dialogs: a path (UTF-8, "/" separators) or false.
// filter is a Windows filter text with "|" between its parts.
bool OpenFileDialog(Native owner, const std::string& ansiFilter, std::string& path);
bool SaveFileDialog(Native owner, const std::string& ansiFilter, const std::string& extension,
                    std::string& path);

void Beep();
// Whether the key is down on the keyboard now.
bool KeyDown(unsigned vk);

// For a script: input as the system hands it to a window.
void PostClick(Native control);
void PostListClick(Native list, int index);
// A key message to the window that has the keyboard focus (else to top), with
// the keyboard's state as the script holds it.
void PostKey(Native top, bool release, unsigned vk, std::uint32_t keyData, bool shift, bool control,
             bool alt);
// The popup of the menu bar that holds item id (-1: none); the system tells
// the window that popup index opens (WM_INITMENUPOPUP), as a click on its
// title does; whether the item is grayed in the real menu now.
int MenuPopupOf(Native top, int id);
int MenuPopupCount(Native top);
void OpenMenuPopup(Native top, int index);
bool MenuItemGrayed(Native top, int id);
// Alt and a letter typed in another window: top's menu opens at that
// letter, as if it had been typed there.
void OpenMenuByLetter(Native top, unsigned vk);
// The item is chosen: the window gets its WM_COMMAND.
void PostMenuChoice(Native top, int id);
void PostClose(Native top);

} // namespace w32ui
