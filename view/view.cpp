// The View menu's commands.
#include "view/view.h"

bool OnViewCommand(HWND, int code) {
    return code == CMD_VIEW_STACK || code == CMD_VIEW_TAPE;
}

void CloseViews(HWND) {}
