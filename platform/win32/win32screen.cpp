/*
 * Mirrors the window system's windows in native ones and hands the person's input back.
 * WindowCreated builds a native top and its controls and enters them in tops_ and controls_; later
 * changes arrive through WindowChanged, and MirrorTop or MirrorControl copies the record's present
 * state outward. Input comes in through the w32ui::Events overrides, whose opaque pointers are the
 * HWNDs given at creation; Live checks them against the two maps before use. Handlers that hand
 * input in call Delivered, and the count it raises is what lets WaitForInput return. A window that
 * is in neither map is ignored in both directions.
 */
#include "platform/win32/win32screen.h"

#include "platform/clipboard.h"
#include "platform/signals.h"
#include "platform/signals_windows.h"
#include "platform/win32/help_pages.h"
#include "platform/win32/native_system.h"
#include "platform/window_system.h"

#include <algorithm>

// The result points into the vector of registered classes, which a later RegisterClass may move,
// so it is used at once and not kept.
const WNDCLASS* FindWindowClass(const char* className); // platform/window.cpp

namespace {

// The keys F4 and F10 (which the calculator has no name for).
constexpr unsigned kF4 = 0x73;
constexpr unsigned kF10 = 0x79;

// Between two looks at the system's queue while a program runs.
constexpr DWORD kPollIntervalMs = 2;

// The type bits are masked out of the style before they are compared, since the same word carries
// unrelated flags such as WS_VSCROLL.
w32ui::Control KindOf(HWND c) {
    DWORD type = c->style & BS_TYPEMASK;
    switch (c->kind) {
    case ControlKind::PushButton:
        return type == BS_DEFPUSHBUTTON ? w32ui::Control::DefPushButton
                                        : w32ui::Control::PushButton;
    case ControlKind::CheckBox:
        return w32ui::Control::CheckBox;
    case ControlKind::RadioButton:
        return w32ui::Control::RadioButton;
    case ControlKind::GroupBox:
        return w32ui::Control::GroupBox;
    case ControlKind::Static:
        switch (c->style & SS_TYPEMASK) {
        case SS_CENTER:
            return w32ui::Control::TextCenter;
        case SS_RIGHT:
            return w32ui::Control::TextRight;
        case SS_LEFTNOWORDWRAP:
            return w32ui::Control::TextNoWrap;
        default:
            return w32ui::Control::TextLeft;
        }
    case ControlKind::Frame:
        return w32ui::Control::Frame;
    case ControlKind::Rect:
        return w32ui::Control::Rect;
    case ControlKind::Icon:
        return w32ui::Control::Icon;
    case ControlKind::Edit:
        return w32ui::Control::Edit;
    case ControlKind::ListBox:
        return w32ui::Control::ListBox;
    case ControlKind::None:
        break;
    }
    // A record of kind None ends here and is shown as plain left-aligned text.
    return w32ui::Control::TextLeft;
}

// Submenus are converted by recursion, to whatever depth they nest. The native entry has one flag
// for both MF_GRAYED and MF_DISABLED, so an item with either is shown grayed.
std::vector<w32ui::MenuEntry> MenuOf(const std::vector<MenuItem>& items) {
    std::vector<w32ui::MenuEntry> entries;
    for (const MenuItem& item : items) {
        w32ui::MenuEntry e;
        e.ansiText = item.text;
        e.id = item.id;
        e.grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        e.separator = (item.flags & MF_SEPARATOR) != 0;
        e.items = MenuOf(item.items);
        entries.push_back(std::move(e));
    }
    return entries;
}

// A horizontal dialog unit is a quarter of baseX. Half a divisor is added with the sign of the
// value because integer division cuts toward zero, so halves round away from it: with baseX 6, 7
// units give (42 + 2) / 4 = 11 and -7 give -11.
int ScaleX(const w32ui::Units& u, int dialogUnits) {
    return (dialogUnits * u.baseX + (dialogUnits >= 0 ? 2 : -2)) / 4;
}
// A vertical unit is an eighth of baseY, rounded the same way: with baseY 13, 10 units give (130 +
// 4) / 8 = 16.
int ScaleY(const w32ui::Units& u, int dialogUnits) {
    return (dialogUnits * u.baseY + (dialogUnits >= 0 ? 4 : -4)) / 8;
}

// The font name and size are chosen by the same rule as in WindowCreated's call of NewTop, so the
// measures and the native window's font agree. A null window or one without a template is
// accepted.
w32ui::Units UnitsOf(HWND top) {
    const DialogTemplate* tpl = top ? top->dialogTemplate : nullptr;
    return w32ui::UnitsOf(tpl && tpl->fontName ? tpl->fontName : "", tpl ? tpl->fontSize : 0);
}

} // namespace

// The base constructor runs before a derived one, so an event raised during Start would reach this
// class's handlers and not a derived screen's. The locale's choice for the comma key can be
// replaced later through SetDecimalComma.
Win32Screen::Win32Screen() : decimalComma_(w32::DecimalComma()) {
    started_ = w32ui::Start(this, why_);
}

Win32Screen::~Win32Screen() {
    // Another screen may have been set meanwhile; only this one's own registration is taken back,
    // before the native windows go, so that no further change is sent here.
    if (GetScreen() == this)
        SetScreen(nullptr);
    for (auto& [hwnd, top] : tops_)
        w32ui::Destroy(top.native);
    tops_.clear();
    controls_.clear();
    w32ui::Stop();
}

HWND Win32Screen::Live(void* user) const {
    HWND hwnd = static_cast<HWND>(user);
    // The maps are asked before the record is read: a pointer the screen no longer knows may
    // belong to a freed record, and the order of the conditions keeps it from being touched.
    if (!hwnd || (!tops_.count(hwnd) && !controls_.count(hwnd)) || hwnd->destroyed)
        return nullptr;
    return hwnd;
}

w32ui::Native Win32Screen::NativeOf(HWND hwnd) const {
    if (auto t = tops_.find(hwnd); t != tops_.end())
        return t->second.native;
    if (auto c = controls_.find(hwnd); c != controls_.end())
        return c->second.native;
    return nullptr;
}

// Builds the whole native window hidden, then mirrors its state, with showing as the last step. If
// the native top cannot be made, nothing is entered in the maps and later changes of this window
// are ignored.
void Win32Screen::WindowCreated(HWND hwnd) {
    if (!started_ || !hwnd || tops_.count(hwnd))
        return;
    // The first window whose class has an icon sets it for the screen; later classes are not
    // asked.
    if (!iconSet_)
        if (const WNDCLASS* wc = FindWindowClass(hwnd->className.c_str()); wc && wc->hIcon) {
            const auto* icon = static_cast<const BinaryResource*>(wc->hIcon);
            w32ui::SetIconFromFile(icon->data, icon->size);
            iconSet_ = true;
        }
    const w32ui::Units units = UnitsOf(hwnd);
    const RECT& r = hwnd->dialogRect;
    w32ui::Frame frame;
    // WS_CAPTION is made of two bits, so the whole mask is compared; a window with a border alone
    // has one of them and would otherwise pass for a captioned one.
    frame.caption = (hwnd->style & WS_CAPTION) == WS_CAPTION;
    frame.systemMenu = (hwnd->style & WS_SYSMENU) != 0;
    frame.minimizeBox = (hwnd->style & WS_MINIMIZEBOX) != 0 && !hwnd->owner;
    frame.dialogFrame = (hwnd->style & WS_THICKFRAME) == 0;
    HWND owner = hwnd->owner ? hwnd->owner : hwnd->parent;
    const DialogTemplate* tpl = hwnd->dialogTemplate;
    Top top;
    // Only the size is taken from the dialog rectangle. The position is left to Place, at the
    // first showing.
    top.native = w32ui::NewTop(hwnd, hwnd->text, frame, -1, -1, ScaleX(units, r.right - r.left),
                               ScaleY(units, r.bottom - r.top), NativeOf(owner),
                               tpl && tpl->fontName ? tpl->fontName : "", tpl ? tpl->fontSize : 0);
    if (!top.native)
        return;
    for (HWND c : hwnd->children) {
        if (!c || c->destroyed)
            continue;
        const RECT& cr = c->dialogRect;
        bool vscroll = (c->style & WS_VSCROLL) != 0, hscroll = (c->style & WS_HSCROLL) != 0;
        ControlState state;
        state.native = w32ui::NewControl(top.native, c, KindOf(c), c->text, ScaleX(units, cr.left),
                                         ScaleY(units, cr.top), ScaleX(units, cr.right - cr.left),
                                         ScaleY(units, cr.bottom - cr.top), vscroll, hscroll,
                                         (c->style & ES_MULTILINE) != 0);
        if (!state.native)
            continue;
        controls_[c] = state;
        top.controls.push_back(c);
        // Mirroring works on the map's element, not on the local copy: MirrorControl stores the
        // list's items there, and the next ListItems change is compared with them.
        ControlState& s = controls_[c];
        // The items come before the selection, which needs its entry to exist, and visibility
        // comes last. The text is not in the list because NewControl already received it.
        for (WindowChange what :
             {WindowChange::Enabled, WindowChange::Check, WindowChange::ListItems,
              WindowChange::ListSelection, WindowChange::Visible})
            MirrorControl(c, s, what);
    }
    // The top is entered before the calls below because MirrorDefaultButton looks it up. The
    // reference stays good when other windows are added, as an unordered_map moves no elements on
    // growth.
    auto& placed = tops_[hwnd] = top;
    if (hwnd->menu)
        MirrorTop(hwnd, placed, WindowChange::Menu);
    MirrorDefaultButton(hwnd);
    if (!hwnd->enabled)
        MirrorTop(hwnd, placed, WindowChange::Enabled);
    if (hwnd->visible)
        MirrorTop(hwnd, placed, WindowChange::Visible);
}

void Win32Screen::WindowDestroyed(HWND hwnd) {
    if (auto t = tops_.find(hwnd); t != tops_.end()) {
        // DestroyTree calls this before it marks the record destroyed, so the flag cannot yet stop
        // late events. Taking the entries out of both maps before the native Destroy is what makes
        // Live refuse them.
        for (HWND c : t->second.controls)
            controls_.erase(c);
        w32ui::Native native = t->second.native;
        tops_.erase(t);
        w32ui::Destroy(native); // its controls and the windows it owns go with it
        return;
    }
    // The top's own list keeps the handle of a control removed here, so whoever walks that list
    // must look in controls_ before reading the record.
    if (auto c = controls_.find(hwnd); c != controls_.end()) {
        w32ui::Destroy(c->second.native);
        controls_.erase(c);
    }
}

void Win32Screen::WindowChanged(HWND hwnd, WindowChange what) {
    if (auto t = tops_.find(hwnd); t != tops_.end()) {
        MirrorTop(hwnd, t->second, what);
        return;
    }
    auto c = controls_.find(hwnd);
    if (c == controls_.end())
        return;
    MirrorControl(hwnd, c->second, what);
    // SetFocus reports both the window that gained the focus and the one that lost it, and either
    // may change which button is the default.
    if (what == WindowChange::Focus && hwnd->parent)
        MirrorDefaultButton(hwnd->parent);
}

void Win32Screen::Place(HWND hwnd, Top& top) {
    // Set before the early return too: a window is placed at most once, so one that is hidden and
    // shown again stays where the person moved it.
    top.placed = true;
    HWND owner = hwnd->owner ? hwnd->owner : hwnd->parent;
    auto o = tops_.find(owner);
    if (o == tops_.end() || !w32ui::IsShown(o->second.native))
        return; // where the system puts a new window
    int ol, ot, orr, ob, l, t, r, b;
    w32ui::FrameRect(o->second.native, ol, ot, orr, ob);
    w32ui::FrameRect(top.native, l, t, r, b);
    const int w = r - l, h = b - t;
    int wl, wt, wr, wb;
    w32ui::WorkArea(wl, wt, wr, wb);
    int x, y;
    if (hwnd->besideOwner) {
        // At the owner's right, beside its other such windows there.
        int right = orr;
        // Each shown companion that starts at the owner's right edge or beyond pushes the new one
        // further. With the owner ending at 500 and a companion from 500 to 700, x becomes 700.
        for (auto& [other, ot2] : tops_)
            if (other != hwnd && other->besideOwner && other->owner == owner &&
                w32ui::IsShown(ot2.native)) {
                int a, bb, c, d;
                w32ui::FrameRect(ot2.native, a, bb, c, d);
                // One pixel of overlap with the owner still counts as standing at its right; a
                // companion elsewhere takes no room here.
                if (a >= orr - 1)
                    right = std::max(right, c);
            }
        x = right;
        y = ot;
        // Without room at the right the window goes to the owner's left: with x 700, width 200 and
        // a work area ending at 800, an owner starting at 300 gives x 100.
        if (x + w > wr)
            x = std::max(wl, ol - w);
    } else {
        // Centred over the owner across; down where the template says in
        // the owner's client area (a dialog below the display line leaves it
        // in view), or centred.
        x = (ol + orr) / 2 - w / 2;
        y = (ot + ob) / 2 - h / 2;
        const DialogTemplate* tpl = hwnd->dialogTemplate;
        // The template's y is measured in the owner's dialog units from the owner's client area:
        // with baseY 16, y 20 lies 40 pixels below its top.
        if (tpl && tpl->y > 0) {
            int cx, cy;
            w32ui::ClientOrigin(o->second.native, cx, cy);
            y = cy + ScaleY(UnitsOf(owner), tpl->y);
        }
    }
    // std::clamp needs a lower bound not above the upper one. For a window wider than the work
    // area, say 1200 in 0 to 1000, the upper bound is raised from -200 to 0, and the left edge
    // stays in view.
    x = std::clamp(x, wl, std::max(wl, wr - w));
    y = std::clamp(y, wt, std::max(wt, wb - h));
    w32ui::PlaceAt(top.native, x, y);
}

void Win32Screen::MirrorTop(HWND hwnd, Top& top, WindowChange what) {
    // The argument only names what changed; the value is read from the record, so a repeated
    // notice does no harm.
    switch (what) {
    case WindowChange::Text:
        w32ui::SetText(top.native, hwnd->text);
        break;
    case WindowChange::Enabled:
        w32ui::Enable(top.native, hwnd->enabled);
        break;
    case WindowChange::Visible:
        // Placed before it is shown, so that it does not appear in one spot and jump to another.
        if (hwnd->visible && !top.placed)
            Place(hwnd, top);
        // Stays set, even if the window is hidden again, until TakeShown reads and clears it.
        shown_ = shown_ || hwnd->visible;
        w32ui::Show(top.native, hwnd->visible, !hwnd->shownInactive);
        // The focus may have been set while the window was hidden or not yet mirrored; the native
        // control is given it now.
        if (hwnd->visible)
            if (HWND focus = GetFocus(); focus && focus->parent == hwnd)
                if (auto c = controls_.find(focus); c != controls_.end())
                    w32ui::Focus(c->second.native);
        break;
    case WindowChange::Menu:
        if (hwnd->menu)
            w32ui::SetMenu(top.native, MenuOf(hwnd->menu->items));
        // The close button follows the Close item of the record's system menu, which may be grayed
        // while the window is open.
        if (hwnd->systemMenu)
            if (MenuItem* close = winsys::FindMenuItem(hwnd->systemMenu, SC_CLOSE))
                w32ui::SetCloseEnabled(top.native, !(close->flags & (MF_GRAYED | MF_DISABLED)));
        break;
    case WindowChange::Focus:
        // The notice also goes to the window that lost the focus, so only the present holder may
        // act on it.
        if (GetFocus() == hwnd)
            w32ui::Focus(top.native);
        break;
    case WindowChange::Raised:
        w32ui::Raise(top.native);
        break;
    default:
        break;
    }
}

void Win32Screen::MirrorControl(HWND hwnd, ControlState& c, WindowChange what) {
    switch (what) {
    case WindowChange::Text:
        if (hwnd->kind != ControlKind::Icon)
            w32ui::SetText(c.native, hwnd->text);
        break;
    case WindowChange::Enabled:
        w32ui::Enable(c.native, hwnd->enabled);
        break;
    case WindowChange::Visible:
        w32ui::Show(c.native, hwnd->visible, false);
        break;
    case WindowChange::Check:
        if (hwnd->kind == ControlKind::CheckBox || hwnd->kind == ControlKind::RadioButton)
            w32ui::SetCheck(c.native, hwnd->check == BST_CHECKED);
        break;
    case WindowChange::Pushed:
        w32ui::SetPushed(c.native, hwnd->pushed);
        break;
    case WindowChange::ListItems: {
        if (hwnd->kind != ControlKind::ListBox)
            break;
        // What stays from the top is left; the rest is replaced.
        std::size_t keep = 0;
        // With A B C shown and A B D E wanted, keep stops at 2 and only D E are sent. Lines added
        // at the end leave all the old entries untouched.
        while (keep < c.items.size() && keep < hwnd->items.size() &&
               c.items[keep] == hwnd->items[keep])
            ++keep;
        // Both sizes are compared: keep also equals the old size when entries were only added, and
        // the new size when the last ones were only removed.
        if (keep == c.items.size() && keep == hwnd->items.size())
            break;
        w32ui::ReplaceItems(c.native, keep,
                            std::vector<std::string>(hwnd->items.begin() + static_cast<long>(keep),
                                                     hwnd->items.end()));
        c.items = hwnd->items;
        // The selected entry may have been among those replaced, so the selection is set again
        // from the record.
        w32ui::SelectItem(c.native, hwnd->selected);
        break;
    }
    case WindowChange::ListSelection:
        if (hwnd->kind == ControlKind::ListBox)
            w32ui::SelectItem(c.native, hwnd->selected);
        break;
    case WindowChange::EditSelection:
        if (hwnd->kind == ControlKind::Edit)
            w32ui::SelectText(c.native, hwnd->selStart, hwnd->selEnd);
        break;
    case WindowChange::Focus:
        if (GetFocus() == hwnd)
            w32ui::Focus(c.native);
        break;
    default:
        break;
    }
}

void Win32Screen::MirrorDefaultButton(HWND dlg) {
    auto t = tops_.find(dlg);
    if (t == tops_.end())
        return;
    HWND def = DefaultPushButton(dlg);
    for (HWND c : t->second.controls) {
        auto s = controls_.find(c);
        // The look-up comes first: a control destroyed on its own is still in the top's list, and
        // its record must not be read.
        if (s == controls_.end() || c->kind != ControlKind::PushButton)
            continue;
        bool isDefault = c == def;
        // Only buttons whose state differs are touched, usually the old default and the new one,
        // so calling this often costs little.
        if (isDefault != s->second.isDefault) {
            s->second.isDefault = isDefault;
            w32ui::SetDefault(s->second.native, isDefault);
        }
    }
}

bool Win32Screen::WaitForInput() {
    // The count is noted before the first Dispatch, since messages may already be waiting. This
    // never returns false, so GetMessage does not take this screen for one whose input has ended.
    const int before = inputs_;
    for (;;) {
        w32ui::Dispatch();
        if (inputs_ != before)
            return true;
        void* quit = QuitRequestEvent();
        w32ui::Wait(quit);
        // True without any input sends GetMessage back to its queue. A wake-up that served no
        // request goes round again to dispatch what came.
        if (quit && ::ServeQuitRequest())
            return true;
    }
}

void Win32Screen::PollInput() {
    static DWORD last = 0;
    DWORD now = GetTickCount();
    // PeekMessage may come here after every line of a running program, so most calls end at this
    // test. The unsigned difference stays right when the tick count wraps: 1 - 0xFFFFFFFF is 2.
    if (now - last < kPollIntervalMs)
        return;
    last = now;
    w32ui::Dispatch();
}

void Win32Screen::Beep() {
    w32ui::Beep();
}

void Win32Screen::SetClipboardText(const std::string& text) {
    w32ui::SetClipboardText(text);
}

bool Win32Screen::ChooseFile(HWND owner, const std::string& filter, std::string& path) {
    return w32ui::OpenFileDialog(NativeOf(owner), filter, path);
}

bool Win32Screen::ChooseSaveFile(HWND owner, const std::string& filter,
                                 const std::string& defaultExtension, std::string& path) {
    return w32ui::SaveFileDialog(NativeOf(owner), filter, defaultExtension, path);
}

void Win32Screen::ShowHelp(HWND owner, const std::string& file, const std::string& page,
                           const std::string* search) {
    std::string document = WriteHelpPages(file, page, search);
    // Pages that could not be written and a document that could not be opened end in the same
    // beep.
    if (document.empty() || !w32ui::OpenDocument(document))
        w32ui::Beep();
}

void Win32Screen::ImportClipboard() {
    if (!w32ui::ClipboardOffersText())
        return;
    ClipboardOfferedFromOutside(true);
    ++clipboardChanges_;
    Delivered();
}

// Delivered is called only when the control is still known; a click on one that has gone does not
// end the wait.
void Win32Screen::Clicked(void* control) {
    if (HWND c = Live(control)) {
        ClickControl(c);
        Delivered();
    }
}

void Win32Screen::ListChose(void* list, int index) {
    if (HWND l = Live(list)) {
        SelectListItem(l, index);
        Delivered();
    }
}

void Win32Screen::EditTyped(void* edit, const std::string& ansiText) {
    // Text set by MirrorTop or MirrorControl can come back as a change of the native edit box. It
    // then equals the record's text and is dropped, so it is not taken for typing.
    if (HWND e = Live(edit); e && e->text != ansiText) {
        TypeIntoEdit(e, ansiText);
        Delivered();
    }
}

// The result says whether the native window should handle the key as well; false keeps it with the
// window system. Keys left to an edit box return before any tracking, so neither down_ nor the
// held keys learn of them.
bool Win32Screen::Key(void* top, void* focus, bool release, bool system, unsigned vk,
                      std::uint32_t keyData) {
    HWND f = Live(focus);
    // An edit box keeps the keys of typing; the dialog's keys (Enter,
    // Escape, Tab) and those with Alt are the window system's.
    if (f && f->kind == ControlKind::Edit && !system && vk != VK_RETURN && vk != VK_ESCAPE &&
        vk != VK_TAB)
        return true;
    const bool altAlone = vk == VK_MENU && release && !keyWithAlt_;
    // This must run before PostKeyInput, which changes what KeyInputHeld answers. Only a first
    // press of Alt clears the mark; its repeats do not. In Alt down, F down, F up, Alt up the mark
    // is set at F, so the last release does not count as Alt alone.
    if (vk == VK_MENU && !release && !KeyInputHeld(VK_MENU))
        keyWithAlt_ = false;
    else if (vk != VK_MENU && !release && KeyInputHeld(VK_MENU))
        keyWithAlt_ = true;
    // The comma of a decimal-comma locale is the keypad's decimal key, scan
    // code and all.
    constexpr std::uint32_t kDecimalScan = 0x53;
    if (decimalComma_ && vk == VK_OEM_COMMA) {
        vk = VK_DECIMAL;
        // Nine bits are cleared, the scan code and the extended-key bit above it, since the
        // keypad's decimal key is not an extended one: 0x00330001 becomes 0x00530001. The repeat
        // and release bits stay as they came.
        keyData = (keyData & ~(0x1FFu << 16)) | (kDecimalScan << 16);
    }
    if (HWND target = KeyWindow()) {
        // The system marks a repeat (the previous-state bit); a press it
        // does not mark is a new one, also of a key whose release went to
        // another program.
        if (!release && !(keyData & (1u << 30)))
            ForgetKeyInput(static_cast<int>(vk));
        // The Alt bit, 29, is removed because PostKeyInput decides from its own key state whether
        // this is a system key and sets the bit itself.
        PostKeyInput(target, static_cast<int>(vk), static_cast<LPARAM>(keyData & ~(1u << 29)),
                     release);
        // Removed first in either case, so a repeating key is listed once, at its latest press,
        // and a release leaves no entry.
        down_.erase(std::remove(down_.begin(), down_.end(), vk), down_.end());
        if (!release)
            down_.push_back(vk);
        Delivered();
    }
    // Where the menus are the real ones, the system's own menu keys go on to
    // the real window too: Alt pressed and released alone and F10 (the menu
    // bar), Alt+F4 (close). Alt with a letter stays the window system's.
    return ShowsMenus() &&
           ((vk == VK_MENU && (!release || altAlone)) || vk == kF10 || (system && vk == kF4));
}

void Win32Screen::OpenMenuFromKeyboard(HWND hwnd, int index) {
    w32ui::Native native = NativeOf(hwnd);
    if (!native || !hwnd->menu || index < 0 || index >= static_cast<int>(hwnd->menu->items.size()))
        return;
    // An item without a mnemonic yields 0 and its popup is not opened, as the native menu is
    // reached by letter only.
    if (int letter = winsys::MnemonicOf(hwnd->menu->items[static_cast<std::size_t>(index)].text))
        w32ui::OpenMenuByLetter(native, static_cast<unsigned>(letter));
}

bool Win32Screen::ClipboardTextStart(std::string& text, std::size_t count) {
    return w32ui::ClipboardTextStart(text, count);
}

char Win32Screen::DecimalSeparator() {
    // The locale is asked here and not decimalComma_, which concerns the comma key alone and can
    // be set apart from the locale.
    return w32::DecimalComma() ? ',' : '.';
}

void Win32Screen::Activated(void* top) {
    HWND t = Live(top);
    if (!t)
        return;
    // A modifier let go while another program had the keyboard: its release
    // never came, and Alt or Ctrl would make every key a menu key or a chord.
    for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (KeyInputHeld(vk) && !w32ui::KeyDown(static_cast<unsigned>(vk)))
            if (HWND target = KeyWindow()) {
                // Laid out as a key-up message has it: repeat count 1, scan code from bit 16, then
                // the previous-state and release bits. Scan code 0x2A gives 0xC02A0001.
                LPARAM data =
                    1 |
                    (static_cast<LPARAM>(MapVirtualKeyToScan(static_cast<UINT>(vk)) & 0xFF) << 16) |
                    (LPARAM(1) << 30) | (LPARAM(1) << 31);
                PostKeyInput(target, vk, data, true);
                Delivered();
            }
    // Comes after the releases, so they go to the window that had the keys until now.
    TakeKeyboard(t);
}

void Win32Screen::MenuOpens(void* top, int index) {
    // Not counted as input: an opening popup alone does not make WaitForInput return, a chosen
    // item does.
    if (HWND t = Live(top))
        OpenMenuPopup(t, index);
}

void Win32Screen::MenuChosen(void* top, int id) {
    if (HWND t = Live(top)) {
        ChooseMenuItem(t, id);
        Delivered();
    }
}

void Win32Screen::CloseAsked(void* top) {
    if (HWND t = Live(top)) {
        // This only posts the Close command. The native window stays until the window system
        // destroys its own and calls WindowDestroyed.
        CloseFromSystemMenu(t);
        Delivered();
    }
}

void Win32Screen::SessionEnds() {
    // The system ends the program once this returns: the main windows are
    // closed now, and the messages that closing them posts are handled, so
    // the state is saved.
    RequestQuit();
    ServeQuitRequest();
    MSG msg;
    // Each round handles one message; the limit keeps a program that goes on posting from holding
    // up the session's end.
    for (int round = 0; round < 1000; ++round) {
        bool open = false;
        for (HWND w : TopLevelWindows())
            open = open || (w->owner == nullptr && IsWindow(w));
        // Once no ownerless window is left, the queue is not looked at again, and what remains in
        // it is for the program's own loop.
        if (!open || !PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        if (msg.message == WM_QUIT) {
            // PeekMessage has taken the quit mark away; it is posted again with the same code, so
            // that the program's own loop still ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    QuitServed();
}

void Win32Screen::MenuLoopEnded() {
    // The menu loop took the release of Alt, which opened it: it is let go
    // now.
    HWND target = KeyWindow();
    if (target && std::find(down_.begin(), down_.end(), unsigned(VK_MENU)) != down_.end()) {
        LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyToScan(VK_MENU) & 0xFF) << 16) |
                      (LPARAM(1) << 30) | (LPARAM(1) << 31);
        PostKeyInput(target, VK_MENU, data, true);
        Delivered();
    }
    // Other keys may also have been let go inside the menu loop. They are dropped without a posted
    // release; the next unmarked press clears their held state through ForgetKeyInput in Key.
    down_.clear();
}

void Win32Screen::ClipboardChanged(bool inProcess) {
    // Also told when the clipboard no longer offers text, unlike ImportClipboard, which then stays
    // silent. The origin of the change makes no difference here; a derived screen may filter by
    // it.
    ClipboardOfferedFromOutside(w32ui::ClipboardOffersText());
    ++clipboardChanges_;
    Delivered();
}
