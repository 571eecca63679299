// Shared pieces of the fuzz targets and the soak: a byte reader, the state
// invariants, and a calculator run on the in-memory screen whose input comes
// from the fuzzer's bytes.
#pragma once

#include "calc/state.h"
#include "calc/vexilo.h"
#include "platform/clipboard.h"
#include "platform/memscreen.h"
#include "platform/profile.h"
#include "platform/screen.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#ifdef _WIN32
#include <filesystem>
#include <process.h>
#endif

namespace fuzz {

// Reads values from a byte string; past its end every read gives 0.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    bool Empty() const { return i_ >= n_; }
    std::uint8_t Byte() { return i_ < n_ ? p_[i_++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    std::string Text(std::size_t max) {
        std::size_t len = Byte() % (max + 1);
        std::string s;
        for (std::size_t k = 0; k < len && !Empty(); ++k)
            s += static_cast<char>(Byte());
        return s;
    }

  private:
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t i_ = 0;
};

// The invariants of the state record that hold whenever the calculator waits
// for input. Returns an empty text when they hold, else what is broken.
// While the Variables dialog is open, a selection may leave a register's
// value on the display line over a number being typed until OK or Cancel
// settles it: entryShown false skips the checks of the entry text then.
inline std::string CheckInvariants(const CalcState& s, bool entryShown = true) {
    if (!std::memchr(s.Display, 0, kDisplaySize))
        return "display buffer not terminated";
    if (!std::memchr(s.LastKey, 0, kLastKeySize))
        return "last-key text not terminated";
    if (!std::memchr(s.KeyEcho, 0, sizeof s.KeyEcho))
        return "key echo not terminated";
    if (s.Status[S_STO] == 1 && s.Status[S_RCL] == 1)
        return "store and recall pending at once";
    // A refused paste leaves a number being typed as the reset entry " 0"
    // at entry position 1, without a cursor: the next digit replaces it.
    // The sign key changes its sign position as it does while typing
    // ("-0"), and the next digit then starts a negative number ("-5_").
    bool resetEntry = s.Status[S_ENTRYPOS] == 1 && s.Status[S_EXPONENT] == 0 &&
                      (std::strcmp(s.Display, " 0") == 0 || std::strcmp(s.Display, "-0") == 0);
    if (s.Status[S_NEWNUM] == 0 && entryShown && !resetEntry) {
        int pos = s.Status[S_ENTRYPOS];
        if (pos < 1 || pos + 1 >= kDisplaySize)
            return "entry position out of the buffer";
        if (s.Display[pos] != '_' || s.Display[pos + 1] != '\0')
            return "no cursor at the entry position";
        int es = 0;
        for (int k = 1; k < pos; ++k)
            if (s.Display[k] == 'E')
                ++es;
        // In hexadecimal base "E" is also a digit: only an exponent state
        // without any "E" is wrong there.
        bool hex = s.Status[S_BASE] == ID_HEX;
        if (!hex && s.Status[S_EXPONENT] == 0 && es != 0)
            return "exponent letter without exponent state";
        if (s.Status[S_EXPONENT] != 0 && (hex ? es < 1 : es != 1))
            return "exponent state without exactly one exponent letter";
    }
    return {};
}

// Called before a broken invariant ends the process (the soak tells what
// led there).
inline std::function<void()> g_beforeFail;

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    if (g_beforeFail)
        g_beforeFail();
    std::abort();
}

// Whether the Variables dialog (its list) is in front.
inline bool VariablesDialogOpen() {
    HWND front = FrontWindow();
    return front && front != MainWindow() && GetDlgItem(front, IDC_VARIABLES_LIST) != nullptr;
}

// A profile directory of this process for the state file.
inline void UseScratchProfile() {
    static const std::string dir = [] {
#ifdef _WIN32
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("vexilo-fuzz-" + std::to_string(::_getpid()));
        std::error_code error;
        std::filesystem::create_directories(d, error);
        return d.generic_string();
#else
        char tmpl[] = "/tmp/vexilo-fuzz-XXXXXX";
        const char* d = mkdtemp(tmpl);
        return std::string(d ? d : "/tmp");
#endif
    }();
    SetProfileDirectory(dir);
}

// Runs the calculator once, from the state of a new process
// (ResetCalculator: the record and the records beside it, the program text
// of a run before among them): start, input from `next` until it returns
// false, then the main window is closed as at the end of a script. `next(wait)` is
// the in-memory screen's input source; the invariants are checked before
// each call.
inline void RunCalculator(MemoryScreen& screen, const std::function<bool(bool)>& next) {
    ResetCalculator();
    screen.SetInputSource([&](bool wait) {
        if (!MainWindow())
            return false;
        if (std::string broken = CheckInvariants(State, !VariablesDialogOpen()); !broken.empty())
            Fail(broken);
        return next(wait);
    });
    SetScreen(&screen);
    VexiloMain(VexiloInstance(), nullptr, "", SW_SHOW);
    SetScreen(nullptr);
    ReleaseDestroyedWindows();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        ; // what the last run left in the queue
    ClipboardSetFromOutside(nullptr);
}

} // namespace fuzz
