// The tape file "vexilo.tape", beside the state file: the tape, so that it
// goes on where it stopped, and which windows beside the calculator were
// open. It is written when the state is written, whole, as every file the
// calculator writes (platform/filewrite.h), and read once at start; a file
// that is missing or damaged gives an empty tape (with a line on standard
// error for a damaged one), never a failed start.
//
// It is text, one item a line:
//   vexilo tape 1
//   windows STACK TAPE          (1 for a window that was open)
//   steps N
//   modes BASE DISPLAY DIGITS ANGLE F0 F1 F2 F3
//   shown AT-REST COUNT, then COUNT lines
//   values, then 5 + 27 + 6 lines: the stack, the registers, the sums,
//     each as the number line that reads back as exactly that value
//     ("nan", "inf", "-inf" for the others)
//   start COUNT, then COUNT lines
//   body COUNT, then COUNT lines
//   end
#include "shell/shell.h"

#include "calc/format_text.h"
#include "platform/filewrite.h"
#include "platform/write_all.h"
#include "program/tape.h"
#include "program/tape_numbers.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

constexpr const char* kTapeFile = "vexilo.tape";
constexpr const char* kTapeHeader = "vexilo tape 1";
// A file larger than any tape of kTapeKeptSteps steps is not read.
constexpr std::uintmax_t kTapeFileMaxBytes = std::uintmax_t(64) << 20;

ProfileProblem g_problem;

std::string RealText(Real v) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    return ValueLine(v, ID_DECIMAL);
}

bool ReadRealText(const std::string& t, Real* v) {
    if (t == "nan")
        *v = std::numeric_limits<Real>::quiet_NaN();
    else if (t == "inf" || t == "-inf")
        *v = t[0] == '-' ? -std::numeric_limits<Real>::infinity()
                         : std::numeric_limits<Real>::infinity();
    else if (!t.empty() && ((t[0] >= '0' && t[0] <= '9') || t[0] == '-'))
        *v = ValueOf(t, ID_DECIMAL);
    else
        return false;
    return true;
}

void PutLines(std::string& out, const char* name, const std::vector<std::string>& lines) {
    out += name;
    out += ' ';
    out += std::to_string(lines.size());
    out += '\n';
    for (const std::string& l : lines) {
        out += l;
        out += '\n';
    }
}

std::string TapeFileText(const TapeForm& f, const KeptWindows& windows) {
    std::string out = kTapeHeader;
    out += '\n';
    out += "windows " + std::to_string(windows.stack ? 1 : 0) + " " +
           std::to_string(windows.tape ? 1 : 0) + "\n";
    out += "steps " + std::to_string(f.steps) + "\n";
    out += "modes";
    for (Word w : f.modes)
        out += " " + std::to_string(w);
    out += "\n";
    out += "shown " + std::to_string(f.shownAtRest ? 1 : 0) + " ";
    out += std::to_string(f.shown.size()) + "\n";
    for (const std::string& l : f.shown)
        out += l + "\n";
    out += "values\n";
    for (Real v : f.stack)
        out += RealText(v) + "\n";
    for (Real v : f.variables)
        out += RealText(v) + "\n";
    for (Real v : f.stat)
        out += RealText(v) + "\n";
    PutLines(out, "start", f.start);
    PutLines(out, "body", f.body);
    out += "end\n";
    return out;
}

// Reads "NAME COUNT" and COUNT lines.
bool GetLines(std::istream& in, const char* name, std::vector<std::string>* lines) {
    std::string line;
    if (!std::getline(in, line))
        return false;
    std::istringstream head(line);
    std::string word;
    long long count = -1;
    if (!(head >> word >> count) || word != name || count < 0 || count > (1LL << 24))
        return false;
    lines->clear();
    for (long long i = 0; i < count; ++i) {
        if (!std::getline(in, line))
            return false;
        lines->push_back(line);
    }
    return true;
}

bool ParseTapeFile(std::istream& in, TapeForm* f, KeptWindows* windows) {
    std::string line;
    if (!std::getline(in, line) || line != kTapeHeader)
        return false;
    if (!std::getline(in, line))
        return false;
    {
        std::istringstream w(line);
        std::string word;
        int stack = 0, tape = 0;
        if (!(w >> word >> stack >> tape) || word != "windows")
            return false;
        windows->stack = stack == 1;
        windows->tape = tape == 1;
    }
    if (!std::getline(in, line) || line.rfind("steps ", 0) != 0)
        return false;
    f->steps = std::atoll(line.c_str() + 6);
    if (f->steps < 0 || f->steps > kTapeKeptSteps)
        return false;
    if (!std::getline(in, line))
        return false;
    {
        std::istringstream m(line);
        std::string word;
        if (!(m >> word) || word != "modes")
            return false;
        for (Word& w : f->modes) {
            int v = 0;
            if (!(m >> v))
                return false;
            w = static_cast<Word>(v);
        }
    }
    if (!std::getline(in, line))
        return false;
    {
        std::istringstream s(line);
        std::string word;
        int atRest = 0;
        long long count = -1;
        if (!(s >> word >> atRest >> count) || word != "shown" || count < 0 || count > 16)
            return false;
        f->shownAtRest = atRest == 1;
        f->shown.clear();
        for (long long i = 0; i < count; ++i) {
            if (!std::getline(in, line))
                return false;
            f->shown.push_back(line);
        }
    }
    if (!std::getline(in, line) || line != "values")
        return false;
    auto value = [&](Real* v) { return std::getline(in, line) && ReadRealText(line, v); };
    for (Real& v : f->stack)
        if (!value(&v))
            return false;
    for (Real& v : f->variables)
        if (!value(&v))
            return false;
    for (Real& v : f->stat)
        if (!value(&v))
            return false;
    if (!GetLines(in, "start", &f->start) || !GetLines(in, "body", &f->body))
        return false;
    return std::getline(in, line) && line == "end";
}

} // namespace

std::string TapeFilePath() {
    return ProfilePath(kTapeFile);
}

bool ReadTapeFile(TapeForm* form, KeptWindows* windows) {
    *windows = KeptWindows{};
    const std::string path = TapeFilePath();
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false; // no tape kept yet: a new one begins
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uintmax_t>(in.tellg());
    in.seekg(0);
    if (size <= kTapeFileMaxBytes && ParseTapeFile(in, form, windows))
        return true;
    *windows = KeptWindows{};
    *form = TapeForm{};
    std::fprintf(stderr, "vexilo: the tape in %s could not be read: a new tape begins\n",
                 path.c_str());
    return false;
}

bool SaveTapeFile(const KeptWindows& windows) {
    g_problem = ProfileProblem{};
    const std::string path = TapeFilePath();
    if (path.empty())
        return true; // nowhere to keep it, as nowhere to keep the state
    const std::string text = TapeFileText(CurrentTapeForm(), windows);
    SaveOptions options;
    options.newMode = 0600;
    options.makeDirectories = true;
    SaveResult r = SaveWholeFile(
        path, [&](int fd) { return WriteAllBytes(fd, text.data(), text.size()); }, options);
    if (r)
        return true;
    g_problem.refusal = ProfileRefusal::Failed;
    g_problem.path = r.path.empty() ? path : r.path;
    g_problem.reason = SaveReason(r);
    std::fprintf(stderr, "vexilo: the tape of this run was not saved to %s: %s\n",
                 g_problem.path.c_str(), g_problem.reason.c_str());
    return false;
}

ProfileProblem TapeSaveProblem() {
    return g_problem;
}
