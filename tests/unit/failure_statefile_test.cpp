// A state file edited by hand whose entry state does not describe the
// display text: the number is taken as ended at load, so the state meets
// the entry invariants (the cursor last, and the "E" of an exponent state)
// before the first key. Files the calculator writes keep their entry.
#include "calc/state.h"
#include "platform/profile.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct EntryCase {
    const char* display; // the "Display" value
    int pos, exponent, base;
    bool kept; // the number being typed survives the load
};

class HandEditedEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(HandEditedEntry, IsKeptOnlyWhenItDescribesTheText) {
    const EntryCase& c = GetParam();
    fs::path dir =
        fs::temp_directory_path() / ("vexilo-failure-entry-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SetProfileDirectory(dir.string());
    {
        std::ofstream f(dir / "vexilo.ini", std::ios::trunc);
        f << "[Display Buffer]\nDisplay=" << c.display << "\n[Status Flags]\nStatus[1]=" << c.pos
          << "\nStatus[3]=0\nStatus[4]=" << c.exponent << "\nStatus[11]=" << c.base
          << "\nStatus[12]=802\nStatus[13]=6\n[Keystroke Buffer]\nLast Key=5\n";
    }
    CalcState s;
    std::memset(&s, 0, sizeof s);
    LoadState(&s);
    fs::remove_all(dir);

    EXPECT_EQ(s.Status[S_NEWNUM], c.kept ? 0 : 1);
    if (c.kept) {
        EXPECT_EQ(s.Status[S_ENTRYPOS], c.pos);
        EXPECT_EQ(s.Status[S_EXPONENT], c.exponent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HandEditedEntry,
    ::testing::Values(
        // As the calculator writes them.
        EntryCase{"12_", 3, 0, ID_DECIMAL, true}, EntryCase{"1E+5_", 5, 3, ID_DECIMAL, true},
        EntryCase{"1E_", 3, 0, ID_HEX, true}, EntryCase{"1E+5_", 5, 3, ID_HEX, true},
        // An exponent state without an "E", or a mantissa with one.
        EntryCase{"77_", 3, 6, ID_DECIMAL, false}, EntryCase{"1E5_", 4, 0, ID_DECIMAL, false},
        EntryCase{"77_", 3, 2, ID_HEX, false},
        // Two exponent letters.
        EntryCase{"1E+5E_", 6, 2, ID_DECIMAL, false},
        // Text after the cursor.
        EntryCase{"7_9", 2, 0, ID_DECIMAL, false}, EntryCase{"7_E_", 2, 0, ID_DECIMAL, false}));

} // namespace
