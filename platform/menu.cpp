// Menus: the menu bar from a menu resource, and the system menu.
#include "platform/window_system.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Owns the menus; an HMENU is the plain pointer to one of these objects. When the vector grows
// only the owning pointers move, so handles stay valid until FreeMenu.
std::vector<std::unique_ptr<MenuObject>>& AllMenus() {
    static std::vector<std::unique_ptr<MenuObject>> menus;
    return menus;
}

HMENU NewMenu() {
    AllMenus().push_back(std::make_unique<MenuObject>());
    return AllMenus().back().get();
}

// Searches depth first, so the first of two equal ids wins. A popup or separator never matches,
// even if its id does. The result points into the item vector and lasts only while that vector is
// unchanged.
MenuItem* Find(std::vector<MenuItem>& items, int id) {
    for (auto& it : items) {
        if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == id)
            return &it;
        if (it.flags & MF_POPUP)
            if (MenuItem* found = Find(it.items, id))
                return found;
    }
    return nullptr;
}

} // namespace

namespace winsys {

HMENU BuildMenu(HINSTANCE inst, int menuId) {
    const MenuTemplate* tpl = FindMenuTemplate(inst, menuId);
    if (!tpl)
        return nullptr;
    HMENU menu = NewMenu();
    std::vector<std::vector<MenuItem>*> stack{&menu->items};
    for (std::size_t i = 0; i < tpl->itemCount; ++i) {
        const MenuItemTemplate& t = tpl->items[i];
        // An end entry adds no item; it closes the innermost open popup. One too many is ignored,
        // so the bar itself stays on the stack.
        if (t.flags & kMenuEnd) {
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        MenuItem item;
        item.text = t.text ? t.text : "";
        item.id = t.id;
        item.flags = t.flags;
        stack.back()->push_back(item);
        // Later entries go into this popup until its end entry. Its parent's vector gets no new
        // item before then, so the pointer kept here cannot be invalidated by the parent growing.
        if (t.flags & MF_POPUP)
            stack.push_back(&stack.back()->back().items);
    }
    return menu;
}

HMENU BuildSystemMenu() {
    HMENU menu = NewMenu();
    menu->items = {
        {"&Restore", static_cast<int>(SC_RESTORE), MF_GRAYED, {}},
        {"&Move", 0xF010, 0, {}},
        {"&Size", static_cast<int>(SC_SIZE), 0, {}},
        {"Mi&nimize", static_cast<int>(SC_MINIMIZE), 0, {}},
        {"Ma&ximize", static_cast<int>(SC_MAXIMIZE), 0, {}},
        {"", 0, MF_SEPARATOR, {}},
        {"&Close", static_cast<int>(SC_CLOSE), 0, {}},
    };
    return menu;
}

MenuItem* FindMenuItem(HMENU menu, int id) {
    return menu ? Find(menu->items, id) : nullptr;
}

// The object is destroyed here, so the handle and item pointers found through it must not be used
// afterwards. An unknown handle matches nothing and changes nothing.
void FreeMenu(HMENU menu) {
    if (!menu)
        return;
    auto& all = AllMenus();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const std::unique_ptr<MenuObject>& m) { return m.get() == menu; }),
              all.end());
}

} // namespace winsys

HMENU GetMenu(HWND hwnd) {
    return winsys::Live(hwnd) ? hwnd->menu : nullptr;
}

HMENU GetSystemMenu(HWND hwnd, BOOL) {
    return winsys::Live(hwnd) ? hwnd->systemMenu : nullptr;
}

// Returns the earlier grey and disabled bits, or -1 for an unknown id. Passing 0 for a greyed item
// returns MF_GRAYED and leaves it enabled; its other flags are kept.
int EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    MenuItem* item = winsys::FindMenuItem(menu, static_cast<int>(id));
    if (!item)
        return -1;
    int old = static_cast<int>(item->flags & (MF_GRAYED | MF_DISABLED));
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    for (HWND w : TopLevelWindows())
        if (w->menu == menu || w->systemMenu == menu)
            winsys::NotifyScreen(w, WindowChange::Menu);
    return old;
}

int GetMenuState(HMENU menu, UINT id, UINT) {
    MenuItem* item = winsys::FindMenuItem(menu, static_cast<int>(id));
    if (!item)
        return -1;
    return static_cast<int>(item->flags & (MF_GRAYED | MF_DISABLED));
}

void OpenMenuPopup(HWND hwnd, int index) {
    if (!winsys::Live(hwnd) || !hwnd->enabled || !hwnd->menu)
        return;
    HMENU menu = hwnd->menu;
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // The index is a position in the bar, checked only now because the WM_INITMENU handler can
    // change the items or destroy the window.
    if (index < 0 || index >= static_cast<int>(menu->items.size()) || !winsys::Live(hwnd))
        return;
    UINT flags = menu->items[static_cast<std::size_t>(index)].flags;
    SendMessage(hwnd, WM_MENUSELECT, static_cast<WPARAM>(index),
                MAKELONG(static_cast<WORD>(flags), 0));
}

void ChooseMenuItem(HWND hwnd, int id) {
    if (!winsys::Live(hwnd) || !hwnd->enabled)
        return;
    HMENU menu = hwnd->menu;
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // Looked up after WM_INITMENU, so that items the program enables or greys in its handler are
    // judged by their new state. A missing item counts as greyed and ends without a command.
    MenuItem* item = winsys::FindMenuItem(menu, id);
    UINT flags = item ? item->flags : MF_GRAYED;
    SendMessage(hwnd, WM_MENUSELECT, static_cast<WPARAM>(id),
                MAKELONG(static_cast<WORD>(flags), 0));
    if (!item || (flags & (MF_GRAYED | MF_DISABLED)))
        return;
    // Posted, so the command runs when the program takes it from its queue, after this call has
    // returned.
    PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
}
