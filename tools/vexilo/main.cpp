// The desktop program: the calculator on the Qt screen.
#include "calc/vexilo.h"
#include "platform/qt/qtscreen_api.h"

int main(int argc, char** argv) {
    return RunOnQtScreen(argc, argv, [] {
        return VexiloMain(VexiloInstance(), nullptr, "", SW_SHOW);
    });
}
