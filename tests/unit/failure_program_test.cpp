// A program file that changes or disappears between two runs, while the
// program stands at a stop line in the middle of its text: whatever took the
// file's place, the next r/s neither crashes nor reads outside the held text,
// the run ends, and a second r/s works again.
#include "calc_fixture.h"

#include "calc/format.h"
#include "program/program.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kProgram = "1\nstop\n2\nstop\n3\n";

class ProgramFileChanges : public CalcFixture {
  public: // the cases of the table reach in
    void SetUp() override {
        CalcFixture::SetUp();
        path_ = dir_ / "prog.txt";
        stamp_ = fs::file_time_type::clock::now() - 1h;
    }

    // Writes the file with a modification time of its own (ten seconds later
    // than the one before), or with the previous one kept (sameTime).
    void Write(const std::string& text, bool sameTime = false) {
        {
            std::ofstream f(path_, std::ios::binary | std::ios::trunc);
            f << text;
        }
        if (!sameTime)
            stamp_ += 10s;
        fs::last_write_time(path_, stamp_);
    }

    // The held text is whole: terminated within its bytes.
    void ExpectHeldTextWhole() {
        if (!ProgramHeld())
            return;
        ASSERT_LE(ProgramLength(), kProgramBytes);
        EXPECT_EQ(ProgramText()[ProgramLength()], '\0');
    }

    void Run() {
        Command(136);
        EXPECT_EQ(State.Status[S_RUNNING], 0) << "the run ended";
        ExpectHeldTextWhole();
    }

    fs::path path_;
    fs::file_time_type stamp_;
};

struct Change {
    const char* what;
    std::function<void(ProgramFileChanges&)> make;
    const char* xAfter; // x after the next r/s, or nullptr: not looked at
};

TEST_F(ProgramFileChanges, WhateverTakesTheFilesPlace) {
    std::string longText;
    while (longText.size() < 3 * kProgramBytes)
        longText += "4\n";
    std::string binary("5\n\0\xff\xfe\n+\n", 8);
    const Change changes[] = {
        {"emptied", [](ProgramFileChanges& t) { t.Write(""); }, nullptr},
        {"shorter than where it stopped", [](ProgramFileChanges& t) { t.Write("9\n"); }, "9"},
        {"longer than the text that is read", [&](ProgramFileChanges& t) { t.Write(longText); },
         "4"},
        {"binary, with a zero byte", [&](ProgramFileChanges& t) { t.Write(binary); }, "5"},
        // Rewritten with the same modification time but another size: a
        // new version, read again, and the run starts at its top.
        {"rewritten with the same time",
         [](ProgramFileChanges& t) { t.Write("7\nstop\n8\n", true); }, "7"},
        {"deleted", [](ProgramFileChanges& t) { fs::remove(t.path_); }, "2"},
        {"a directory now",
         [](ProgramFileChanges& t) {
             fs::remove(t.path_);
             fs::create_directory(t.path_);
         },
         nullptr},
#ifndef _WIN32 // (no named pipes in Windows' file system)
        {"a named pipe now",
         [](ProgramFileChanges& t) {
             fs::remove(t.path_);
             ASSERT_EQ(::mkfifo(t.path_.c_str(), 0600), 0);
         },
         nullptr},
#endif
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        ReleaseProgram();
        fs::remove_all(path_);
        Write(kProgram);
        screen_.QueueFileAnswer(path_.string());
        Command(136); // read
        Run();        // stops after 1
        ASSERT_EQ(State.Stack[0], 1);
        c.make(*this);
        Run();
        if (c.xAfter) {
            char x[64];
            std::snprintf(x, sizeof x, "%.17Lg", State.Stack[0]);
            EXPECT_STREQ(x, c.xAfter);
        }
        Run(); // and once more: still no trouble
        fs::remove_all(path_);
    }
}

} // namespace
