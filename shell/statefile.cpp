// The state file "vexilo.ini": the whole record is read once while the main
// window is created and written once while it is destroyed.
//
// Registers are written with "%.17LG" (three-digit exponents), so every
// register comes back rounded to 17 significant digits; the values at the
// very top of the range, whose nearest 17-digit text would overflow, get the
// largest 17-digit text below it and so come back finite. Values that are not
// finite are written as that format prints them ("INF", "-INF", "NAN",
// "-NAN") and read back as such; every other value is read with the
// calculator's decimal conversion (ReadDecimal). The variable keys end in a
// blank ("a ", "ii ", "(i) "), which the file keeps ("a =2.5"); the profile
// calls compare keys without their blanks, so "a=2.5" written by hand is
// found as well.
#include "shell/shell.h"

#include "calc/entry.h"
#include "calc/format_text.h"
#include "platform/profile.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <strings.h>

namespace {

constexpr const char* kFile = "vexilo.ini";
constexpr int kReadSize = 50; // every value is read into 50 characters
constexpr int kTextSize = 52; // key names and formatted values

constexpr const char* kDisplaySection = "Display Buffer";
constexpr const char* kStackSection = "Stack Registers";
constexpr const char* kStatSection = "Statistics Registers";
constexpr const char* kVariablesSection = "Variables Registers";
constexpr const char* kStatusSection = "Status Flags";
constexpr const char* kFlagsSection = "Program Flags";
constexpr const char* kKeystrokeSection = "Keystroke Buffer";

constexpr int kSavedVariables = 28;         // a to z, i, "(i)"
constexpr int kSavedStatus = S_VIEW + 1;    // written: S_SCRATCH to S_VIEW
constexpr int kLoadedStatus = S_DIGITS + 1; // read back: S_SCRATCH to S_DIGITS

// The key of variable slot i: "a " to "z ", "ii ", "(i) ".
void VariableKey(char* key, int i) {
    if (i < 26)
        std::snprintf(key, kTextSize, "%c ", 'a' + i);
    else
        std::snprintf(key, kTextSize, "%s ", i == 26 ? "ii" : "(i)");
}

// The decimal conversion of the calculator's display line; and the words
// that "%.17LG" writes for values that are not finite, in any case, with an
// optional sign: "INF" (or "INFINITY") and "NAN".
Real ToReal(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (strncasecmp(p, "inf", 3) == 0) {
        Real inf = std::numeric_limits<Real>::infinity();
        return negative ? -inf : inf;
    }
    if (strncasecmp(p, "nan", 3) == 0) {
        Real nan = std::numeric_limits<Real>::quiet_NaN();
        return negative ? -nan : nan;
    }
    return ReadDecimal(text, std::strlen(text));
}

Real ReadReal(const char* section, const char* key, const char* def) {
    char text[kReadSize];
    GetPrivateProfileString(section, key, def, text, sizeof text, kFile);
    return ToReal(text);
}

void WriteReal(const char* section, const char* key, Real v) {
    char text[kTextSize];
    FormatSavedReal(text, sizeof text, v);
    WritePrivateProfileString(section, key, text, kFile);
}

void WriteWord(const char* section, const char* key, Word w) {
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(w));
    WritePrivateProfileString(section, key, text, kFile);
}

// A text of the record, at most size - 1 characters, terminated.
void WriteText(const char* section, const char* key, const char* text, std::size_t size) {
    char copy[kTextSize];
    std::size_t n = strnlen(text, std::min(size, sizeof copy - 1));
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    WritePrivateProfileString(section, key, copy, kFile);
}

// Whether the entry state read back describes the number on the display
// line, so that every character typed next stays inside the display
// buffer: the cursor stands at the entry position, and the characters that
// the limits still allow fit. An entry position of 0 (not yet set) is made 1
// by the first activation of the window. A file the calculator wrote always
// passes.
bool EntryFits(const CalcState* state) {
    const Word* s = state->Status;
    int pos = s[S_ENTRYPOS], exponent = s[S_EXPONENT];
    if (pos == 0) {
        // The first activation makes it 1 and ends any exponent.
        pos = 1;
        exponent = 0;
    }
    int len = static_cast<int>(strnlen(state->Display, sizeof state->Display));
    if (pos < 1 || pos + 1 != len || state->Display[pos] != '_' || exponent < 0 || exponent > 6)
        return false;
    // An exponent state goes with the one "E" of the text, and a mantissa
    // with none (in hexadecimal base "E" is also a digit).
    int es = 0;
    for (int k = 1; k < pos; ++k)
        es += state->Display[k] == 'E';
    if (s[S_BASE] == ID_HEX ? exponent != 0 && es < 1 : (exponent != 0) != (es == 1) || es > 1)
        return false;
    // The furthest the cursor can go: to the base's limit, then "E", its
    // sign and four digits; each character also needs the cursor and the
    // terminator after it.
    int furthest = exponent == 0 ? MantissaLimit(s[S_BASE]) + 6 : pos + (6 - exponent);
    return exponent != 0 || pos <= MantissaLimit(s[S_BASE]) ? furthest + 2 < kDisplaySize : false;
}

// The status words of a start without saved status words.
void ApplyDefaults(Word* s) {
    s[S_DIGITS] = 6;
    s[S_ANGLE] = ID_DEGREES;
    s[S_DISPMODE] = ID_ALL;
    s[S_BASE] = ID_DECIMAL;
    s[S_RCL] = 0;
    s[S_STO] = 0;
    s[S_CTRL] = 0;
    s[S_NEWNUM] = 1;
}

// A save that left the file as it stood costs the state of this run: one
// line on standard error says which file and why.
void TellNotSaved() {
    ProfileProblem p = ProfileFlushProblem(kFile);
    std::fprintf(stderr, "vexilo: the state of this run was not saved to %s: %s\n", p.path.c_str(),
                 p.reason.c_str());
}

} // namespace

void LoadState(CalcState* state) {
    char key[kTextSize];
    char text[kReadSize];

    // The profile reader drops the blank of the sign position; it is put
    // back. A minus sign stands in the sign position itself, so a negative
    // number (one being typed, too) keeps its place and its entry position.
    GetPrivateProfileString(kDisplaySection, "Display", " 0", text, sizeof text, kFile);
    if (text[0] == '-')
        std::snprintf(state->Display, sizeof state->Display, "%s", text);
    else
        std::snprintf(state->Display, sizeof state->Display, " %s", text);

    for (int i = 0; i < 5; ++i) {
        std::snprintf(key, sizeof key, "Stack[%i]", i);
        state->Stack[i] = ReadReal(kStackSection, key, " 0");
    }
    for (int i = 0; i < kStatSums; ++i) {
        std::snprintf(key, sizeof key, "Stat[%i]", i);
        state->Stat[i] = ReadReal(kStatSection, key, "0");
    }
    for (int i = 0; i < kSavedVariables; ++i) {
        VariableKey(key, i);
        state->Variables[i] = ReadReal(kVariablesSection, key, " 0");
    }
    bool statusRead = false;
    for (int i = 0; i < kLoadedStatus; ++i) {
        std::snprintf(key, sizeof key, "Status[%i]", i);
        statusRead |=
            GetPrivateProfileString(kStatusSection, key, "", text, sizeof text, kFile) > 0;
        state->Status[i] = static_cast<Word>(GetPrivateProfileInt(kStatusSection, key, 0, kFile));
    }
    for (int i = 0; i < kProgramFlags; ++i) {
        std::snprintf(key, sizeof key, "ProgramFlags[%i]", i);
        state->ProgramFlags[i] =
            static_cast<Word>(GetPrivateProfileInt(kFlagsSection, key, 0, kFile));
    }

    GetPrivateProfileString(kKeystrokeSection, "Last Key", " ", state->LastKey,
                            std::min<int>(kReadSize, sizeof state->LastKey), kFile);
    // The modes and the entry state saved at the last close come back
    // whatever closed the window; the defaults are for a file that holds no
    // status words (a new file, or one without them).
    if (!statusRead)
        ApplyDefaults(state->Status);

    // A number being typed whose entry state does not match the display
    // text (a file edited by hand) is taken as ended, as if an operation had
    // shown it.
    if (state->Status[S_NEWNUM] != 1 && !EntryFits(state)) {
        state->Status[S_NEWNUM] = 1;
        state->Status[S_ENTRYPOS] = 1;
        state->Status[S_EXPONENT] = 0;
    }
}

bool SaveState(const CalcState* state) {
    char key[kTextSize];

    WriteText(kDisplaySection, "Display", state->Display, sizeof state->Display);
    for (int i = 0; i < 5; ++i) {
        std::snprintf(key, sizeof key, "Stack[%i]", i);
        WriteReal(kStackSection, key, state->Stack[i]);
    }
    for (int i = 0; i < kStatSums; ++i) {
        std::snprintf(key, sizeof key, "Stat[%i]", i);
        WriteReal(kStatSection, key, state->Stat[i]);
    }
    for (int i = 0; i < kSavedVariables; ++i) {
        VariableKey(key, i);
        if (state->Variables[i] != 0)
            WriteReal(kVariablesSection, key, state->Variables[i]);
        else
            WritePrivateProfileString(kVariablesSection, key, nullptr, kFile);
    }
    for (int i = 0; i < kSavedStatus; ++i) {
        std::snprintf(key, sizeof key, "Status[%i]", i);
        WriteWord(kStatusSection, key, state->Status[i]);
    }
    for (int i = 0; i < kProgramFlags; ++i) {
        std::snprintf(key, sizeof key, "ProgramFlags[%i]", i);
        WriteWord(kFlagsSection, key, state->ProgramFlags[i]);
    }
    WriteText(kKeystrokeSection, "Last Key", state->LastKey, sizeof state->LastKey);

    // The whole save becomes one replacement of the file. A failed save
    // leaves the previous file as it was.
    if (WritePrivateProfileString(nullptr, nullptr, nullptr, kFile))
        return true;
    TellNotSaved();
    return false;
}

ProfileProblem StateSaveProblem() {
    return ProfileFlushProblem(kFile);
}
