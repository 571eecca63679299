// What the window system keeps for one window. The screens read these
// records to draw; only the window system writes them.
#pragma once

#include "platform/resources.h"
#include "platform/win.h"

#include <string>
#include <unordered_map>
#include <vector>

enum class ControlKind {
    None,       // a top-level window or dialog, or a window of a registered class
    PushButton, // BS_PUSHBUTTON, BS_DEFPUSHBUTTON
    CheckBox,   // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE
    RadioButton,
    GroupBox,
    Static, // SS_LEFT, SS_CENTER, SS_RIGHT, SS_LEFTNOWORDWRAP
    Frame,  // SS_BLACKFRAME and the other frames
    Rect,   // SS_BLACKRECT and the other filled rectangles
    Icon,   // SS_ICON
    Edit,
    ListBox,
};

struct MenuItem {
    std::string text; // "&" marks the mnemonic
    int id = 0;
    UINT flags = 0;              // MF_GRAYED, MF_SEPARATOR, MF_POPUP
    std::vector<MenuItem> items; // for a popup
};

struct MenuObject {
    std::vector<MenuItem> items;
};

struct WindowObject {
    std::string className;
    std::string text;
    int id = 0;
    DWORD style = 0;
    ControlKind kind = ControlKind::None;
    bool enabled = true;
    bool visible = false;
    bool destroyed = false;
    // A top-level window last shown with SW_SHOWNOACTIVATE: it stands beside
    // the window that takes input and does not become the window in front.
    bool shownInactive = false;
    // A top-level window that opens beside its owner, not over it
    // (PlaceBesideOwner).
    bool besideOwner = false;
    HWND parent = nullptr; // for a child control
    HWND owner = nullptr;  // for a top-level window or dialog
    std::vector<HWND> children;
    // The first live child with each identifier, as GetDlgItem finds it:
    // kept by AddChild and by the destruction of a child.
    std::unordered_map<int, HWND> childById;
    WNDPROC wndProc = nullptr;
    DLGPROC dlgProc = nullptr; // a dialog with a dialog procedure
    HINSTANCE instance = nullptr;
    const DialogTemplate* dialogTemplate = nullptr;   // a dialog: its template
    const DialogItemTemplate* itemTemplate = nullptr; // a control: its template item
    RECT dialogRect{};                                // in dialog units, from the template

    // Buttons
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool spacePressed = false; // pressed with Space, clicked when it is let go

    // List boxes
    std::vector<std::string> items;
    int selected = -1;
    // The first item that changed since the screen last showed the list:
    // the items before it are as the screen shows them.
    std::size_t itemsChangedFrom = 0;

    // Edit boxes
    int limit = 30000;
    int selStart = 0, selEnd = 0;

    // Dialogs
    HMENU menu = nullptr;
    HMENU systemMenu = nullptr;
    bool modal = false;
    bool endRequested = false;
    int endResult = 0;
    LPARAM dlgUser = 0;       // for the dialog's own use (DWL_USER)
    HWND focusSave = nullptr; // the control of the dialog that had the focus last

    // Free for the screen that draws the window.
    void* screenData = nullptr;
};
