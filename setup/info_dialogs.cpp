// The dialogs that only report a button: information, message and exit
// confirmation.
#include "setup/dialog_events.h"
#include "setup/instdlgs.h"

using instdlgs::DialogRules;
using instdlgs::SharedDialogProc;

namespace {

// Exit posts "EXIT"; message 33809 still returns TRUE but posts nothing.
constexpr DialogRules kInfoRules{true, false};
// The reverse: IDC_EXIT gets no event and returns FALSE, while 33809 posts "REACTIVATE".
constexpr DialogRules kInfo0Rules{false, true};
// Both flags set, so the script can wake without a button press.
constexpr DialogRules kQuitRules{true, true};

} // namespace

BOOL FINFODLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SharedDialogProc(dlg, msg, wParam, lParam, kInfoRules);
}

BOOL FINFO0DLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SharedDialogProc(dlg, msg, wParam, lParam, kInfo0Rules);
}

BOOL FQUITDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SharedDialogProc(dlg, msg, wParam, lParam, kQuitRules);
}
