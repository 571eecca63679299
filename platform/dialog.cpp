// Dialogs built from templates and modal dialogs.
#include "platform/window_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

const WNDCLASS* FindWindowClass(const char* className); // window.cpp

namespace {

// Being a static inside the function, the stack is built on first use, whatever order other files
// initialise in. The innermost dialog is at the back.
std::vector<HWND>& ModalStack() {
    static std::vector<HWND> stack;
    return stack;
}

// The class name is upper-cased first, so case in a template doesn't matter. Button and static
// types are values in the low style bits, not separate flags, hence the mask before comparing.
// Types not listed fall to PushButton or Static.
ControlKind KindOf(const DialogItemTemplate& it) {
    std::string cls = winsys::ToUpperAscii(it.className ? it.className : "");
    if (cls == kButtonClass) {
        switch (it.style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return ControlKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return ControlKind::RadioButton;
        case BS_GROUPBOX:
            return ControlKind::GroupBox;
        default:
            return ControlKind::PushButton;
        }
    }
    if (cls == kStaticClass) {
        switch (it.style & SS_TYPEMASK) {
        case SS_ICON:
            return ControlKind::Icon;
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT:
            return ControlKind::Rect;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
            return ControlKind::Frame;
        default:
            return ControlKind::Static;
        }
    }
    if (cls == kEditClass)
        return ControlKind::Edit;
    if (cls == kListBoxClass)
        return ControlKind::ListBox;
    return ControlKind::None;
}

} // namespace

namespace winsys {

void PushModal(HWND dlg) {
    ModalStack().push_back(dlg);
}
// Removes the dialog wherever it stands; if InnermostModal has already dropped it, nothing
// happens.
void PopModal(HWND dlg) {
    auto& s = ModalStack();
    s.erase(std::remove(s.begin(), s.end(), dlg), s.end());
}
// Counts the DialogBoxParam calls in progress. It is raised before the dialog's window exists, so
// it can exceed the stack's size.
int g_modalDepth = 0;
int ModalDepth() {
    return g_modalDepth;
}

// Only dead windows at the top are dropped; one beneath a live dialog stays until it surfaces.
HWND InnermostModal() {
    auto& s = ModalStack();
    while (!s.empty() && !Live(s.back()))
        s.pop_back();
    return s.empty() ? nullptr : s.back();
}

// There are two routes. With a class name, that class's procedure gets WM_CREATE before any
// control exists, param travels in the CREATESTRUCT and proc is ignored. Without one,
// DialogWindowProc serves the window and proc gets WM_INITDIALOG once the controls are there. The
// result is null for a missing template, an unregistered class, or a dialog destroyed by its own
// handler.
HWND CreateFromTemplate(HINSTANCE inst, const DialogTemplate* tpl, HWND parent, DLGPROC proc,
                        LPARAM param, bool modal) {
    if (!tpl)
        return nullptr;
    const WNDCLASS* cls = tpl->className ? FindWindowClass(tpl->className) : nullptr;
    if (tpl->className && !cls)
        return nullptr;

    HWND dlg = NewWindow();
    dlg->className = tpl->className ? tpl->className : "#32770";
    dlg->text = tpl->caption ? tpl->caption : "";
    dlg->style = tpl->style;
    dlg->instance = inst;
    dlg->dialogTemplate = tpl;
    // Stored as edges, not sizes: x 10 with cx 50 gives left 10 and right 60.
    dlg->dialogRect = RECT{tpl->x, tpl->y, tpl->x + tpl->cx, tpl->y + tpl->cy};
    dlg->modal = modal;
    dlg->enabled = (tpl->style & WS_DISABLED) == 0;
    if (tpl->style & WS_CHILD)
        dlg->parent = parent;
    else
        dlg->owner = parent;
    dlg->wndProc = cls ? cls->lpfnWndProc : DialogWindowProc;
    dlg->dlgProc = cls ? nullptr : proc;
    if (tpl->menu)
        dlg->menu = BuildMenu(inst, tpl->menu);
    if (tpl->style & WS_SYSMENU)
        dlg->systemMenu = BuildSystemMenu();
    if (dlg->parent)
        AddChild(dlg->parent, dlg);

    if (cls) {
        CREATESTRUCT cs{param,  inst,   dlg->menu,  parent,       tpl->cy,       tpl->cx,
                        tpl->y, tpl->x, tpl->style, tpl->caption, tpl->className};
        SendMessage(dlg, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
        // The handler may have destroyed the window; adding controls to it must then not go on.
        if (!Live(dlg))
            return nullptr;
    }

    for (std::size_t i = 0; i < tpl->itemCount; ++i) {
        const DialogItemTemplate& it = tpl->items[i];
        HWND c = NewWindow();
        c->className = it.className ? it.className : "";
        c->text = it.text ? it.text : "";
        c->id = it.id;
        c->style = it.style;
        c->kind = KindOf(it);
        c->parent = dlg;
        c->instance = inst;
        // This points into the template's item array, so the template must outlive the window's
        // use of it.
        c->itemTemplate = &it;
        c->dialogRect = RECT{it.x, it.y, it.x + it.cx, it.y + it.cy};
        c->enabled = (it.style & WS_DISABLED) == 0;
        c->visible = (it.style & WS_VISIBLE) != 0;
        // A class KindOf doesn't know may be a registered one, whose own procedure then runs the
        // control.
        if (c->kind == ControlKind::None) {
            const WNDCLASS* ccls = FindWindowClass(it.className);
            c->wndProc = ccls ? ccls->lpfnWndProc : ControlProc;
        } else {
            c->wndProc = ControlProc;
        }
        AddChild(dlg, c);
    }

    // The screen hears of the dialog with its controls already attached, and before WM_INITDIALOG
    // can act on them.
    if (Screen* screen = GetScreen()) {
        winsys::ScreenTurn turn;
        screen->WindowCreated(dlg);
    }

    // Called directly, because DialogWindowProc withholds WM_INITDIALOG from the dialog procedure.
    if (!cls && proc) {
        // The focus goes to the first control that takes it unless the
        // procedure sets it itself and returns FALSE.
        BOOL setDefaultFocus = proc(dlg, WM_INITDIALOG, 0, param);
        if (!Live(dlg))
            return nullptr;
        if (setDefaultFocus)
            SetFirstFocus(dlg);
    }
    if (tpl->style & WS_VISIBLE)
        ShowWindow(dlg, SW_SHOW);
    return dlg;
}

// A nonzero answer from the dialog procedure ends the handling and is returned as plain TRUE,
// whatever its value; zero passes the message on to DefDlgProc.
LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd->dlgProc && msg != WM_INITDIALOG) {
        if (hwnd->dlgProc(hwnd, msg, wParam, lParam))
            return TRUE;
    }
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

} // namespace winsys

HWND CreateDialogParam(HINSTANCE inst, int templateId, HWND parent, DLGPROC proc, LPARAM param) {
    return winsys::CreateFromTemplate(inst, FindDialogTemplate(inst, templateId), parent, proc,
                                      param, false);
}

// Returns the value given to EndDialog, or -1 if no dialog could be made, so a dialog ending with
// -1 can't be told from a failure.
int DialogBoxParam(HINSTANCE inst, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* tpl = FindDialogTemplate(inst, templateId);
    if (!tpl)
        return -1;
    // Windows destroyed meanwhile keep their records until this returns.
    struct Depth {
        Depth() { ++winsys::g_modalDepth; }
        ~Depth() { --winsys::g_modalDepth; }
    } depth;
    // An owner that was already disabled is left so afterwards.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    HWND dlg = winsys::CreateFromTemplate(inst, tpl, owner, proc, param, true);
    if (!dlg) {
        if (ownerWasEnabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    winsys::PushModal(dlg);
    // EndDialog may have been called during WM_INITDIALOG; the loop below is then never entered.
    if (!dlg->visible && !dlg->endRequested)
        ShowWindow(dlg, SW_SHOW);

    MSG msg;
    bool quit = false;
    while (winsys::Live(dlg) && !dlg->endRequested) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quit = true;
            break;
        }
        if (msg.message == WM_NULL)
            continue;
        if (winsys::DialogKeyMessage(dlg, msg))
            continue;
        DispatchMessage(&msg);
    }
    int result = dlg->endResult;
    // Popped before destruction, so InnermostModal no longer names this dialog while its destroy
    // messages run.
    winsys::PopModal(dlg);
    if (winsys::Live(dlg))
        DestroyWindow(dlg);
    // This loop has swallowed the WM_QUIT; posting it again with the same exit code lets the outer
    // loop end too.
    if (quit)
        PostQuitMessage(static_cast<int>(msg.wParam));
    if (ownerWasEnabled && winsys::Live(owner)) {
        EnableWindow(owner, TRUE);
        SendMessage(owner, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    return result;
}

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
    return msg && winsys::DialogKeyMessage(dlg, *msg) ? TRUE : FALSE;
}

// A modal dialog is only marked here; the loop in DialogBoxParam destroys it after the current
// message returns. A modeless one is destroyed at once. A second call while the window lives
// replaces the result.
BOOL EndDialog(HWND dlg, int result) {
    if (!winsys::Live(dlg))
        return FALSE;
    dlg->endRequested = true;
    dlg->endResult = result;
    if (!dlg->modal)
        DestroyWindow(dlg);
    return TRUE;
}

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // The command goes through the dialog's own procedure, and closing destroys nothing unless
    // that handles IDCANCEL.
    case WM_CLOSE:
        // A dialog's Close is its Cancel.
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELONG(0, BN_CLICKED));
        return 0;
    default:
        return DefWindowProc(dlg, msg, wParam, lParam);
    }
}

// The procedure is handed back unchanged, so FreeProcInstance has nothing to release.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}
void FreeProcInstance(FARPROC) {}
