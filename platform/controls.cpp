// The predefined controls: buttons, statics, edit boxes, list boxes; and the
// person's clicks, selections and typing that the screens hand in.
#include "platform/window_system.h"

#include <algorithm>
#include <cstring>

namespace {

void Notify(HWND control, WORD code) {
    HWND parent = control->parent;
    if (winsys::Live(parent))
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(control->id), MAKELONG(0, code));
}

bool IsAuto(HWND c) {
    DWORD t = c->style & BS_TYPEMASK;
    return t == BS_AUTOCHECKBOX || t == BS_AUTORADIOBUTTON || t == BS_AUTO3STATE;
}

// The radio buttons of c's group: from the last control with WS_GROUP at or
// before c up to the next control with WS_GROUP after it.
void CheckInGroup(HWND c) {
    HWND dlg = c->parent;
    if (!winsys::Live(dlg))
        return;
    auto& kids = dlg->children;
    auto pos = std::find(kids.begin(), kids.end(), c);
    if (pos == kids.end())
        return;
    std::size_t i = static_cast<std::size_t>(pos - kids.begin());
    std::size_t first = i;
    while (first > 0 && !(kids[first]->style & WS_GROUP))
        --first;
    std::size_t last = i + 1;
    while (last < kids.size() && !(kids[last]->style & WS_GROUP))
        ++last;
    for (std::size_t k = first; k < last; ++k) {
        HWND o = kids[k];
        if (!winsys::Live(o) || o->kind != ControlKind::RadioButton)
            continue;
        UINT want = o == c ? BST_CHECKED : BST_UNCHECKED;
        if (o->check != want)
            SendMessage(o, BM_SETCHECK, want, 0);
    }
}

void Click(HWND c) {
    switch (c->kind) {
    case ControlKind::PushButton:
        Notify(c, BN_CLICKED);
        break;
    case ControlKind::CheckBox:
        if (IsAuto(c))
            SendMessage(c, BM_SETCHECK, c->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        Notify(c, BN_CLICKED);
        break;
    case ControlKind::RadioButton:
        if (IsAuto(c))
            CheckInGroup(c);
        Notify(c, BN_CLICKED);
        break;
    default:
        break;
    }
}

} // namespace

namespace winsys {

LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kMsgClick:
        if (hwnd->enabled && hwnd->visible)
            Click(hwnd);
        return 0;
    case kMsgSelect: {
        int index = static_cast<int>(wParam);
        if (hwnd->kind != ControlKind::ListBox || !hwnd->enabled || !hwnd->visible)
            return 0;
        if (index < 0 || index >= static_cast<int>(hwnd->items.size()))
            return 0;
        hwnd->selected = index;
        NotifyScreen(hwnd, WindowChange::ListSelection);
        if (hwnd->style & LBS_NOTIFY)
            Notify(hwnd, LBN_SELCHANGE);
        return 0;
    }
    case WM_SETTEXT:
        if (hwnd->kind == ControlKind::Edit) {
            std::string t = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (static_cast<int>(t.size()) > hwnd->limit)
                t.resize(static_cast<std::size_t>(hwnd->limit));
            hwnd->text = t;
            NotifyScreen(hwnd, WindowChange::Text);
            return TRUE;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
        if (hwnd->kind == ControlKind::Edit)
            Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (hwnd->kind == ControlKind::Edit)
            Notify(hwnd, EN_KILLFOCUS);
        return 0;

    case BM_GETCHECK:
        return hwnd->check;
    case BM_SETCHECK:
        if (hwnd->check != wParam) {
            hwnd->check = static_cast<UINT>(wParam);
            NotifyScreen(hwnd, WindowChange::Check);
        }
        return 0;
    case BM_GETSTATE:
        return static_cast<LRESULT>(hwnd->check | (hwnd->pushed ? BST_PUSHED : 0));
    case BM_SETSTATE:
        if (hwnd->pushed != (wParam != 0)) {
            hwnd->pushed = wParam != 0;
            NotifyScreen(hwnd, WindowChange::Pushed);
        }
        return 0;
    case BM_CLICK:
        Click(hwnd);
        return 0;

    case EM_LIMITTEXT:
        hwnd->limit = wParam == 0 ? 30000 : static_cast<int>(std::min<WPARAM>(wParam, 30000));
        return 0;
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(hwnd->selStart), static_cast<WORD>(hwnd->selEnd));
    case EM_SETSEL: {
        int len = static_cast<int>(hwnd->text.size());
        int s = std::clamp<int>(LOWORD(static_cast<std::uintptr_t>(lParam)), 0, len);
        int e = std::clamp<int>(HIWORD(static_cast<std::uintptr_t>(lParam)), 0, len);
        hwnd->selStart = s;
        hwnd->selEnd = e;
        NotifyScreen(hwnd, WindowChange::EditSelection);
        return TRUE;
    }

    case LB_ADDSTRING: {
        std::string t = lParam ? reinterpret_cast<const char*>(lParam) : "";
        int at = static_cast<int>(hwnd->items.size());
        if (hwnd->style & LBS_SORT) {
            auto pos = std::upper_bound(hwnd->items.begin(), hwnd->items.end(), t);
            at = static_cast<int>(pos - hwnd->items.begin());
            hwnd->items.insert(pos, t);
            if (hwnd->selected >= at)
                ++hwnd->selected;
        } else {
            hwnd->items.push_back(t);
        }
        NotifyScreen(hwnd, WindowChange::ListItems);
        return at;
    }
    case LB_RESETCONTENT:
        hwnd->items.clear();
        hwnd->selected = -1;
        NotifyScreen(hwnd, WindowChange::ListItems);
        return 0;
    case LB_SETCURSEL: {
        int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (index < 0 || index >= static_cast<int>(hwnd->items.size())) {
            hwnd->selected = -1;
            NotifyScreen(hwnd, WindowChange::ListSelection);
            return index == -1 ? 0 : LB_ERR;
        }
        hwnd->selected = index;
        NotifyScreen(hwnd, WindowChange::ListSelection);
        return index;
    }
    case LB_GETCURSEL:
        return hwnd->selected < 0 ? LB_ERR : hwnd->selected;
    case LB_GETCOUNT:
        return static_cast<LRESULT>(hwnd->items.size());
    case LB_GETTEXTLEN: {
        auto i = static_cast<std::size_t>(wParam);
        return i < hwnd->items.size() ? static_cast<LRESULT>(hwnd->items[i].size()) : LB_ERR;
    }
    case LB_GETTEXT: {
        // As on Windows, the buffer must hold the whole line (LB_GETTEXTLEN).
        auto i = static_cast<std::size_t>(wParam);
        if (i >= hwnd->items.size() || !lParam)
            return LB_ERR;
        const std::string& s = hwnd->items[i];
        std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
        return static_cast<LRESULT>(s.size());
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace winsys

void ClickControl(HWND control) {
    if (winsys::Live(control))
        PostMessage(control, winsys::kMsgClick, 0, 0);
}

void SelectListItem(HWND listBox, int index) {
    if (winsys::Live(listBox))
        PostMessage(listBox, winsys::kMsgSelect, static_cast<WPARAM>(index), 0);
}

void TypeIntoEdit(HWND edit, const std::string& text) {
    if (!winsys::Live(edit) || edit->kind != ControlKind::Edit || !edit->enabled)
        return;
    std::string t = text;
    if (static_cast<int>(t.size()) > edit->limit)
        t.resize(static_cast<std::size_t>(edit->limit));
    edit->text = t;
    edit->selStart = edit->selEnd = static_cast<int>(t.size());
    winsys::NotifyScreen(edit, WindowChange::Text);
    if (winsys::Live(edit->parent))
        SendMessage(edit->parent, WM_COMMAND, static_cast<WPARAM>(edit->id),
                    MAKELONG(0, EN_CHANGE));
}

