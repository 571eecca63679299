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

// A menu opened from the keyboard, where the screen shows no menus: the
// window system takes its keys as the screen's popup would.
struct MenuKeys {
    HWND window = nullptr; // none: no menu is open
    int popup = 0;         // the popup of the bar that is highlighted
    bool open = false;     // its items are shown (else only its title)
    int item = -1;         // the item highlighted in the open popup
};
MenuKeys g_menuKeys;

bool Choosable(const MenuItem& item) {
    return !(item.flags & MF_SEPARATOR);
}

bool Usable(const MenuItem& item) {
    return Choosable(item) && !(item.flags & (MF_GRAYED | MF_DISABLED));
}

std::vector<MenuItem>* Bar() {
    HWND w = g_menuKeys.window;
    return winsys::Live(w) && w->menu ? &w->menu->items : nullptr;
}

// The items of the highlighted popup.
std::vector<MenuItem>* PopupItems() {
    std::vector<MenuItem>* bar = Bar();
    if (!bar || g_menuKeys.popup < 0 || g_menuKeys.popup >= static_cast<int>(bar->size()))
        return nullptr;
    return &(*bar)[static_cast<std::size_t>(g_menuKeys.popup)].items;
}

// The next item from `from` that passes the test, going round once (-1:
// none). From -1 the search starts at the first item.
template <typename Test>
int NextItem(const std::vector<MenuItem>& items, int from, bool previous, Test test) {
    const int n = static_cast<int>(items.size());
    for (int step = 1; step <= n; ++step) {
        int i = from < 0 ? (previous ? n - step : step - 1)
                         : ((from + (previous ? -step : step)) % n + n) % n;
        if (test(items[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

// Opens popup index of the bar, its first item highlighted, as the mouse
// opens it (WM_INITMENU, WM_MENUSELECT).
void OpenPopup(int index) {
    HWND w = g_menuKeys.window;
    g_menuKeys.popup = index;
    g_menuKeys.open = true;
    g_menuKeys.item = -1;
    if (std::vector<MenuItem>* items = PopupItems())
        g_menuKeys.item = NextItem(*items, -1, false, Usable);
    OpenMenuPopup(w, index);
}

// The item is chosen: the menu closes and the item's command comes as a
// click on it would bring it. A grayed item is not chosen.
void Choose(const MenuItem& item) {
    if (!Usable(item))
        return;
    HWND w = g_menuKeys.window;
    int id = item.id;
    g_menuKeys = MenuKeys{};
    ChooseMenuItem(w, id);
}

// The items (of the open popup) or titles (of the bar) whose mnemonic is
// key: one is chosen, several are highlighted in turn. Returns false when
// none has it.
bool MnemonicInMenu(std::vector<MenuItem>& items, int key, bool bar) {
    int current = bar ? g_menuKeys.popup : g_menuKeys.item;
    auto hasKey = [key](const MenuItem& it) {
        return Choosable(it) && winsys::MnemonicOf(it.text) == key;
    };
    int first = NextItem(items, -1, false, hasKey);
    if (first < 0)
        return false;
    int next = NextItem(items, current, false, hasKey);
    bool unique = NextItem(items, first, false, hasKey) == first;
    if (bar) {
        if (items[static_cast<std::size_t>(unique ? first : next)].flags & MF_POPUP)
            OpenPopup(unique ? first : next);
        else if (unique)
            Choose(items[static_cast<std::size_t>(first)]);
        else
            g_menuKeys.popup = next;
        return true;
    }
    if (unique)
        Choose(items[static_cast<std::size_t>(first)]);
    else
        g_menuKeys.item = next;
    return true;
}

// A key pressed while the popup is open: every key is the menu's.
void PopupKey(int vk) {
    std::vector<MenuItem>* bar = Bar();
    std::vector<MenuItem>* items = PopupItems();
    if (!bar || !items)
        return;
    switch (vk) {
    case VK_ESCAPE:
        g_menuKeys.open = false; // the title stays highlighted
        return;
    case VK_UP:
    case VK_DOWN: {
        int next = NextItem(*items, g_menuKeys.item, vk == VK_UP, Usable);
        if (next >= 0)
            g_menuKeys.item = next;
        return;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        int next = NextItem(*bar, g_menuKeys.popup, vk == VK_LEFT, Choosable);
        if (next >= 0 && next != g_menuKeys.popup)
            OpenPopup(next);
        return;
    }
    case VK_RETURN:
    case VK_SPACE:
        if (g_menuKeys.item >= 0 && g_menuKeys.item < static_cast<int>(items->size()))
            Choose((*items)[static_cast<std::size_t>(g_menuKeys.item)]);
        return;
    default:
        if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
            MnemonicInMenu(*items, vk, false);
        return;
    }
}

// A key pressed while only the bar is highlighted: the bar's keys are its,
// every other key goes on to the window.
bool BarKey(int vk) {
    std::vector<MenuItem>* bar = Bar();
    if (!bar)
        return false;
    switch (vk) {
    case VK_ESCAPE:
        g_menuKeys = MenuKeys{};
        return true;
    case VK_LEFT:
    case VK_RIGHT: {
        int next = NextItem(*bar, g_menuKeys.popup, vk == VK_LEFT, Choosable);
        if (next >= 0)
            g_menuKeys.popup = next;
        return true;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
        if (g_menuKeys.popup >= 0 && g_menuKeys.popup < static_cast<int>(bar->size())) {
            MenuItem& title = (*bar)[static_cast<std::size_t>(g_menuKeys.popup)];
            if (title.flags & MF_POPUP)
                OpenPopup(g_menuKeys.popup);
            else
                Choose(title);
        }
        return true;
    default:
        if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
            return MnemonicInMenu(*bar, vk, true);
        return false;
    }
}

// The popup of the bar whose mnemonic is key, or -1.
int PopupOfKey(HMENU menu, int key) {
    if (!menu)
        return -1;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if ((menu->items[i].flags & MF_POPUP) && winsys::MnemonicOf(menu->items[i].text) == key)
            return static_cast<int>(i);
    return -1;
}

bool ScreenShowsMenus() {
    Screen* screen = GetScreen();
    return screen && screen->ShowsMenus();
}

} // namespace

namespace winsys {

int MnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            unsigned char c = static_cast<unsigned char>(text[i + 1]);
            return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        }
    }
    return 0;
}

void KeyMenu(HWND hwnd, int key) {
    if (!Live(hwnd))
        return;
    if (key == 0) {
        // Alt alone: the screen that shows menus has its own way with it.
        if (ScreenShowsMenus() || !hwnd->menu || hwnd->menu->items.empty() || !hwnd->enabled)
            return;
        if (g_menuKeys.window == hwnd)
            g_menuKeys = MenuKeys{};
        else
            g_menuKeys = MenuKeys{hwnd, 0, false, -1};
        return;
    }
    int index = hwnd->enabled ? PopupOfKey(hwnd->menu, key) : -1;
    if (index < 0) {
        MessageBeep(0);
        return;
    }
    // The window of the menu takes the keyboard (from a window beside it
    // that handed it the key).
    TakeKeyboard(hwnd);
    if (ScreenShowsMenus()) {
        winsys::ScreenTurn turn;
        GetScreen()->OpenMenuFromKeyboard(hwnd, index);
        return;
    }
    g_menuKeys = MenuKeys{hwnd, index, false, -1};
    OpenPopup(index);
}

bool MenuKeyMessage(const MSG& msg) {
    HWND w = g_menuKeys.window;
    if (!w)
        return false;
    if (!Live(w) || !w->enabled || !w->visible) {
        g_menuKeys = MenuKeys{};
        return false;
    }
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const int vk = static_cast<int>(msg.wParam & 0xFF);
    if (!g_menuKeys.open) {
        // Alt goes on (its release may leave the bar again), and so do the
        // releases.
        if (!down || vk == VK_MENU)
            return false;
        return BarKey(vk);
    }
    if (down)
        PopupKey(vk);
    return true;
}

void EndMenuKeys(HWND hwnd) {
    if (!hwnd || g_menuKeys.window == hwnd)
        g_menuKeys = MenuKeys{};
}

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
    winsys::EndMenuKeys(nullptr); // a menu open from the keyboard closes
    if (!winsys::Live(hwnd) || !hwnd->enabled)
        return;
    HMENU menu = hwnd->menu;
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    MenuItem* item = winsys::FindMenuItem(menu, id);
    UINT flags = item ? item->flags : MF_GRAYED;
    SendMessage(hwnd, WM_MENUSELECT, static_cast<WPARAM>(id),
                MAKELONG(static_cast<WORD>(flags), 0));
    if (!item || (flags & (MF_GRAYED | MF_DISABLED)))
        return;
    PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
}
