// Fuzz target: mixed input events, with the invariants checked after each.
#include "events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseScratchProfile();
    MemoryScreen screen;
    fuzz::Bytes in(data, size);
    int polls = 0;
    fuzz::RunCalculator(screen, [&](bool wait) {
        if (in.Empty()) {
            // A program still running is stopped, as a person would.
            if (!wait && ++polls > 1000)
                if (HWND m = MainWindow())
                    PostMessage(m, WM_COMMAND, 4444, 0);
            return !wait;
        }
        if (!wait && (in.Byte() & 7) != 0)
            return true; // most looks of a running program find nothing
        fuzz::Event(in, screen);
        return true;
    });
    return 0;
}
