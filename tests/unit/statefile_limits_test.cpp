// State files at the limits of what is read: a file the calculator saves is
// one its next start reads, whatever it held besides the calculator's keys.
#include "calc/state.h"
#include "platform/profile.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StateFileLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vexilo-state-limits-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetProfileDirectory(dir_.string());
    }
    void TearDown() override {
        SetProfileDirectory("");
        fs::remove_all(dir_);
    }
    CalcState Load() {
        CalcState s;
        std::memset(&s, 0, sizeof s);
        LoadState(&s);
        return s;
    }
    fs::path dir_;
};

// A file of exactly 1,048,576 lines, or of just under 128 MiB (a note of
// the user's and the display line): read, saved with the calculator's
// keys added, and read again by the next start.
TEST_F(StateFileLimits, AFileAtTheRoundLimitsIsSavedAndReadAgain) {
    const std::size_t kRoundBytes = std::size_t(128) << 20, kRoundLines = std::size_t(1) << 20;
    const struct {
        const char* name;
        std::size_t lines;  // note lines, or
        std::size_t length; // the length of one note line
    } cases[] = {
        {"1,048,576 lines", kRoundLines - 2, 0},
        {"128 MiB less a byte", 0,
         kRoundBytes - 1 - std::strlen("[Display Buffer]\nDisplay= 42\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream f(dir_ / "vexilo.ini", std::ios::binary | std::ios::trunc);
            f << "[Display Buffer]\nDisplay= 42\n";
            for (std::size_t i = 0; i < c.lines; ++i)
                f << "\n";
            if (c.length)
                f << std::string(c.length - 1, ';') << "\n";
        }
        CalcState s = Load();
        ASSERT_STREQ(s.Display, " 42") << "the file is read";
        std::strcpy(s.Display, " 7_");
        s.Variables[3] = 4; // one more key
        ASSERT_TRUE(SaveState(&s));
        CalcState again = Load();
        EXPECT_STREQ(again.Display, " 7_") << "the file saved is read again";
        EXPECT_EQ(again.Variables[3], 4);
        std::strcpy(again.Display, " 8_");
        EXPECT_TRUE(SaveState(&again)) << "and saved again";
        EXPECT_STREQ(Load().Display, " 8_");
    }
}

} // namespace
