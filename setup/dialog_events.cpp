/*
 * Turns a dialog's button presses and reactivation into event names for the setup script.
 * SharedDialogProc looks a button up through ButtonEvent, and PostEvent stores the name with
 * SetScriptSymbol before it wakes the script.
 */
#include "setup/dialog_events.h"

#include "platform/setupkit.h"

namespace instdlgs {

namespace {

// The buttons that post an event, and their events.
struct ButtonEventEntry {
    int id;
    const char* event;
};
constexpr ButtonEventEntry kButtonEvents[] = {
    {IDCANCEL, "CANCEL"},
    {IDC_BACK, "BACK"},
    {IDC_CONTINUE, "CONTINUE"},
    {IDC_EXIT, "EXIT"},
};

} // namespace

const char* ButtonEvent(WPARAM id, const DialogRules& rules) {
    // Checked before the table, which lists IDC_EXIT for every dialog; with exitPosts false the
    // press ends as FALSE in SharedDialogProc.
    if (id == IDC_EXIT && !rules.exitPosts)
        return nullptr;
    for (const ButtonEventEntry& e : kButtonEvents)
        if (static_cast<WPARAM>(e.id) == id)
            return e.event;
    return nullptr;
}

bool SetScriptSymbol(HWND dlg, const char* name, const char* value) {
    if (FSETSYMBOLVALUE(name, value))
        return true;
    // Destroying the parent takes dlg with it, so callers must not use the dialog after false.
    DestroyWindow(GetParent(dlg));
    return false;
}

bool PostEvent(HWND dlg, const char* event) {
    if (!SetScriptSymbol(dlg, "DLGEVENT", event))
        return false;
    // Reached only once DLGEVENT is stored, so the script never wakes to a stale event.
    REACTIVATESETUPSCRIPT();
    return true;
}

BOOL SharedDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM, const DialogRules& rules) {
    switch (msg) {
    case WM_INITDIALOG:
    case kMsgReinitDialog:
        return TRUE;
    case kMsgReactivate:
        if (rules.reactivatePosts)
            PostEvent(dlg, "REACTIVATE");
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDC_HELP) {
            HDLGSHOWHELP();
            return TRUE;
        }
        if (const char* event = ButtonEvent(wParam, rules))
            return PostEvent(dlg, event) ? FALSE : TRUE;
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace instdlgs
