// Resource tables of a module: dialog templates, menus, strings, icons and
// bitmaps. The resource compiler (tools/rc) turns a classic resource script
// into one ResourceTable; the module registers it and gets its HINSTANCE.
// Texts are 8-bit Windows ANSI, as the script's strings were converted at
// build time.
#pragma once

#include "platform/win.h"

#include <cstddef>

// Window class names of the predefined controls, as a template names them.
inline constexpr const char* kButtonClass = "BUTTON";
inline constexpr const char* kStaticClass = "STATIC";
inline constexpr const char* kEditClass = "EDIT";
inline constexpr const char* kListBoxClass = "LISTBOX";

// The identifier of a control that nothing addresses.
inline constexpr int IDC_STATIC = -1;

struct DialogItemTemplate {
    const char* className; // "BUTTON", "STATIC", "EDIT", "LISTBOX", or a registered class
    const char* text;      // for an icon control: the icon's number as text ("100")
    int id;                // IDC_STATIC for the texts that nothing addresses
    DWORD style;
    short x, y, cx, cy; // dialog units
};

struct DialogTemplate {
    int id;
    DWORD style;
    short x, y, cx, cy;    // dialog units
    const char* caption;   // nullptr: no caption text
    const char* className; // nullptr: a plain dialog
    int menu;              // 0: no menu
    const char* fontName;  // nullptr: the system font
    short fontSize;        // points
    const DialogItemTemplate* items;
    std::size_t itemCount;
};

// A menu, flattened: a popup item is followed by its items and closed by an
// item with kMenuEnd.
inline constexpr UINT kMenuEnd = 0x8000;
struct MenuItemTemplate {
    const char* text; // nullptr for a separator or the end of a popup
    int id;           // command code, 0 for popups and separators
    UINT flags;       // MF_POPUP, MF_SEPARATOR, MF_GRAYED, kMenuEnd
};
struct MenuTemplate {
    int id;
    const MenuItemTemplate* items;
    std::size_t itemCount;
};

struct StringResource {
    int id;
    const char* text;
};

// Icons and bitmaps carry their file's bytes (an .ico file with all its
// images, a .bmp file), as the script named them.
struct BinaryResource {
    int id;
    const unsigned char* data;
    std::size_t size;
};

struct ResourceTable {
    const char* moduleName;
    const char* description;
    const DialogTemplate* dialogs;
    std::size_t dialogCount;
    const MenuTemplate* menus;
    std::size_t menuCount;
    const StringResource* strings;
    std::size_t stringCount;
    const BinaryResource* icons;
    std::size_t iconCount;
    const BinaryResource* bitmaps;
    std::size_t bitmapCount;
};

// Registers a module's resources (once per table; a second call returns the
// same handle). The handle lives for the rest of the process.
HINSTANCE RegisterModule(const ResourceTable* table);
// The module registered under that name (case-insensitive), or nullptr.
HINSTANCE FindModule(const char* moduleName);
const ResourceTable* ModuleResources(HINSTANCE inst);

const DialogTemplate* FindDialogTemplate(HINSTANCE inst, int id);
const MenuTemplate* FindMenuTemplate(HINSTANCE inst, int id);
const BinaryResource* FindIcon(HINSTANCE inst, int id);
const BinaryResource* FindBitmap(HINSTANCE inst, int id);
