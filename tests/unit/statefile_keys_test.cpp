// What a start reads from state files with duplicate, odd-case and damaged
// keys, and what one save then leaves in the file, byte for byte.
#include "calc/format_text.h"
#include "calc/state.h"
#include "platform/profile.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The fields of the record that the file carries, as one text: the
// display, the last-key text, status words 0 to 13, the program flags, and
// the registers that are not 0 as the file writes them.
std::string Summary(const CalcState& s) {
    std::ostringstream out;
    // One buffer serves every register: each number is formatted into it and streamed out before
    // the next one overwrites it.
    char text[kDisplaySize];
    // The quotes keep the blank at the start of the display text visible, so ' 12' and '12'
    // compare as different, and an empty last-key text shows as ''.
    out << "display '" << s.Display << "' lastkey '" << s.LastKey << "' status";
    // The bound is inclusive, which gives 14 words. A save also writes words 14 to 19, and those
    // are checked only through the text of the saved file.
    for (int i = 0; i <= S_DIGITS; ++i)
        out << " " << s.Status[i];
    out << " flags";
    for (int i = 0; i < kProgramFlags; ++i)
        out << " " << s.ProgramFlags[i];
    auto reals = [&](const char* name, const Real* r, int n) {
        // A NaN compares unequal to 0 and so is listed, as stat1=-NAN in the damaged case. A
        // register that was read as 0 looks the same here as one the file never named.
        for (int i = 0; i < n; ++i)
            if (r[i] != 0) {
                // Going through the formatter of saved numbers keeps the digits and spelling of
                // the file; the stream's own output would round to six digits.
                FormatSavedReal(text, sizeof text, r[i]);
                // Variables appear by index, not by the key in the file: b is var1, q is var16, II
                // is var26 and (I) is var27.
                out << " " << name << i << "=" << text;
            }
    };
    reals("stack", s.Stack, 5);
    reals("stat", s.Stat, kStatSums);
    reals("var", s.Variables, kVariables);
    return out.str();
}

// A literal with the zero bytes inside it.
template <std::size_t N> std::string Bytes(const char (&text)[N]) {
    // N counts the zero that ends the literal, so one is taken off. Building the string from the
    // pointer alone would stop at the first zero inside, and the damaged file would end after
    // "Stack[3]=1e5".
    return std::string(text, N - 1);
}

struct KeysCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string file;
    // The first of duplicate keys counts, also across sections of the same name: Stack[1]=3 wins
    // over the later Stack[1]=4, yet Stack[2]=5 is still found in the second section. Status
    // values wrap to 16 bits: 99999 - 131072 = -31073.
    const char* loaded; // Summary of the record loaded
    // Lines already there keep their place and key spelling, and only the first of duplicates gets
    // the new value. Absent keys go to the end of the first section of their name, and absent
    // sections to the end of the file after a blank line.
    const char* saved;  // the file after x was made 7 and the record saved
};

class StateFileKeys : public ::testing::TestWithParam<KeysCase> {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests within one process reuse the name, so the folder is emptied first.
        dir_ = fs::temp_directory_path() / ("vexilo-state-keys-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetProfileDirectory(dir_.string());
    }
    void TearDown() override {
        SetProfileDirectory("");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_P(StateFileKeys, LoadAndSaveAsTheyAlwaysDid) {
    const KeysCase& c = GetParam();
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the load. Binary mode keeps carriage returns and zero bytes as given.
    std::ofstream(dir_ / "vexilo.ini", std::ios::binary) << c.file;
    CalcState s;
    // Gives any field the load might not set a known value, so the summary does not depend on what
    // was on the stack.
    std::memset(&s, 0, sizeof s);
    LoadState(&s);
    // Taken before x is changed below, so it describes the load alone.
    const std::string loaded = Summary(s);
    EXPECT_EQ(loaded, c.loaded);
    // The only change between load and save; every other difference between the two file texts
    // comes from the save itself.
    s.Stack[0] = 7;
    SaveState(&s);
    // Binary again, so line ends are compared as stored: the file that came with CR LF is expected
    // back with LF alone.
    std::ifstream in(dir_ / "vexilo.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), c.saved);
}

// Variables differ from the other registers on saving: one that is 0 is not written, and its lines
// go from every section of that name. In the last case b reads as 0 from its first line, so both
// "b =0" and the later "b =6" vanish, while "b =5" under [Other] stays. The two files without a
// status section load words 5, 11, 12 and 13 as 201, 207, 802 and 6; where the section exists,
// those of them it lacks load as 0.
const KeysCase kCases[] = {
    {"duplicates",
     "[Display Buffer]\nDisplay= 12\nDisplay= 99\n[Stack Registers]\nStack[0]=1\nStack[0]=2\n"
     "Stack[1]=3\n[Stack Registers]\nStack[1]=4\nStack[2]=5\n[Variables Registers]\na =1\n"
     "a =2\nb =3\n[Variables Registers]\na =4\n[Status Flags]\nStatus[11]=210\n"
     "Status[11]=207\n[Keystroke Buffer]\nLast Key=sum\nLast Key=xeq\n",
     "display ' 12' lastkey 'sum' status 0 1 0 1 0 0 0 0 0 0 0 210 0 0 flags 0 0 0 0 0 0 "
     "stack0=1 stack1=3 stack2=5 var0=1 var1=3",
     "[Display Buffer]\nDisplay= 12\nDisplay= 99\n[Stack Registers]\nStack[0]=7\nStack[0]=2\n"
     "Stack[1]=3\nStack[3]=0\nStack[4]=0\n[Stack Registers]\nStack[1]=4\nStack[2]=5\n"
     "[Variables Registers]\na =1\na =2\nb =3\n[Variables Registers]\na =4\n[Status Flags]\n"
     "Status[11]=210\nStatus[11]=207\nStatus[0]=0\nStatus[1]=1\nStatus[2]=0\nStatus[3]=1\n"
     "Status[4]=0\nStatus[5]=0\nStatus[6]=0\nStatus[7]=0\nStatus[8]=0\nStatus[9]=0\n"
     "Status[10]=0\nStatus[12]=0\nStatus[13]=0\nStatus[14]=0\nStatus[15]=0\nStatus[16]=0\n"
     "Status[17]=0\nStatus[18]=0\nStatus[19]=0\n[Keystroke Buffer]\nLast Key=sum\n"
     "Last Key=xeq\n\n[Statistics Registers]\nStat[0]=0\nStat[1]=0\nStat[2]=0\nStat[3]=0\n"
     "Stat[4]=0\nStat[5]=0\n\n[Program Flags]\nProgramFlags[0]=0\nProgramFlags[1]=0\n"
     "ProgramFlags[2]=0\nProgramFlags[3]=0\nProgramFlags[4]=0\nProgramFlags[5]=0\n"},
    {"odd_case",
     "[DISPLAY BUFFER]\ndisplay =  12_\n[stack registers]\nSTACK[0]=1.5\n stack[1] = 2.5 \n"
     "[status FLAGS]\nSTATUS[1]=3\nstatus[3]=0\nStatus[11]=210\nStatus[12]=1101\n"
     "Status[13]=4\n[VARIABLES REGISTERS]\nA=2\nZ =3\nII=4\n(I) =5\n\tq\t=6\n"
     "[keystroke buffer]\nLAST KEY=sto A\n",
     "display ' 12_' lastkey 'sto A' status 0 3 0 0 0 0 0 0 0 0 0 210 1101 4 flags 0 0 0 0 0 "
     "0 stack0=1.5 stack1=2.5 var0=2 var16=6 var25=3 var26=4 var27=5",
     "[DISPLAY BUFFER]\ndisplay = 12_\n[stack registers]\nSTACK[0]=7\n stack[1] =2.5\n"
     "Stack[2]=0\nStack[3]=0\nStack[4]=0\n[status FLAGS]\nSTATUS[1]=3\nstatus[3]=0\n"
     "Status[11]=210\nStatus[12]=1101\nStatus[13]=4\nStatus[0]=0\nStatus[2]=0\nStatus[4]=0\n"
     "Status[5]=0\nStatus[6]=0\nStatus[7]=0\nStatus[8]=0\nStatus[9]=0\nStatus[10]=0\n"
     "Status[14]=0\nStatus[15]=0\nStatus[16]=0\nStatus[17]=0\nStatus[18]=0\nStatus[19]=0\n"
     "[VARIABLES REGISTERS]\nA=2\nZ =3\nII=4\n(I) =5\n\tq\t=6\n[keystroke buffer]\n"
     "LAST KEY=sto A\n\n[Statistics Registers]\nStat[0]=0\nStat[1]=0\nStat[2]=0\nStat[3]=0\n"
     "Stat[4]=0\nStat[5]=0\n\n[Program Flags]\nProgramFlags[0]=0\nProgramFlags[1]=0\n"
     "ProgramFlags[2]=0\nProgramFlags[3]=0\nProgramFlags[4]=0\nProgramFlags[5]=0\n"},
    {"damaged",
     Bytes("Display=before any section\n[Display Buffer\nDisplay= 5\n[Stack Registers]x\n"
           "Stack[0]\nStack[1]=abc\n=9\n;Stack[2]=8\nStack[3]=1e5\0junk\nStack[4]=2\r3\n"
           "[Statistics Registers]\nStat[0]=1E+4000\nStat[1]=-nan\nStat[2]=inf\n"
           "[Variables Registers]\na=1=2\nb\n[Status Flags]\nStatus[5]=99999\n"
           "Status[13]=-1\n[Keystroke Buffer]\nLast Key=  \n"),
     "display ' 5' lastkey '' status 0 1 0 1 0 -31073 0 0 0 0 0 0 0 -1 flags 0 0 0 0 0 0 "
     "stack3=100000 stack4=2 stat0=1E+4000 stat1=-NAN stat2=INF var0=1",
     "Display=before any section\n[Display Buffer\nDisplay= 5\n[Stack Registers]x\nStack[0]\n"
     "Stack[1]=0\n=9\n;Stack[2]=8\nStack[3]=100000\nStack[4]=2\nStack[0]=7\nStack[2]=0\n"
     "[Statistics Registers]\nStat[0]=1E+4000\nStat[1]=-NAN\nStat[2]=INF\nStat[3]=0\n"
     "Stat[4]=0\nStat[5]=0\n[Variables Registers]\na=1\nb\n[Status Flags]\nStatus[5]=-31073\n"
     "Status[13]=-1\nStatus[0]=0\nStatus[1]=1\nStatus[2]=0\nStatus[3]=1\nStatus[4]=0\n"
     "Status[6]=0\nStatus[7]=0\nStatus[8]=0\nStatus[9]=0\nStatus[10]=0\nStatus[11]=0\n"
     "Status[12]=0\nStatus[14]=0\nStatus[15]=0\nStatus[16]=0\nStatus[17]=0\nStatus[18]=0\n"
     "Status[19]=0\n[Keystroke Buffer]\nLast Key=\n\n[Program Flags]\nProgramFlags[0]=0\n"
     "ProgramFlags[1]=0\nProgramFlags[2]=0\nProgramFlags[3]=0\nProgramFlags[4]=0\n"
     "ProgramFlags[5]=0\n"},
    {"crlf_and_mark",
     "\xEF\xBB\xBF[Display Buffer]\r\nDisplay= 3\r\n[Keystroke Buffer]\r\nLast Key=sum",
     "display ' 3' lastkey 'sum' status 0 0 0 1 0 201 0 0 0 0 0 207 802 6 flags 0 0 0 0 0 0",
     "\xEF\xBB\xBF[Display Buffer]\nDisplay= 3\n[Keystroke Buffer]\nLast Key=sum\n\n"
     "[Stack Registers]\nStack[0]=7\nStack[1]=0\nStack[2]=0\nStack[3]=0\nStack[4]=0\n\n"
     "[Statistics Registers]\nStat[0]=0\nStat[1]=0\nStat[2]=0\nStat[3]=0\nStat[4]=0\n"
     "Stat[5]=0\n\n[Status Flags]\nStatus[0]=0\nStatus[1]=0\nStatus[2]=0\nStatus[3]=1\n"
     "Status[4]=0\nStatus[5]=201\nStatus[6]=0\nStatus[7]=0\nStatus[8]=0\nStatus[9]=0\n"
     "Status[10]=0\nStatus[11]=207\nStatus[12]=802\nStatus[13]=6\nStatus[14]=0\nStatus[15]=0\n"
     "Status[16]=0\nStatus[17]=0\nStatus[18]=0\nStatus[19]=0\n\n[Program Flags]\n"
     "ProgramFlags[0]=0\nProgramFlags[1]=0\nProgramFlags[2]=0\nProgramFlags[3]=0\n"
     "ProgramFlags[4]=0\nProgramFlags[5]=0\n"},
    {"duplicate_zero_variables",
     "[Variables Registers]\na =1\n; keep\na =2\nb =0\nb =0\n[Other]\nb =5\n"
     "[variables registers]\nb =6\nc =7\n[Keystroke Buffer]\nLast Key=sum\n",
     "display ' 0' lastkey 'sum' status 0 0 0 1 0 201 0 0 0 0 0 207 802 6 flags 0 0 0 0 0 0 "
     "var0=1 var2=7",
     "[Variables Registers]\na =1\n; keep\na =2\n[Other]\nb =5\n[variables registers]\nc =7\n"
     "[Keystroke Buffer]\nLast Key=sum\n\n[Display Buffer]\nDisplay= 0\n\n[Stack Registers]\n"
     "Stack[0]=7\nStack[1]=0\nStack[2]=0\nStack[3]=0\nStack[4]=0\n\n[Statistics Registers]\n"
     "Stat[0]=0\nStat[1]=0\nStat[2]=0\nStat[3]=0\nStat[4]=0\nStat[5]=0\n\n[Status Flags]\n"
     "Status[0]=0\nStatus[1]=0\nStatus[2]=0\nStatus[3]=1\nStatus[4]=0\nStatus[5]=201\n"
     "Status[6]=0\nStatus[7]=0\nStatus[8]=0\nStatus[9]=0\nStatus[10]=0\nStatus[11]=207\n"
     "Status[12]=802\nStatus[13]=6\nStatus[14]=0\nStatus[15]=0\nStatus[16]=0\nStatus[17]=0\n"
     "Status[18]=0\nStatus[19]=0\n\n[Program Flags]\nProgramFlags[0]=0\nProgramFlags[1]=0\n"
     "ProgramFlags[2]=0\nProgramFlags[3]=0\nProgramFlags[4]=0\nProgramFlags[5]=0\n"},
};

// The outer param is the test framework's record of the parameter, the inner one the KeysCase
// itself. A new row in the table becomes a test of its own with no other change.
INSTANTIATE_TEST_SUITE_P(Files, StateFileKeys, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
