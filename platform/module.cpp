// Modules and their resources; LoadString, LoadIcon.
#include "platform/window_system.h"

#include <cstring>
#include <memory>
#include <vector>

// Keeps a list of registered modules and answers lookups in their resource tables. A handle is the
// address of a list entry, which holds only a pointer to the caller's table, so the table must
// outlive every use of the handle. Resource lookups go from handle to table to a linear search by
// id, and a null handle or unknown id ends in a null or zero result. The cursor and scan code
// functions at the end use no module.
struct ModuleObject {
    const ResourceTable* table;
};

namespace {

// Built on the first call, so a module can register even while other static objects are still
// being initialized. The unique_ptr keeps each entry at its address when the vector grows; storing
// entries by value would leave earlier handles dangling.
std::vector<std::unique_ptr<ModuleObject>>& Modules() {
    static std::vector<std::unique_ptr<ModuleObject>> modules;
    return modules;
}

// With duplicate ids the first entry wins. A count of 0 never touches items, and the result points
// into the table itself.
template <typename T> const T* FindById(const T* items, std::size_t count, int id) {
    for (std::size_t i = 0; i < count; ++i)
        if (items[i].id == id)
            return &items[i];
    return nullptr;
}

} // namespace

HINSTANCE RegisterModule(const ResourceTable* table) {
    // Registering the same table again returns the handle it already has.
    for (auto& m : Modules())
        if (m->table == table)
            return m.get();
    Modules().push_back(std::make_unique<ModuleObject>(ModuleObject{table}));
    return Modules().back().get();
}

HINSTANCE FindModule(const char* moduleName) {
    // Names match without regard to ASCII case, the earliest registered first; a null name is
    // compared as an empty one.
    for (auto& m : Modules())
        if (winsys::ToUpperAscii(m->table->moduleName) ==
            winsys::ToUpperAscii(moduleName ? moduleName : ""))
            return m.get();
    return nullptr;
}

const ResourceTable* ModuleResources(HINSTANCE inst) {
    return inst ? inst->table : nullptr;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE inst, int id) {
    const ResourceTable* t = ModuleResources(inst);
    return t ? FindById(t->dialogs, t->dialogCount, id) : nullptr;
}

const MenuTemplate* FindMenuTemplate(HINSTANCE inst, int id) {
    const ResourceTable* t = ModuleResources(inst);
    return t ? FindById(t->menus, t->menuCount, id) : nullptr;
}

const BinaryResource* FindIcon(HINSTANCE inst, int id) {
    const ResourceTable* t = ModuleResources(inst);
    return t ? FindById(t->icons, t->iconCount, id) : nullptr;
}

const BinaryResource* FindBitmap(HINSTANCE inst, int id) {
    const ResourceTable* t = ModuleResources(inst);
    return t ? FindById(t->bitmaps, t->bitmapCount, id) : nullptr;
}

int LoadString(HINSTANCE inst, UINT id, char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // Set before the lookups, so a failed one still leaves a terminated string.
    buffer[0] = '\0';
    const ResourceTable* t = ModuleResources(inst);
    if (!t)
        return 0;
    const StringResource* s = FindById(t->strings, t->stringCount, static_cast<int>(id));
    if (!s)
        return 0;
    // The check above keeps size - 1 from wrapping. With size 5, "Hello!" gives n = 4: "Hell" and
    // its terminator fill the buffer, and 4 is returned.
    std::size_t n = std::min<std::size_t>(std::strlen(s->text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, s->text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

HICON LoadIcon(HINSTANCE inst, int id) {
    return FindIcon(inst, id);
}

HCURSOR LoadCursor(HINSTANCE, int id) {
    // Static because its address is the cursor handle and must stay valid after the return.
    static const int arrow = IDC_ARROW;
    return id == IDC_ARROW ? &arrow : nullptr;
}

UINT MapVirtualKeyToScan(UINT vk) {
    // IBM PC (set 1) scan codes of a US keyboard.
    static const struct {
        unsigned char vk, scan;
    } table[] = {
        {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38},
        {0x13, 0x45}, {0x14, 0x3A}, {0x1B, 0x01}, {0x20, 0x39}, {0x21, 0x49}, {0x22, 0x51},
        {0x23, 0x4F}, {0x24, 0x47}, {0x25, 0x4B}, {0x26, 0x48}, {0x27, 0x4D}, {0x28, 0x50},
        {0x2D, 0x52}, {0x2E, 0x53}, {'0', 0x0B},  {'1', 0x02},  {'2', 0x03},  {'3', 0x04},
        {'4', 0x05},  {'5', 0x06},  {'6', 0x07},  {'7', 0x08},  {'8', 0x09},  {'9', 0x0A},
        {'A', 0x1E},  {'B', 0x30},  {'C', 0x2E},  {'D', 0x20},  {'E', 0x12},  {'F', 0x21},
        {'G', 0x22},  {'H', 0x23},  {'I', 0x17},  {'J', 0x24},  {'K', 0x25},  {'L', 0x26},
        {'M', 0x32},  {'N', 0x31},  {'O', 0x18},  {'P', 0x19},  {'Q', 0x10},  {'R', 0x13},
        {'S', 0x1F},  {'T', 0x14},  {'U', 0x16},  {'V', 0x2F},  {'W', 0x11},  {'X', 0x2D},
        {'Y', 0x15},  {'Z', 0x2C},  {0x60, 0x52}, {0x61, 0x4F}, {0x62, 0x50}, {0x63, 0x51},
        {0x64, 0x4B}, {0x65, 0x4C}, {0x66, 0x4D}, {0x67, 0x47}, {0x68, 0x48}, {0x69, 0x49},
        {0x6A, 0x37}, {0x6B, 0x4E}, {0x6D, 0x4A}, {0x6E, 0x53}, {0x6F, 0x35}, {0x70, 0x3B},
        {0x71, 0x3C}, {0x72, 0x3D}, {0x73, 0x3E}, {0x74, 0x3F}, {0x75, 0x40}, {0x76, 0x41},
        {0x77, 0x42}, {0x78, 0x43}, {0x79, 0x44}, {0x7A, 0x57}, {0x7B, 0x58}, {0x90, 0x45},
        {0x91, 0x46}, {0xBA, 0x27}, {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34},
        {0xBF, 0x35}, {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28},
    };
    // Compared at full UINT width, so 0x141 does not match 'A' (0x41). Different keys may share a
    // code: 0x24 and 0x67 both give 0x47.
    for (auto& e : table)
        if (e.vk == vk)
            return e.scan;
    return 0;
}
