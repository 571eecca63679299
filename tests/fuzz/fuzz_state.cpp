// Fuzz target: any bytes as the state file. Loading must not crash, and the
// state saved from what was loaded must load back the same (the round trip
// is stable). Registers are saved with 17 significant digits, so a value
// read from more digits comes back rounded once: registers are the same when
// their saved texts are; texts are the same as the profile gives them back
// (Reread). From there on nothing changes: a second save loads back exactly,
// but for texts whose bytes still read as UTF-8.
#include "harness.h"

#include "calc/format_text.h"
#include "platform/ansi.h"
#include "shell/shell.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

bool exact = false; // the comparison of the second round trip

bool SameReal(Real a, Real b) {
    if ((std::isnan(a) && std::isnan(b)) || a == b)
        return true;
    if (exact)
        return false;
    char ta[kDisplaySize], tb[kDisplaySize];
    FormatSavedReal(ta, sizeof ta, a);
    FormatSavedReal(tb, sizeof tb, b);
    return std::strcmp(ta, tb) == 0;
}

// A text as the profile gives it back: a value written ends at its first
// line break (a carriage return that a damaged file had inside a line), and
// the reader drops the blanks around a value, so a text cut to its buffer
// right after a blank, or blanks after the sign position, are lost once.
std::string Kept(const char* text, std::size_t size) {
    std::string t(text, strnlen(text, size));
    if (exact)
        return t;
    t = t.substr(0, t.find_first_of("\r\n"));
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.back()))
        t.pop_back();
    std::size_t first = 0;
    while (first < t.size() && blank(t[first]))
        ++first;
    return t.substr(first);
}

// A saved text as the next load gives it back: the profile reads a value
// that is valid UTF-8 beyond ASCII as UTF-8 (as an earlier version wrote the
// file), so saved bytes that happen to form such a text come back converted.
std::string Reread(const char* text, std::size_t size) {
    return AnsiFromUtf8OrAnsi(Kept(text, size));
}

void Compare(const CalcState& a, const CalcState& b) {
    if (Reread(a.Display, kDisplaySize) != Kept(b.Display, kDisplaySize))
        fuzz::Fail(std::string("display differs: '") + a.Display + "' / '" + b.Display + "'");
    if (Reread(a.LastKey, kLastKeySize) != Kept(b.LastKey, kLastKeySize))
        fuzz::Fail(std::string("last-key text differs: '") + a.LastKey + "' / '" + b.LastKey + "'");
    for (int i = 0; i < kStatusWords; ++i)
        if (a.Status[i] != b.Status[i])
            fuzz::Fail("status word " + std::to_string(i) + " differs");
    for (int i = 0; i < kProgramFlags; ++i)
        if (a.ProgramFlags[i] != b.ProgramFlags[i])
            fuzz::Fail("program flag differs");
    for (int i = 0; i < 5; ++i)
        if (!SameReal(a.Stack[i], b.Stack[i]))
            fuzz::Fail("stack register " + std::to_string(i) + " differs");
    for (int i = 0; i < kStatSums; ++i)
        if (!SameReal(a.Stat[i], b.Stat[i]))
            fuzz::Fail("sum " + std::to_string(i) + " differs");
    for (int i = 0; i < kVariables; ++i)
        if (!SameReal(a.Variables[i], b.Variables[i]))
            fuzz::Fail("variable " + std::to_string(i) + " differs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::UseScratchProfile();
    std::string path = ProfilePath("vexilo.ini");
    std::remove(path.c_str());
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static CalcState first, second, third;
    std::memset(&first, 0, sizeof first);
    std::memset(&second, 0, sizeof second);
    std::memset(&third, 0, sizeof third);
    LoadState(&first);
    // What the first activation of the window does.
    if (first.Status[S_ENTRYPOS] == 0) {
        first.Display[0] = ' ';
        first.Status[S_ENTRYPOS] = 1;
        first.Status[S_EXPONENT] = 0;
    }
    if (std::string broken = fuzz::CheckInvariants(first); !broken.empty())
        fuzz::Fail("after the first load: " + broken);
    SaveState(&first);
    LoadState(&second);
    exact = false;
    Compare(first, second);
    SaveState(&second);
    LoadState(&third);
    exact = true;
    Compare(second, third);
    return 0;
}
