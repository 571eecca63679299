// Loading program files: the open dialog's filter, the re-read when the file
// changed on disk, deleted and unreadable files, and a file that changes
// while a program waits for input.
#include "calc_fixture.h"

#include "calc/format.h"
#include "program/program.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ProgramLoading : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        stamp_ = fs::file_time_type::clock::now() - 1h;
    }

    // Writes a program file with a modification time of its own: each write
    // is ten seconds later than the one before.
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        {
            std::ofstream f(p, std::ios::binary | std::ios::trunc);
            f << text;
        }
        stamp_ += 10s;
        fs::last_write_time(p, stamp_);
        return p;
    }

    // r/s with no program: the dialog answers with path, and the file is read.
    void Choose(const fs::path& path) {
        screen_.QueueFileAnswer(path.string());
        Command(136);
    }
    void Run() { Command(136); }

    std::string X() {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17Lg", State.Stack[0]);
        return buf;
    }

    fs::file_time_type stamp_;
};

TEST_F(ProgramLoading, TheDialogGetsStringNinetyEightAsItsFilter) {
    Choose(Write("one.txt", "1\n"));
    EXPECT_EQ(screen_.LastFilter(), "Vexilo Files(*.TXT)|*.txt|");
    EXPECT_TRUE(ProgramHeld());
    EXPECT_EQ(Text(IDC_LASTKEY), "rs");
    EXPECT_EQ(Text(IDC_PROGSTATUS), "idle");
    EXPECT_EQ(State.Status[S_RESTART], 1);
}

// The name field shows the lower-cased file name; the path keeps its case,
// so the file is found again when it changes.
TEST_F(ProgramLoading, TheNameIsShownLowerCasedAndThePathKeptAsChosen) {
    fs::path p = Write("ROOTS.TXT", "1\n");
    Choose(p);
    EXPECT_EQ(Text(IDC_PROGNAME), "roots.txt");
    EXPECT_EQ(std::string(ProgramPath()), p.string());
    Write("ROOTS.TXT", "2\n");
    Run();
    EXPECT_EQ(X(), "2");
    EXPECT_EQ(Text(IDC_PROGNAME), "roots.txt");
}

// Without an edit the text in memory is used and a stopped program continues
// where it stopped; after an edit the file is read again and the run starts
// at the top.
TEST_F(ProgramLoading, AnEditOnDiskIsReadAgainAndTheRunStartsAtTheTop) {
    fs::path p = Write("stop.txt", "1\nstop\n5\n");
    Choose(p);
    Run();
    EXPECT_EQ(X(), "1");
    EXPECT_EQ(State.Status[S_RESTART], 0);
    unsigned before = ProgramGeneration();
    Run();
    EXPECT_EQ(X(), "5");
    EXPECT_EQ(ProgramGeneration(), before);

    Run(); // from the top again: stops after 1
    EXPECT_EQ(X(), "1");
    Write("stop.txt", "7\nstop\n8\n");
    Run();
    EXPECT_EQ(X(), "7");
    EXPECT_NE(ProgramGeneration(), before);
}

// A new modification time alone (the same text saved again) also reads the
// file again, and the run starts at the top.
TEST_F(ProgramLoading, ANewModificationTimeRestarts) {
    fs::path p = Write("stop.txt", "1\nstop\n5\n");
    Choose(p);
    Run();
    Write("stop.txt", "1\nstop\n5\n");
    Run();
    EXPECT_EQ(X(), "1");
    EXPECT_EQ(State.Stack[1], 1);
}

// xeq and gto check the file as r/s does.
TEST_F(ProgramLoading, XeqAndGtoReadAChangedFile) {
    fs::path p = Write("labels.txt", "lbl A\n1\n");
    Choose(p);
    Write("labels.txt", "lbl A\n3\n");
    Command(216);
    EXPECT_EQ(Text(IDC_LASTKEY), "xeq A..Z..");
    Command(81); // the key of the letter A
    EXPECT_EQ(X(), "3");
}

// The file deleted after it was read: r/s beeps and then goes on with the
// text in memory.
TEST_F(ProgramLoading, ADeletedFileBeepsAndTheTextInMemoryRuns) {
    fs::path p = Write("stop.txt", "1\nstop\n5\n");
    Choose(p);
    Run();
    fs::remove(p);
    int beeps = BeepCount();
    Run();
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(X(), "5");
    EXPECT_TRUE(ProgramHeld());
}

// A file chosen that cannot be opened: a beep and no text.
TEST_F(ProgramLoading, AFileThatCannotBeOpenedBeeps) {
    int beeps = BeepCount();
    Choose(dir_ / "missing.txt");
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_FALSE(ProgramHeld());
    EXPECT_NE(Text(IDC_LASTKEY), "rs");
}

// A changed file while a program waits for input: the r/s that continues
// stores the input, reads the new text and starts at its top. A deleted
// file: a beep, and the run goes on after the input line.
TEST_F(ProgramLoading, InputWithTheFileChangedMeanwhile) {
    fs::path p = Write("input.txt", "input a\n4\n");
    Choose(p);
    Run();
    EXPECT_EQ(State.Status[S_INPUT], 'A');
    EXPECT_EQ(Text(IDC_PROMPT), "input A??");
    std::strcpy(State.Display, " 6_");
    Write("input.txt", "9\n");
    Run();
    EXPECT_EQ(State.Variables[0], 6);
    EXPECT_EQ(X(), "9");
    EXPECT_EQ(Text(IDC_PROMPT), "");
    EXPECT_EQ(State.Status[S_INPUT], 0);
}

TEST_F(ProgramLoading, InputWithTheFileDeletedMeanwhile) {
    fs::path p = Write("input.txt", "input b\n4\n");
    Choose(p);
    Run();
    fs::remove(p);
    std::strcpy(State.Display, " 6_");
    int beeps = BeepCount();
    Run();
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(State.Variables[1], 6);
    EXPECT_EQ(X(), "4");
}

// Files that open but are no text file: a directory cannot be read (an
// empty text and a beep); a named pipe without a writer reads as empty at
// once instead of holding the calculator.
TEST_F(ProgramLoading, ADirectoryReadsAsAnEmptyText) {
    fs::create_directory(dir_ / "folder.txt");
    int beeps = BeepCount();
    Choose(dir_ / "folder.txt");
    EXPECT_TRUE(ProgramHeld());
    EXPECT_EQ(ProgramLength(), 0);
    EXPECT_EQ(BeepCount(), beeps + 1);
    Run();
    EXPECT_EQ(State.Status[S_RUNNING], 0);
    EXPECT_EQ(Text(IDC_PROGSTATUS), "idle");
}

#ifndef _WIN32 // (no named pipes in Windows' file system)
TEST_F(ProgramLoading, ANamedPipeDoesNotHang) {
    fs::path p = dir_ / "pipe.txt";
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    Choose(p);
    EXPECT_TRUE(ProgramHeld());
    EXPECT_EQ(ProgramLength(), 0);
}
#endif

// A zero byte ends the text.
TEST_F(ProgramLoading, AZeroByteEndsTheText) {
    Choose(Write("zero.txt", std::string("5\n\0sqrt\n", 8)));
    EXPECT_EQ(ProgramLength(), 2);
    Run();
    EXPECT_EQ(X(), "5");
}

// The text read up to the limit ends with its last whole line. Each case
// puts the line "5" first and a tail of which `within` bytes fall below the
// limit of 8192 bytes (the rest of it past it); `held` of them are held.
TEST_F(ProgramLoading, ALineCutByTheLimitIsLeftOut) {
    struct Case {
        const char* name;
        const char* tail;
        int within;
        int held;
        const char* x;
    } cases[] = {
        {"the limit cuts the last line", "25\n", 1, 0, "5"},
        {"its line feed is the first byte past the limit", "25\n", 2, 2, "25"},
        {"its carriage return within, its line feed past", "25\r\n", 3, 2, "25"},
        {"a whole line up to the limit, another past it", "25\n7\n", 3, 3, "25"},
        {"the file ends at the limit without a line feed", "25", 2, 2, "25"},
        {"the limit falls between two lines", "25\n", 0, 0, "5"},
    };
    for (const Case& c : cases) {
        // "5", then a comment up to where the tail begins.
        std::string text = "5\nrem ";
        text +=
            std::string(static_cast<std::size_t>(kProgramBytes - c.within) - text.size() - 1, '.');
        text += "\n";
        text += c.tail;
        ReleaseProgram();
        Choose(Write("limit.txt", text));
        ASSERT_TRUE(ProgramHeld()) << c.name;
        EXPECT_EQ(ProgramLength(), kProgramBytes - c.within + c.held) << c.name;
        State.Stack[0] = 0;
        Run();
        EXPECT_EQ(X(), c.x) << c.name;
    }
}

// A single line longer than the limit leaves nothing to run.
TEST_F(ProgramLoading, ALineLongerThanTheLimitLeavesAnEmptyText) {
    Choose(Write("long.txt", "1" + std::string(kProgramBytes, '0') + "\n"));
    EXPECT_TRUE(ProgramHeld());
    EXPECT_EQ(ProgramLength(), 0);
    Run();
    EXPECT_EQ(X(), "0");
}

// Whether the file is read again: a new version is a new modification time
// (to the nanosecond, so also within the same second), a new size, or
// another file put in its place. The program stopped after its first line
// "1": a file read again starts at its top, an unchanged one goes on to 5.
TEST_F(ProgramLoading, AFileIsReadAgainWhenItsVersionChanged) {
    struct Case {
        const char* name;
        const char* text;      // written over the program
        long nanosecondsLater; // its modification time, after the first one's
        bool renamedIntoPlace; // written beside it and renamed over it
        const char* x;         // after the next r/s
    } cases[] = {
        {"rewritten within the same second", "7\nstop\n8\n", 1, false, "7"},
        {"the same time, another size", "17\nstop\n8\n", 0, false, "17"},
        {"the same time and size, another file", "7\nstop\n8\n", 0, true, "7"},
        {"the same time, size and file", "7\nstop\n8\n", 0, false, "5"},
    };
    for (const Case& c : cases) {
        ReleaseProgram();
        fs::path p = dir_ / "version.txt";
        {
            std::ofstream f(p, std::ios::binary | std::ios::trunc);
            f << "1\nstop\n5\n";
        }
        // A time in the middle of a second, so that one nanosecond later is
        // the same second.
        const auto first = std::chrono::time_point_cast<std::chrono::seconds>(stamp_) +
                           std::chrono::nanoseconds(500000000);
        fs::last_write_time(p, first);
        const auto kept = fs::last_write_time(p);
        if (kept == std::chrono::time_point_cast<std::chrono::seconds>(kept))
            GTEST_SKIP() << "the file system keeps whole seconds only";
        Choose(p);
        Run();
        ASSERT_EQ(X(), "1") << c.name;

        fs::path written = c.renamedIntoPlace ? dir_ / "beside.txt" : p;
        {
            std::ofstream f(written, std::ios::binary | std::ios::trunc);
            f << c.text;
        }
        fs::last_write_time(written, first + std::chrono::nanoseconds(c.nanosecondsLater));
        if (c.renamedIntoPlace)
            fs::rename(written, p);
        Run();
        EXPECT_EQ(X(), c.x) << c.name;
    }
}

} // namespace
