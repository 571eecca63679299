// LoadState and SaveState against the state file in a temporary directory.
#include "calc/state.h"
#include "platform/profile.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a state file of its own in an otherwise empty directory, with helpers to write
// the file, read it raw and load it as a starting calculator does.
class StateFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number keeps test runs going on at the same time apart, and the test name
        // keeps the tests of one run apart.
        dir_ = fs::temp_directory_path() /
               ("vexilo-state-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory of the same name may be left from an interrupted run, and its state file
        // would be loaded as this test's own.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetProfileDirectory(dir_.string());
    }
    void TearDown() override {
        // The setting outlives the fixture, so it is changed back before the directory it points
        // to is removed.
        SetProfileDirectory("");
        fs::remove_all(dir_);
    }

    // Replaces the whole state file. The stream is a temporary that closes at the end of its
    // statement, so the text is complete before the rename, and put.tmp is gone afterwards. Binary
    // mode keeps the damaged and non-ASCII texts byte for byte.
    void Put(const std::string& text) {
        std::ofstream(dir_ / "put.tmp", std::ios::binary) << text;
        fs::rename(dir_ / "put.tmp", dir_ / "vexilo.ini");
    }
    // The raw bytes, so that the tests can check line ends and characters as they were written.
    std::string File() {
        std::ifstream in(dir_ / "vexilo.ini", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A start: the record zero-filled, then loaded.
    CalcState Load() {
        CalcState s;
        // LoadState does not fill every field: status words from 14 on and variables 28 and 29
        // keep what the record held before. Without the zeros, checks on them would read
        // indeterminate values.
        std::memset(&s, 0, sizeof s);
        LoadState(&s);
        return s;
    }
    static CalcState Zero() {
        CalcState s;
        std::memset(&s, 0, sizeof s);
        return s;
    }

    fs::path dir_;
};

// Every field that the file carries, each with its own value.
CalcState FullState() {
    CalcState s;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.Display, " 12.5_");
    for (int i = 0; i < kStatusWords; ++i)
        s.Status[i] = static_cast<Word>(100 + i);
    // The cursor of " 12.5_" is at index 5. Position, new-number flag and exponent count have to
    // agree with the display, or loading would end the entry and change the words being compared.
    s.Status[S_ENTRYPOS] = 5;
    s.Status[S_NEWNUM] = 0;
    s.Status[S_EXPONENT] = 0;
    s.Status[S_BASE] = ID_DECIMAL;
    // The even flags get 0, -2 and -4 cast to Word and the odd ones 1, so values other than 0 and
    // 1 must survive too.
    for (int i = 0; i < kProgramFlags; ++i)
        s.ProgramFlags[i] = static_cast<Word>(i % 2 ? 1 : -i);
    std::strcpy(s.LastKey, "sto + A");
    // None of these needs more than 17 significant digits, the number the file keeps, so they can
    // be compared for exact equality after the trip through text.
    const Real stack[5] = {1.5L, -2.25E-300L, 1E20L, 12345678901234567.0L, -0.125L};
    for (int i = 0; i < 5; ++i)
        s.Stack[i] = stack[i];
    // Quarters are exact in binary, and none is zero, since a zero variable would get no line in
    // the file.
    for (int i = 0; i < kVariables; ++i)
        s.Variables[i] = static_cast<Real>(i + 1) / 4;
    for (int i = 0; i < kStatSums; ++i)
        s.Stat[i] = static_cast<Real>(i) * 1000 - 0.5L;
    return s;
}

TEST_F(StateFileTest, AWholeStateRoundTrips) {
    CalcState saved = FullState();
    SaveState(&saved);
    CalcState loaded = Load();

    EXPECT_STREQ(loaded.Display, saved.Display);
    EXPECT_STREQ(loaded.LastKey, saved.LastKey);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(loaded.Stack[i], saved.Stack[i]) << "Stack[" << i << "]";
    for (int i = 0; i < kStatSums; ++i)
        EXPECT_EQ(loaded.Stat[i], saved.Stat[i]) << "Stat[" << i << "]";
    // The 28 saved variables are a to z and the two index registers. Slots 28 and 29 were given
    // 7.25 and 7.5, so the zeros expected below show that they were left out.
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(loaded.Variables[i], saved.Variables[i]) << "Variables[" << i << "]";
    EXPECT_EQ(loaded.Variables[28], 0) << "slots 28 and 29 are not saved";
    EXPECT_EQ(loaded.Variables[29], 0);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(loaded.Status[i], saved.Status[i]) << "Status[" << i << "]";
    // These words were 114 and up when saved. Words 14 to 19 do get lines in the file, as the next
    // test shows, but loading passes over them.
    for (int i = 14; i < kStatusWords; ++i)
        EXPECT_EQ(loaded.Status[i], 0) << "Status[" << i << "] is not read back";
    for (int i = 0; i < kProgramFlags; ++i)
        EXPECT_EQ(loaded.ProgramFlags[i], saved.ProgramFlags[i]);
}

TEST_F(StateFileTest, TheFileHasTheSevenSectionsInOrder) {
    CalcState s = Zero();
    // The display text is stored as it stands, apart from the number in Stack[0], though both
    // happen to read -1E+020 here.
    std::strcpy(s.Display, "-1E+020");
    s.Stack[0] = -1E20L;
    s.Stack[1] = 1E-5L;
    s.Stack[4] = 0.1L;
    s.Stat[0] = 3;
    s.Variables[0] = 2.5L;    // a
    s.Variables[25] = -4;     // z
    // Slot 26 is written under the key "ii", because the letter i already names slot 8.
    s.Variables[26] = 7;      // i
    s.Variables[27] = 1E300L; // "(i)"
    s.Variables[28] = 9;      // not saved
    s.Status[5] = ID_RADIANS;
    s.Status[19] = 1;
    s.Status[20] = 77; // not saved
    s.ProgramFlags[2] = 1;
    std::strcpy(s.LastKey, "sum");
    SaveState(&s);
    // The whole file is compared, so key order, blank lines and number format are all fixed here.
    // Exponents have at least three digits, as in 1E-005. The stack and sums are written even when
    // zero, while of the variables only the four that are not zero have a line.
    EXPECT_EQ(File(), "[Display Buffer]\n"
                      "Display=-1E+020\n"
                      "\n"
                      "[Stack Registers]\n"
                      "Stack[0]=-1E+020\n"
                      "Stack[1]=1E-005\n"
                      "Stack[2]=0\n"
                      "Stack[3]=0\n"
                      "Stack[4]=0.1\n"
                      "\n"
                      "[Statistics Registers]\n"
                      "Stat[0]=3\n"
                      "Stat[1]=0\n"
                      "Stat[2]=0\n"
                      "Stat[3]=0\n"
                      "Stat[4]=0\n"
                      "Stat[5]=0\n"
                      "\n"
                      "[Variables Registers]\n"
                      "a =2.5\n"
                      "z =-4\n"
                      "ii =7\n"
                      "(i) =1E+300\n"
                      "\n"
                      "[Status Flags]\n"
                      "Status[0]=0\n"
                      "Status[1]=0\n"
                      "Status[2]=0\n"
                      "Status[3]=0\n"
                      "Status[4]=0\n"
                      "Status[5]=602\n"
                      "Status[6]=0\n"
                      "Status[7]=0\n"
                      "Status[8]=0\n"
                      "Status[9]=0\n"
                      "Status[10]=0\n"
                      "Status[11]=0\n"
                      "Status[12]=0\n"
                      "Status[13]=0\n"
                      "Status[14]=0\n"
                      "Status[15]=0\n"
                      "Status[16]=0\n"
                      "Status[17]=0\n"
                      "Status[18]=0\n"
                      "Status[19]=1\n"
                      "\n"
                      "[Program Flags]\n"
                      "ProgramFlags[0]=0\n"
                      "ProgramFlags[1]=0\n"
                      "ProgramFlags[2]=1\n"
                      "ProgramFlags[3]=0\n"
                      "ProgramFlags[4]=0\n"
                      "ProgramFlags[5]=0\n"
                      "\n"
                      "[Keystroke Buffer]\n"
                      "Last Key=sum\n");
    // Nothing else is left in the directory (the temporary file is gone).
    int n = 0;
    for (auto& e : fs::directory_iterator(dir_)) {
        (void)e;
        ++n;
    }
    // The one entry is the state file itself.
    EXPECT_EQ(n, 1);
}

TEST_F(StateFileTest, AFirstStartGivesTheDefaults) {
    // The directory is empty, so everything below comes from the defaults and not from a file.
    CalcState s = Load();
    EXPECT_STREQ(s.Display, " 0");
    EXPECT_STREQ(s.LastKey, "");
    EXPECT_EQ(s.Status[S_DIGITS], 6);
    EXPECT_EQ(s.Status[S_ANGLE], ID_DEGREES);
    EXPECT_EQ(s.Status[S_DISPMODE], ID_ALL);
    EXPECT_EQ(s.Status[S_BASE], ID_DECIMAL);
    EXPECT_EQ(s.Status[S_NEWNUM], 1);
    // These are the words below 14 that are not checked by name above; their default is 0.
    for (int i : {0, 1, 2, 4, 6, 7, 8, 9, 10})
        EXPECT_EQ(s.Status[i], 0) << "Status[" << i << "]";
    for (Real v : s.Stack)
        EXPECT_EQ(v, 0);
    for (Real v : s.Variables)
        EXPECT_EQ(v, 0);
    EXPECT_FALSE(fs::exists(dir_ / "vexilo.ini")) << "loading writes nothing";
}

// The status words saved at the last close come back whatever closed the
// window (the off key, the window's close button, a logout), and whatever
// the last-key text; the defaults are for a file that holds none.
TEST_F(StateFileTest, TheDefaultsAreForAFileWithoutStatusWords) {
    // Each word that has a default is given another value here, so a load that wrongly fell back
    // to the defaults would show. Position 3 is where the cursor of " 1F_" stands, which lets the
    // new-number flag stay 0.
    const std::string words = "[Status Flags]\nStatus[1]=3\nStatus[3]=0\nStatus[5]=603\n"
                              "Status[6]=1\nStatus[10]=1\nStatus[11]=210\nStatus[12]=803\n"
                              "Status[13]=3\nStatus[2]=1\n";
    // What decides is whether at least one of the words 0 to 13 has a value. Words 17 and 19
    // alone, or keys with nothing after the equals sign, count as none; a single Status[5]=602 is
    // enough to keep the defaults out. The last-key text plays no part.
    const struct {
        const char* name;
        std::string status;
        const char* lastKey;
        bool defaults;
    } cases[] = {
        {"last key missing", words, nullptr, false},
        {"last key empty", words, "Last Key=\n", false},
        {"last key blanks only", words, "Last Key=   \n", false},
        {"last key a text", words, "Last Key=sum\n", false},
        {"last key a single character", words, "Last Key=+\n", false},
        {"no status section", "", "Last Key=sum\n", true},
        {"no status section nor last key", "", nullptr, true},
        {"an empty status section", "[Status Flags]\n", "Last Key=\n", true},
        {"only words that are not read back", "[Status Flags]\nStatus[17]=1\nStatus[19]=1\n",
         "Last Key=sum\n", true},
        {"empty values", "[Status Flags]\nStatus[5]=\nStatus[11]=\n", nullptr, true},
        {"one word", "[Status Flags]\nStatus[5]=602\n", nullptr, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The display goes into every case with its cursor, so that the case with all its words
        // has an entry to continue.
        Put("[Display Buffer]\nDisplay= 1F_\n" + c.status +
            (c.lastKey ? std::string("[Keystroke Buffer]\n") + c.lastKey : std::string()));
        CalcState s = Load();
        if (c.defaults) {
            EXPECT_EQ(s.Status[S_ANGLE], ID_DEGREES);
            EXPECT_EQ(s.Status[S_BASE], ID_DECIMAL);
            EXPECT_EQ(s.Status[S_DISPMODE], ID_ALL);
            EXPECT_EQ(s.Status[S_DIGITS], 6);
            EXPECT_EQ(s.Status[S_STO], 0);
            EXPECT_EQ(s.Status[S_CTRL], 0);
            EXPECT_EQ(s.Status[S_NEWNUM], 1);
        } else if (c.status == words) {
            // Everything comes from the file, the pending sto and ctrl included.
            EXPECT_EQ(s.Status[S_ANGLE], ID_GRADS);
            EXPECT_EQ(s.Status[S_BASE], ID_HEX);
            EXPECT_EQ(s.Status[S_DISPMODE], ID_SCIENTIFIC);
            EXPECT_EQ(s.Status[S_DIGITS], 3);
            EXPECT_EQ(s.Status[S_STO], 1);
            EXPECT_EQ(s.Status[S_CTRL], 1);
            EXPECT_EQ(s.Status[S_NEWNUM], 0);
            // The words outside the defaults keep what was read either way.
            EXPECT_EQ(s.Status[S_NOLIFT], 1);
            EXPECT_EQ(s.Status[S_ENTRYPOS], 3);
        } else {
            // The defaults are taken as a whole or not at all: with only the angle in the file,
            // the base is not filled in as decimal.
            EXPECT_EQ(s.Status[S_ANGLE], ID_RADIANS);
            EXPECT_EQ(s.Status[S_BASE], 0) << "a word missing beside others reads as 0";
        }
        // The last-key text is what the file holds, blanks dropped.
        std::string lastKey = c.lastKey ? c.lastKey : "Last Key=";
        // Nine is the length of "Last Key=". The loop below drops the line end and the blanks, so
        // a value of blanks only is expected as an empty text.
        lastKey = lastKey.substr(9);
        while (!lastKey.empty() && (lastKey.back() == '\n' || lastKey.back() == ' '))
            lastKey.pop_back();
        EXPECT_EQ(std::string(s.LastKey), lastKey);
    }
}

TEST_F(StateFileTest, AZeroVariableHasItsKeyDeleted) {
    // A comment inside the section shows whether a save edits the section or writes it anew.
    Put("[Variables Registers]\n; mine\na =2.5\nb =1\n");
    CalcState s = Load();
    EXPECT_EQ(s.Variables[0], 2.5L);
    s.Variables[0] = 0;
    // It compares equal to 0, so the key goes; written out as a value it would have stayed.
    s.Variables[1] = -0.0L; // negative zero is zero
    SaveState(&s);
    std::string f = File();
    EXPECT_EQ(f.find("a ="), std::string::npos) << f;
    EXPECT_EQ(f.find("b ="), std::string::npos) << f;
    // The heading and the comment remain though the last key of the section is gone.
    EXPECT_NE(f.find("[Variables Registers]\n; mine\n"), std::string::npos) << f;
    // A missing key loads as 0, so deleting the line loses nothing.
    EXPECT_EQ(Load().Variables[0], 0);
}

TEST_F(StateFileTest, AFreshFileHasNoVariablesSectionWhileAllAreZero) {
    CalcState s = Load();
    // Deleting the keys of zero variables must not create the section they would have been in.
    SaveState(&s);
    EXPECT_EQ(File().find("[Variables Registers]"), std::string::npos);
    EXPECT_NE(File().find("[Keystroke Buffer]"), std::string::npos);
}

TEST_F(StateFileTest, RegistersComeBackWithSeventeenDigits) {
    // Given with more digits than a Real can hold, so that Stack[0] is the nearest Real to pi.
    const Real pi = 3.14159265358979323846264338327950288L;
    CalcState s = Load();
    s.Stack[0] = pi;
    s.Variables[3] = 2.0L / 3;
    SaveState(&s);
    EXPECT_NE(File().find("Stack[0]=3.1415926535897932\n"), std::string::npos);
    EXPECT_NE(File().find("d =0.66666666666666667\n"), std::string::npos);
    CalcState back = Load();
    // The value that returns is the one nearest the 17-digit text. A Real carries more digits than
    // that, so it is close to pi but no longer equal.
    EXPECT_EQ(back.Stack[0], 3.1415926535897932L);
    EXPECT_NE(back.Stack[0], pi);
    EXPECT_EQ(back.Variables[3], 0.66666666666666667L);
}

TEST_F(StateFileTest, ValuesThatAreNotFiniteRoundTrip) {
    CalcState s = Load();
    // The stack, the variables and the sums each carry one of the special values, since each group
    // has its own section in the file.
    s.Stack[0] = std::numeric_limits<Real>::infinity();
    s.Stack[1] = -std::numeric_limits<Real>::infinity();
    s.Stack[2] = std::numeric_limits<Real>::quiet_NaN();
    s.Variables[0] = std::numeric_limits<Real>::quiet_NaN();
    s.Stat[1] = std::numeric_limits<Real>::max();
    SaveState(&s);
    std::string f = File();
    EXPECT_NE(f.find("Stack[0]=INF\n"), std::string::npos) << f;
    EXPECT_NE(f.find("Stack[1]=-INF\n"), std::string::npos) << f;
    EXPECT_NE(f.find("Stack[2]=NAN\n"), std::string::npos) << f;
    // A NaN compares unequal to 0, so the rule that drops zero variables does not apply to it.
    EXPECT_NE(f.find("a =NAN\n"), std::string::npos) << "a NaN is not zero: " << f;
    // Rounding the largest value to the nearest 17 digits would give a text ending in 318, which
    // is out of range and would load as infinity. The digits are therefore cut to 317.
    EXPECT_NE(f.find("Stat[1]=1.1897314953572317E+4932\n"), std::string::npos) << f;
    CalcState back = Load();
    EXPECT_TRUE(std::isinf(back.Stack[0]) && back.Stack[0] > 0);
    EXPECT_TRUE(std::isinf(back.Stack[1]) && back.Stack[1] < 0);
    EXPECT_TRUE(std::isnan(back.Stack[2]));
    EXPECT_TRUE(std::isnan(back.Variables[0]));
    EXPECT_TRUE(std::isfinite(back.Stat[1]));
}

TEST_F(StateFileTest, TheLargestValuesLoadBackFinite) {
    // The nearest 17-digit text of the values at the very top of the range
    // lies beyond the largest finite value; they are written as the largest
    // 17-digit text below it instead.
    const Real max = std::numeric_limits<Real>::max();
    const Real top = 1.1897314953572317E+4932L; // the largest 17-digit value
    // The first three rows would round up past the range and are brought down to top. The last
    // three have a text of 17 digits or fewer within the range and must return unchanged, which
    // shows that the correction reaches no further than it has to.
    const struct {
        Real value;
        const char* text;
        Real back;
    } cases[] = {
        {max, "1.1897314953572317E+4932", top},
        {-max, "-1.1897314953572317E+4932", -top},
        {std::nextafter(max, Real(0)), "1.1897314953572317E+4932", top},
        {top, "1.1897314953572317E+4932", top},
        {1.1897314953572316E+4932L, "1.1897314953572316E+4932", 1.1897314953572316E+4932L},
        {1E+4932L, "1E+4932", 1E+4932L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CalcState s = Load();
        s.Stack[0] = c.value;
        // The same value goes through both a stack key and a variable key, so the two ways of
        // writing numbers have to agree at the limit.
        s.Variables[0] = c.value;
        SaveState(&s);
        std::string f = File();
        EXPECT_NE(f.find(std::string("Stack[0]=") + c.text + "\n"), std::string::npos) << f;
        EXPECT_NE(f.find(std::string("a =") + c.text + "\n"), std::string::npos) << f;
        CalcState back = Load();
        EXPECT_EQ(back.Stack[0], c.back);
        EXPECT_EQ(back.Variables[0], c.back);
    }
}

TEST_F(StateFileTest, AByteOrderMarkBeforeTheFirstSection) {
    // The three bytes are the UTF-8 mark that some editors put at the start of a file. Taken as
    // part of the first line, they would hide its heading and the display would be lost.
    Put("\xEF\xBB\xBF[Display Buffer]\nDisplay= 42\n[Keystroke Buffer]\nLast Key=sum\n");
    CalcState s = Load();
    EXPECT_STREQ(s.Display, " 42");
    SaveState(&s);
    std::string f = File();
    // The first and the last find are the same place only if the heading occurs once. A save that
    // did not recognise the marked heading would add a second section.
    EXPECT_EQ(f.find("[Display Buffer]"), f.rfind("[Display Buffer]")) << "one section: " << f;
    EXPECT_EQ(Load().Display, std::string(" 42"));
}

TEST_F(StateFileTest, TheLastKeyTextIsSavedAsItWasLoaded) {
    // The text comes back without a cursor, sign position or other addition, unlike the display.
    Put("[Keystroke Buffer]\nLast Key=sum\n");
    CalcState s = Load();
    EXPECT_STREQ(s.LastKey, "sum");
    SaveState(&s);
    EXPECT_NE(File().find("Last Key=sum\n"), std::string::npos);
}

// The calculator's texts are Windows ANSI ("sto \xF7 A", "x\xB2 sum",
// "\xF3 x"). They are written as those bytes, and read back from a file
// written so as well as from one that holds them in UTF-8.
TEST_F(StateFileTest, TextsAreTheCalculatorsBytes) {
    // None of the single-byte texts is valid UTF-8, which lets the two kinds of file be told
    // apart. The euro sign becomes byte 0x80 of the code page, and the arrow, which the page
    // lacks, a question mark. The degree sign is written in octal because in \xB0C the C would be
    // read as one more hex digit.
    const struct {
        const char* name;
        const char* file; // the "Last Key" value in the file
        const char* text; // the last-key text loaded
    } cases[] = {
        {"divide sign as a byte", "sto \xF7 A", "sto \xF7 A"},
        {"superscript two as a byte", "x\xB2 sum", "x\xB2 sum"},
        {"the deviation's o-acute as a byte", "\xF3 x", "\xF3 x"},
        {"degree signs as bytes", "\260C to \260F", "\260C to \260F"}, // 0xB0
        {"divide sign in UTF-8", "sto \xC3\xB7 A", "sto \xF7 A"},
        {"superscript two in UTF-8", "x\xC2\xB2 sum", "x\xB2 sum"},
        {"euro sign in UTF-8", "\xE2\x82\xAC", "\x80"},
        {"UTF-8 beyond the code page", "\xE2\x86\x92", "?"},
        {"ASCII", "sum", "sum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(std::string("[Keystroke Buffer]\nLast Key=") + c.file + "\n");
        CalcState s = Load();
        EXPECT_STREQ(s.LastKey, c.text);
        SaveState(&s);
        // Whatever form was loaded, the saved line holds the single bytes. The line end in front
        // makes sure that the key starts its line.
        EXPECT_NE(File().find(std::string("\nLast Key=") + c.text + "\n"), std::string::npos)
            << File();
        // The file now holds the calculator's own bytes, so a text that was UTF-8 at first must
        // not be converted again.
        EXPECT_STREQ(Load().LastKey, c.text) << "a second start";
    }
    // Starting from a zeroed record instead of a loaded one checks the writing by itself, for the
    // display as well as the last key.
    CalcState s = Zero();
    std::strcpy(s.Display, " 1\xB2_");
    std::strcpy(s.LastKey, "\xF3 y");
    SaveState(&s);
    EXPECT_NE(File().find("Display= 1\xB2_\n"), std::string::npos) << File();
    EXPECT_NE(File().find("Last Key=\xF3 y\n"), std::string::npos) << File();
}

TEST_F(StateFileTest, TheDisplayKeepsItsSignPosition) {
    // The first character of the display is the sign position, a blank or a minus. A text with
    // neither, such as DIVISION BY ZERO, gets a blank put before it, and an empty value becomes a
    // single blank.
    const struct {
        const char* file;
        const char* display;
    } cases[] = {
        {"Display= 0", " 0"},     {"Display= 12.5_", " 12.5_"},
        {"Display=-12_", "-12_"}, {"Display=-1E-005", "-1E-005"},
        {"Display= FF", " FF"},   {"Display=DIVISION BY ZERO", " DIVISION BY ZERO"},
        {"Display=", " "},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        Put(std::string("[Display Buffer]\n") + c.file + "\n[Keystroke Buffer]\nLast Key=5\n");
        EXPECT_STREQ(Load().Display, c.display);
    }
    // A negative number being typed continues where it stood.
    Put("[Display Buffer]\nDisplay=-12_\n[Status Flags]\nStatus[1]=3\nStatus[3]=0\n"
        "[Keystroke Buffer]\nLast Key=2\n");
    // In "-12_" the minus takes the sign position, so the cursor is at index 3, just as it would
    // be after a blank. Position and cursor agree and the entry stays open.
    CalcState s = Load();
    EXPECT_EQ(s.Display[s.Status[S_ENTRYPOS]], '_');
    EXPECT_EQ(s.Status[S_NEWNUM], 0);
}

// The zero bytes stand inside the number and between the lines, where reading by C strings would
// stop early.
const char kBinary[] = "[Stack Registers]\nStack[0]=\x01\xff\x00\x80 7\n\x00\x00[\n";
// Builds the string from the array's size, less the closing zero. A string made from the pointer
// alone would end at the first zero byte inside.
template <std::size_t N> std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// A file, with the x, display and new-number flag expected after loading it. A null display means
// that the text is not compared.
struct DamagedCase {
    const char* name;
    std::string file;
    Real x;
    const char* display;
    Word newNumber;
};

TEST_F(StateFileTest, DamagedFilesStartWithTheDefaultsAndConversions) {
    // Added to every file, so that a readable section follows the damaged one.
    const std::string keep = "[Keystroke Buffer]\nLast Key=5\n";
    // Word 3 missing reads as 0 (a number being typed); with no cursor on the
    // display line to go with it, the entry is taken as ended.
    const DamagedCase cases[] = {
        {"only the last key", keep, 0, " 0", 1},
        {"garbage number", "[Stack Registers]\nStack[0]=abc\n" + keep, 0, " 0", 1},
        {"number then garbage", "[Stack Registers]\nStack[0]=12.5xyz\n" + keep, 12.5L, " 0", 1},
        {"beyond the range", "[Stack Registers]\nStack[0]=1E99999\n" + keep,
         std::numeric_limits<Real>::infinity(), " 0", 1},
        {"hexadecimal is not decimal", "[Stack Registers]\nStack[0]=0x10\n" + keep, 0, " 0", 1},
        {"below the range", "[Stack Registers]\nStack[0]=1E-99999\n" + keep, 0, " 0", 1},
        {"lower-case inf", "[Stack Registers]\nStack[0]=-inf\n" + keep,
         -std::numeric_limits<Real>::infinity(), " 0", 1},
        {"a long number", "[Stack Registers]\nStack[0]=" + std::string(100, '9') + "\n" + keep,
         1E49L, " 0", 1},
        {"a long display", "[Display Buffer]\nDisplay=" + std::string(200, '7') + "\n" + keep, 0,
         nullptr, 1},
        {"entry position outside the text",
         "[Display Buffer]\nDisplay= 12_\n[Status Flags]\nStatus[1]=500\nStatus[3]=0\n" + keep, 0,
         " 12_", 1},
        {"exponent count out of range",
         "[Display Buffer]\nDisplay= 1E+_\n[Status Flags]\nStatus[1]=4\nStatus[3]=0\n"
         "Status[4]=-100\n" +
             keep,
         0, " 1E+_", 1},
        {"entry position past the base's limit",
         "[Display Buffer]\nDisplay= 1234567890123456789012_\n[Status Flags]\nStatus[1]=23\n"
         "Status[3]=0\nStatus[11]=207\n" +
             keep,
         0, " 1234567890123456789012_", 1},
        {"a consistent entry",
         "[Display Buffer]\nDisplay= 12_\n[Status Flags]\nStatus[1]=3\n" + keep, 0, " 12_", 0},
        {"binary bytes", Bytes(kBinary) + keep, 0, " 0", 1},
    };
    // A number is read as far as it is decimal: 12.5xyz gives 12.5 and 0x10 stops at the x with 0.
    // Too large becomes infinity and too small 0. Of the hundred nines only the first 49 are read,
    // and those round to 1E49.
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.file);
        CalcState s = Load();
        EXPECT_EQ(s.Stack[0], c.x);
        if (c.display) {
            EXPECT_STREQ(s.Display, c.display);
        }
        // A length below the buffer size shows that the closing zero lies inside the buffer, also
        // after texts of 200 characters.
        EXPECT_LT(std::strlen(s.Display), sizeof s.Display);
        EXPECT_LT(std::strlen(s.LastKey), sizeof s.LastKey);
        // An entry stays open only when everything about it fits. In " 1E+_" and in the 22-digit
        // number the cursor is where the position says, so the exponent count of -100 and the
        // digit limit of the base are what end them. " 12_" with position 3 passes and stays open.
        EXPECT_EQ(s.Status[S_NEWNUM], c.newNumber);
    }
}

TEST_F(StateFileTest, LongTextsAreCutToTheirBuffers) {
    Put("[Display Buffer]\nDisplay=" + std::string(200, '7') +
        "\n[Keystroke Buffer]\nLast Key=" + std::string(200, 'k') + "\n");
    CalcState s = Load();
    // The blank for the sign position is added to the 49 characters kept from the file, so the
    // display comes to 50 characters and the last key to 49.
    EXPECT_EQ(std::string(s.Display), " " + std::string(49, '7'));
    EXPECT_EQ(std::string(s.LastKey), std::string(49, 'k'));
}

TEST_F(StateFileTest, ADirectoryWhereTheFileShouldBe) {
    // A directory of that name cannot be opened as a file or replaced by one, so both loading and
    // saving fail here.
    fs::create_directories(dir_ / "vexilo.ini");
    CalcState s = Load();
    // A file that cannot be read counts as a missing one, and the calculator starts with its
    // defaults.
    EXPECT_STREQ(s.Display, " 0");
    EXPECT_EQ(s.Status[S_BASE], ID_DECIMAL);
    s.Stack[0] = 5;
    SaveState(&s); // fails quietly
    // The failed save must leave what was there in place.
    EXPECT_TRUE(fs::is_directory(dir_ / "vexilo.ini"));
}

TEST_F(StateFileTest, ASaveRewritesOnlyItsOwnKeys) {
    // Holds a comment, an unknown key within a known section and a section of someone else's, none
    // of which a save may touch.
    Put("; written by hand\n[Display Buffer]\nDisplay= 7\nColour=blue\n\n[Mine]\nx=1\n");
    CalcState s = Load();
    SaveState(&s);
    std::string f = File();
    // A find from the end limited to position 0 asks whether the file starts with this text. The
    // display is unchanged, so the old content must be there byte for byte, in its order and with
    // its blank lines.
    EXPECT_EQ(
        f.rfind("; written by hand\n[Display Buffer]\nDisplay= 7\nColour=blue\n\n[Mine]\nx=1\n", 0),
        0u)
        << f;
    // Sections the file lacked come after the old content, not between its parts.
    EXPECT_NE(f.find("[Stack Registers]"), std::string::npos);
}

} // namespace
