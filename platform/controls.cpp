// The predefined controls: buttons, statics, edit boxes, list boxes; and the
// person's clicks, selections and typing that the screens hand in.
#include "platform/window_system.h"

#include <algorithm>
#include <cstring>

namespace {

// Sends WM_COMMAND with the identifier in wParam and the code in the high word of lParam, where
// dialog procedures such as VIEWDLGPROC look for it. The parent runs at once and may destroy the
// control, so callers make this their last step.
void Notify(HWND control, WORD code) {
    HWND parent = control->parent;
    if (winsys::Live(parent))
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(control->id), MAKELONG(0, code));
}

// Only the auto styles change their own check mark on a click; for the others the dialog gets
// BN_CLICKED and sets the mark itself.
bool IsAuto(HWND c) {
    DWORD t = c->style & BS_TYPEMASK;
    return t == BS_AUTOCHECKBOX || t == BS_AUTORADIOBUTTON || t == BS_AUTO3STATE;
}

// The radio buttons of c's group, c checked and the others not.
void CheckInGroup(HWND c) {
    // The range is half-open, first included and last not, and counts positions among the parent's
    // children. Other kinds of control inside it are skipped.
    auto [first, last] = winsys::GroupOf(c);
    for (std::size_t k = first; k < last; ++k) {
        HWND o = c->parent->children[k];
        if (!winsys::Live(o) || o->kind != ControlKind::RadioButton)
            continue;
        UINT want = o == c ? BST_CHECKED : BST_UNCHECKED;
        // Sent only to buttons whose mark differs, so clicking the radio button that is already
        // checked changes nothing here.
        if (o->check != want)
            SendMessage(o, BM_SETCHECK, want, 0);
    }
}

// The mark is changed before BN_CLICKED goes out, because handlers read it back: TransactionDialog
// asks BM_GETCHECK and sends a choice only if it finds the button checked.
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

bool IsButton(HWND c) {
    return c->kind == ControlKind::PushButton || c->kind == ControlKind::CheckBox ||
           c->kind == ControlKind::RadioButton;
}

// Controls that a click gives the focus, as the real ones take it.
bool TakesFocusOnClick(HWND c) {
    return IsButton(c) || c->kind == ControlKind::Edit || c->kind == ControlKind::ListBox;
}

// The answer to WM_GETDLGCODE, by which dialog keyboard handling learns what a control is and
// which keys it wants for itself. List boxes and edit boxes claim the arrows; without that, the
// arrows would count as moves between controls.
UINT DialogCodeOf(HWND c) {
    switch (c->kind) {
    case ControlKind::PushButton:
        return DLGC_BUTTON | ((c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                           : DLGC_UNDEFPUSHBUTTON);
    case ControlKind::RadioButton:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case ControlKind::CheckBox:
        return DLGC_BUTTON;
    case ControlKind::Edit:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case ControlKind::ListBox:
        return DLGC_WANTARROWS;
    case ControlKind::GroupBox:
    case ControlKind::Static:
    case ControlKind::Frame:
    case ControlKind::Rect:
    case ControlKind::Icon:
        return DLGC_STATIC;
    case ControlKind::None:
        break;
    }
    return 0;
}

// The person picks entry index of a list box: the selection moves there and
// the dialog hears of it.
void Choose(HWND list, int index) {
    // The new selection is stored before the dialog is told, so a handler of LBN_SELCHANGE that
    // asks LB_GETCURSEL gets the new entry. A list without LBS_NOTIFY changes silently.
    list->selected = index;
    winsys::NotifyScreen(list, WindowChange::ListSelection);
    if (list->style & LBS_NOTIFY)
        Notify(list, LBN_SELCHANGE);
}

// The entries of a list box in view at once: a line of its dialog's font is
// 8 dialog units high.
int ListRows(HWND list) {
    // A box 40 units high shows 5 entries; one lower than 8 units still counts as 1.
    return std::max(1, static_cast<int>((list->dialogRect.bottom - list->dialogRect.top) / 8));
}

// A navigation key in a list box that has the focus: the entry it moves the
// selection to, or -1 when it moves nothing.
int ListTarget(HWND list, int vk) {
    // An empty list has to leave early, since the clamp at the end needs n - 1 to be at least 0.
    int n = static_cast<int>(list->items.size());
    if (n == 0)
        return -1;
    int cur = list->selected;
    // A page is one entry less than the view, so that one entry stays in sight as a guide. With 5
    // rows, Page Down goes from entry 2 to entry 6.
    int page = std::max(1, ListRows(list) - 1);
    int t;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        t = cur < 0 ? 0 : cur - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        // With nothing selected, cur is -1 and this gives 0, the first entry.
        t = cur + 1;
        break;
    case VK_PRIOR:
        t = cur - page;
        break;
    case VK_NEXT:
        t = cur + page;
        break;
    case VK_HOME:
        t = 0;
        break;
    case VK_END:
        t = n - 1;
        break;
    default:
        return -1;
    }
    // Steps past either end stop at the first or last entry; the selection does not wrap round.
    return std::clamp(t, 0, n - 1);
}

// Keys for a control that has the focus. Space presses a button while it is
// held and clicks it when let go; the navigation keys move a list box's
// selection.
void ControlKey(HWND c, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The virtual key is taken from the low byte of wParam.
    const int vk = static_cast<int>(wParam & 0xFF);
    if (IsButton(c) && vk == VK_SPACE) {
        if (msg == WM_KEYDOWN && !c->spacePressed) {
            // Bit 30 of lParam says the key was down before this message. Without this test, a
            // Space held while the focus moved here would press this button, and letting go would
            // click it.
            if (lParam & (1L << 30))
                return; // the repeat of a press made elsewhere
            c->spacePressed = true;
            SendMessage(c, BM_SETSTATE, TRUE, 0);
        } else if (msg == WM_KEYUP && c->spacePressed) {
            // The press is ended completely before the click, because the click may close the
            // dialog and destroy the button. A key-up without a press begun here does nothing.
            c->spacePressed = false;
            SendMessage(c, BM_SETSTATE, FALSE, 0);
            Click(c);
        }
        return;
    }
    if (c->kind == ControlKind::ListBox && msg == WM_KEYDOWN) {
        int target = ListTarget(c, vk);
        // No LBN_SELCHANGE goes out when the selection would stay put, as with Up on the first
        // entry.
        if (target >= 0 && target != c->selected)
            Choose(c, target);
    }
}

} // namespace

namespace winsys {

// The window procedure for all the predefined kinds: the state lives in the window's own fields,
// and NotifyScreen tells the screen what to redraw. Messages that set state, such as BM_SETCHECK
// or LB_SETCURSEL, don't notify the dialog; only the person's actions and BM_CLICK go through
// Click or Choose, which do.
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kMsgClick:
        // Tested when the message arrives, not when it was posted, since the control may have been
        // disabled or hidden in between.
        if (hwnd->enabled && hwnd->visible) {
            if (TakesFocusOnClick(hwnd))
                SetFocus(hwnd);
            // Moving the focus runs handlers in the dialog (EN_KILLFOCUS, for one), and these may
            // destroy this control.
            if (Live(hwnd))
                Click(hwnd);
        }
        return 0;
    case kMsgSelect: {
        int index = static_cast<int>(wParam);
        if (hwnd->kind != ControlKind::ListBox || !hwnd->enabled || !hwnd->visible)
            return 0;
        // The list may have shrunk since the message was posted, so the index is checked here.
        if (index < 0 || index >= static_cast<int>(hwnd->items.size()))
            return 0;
        SetFocus(hwnd);
        // Unlike the navigation keys, picking the entry that is already selected notifies the
        // dialog again.
        if (Live(hwnd))
            Choose(hwnd, index);
        return 0;
    }
    case WM_GETDLGCODE:
        return DialogCodeOf(hwnd);
    case WM_KEYDOWN:
    case WM_KEYUP:
        ControlKey(hwnd, msg, wParam, lParam);
        return 0;
    case WM_SETTEXT:
        if (hwnd->kind == ControlKind::Edit) {
            // A null pointer counts as empty text, and text beyond the limit is cut. No EN_CHANGE
            // is sent, which sets this apart from TypeIntoEdit.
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
        if (hwnd->spacePressed) {
            // The focus left while Space was held: the button is let go
            // without a click.
            hwnd->spacePressed = false;
            SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
        }
        return 0;

    case BM_GETCHECK:
        return hwnd->check;
    case BM_SETCHECK:
        // Setting the mark it already has does not trouble the screen.
        if (hwnd->check != wParam) {
            hwnd->check = static_cast<UINT>(wParam);
            NotifyScreen(hwnd, WindowChange::Check);
        }
        return 0;
    case BM_GETSTATE:
        // Joins the check mark with the pushed flag in one value, so callers must mask out the
        // part they want.
        return static_cast<LRESULT>(hwnd->check | (hwnd->pushed ? BST_PUSHED : 0));
    case BM_SETSTATE:
        if (hwnd->pushed != (wParam != 0)) {
            hwnd->pushed = wParam != 0;
            NotifyScreen(hwnd, WindowChange::Pushed);
        }
        return 0;
    // A click made by the program: it neither moves the focus nor tests whether the control is
    // enabled or visible, as kMsgClick does.
    case BM_CLICK:
        Click(hwnd);
        return 0;

    case EM_LIMITTEXT:
        // Zero asks for the largest limit: 0 and 50000 both give 30000, while 100 gives 100. Text
        // already in the box is not cut.
        hwnd->limit = wParam == 0 ? 30000 : static_cast<int>(std::min<WPARAM>(wParam, 30000));
        return 0;
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(hwnd->selStart), static_cast<WORD>(hwnd->selEnd));
    case EM_SETSEL: {
        int len = static_cast<int>(hwnd->text.size());
        // The start is in the low word of lParam and the end in the high word, both held within
        // the text. For a text of 5 characters, 0 and 65535 select all of it.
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
            // Finds the place after any equal entries, comparing bytes, so capitals come before
            // small letters. The search relies on the items already being in order.
            auto pos = std::upper_bound(hwnd->items.begin(), hwnd->items.end(), t);
            // Worked out before the insertion, which makes pos invalid.
            at = static_cast<int>(pos - hwnd->items.begin());
            hwnd->items.insert(pos, t);
            // Keeps the same entry selected: with "a" and "c" and "c" selected at 1, adding "b" at
            // 1 moves the selection to 2. With no selection, -1 is below any position and stays.
            if (hwnd->selected >= at)
                ++hwnd->selected;
        } else {
            hwnd->items.push_back(t);
        }
        // Holds the lowest position touched, so that several changes in a row are covered by one
        // mark; entries before it are unchanged.
        hwnd->itemsChangedFrom = std::min(hwnd->itemsChangedFrom, static_cast<std::size_t>(at));
        NotifyScreen(hwnd, WindowChange::ListItems);
        return at;
    }
    case LB_DELETESTRING: {
        // wParam is the item; the answer is how many stay. The selection
        // goes with its item and moves up with the items after it.
        auto i = static_cast<std::size_t>(wParam);
        // A negative index turns into a huge unsigned number and is refused here too.
        if (i >= hwnd->items.size())
            return LB_ERR;
        hwnd->items.erase(hwnd->items.begin() + static_cast<std::ptrdiff_t>(i));
        hwnd->itemsChangedFrom = std::min(hwnd->itemsChangedFrom, i);
        if (hwnd->selected == static_cast<int>(i))
            hwnd->selected = -1;
        else if (hwnd->selected > static_cast<int>(i))
            --hwnd->selected;
        NotifyScreen(hwnd, WindowChange::ListItems);
        return static_cast<LRESULT>(hwnd->items.size());
    }
    case LB_RESETCONTENT:
        hwnd->items.clear();
        hwnd->itemsChangedFrom = 0;
        hwnd->selected = -1;
        NotifyScreen(hwnd, WindowChange::ListItems);
        return 0;
    case LB_SETCURSEL: {
        int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (index < 0 || index >= static_cast<int>(hwnd->items.size())) {
            // Any index out of range removes the selection, but only -1 counts as a proper request
            // for that and returns 0; the others return LB_ERR.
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
        // The terminator is copied as well, so the buffer needs one byte more than LB_GETTEXTLEN
        // reports. CopySelection checks that length against its buffer before asking.
        std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
        return static_cast<LRESULT>(s.size());
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace winsys

// Posted rather than sent, so the caller returns before any dialog code runs; the click happens
// when the message is taken from the queue.
void ClickControl(HWND control) {
    if (winsys::Live(control))
        PostMessage(control, winsys::kMsgClick, 0, 0);
}

// Posted like a click. The index is not checked here; ControlProc turns it back into an int and
// ignores it if no such entry exists.
void SelectListItem(HWND listBox, int index) {
    if (winsys::Live(listBox))
        PostMessage(listBox, winsys::kMsgSelect, static_cast<WPARAM>(index), 0);
}

// Replaces the whole text at once, without going through the message queue, and leaves the caret
// at the end. Unlike a click, it does not give the box the focus.
void TypeIntoEdit(HWND edit, const std::string& text) {
    if (!winsys::Live(edit) || edit->kind != ControlKind::Edit || !edit->enabled)
        return;
    std::string t = text;
    if (static_cast<int>(t.size()) > edit->limit)
        t.resize(static_cast<std::size_t>(edit->limit));
    edit->text = t;
    edit->selStart = edit->selEnd = static_cast<int>(t.size());
    winsys::NotifyScreen(edit, WindowChange::Text);
    // The dialog is told last, when text and selection are already in place for a handler of
    // EN_CHANGE to read.
    if (winsys::Live(edit->parent))
        SendMessage(edit->parent, WM_COMMAND, static_cast<WPARAM>(edit->id),
                    MAKELONG(0, EN_CHANGE));
}
