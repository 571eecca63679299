// The dialog manager's keyboard: what the keys do in a dialog whose loop the
// dialog manager runs (a modal dialog, the installer's dialogs), as a
// Windows dialog box takes them. Tab and Shift+Tab go over the tab stops,
// the arrow keys within a group, Enter presses the default push button,
// Escape is Cancel, a letter or digit is a mnemonic; a control that wants a
// key itself (WM_GETDLGCODE) gets it, and so does every other key.
#include "platform/window_system.h"

#include <vector>

namespace {

bool Usable(HWND c) {
    return winsys::Live(c) && c->visible && c->enabled;
}

UINT DialogCode(HWND c, WPARAM vk, const MSG* msg) {
    return static_cast<UINT>(SendMessage(c, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg)));
}

// A control that can hold the focus: not a text, group box, frame or icon.
bool Focusable(HWND c) {
    return Usable(c) && !(DialogCode(c, 0, nullptr) & DLGC_STATIC);
}

bool IsTabStop(HWND c) {
    return Usable(c) && (c->style & WS_TABSTOP);
}

std::size_t IndexOf(HWND dlg, HWND c) {
    const auto& kids = dlg->children;
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == c)
            return i;
    return kids.size();
}

// The next control from position `from` (the end for none) that passes the
// test, going round the range [first, last) once.
template <typename Test>
HWND Next(HWND dlg, std::size_t first, std::size_t last, std::size_t from, bool previous,
          Test test) {
    std::size_t n = last - first;
    if (n == 0)
        return nullptr;
    std::size_t at = from < first || from >= last ? (previous ? first : last - 1) : from;
    for (std::size_t step = 1; step <= n; ++step) {
        std::size_t i = first + ((at - first) + (previous ? n - step : step)) % n;
        if (test(dlg->children[i]))
            return dlg->children[i];
    }
    return nullptr;
}

// A radio button stands for its group: the focus goes to the one checked.
HWND CheckedOfGroup(HWND c) {
    if (!c || c->kind != ControlKind::RadioButton)
        return c;
    auto [first, last] = winsys::GroupOf(c);
    for (std::size_t i = first; i < last; ++i) {
        HWND o = c->parent->children[i];
        if (o->kind == ControlKind::RadioButton && o->check == BST_CHECKED && Usable(o))
            return o;
    }
    return c;
}

// The control a mnemonic leads to: a button that has it, or the control
// after a text or group box that has it (a text drawn without prefixes has
// none). Null where it leads nowhere.
HWND MnemonicTarget(HWND dlg, std::size_t i, int vk) {
    HWND c = dlg->children[i];
    if (!winsys::Live(c) || !c->visible || winsys::MnemonicOf(c->text) != vk)
        return nullptr;
    if (c->kind == ControlKind::Static && (c->style & SS_NOPREFIX))
        return nullptr;
    if (c->kind == ControlKind::GroupBox || c->kind == ControlKind::Static) {
        HWND next = Next(dlg, i, dlg->children.size(), i, false, Focusable);
        return next ? CheckedOfGroup(next) : nullptr;
    }
    return Usable(c) ? c : nullptr;
}

// A mnemonic key. Where it leads to one control only, a button with it is
// clicked and a text or group box hands the focus to the control after it;
// where it leads to several, each press moves the focus to the next of them
// after the focus, and nothing is clicked. Returns false when no control has
// it.
bool Mnemonic(HWND dlg, int vk) {
    const auto& kids = dlg->children;
    struct Target {
        std::size_t at; // where the control with the mnemonic stands
        HWND control;
        bool clicked; // a button, not the control after a text
    };
    std::vector<Target> targets;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        HWND to = MnemonicTarget(dlg, i, vk);
        if (!to)
            continue;
        bool seen = false;
        for (const Target& t : targets)
            seen = seen || t.control == to;
        if (!seen)
            targets.push_back({i, to, to == kids[i]});
    }
    if (targets.empty())
        return false;
    if (targets.size() == 1) {
        winsys::DialogSetFocus(targets[0].control);
        if (targets[0].clicked)
            ClickControl(targets[0].control);
        return true;
    }
    HWND focus = GetFocus();
    const std::size_t from = focus && focus->parent == dlg ? IndexOf(dlg, focus) : kids.size();
    const Target* next = nullptr;
    for (const Target& t : targets)
        if (t.at > from && t.at < kids.size() && t.control != focus) {
            next = &t;
            break;
        }
    if (!next)
        for (const Target& t : targets)
            if (t.control != focus) {
                next = &t;
                break;
            }
    if (next)
        winsys::DialogSetFocus(next->control);
    return true;
}

void Tab(HWND dlg, HWND focus, bool previous) {
    std::size_t from = focus ? IndexOf(dlg, focus) : dlg->children.size();
    // From a radio button the way leads out of its group, whichever of its
    // buttons has the focus.
    if (focus && focus->kind == ControlKind::RadioButton) {
        auto [first, last] = winsys::GroupOf(focus);
        if (last > first)
            from = previous ? first : last - 1;
    }
    if (HWND next = Next(dlg, 0, dlg->children.size(), from, previous, IsTabStop))
        winsys::DialogSetFocus(CheckedOfGroup(next));
}

// An arrow key: the next control of the focus's group; a radio button
// reached so is checked as a click checks it.
void Arrow(HWND dlg, HWND focus, bool previous) {
    if (!focus) {
        Tab(dlg, nullptr, false);
        return;
    }
    auto [first, last] = winsys::GroupOf(focus);
    HWND next = Next(dlg, first, last, IndexOf(dlg, focus), previous, Focusable);
    if (!next || next == focus)
        return;
    winsys::DialogSetFocus(next);
    if (winsys::Live(next) && next->kind == ControlKind::RadioButton && next->check != BST_CHECKED)
        SendMessage(next, BM_CLICK, 0, 0);
}

} // namespace

namespace winsys {

std::pair<std::size_t, std::size_t> GroupOf(HWND c) {
    HWND dlg = c ? c->parent : nullptr;
    if (!Live(dlg))
        return {0, 0};
    const auto& kids = dlg->children;
    std::size_t i = IndexOf(dlg, c);
    if (i == kids.size())
        return {0, 0};
    std::size_t first = i;
    while (first > 0 && !(kids[first]->style & WS_GROUP))
        --first;
    std::size_t last = i + 1;
    while (last < kids.size() && !(kids[last]->style & WS_GROUP))
        ++last;
    return {first, last};
}

bool RunsDialogManager(HWND dlg) {
    return Live(dlg) && dlg->dialogTemplate && dlg->wndProc == DialogWindowProc;
}

void DialogSetFocus(HWND c) {
    if (!Live(c))
        return;
    // An edit box reached from the keyboard has its text selected; the
    // dialog's own answer to the focus (EN_SETFOCUS) comes after.
    if (DialogCode(c, 0, nullptr) & DLGC_HASSETSEL)
        SendMessage(c, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    SetFocus(c);
}

void SetFirstFocus(HWND dlg) {
    if (HWND first = Next(dlg, 0, dlg->children.size(), dlg->children.size(), false, IsTabStop))
        DialogSetFocus(CheckedOfGroup(first));
}

void RestoreDialogFocus(HWND dlg) {
    if (!Live(dlg))
        return;
    HWND saved = dlg->focusSave;
    if (Live(saved) && saved->parent == dlg && Usable(saved))
        SetFocus(saved);
    else
        SetFirstFocus(dlg);
}

bool DialogKeyMessage(HWND dlg, const MSG& msg) {
    const UINT m = msg.message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP)
        return false;
    if (!Live(msg.hwnd) || (msg.hwnd != dlg && msg.hwnd->parent != dlg))
        return false;
    HWND focus = GetFocus();
    if (focus && focus->parent != dlg)
        focus = nullptr;
    const int vk = static_cast<int>(msg.wParam & 0xFF);
    const bool letter = (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
    if (m == WM_SYSKEYDOWN) {
        // Alt with a letter is a mnemonic, also where the focus takes
        // typing; one that no control has gets the default beep, as a
        // window without that menu gives it. The other Alt keys are no
        // dialog's.
        if (letter && !Mnemonic(dlg, vk))
            MessageBeep(0);
        return true;
    }
    if (m == WM_SYSKEYUP)
        return true;
    const UINT wants = focus ? DialogCode(focus, static_cast<WPARAM>(vk), &msg) : 0;
    if (msg.message == WM_KEYDOWN && !(wants & DLGC_WANTALLKEYS)) {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (vk) {
        case VK_TAB:
            if (wants & DLGC_WANTTAB)
                break;
            Tab(dlg, focus, shift);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (wants & DLGC_WANTARROWS)
                break;
            Arrow(dlg, focus, vk == VK_LEFT || vk == VK_UP);
            return true;
        case VK_ESCAPE:
            SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELONG(0, BN_CLICKED));
            return true;
        case VK_RETURN: {
            HWND def = DefaultPushButton(dlg);
            if (!def)
                SendMessage(dlg, WM_COMMAND, IDOK, MAKELONG(0, BN_CLICKED));
            else if (Usable(def))
                SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(def->id), MAKELONG(0, BN_CLICKED));
            return true;
        }
        default:
            // A letter alone is a mnemonic, except where the focus takes
            // typing (then only Alt with it is); Ctrl with it is a chord,
            // which presses nothing.
            if (letter && !(wants & DLGC_WANTCHARS) && GetKeyState(VK_CONTROL) >= 0) {
                Mnemonic(dlg, vk);
                return true;
            }
            break;
        }
    }
    // Every other key, and every release, belongs to the control that has
    // the focus (Space presses a button, a list box moves its selection).
    if (focus && Usable(focus))
        SendMessage(focus, msg.message, msg.wParam, msg.lParam);
    return true;
}

} // namespace winsys

HWND DefaultPushButton(HWND dlg) {
    if (!winsys::Live(dlg))
        return nullptr;
    HWND focus = GetFocus();
    if (winsys::RunsDialogManager(dlg) && focus && focus->parent == dlg &&
        focus->kind == ControlKind::PushButton)
        return focus;
    for (HWND c : dlg->children)
        if (winsys::Live(c) && c->kind == ControlKind::PushButton &&
            (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return c;
    return nullptr;
}
