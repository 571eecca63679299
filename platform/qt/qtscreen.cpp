// Not built yet: the Qt screen.
#include "platform/qt/qtscreen_api.h"

#include "platform/memscreen.h"

int RunOnQtScreen(int, char**, const std::function<int()>& body) {
    MemoryScreen screen;
    SetScreen(&screen);
    int result = body();
    SetScreen(nullptr);
    return result;
}
