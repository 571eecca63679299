// Fuzz target: any bytes as a keystroke program file, loaded through the
// file-open dialog and run with r/s or a call of a label, with the number
// of lines a run may take bounded.
//
// The input is a header and the program text: the first byte chooses how the
// run starts and how many header bytes follow; those are read as input events
// (fuzz::Event) after the first run stops, so that input prompts, r/s to go
// on, dialogs and a second run are reached too. The rest is the file, of any
// length (the calculator reads its first 8192 bytes).
#include "events.h"

#include "calc/keys.h"
#include "platform/profile.h"
#include "program/program.h"

#include <cstdio>
#include <fstream>

namespace {

// Lines a run may take before C is pressed, and looks after which the run
// counts as one that does not stop.
constexpr int kLinesBeforeClear = 2000;
constexpr int kLooksBeforeHang = 200000;

// "pse" waits 2.5 s of real time with no messages handled: a pause line is
// made a line that is passed over, so that runs stay fast.
void DisarmPauses(std::string& text) {
    for (std::size_t at = 0; at < text.size();
         at = text.find('\n', at), at += at != std::string::npos)
        if (text.compare(at, 3, "pse") == 0)
            text[at] = 'P';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseScratchProfile();
    if (size == 0)
        return 0;
    std::uint8_t how = data[0];
    std::size_t headerLen = std::min<std::size_t>(how >> 3, size - 1);
    fuzz::Bytes events(data + 1, headerLen);
    std::string text(reinterpret_cast<const char*>(data + 1 + headerLen), size - 1 - headerLen);
    DisarmPauses(text);

    static const std::string path = ProfilePath("fuzz-program.txt");
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    MemoryScreen screen;
    int step = 0;
    long looks = 0;
    int linesThisRun = 0;
    fuzz::RunCalculator(screen, [&](bool wait) {
        HWND main = MainWindow();
        if (!wait) {
            // A look while a program runs: one per line.
            if (++looks > kLooksBeforeHang)
                fuzz::Fail("a program that C and r/s do not stop");
            if (++linesThisRun > kLinesBeforeClear && linesThisRun % 100 == 1)
                PostMessage(main, WM_COMMAND, linesThisRun > 10 * kLinesBeforeClear ? 136 : 4444,
                            0);
            return true;
        }
        linesThisRun = 0;
        switch (step++) {
        case 0: // ctrl r/s: read the program file
            screen.QueueFileAnswer(path);
            PostMessage(main, WM_COMMAND, 17, 0);
            PostMessage(main, WM_COMMAND, 136, 0);
            return true;
        case 1: // r/s from the top, or xeq and a label
            if (how & 4) {
                PostMessage(main, WM_COMMAND, 216, 0);
                PostMessage(main, WM_COMMAND, LetterKeyCode(static_cast<char>('A' + (how & 3))), 0);
            } else {
                PostMessage(main, WM_COMMAND, 136, 0);
            }
            return true;
        default:
            if (events.Empty())
                return false;
            fuzz::Event(events, screen);
            return true;
        }
    });
    std::remove(path.c_str());
    return 0;
}
