// What the installer dialogs share: their buttons and the events those post,
// the toolkit's two messages, and posting an event to the waiting script.
#pragma once

#include "platform/win.h"
#include "setup/ids.h"

namespace instdlgs {

// The toolkit starts the dialog in front again: put the focus back.
constexpr UINT kMsgReinitDialog = 33804; // 0x840C
// The installer is activated again.
constexpr UINT kMsgReactivate = 33809; // 0x8411

// How one procedure treats what the procedures share.
struct DialogRules {
    bool exitPosts;       // the Exit button posts "EXIT"
    bool reactivatePosts; // message 33809 posts "REACTIVATE"
};

// The event a button posts under these rules, or nullptr for none.
const char* ButtonEvent(WPARAM id, const DialogRules& rules);

// Sets a symbol for the script. A failed write destroys the installer's frame
// window (the dialog's parent) and returns false.
bool SetScriptSymbol(HWND dlg, const char* name, const char* value);

// Posts an event: "DLGEVENT" = event, then the script runs on. Returns false
// when the write failed (and the frame window is gone).
bool PostEvent(HWND dlg, const char* event);

// The handling every procedure shares: WM_INITDIALOG and 33804 return TRUE;
// 33809 posts "REACTIVATE" when the rules say so and returns TRUE; the help
// button shows the toolkit's help and returns TRUE; a button with an event posts it
// and returns FALSE, or TRUE when the write failed. Everything else: FALSE.
BOOL SharedDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, const DialogRules& rules);

} // namespace instdlgs
