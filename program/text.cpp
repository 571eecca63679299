// The program text: choosing the file, reading it, reading it again when it
// changed on disk, and the index of the held text's lines and label lines,
// made whenever a text is read.
#include "program/program.h"

#include "calc/vexilo.h"
#include "platform/ansi.h"
#include "platform/commdlg.h"
#include "platform/fileio.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

std::string ProgramFileFilter() {
    char filter[kProgramPathSize];
    HINSTANCE inst = State.Instance ? State.Instance : VexiloInstance();
    int n = LoadString(inst, IDS_FILTER, filter, sizeof filter);
    if (n <= 0)
        return {};
    // The string's last character separates its items; as zeros they make
    // the double-zero-terminated list that the dialog takes.
    std::string list(filter, static_cast<std::size_t>(n));
    const char separator = list.back();
    for (char& c : list)
        if (c == separator)
            c = '\0';
    return list;
}

namespace {

// The held text is the record Program beside the state record.

// Asks for a program file. Returns false when nothing was chosen.
bool ChooseProgramFile(HWND hwnd) {
    const std::string filter = ProgramFileFilter();
    if (filter.empty()) {
        MessageBeep(0);
        return false;
    }

    char file[kProgramPathSize] = "";
    char title[kProgramPathSize] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.Flags = OFN_SHOWHELP | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&ofn))
        return false;
    std::memcpy(Program.Path, file, sizeof file);
    Program.Path[kProgramPathSize - 1] = '\0';
    return true;
}

char UpperLabel(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The line that starts at pos, found in the text itself.
ProgramLine ScanLine(const char* text, int length, int pos) {
    const void* lf = std::memchr(text + pos, '\n', static_cast<std::size_t>(length - pos));
    if (!lf)
        return ProgramLine{pos, length, length};
    int at = static_cast<int>(static_cast<const char*>(lf) - text);
    int end = at > pos && text[at - 1] == '\r' ? at - 1 : at;
    return ProgramLine{pos, end, at + 1};
}

// The lines of the text, and for each label the first line from the top
// that begins with "lbl" and ends in it; for a call, the search stops at
// the first line that begins with "rtn".
void IndexLines(const char* text, int length) {
    ProgramLineIndex& index = Program.Index;
    index.Lines.clear();
    index.LineOf.assign(static_cast<std::size_t>(length), 0);
    index.JumpLabel.fill(-1);
    index.CallLabel.fill(-1);
    bool beforeReturn = true;
    for (int pos = 0; pos < length;) {
        ProgramLine line = ScanLine(text, length, pos);
        const auto k = static_cast<std::int16_t>(index.Lines.size());
        index.Lines.push_back(line);
        std::fill(index.LineOf.begin() + pos, index.LineOf.begin() + line.next,
                  static_cast<std::uint16_t>(k));
        if (TextBeginsWith(pos, "rtn"))
            beforeReturn = false;
        if (line.Length() >= 3 && TextBeginsWith(pos, "lbl")) {
            auto c = static_cast<unsigned char>(UpperLabel(text[line.end - 1]));
            if (index.JumpLabel[c] < 0) {
                index.JumpLabel[c] = k;
                if (beforeReturn)
                    index.CallLabel[c] = k;
            }
        }
        pos = line.next;
    }
}

// The text read up to the limit ends with its last whole line: a line that
// goes on past the limit would run as its fragment ("25" as "2"). A line
// whose line feed is the first byte past the limit is whole (its carriage
// return, if the text ends with one, belongs to the line end). Returns the
// length of the whole lines among the n bytes of text.
int WholeLines(HFILE file, const char* text, int n) {
    char next = 0;
    if (ReadFileBytes(file, &next, 1) != 1)
        return n; // nothing after the limit (or it cannot be told)
    if (next == '\n')
        return n > 0 && text[n - 1] == '\r' ? n - 1 : n;
    int end = n;
    while (end > 0 && text[end - 1] != '\n')
        --end;
    return end;
}

// Takes a fresh block and reads the file's first bytes into it, and indexes
// its lines. A read that fails leaves an empty text (only the zero byte) and
// beeps; when no memory can be had no text is held, as if none had ever been
// read.
void ReadText(HFILE file) {
    Program.Text.reset();
    Program.Length = 0;
    Program.Index = ProgramLineIndex{};
    ++Program.Generation;
    std::unique_ptr<char[]> block(new (std::nothrow) char[kProgramBytes + 1]);
    if (!block) {
        MessageBeep(0);
        return;
    }
    int n = ReadFileBytes(file, block.get(), kProgramBytes);
    if (n < 0) {
        MessageBeep(0);
        n = 0;
    }
    if (n == kProgramBytes)
        n = WholeLines(file, block.get(), n);
    block[n] = '\0';
    Program.Length = static_cast<int>(std::strlen(block.get()));
    Program.Text = std::move(block);
    try {
        IndexLines(Program.Text.get(), Program.Length);
    } catch (const std::bad_alloc&) {
        Program.Text.reset();
        Program.Length = 0;
        Program.Index = ProgramLineIndex{};
        MessageBeep(0);
    }
}

// The file name for the program-name field: the part after the last "/"
// (on Windows also "\\" and a drive's ":"), lower-cased. The held path keeps
// its case, so that the file is found again on a case-sensitive file system.
std::string ShownName(const char* path) {
#ifdef _WIN32
    std::string_view whole = path;
    std::size_t slash = whole.find_last_of("/\\:");
    std::string name(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
#else
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
#endif
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return Utf8ToAnsi(name); // the fields show Windows ANSI
}

} // namespace

bool ProgramHeld() {
    return Program.Text != nullptr;
}

void ReleaseProgram() {
    if (!Program.Text)
        return;
    Program.Text.reset();
    Program.Length = 0;
    Program.Index = ProgramLineIndex{};
    ++Program.Generation;
}

const char* ProgramPath() {
    return Program.Path;
}

void LoadProgram(HWND hwnd) {
    if (!Program.Text && !ChooseProgramFile(hwnd))
        return;

    HFILE file = OpenFileForReading(Program.Path);
    if (file == kNoFile) {
        MessageBeep(0);
        return;
    }
    // A file written again within the same second, or put in place by a
    // rename, is another version too.
    FileVersion version;
    if (!GetFileVersion(file, &version)) {
        CloseFile(file);
        MessageBeep(0);
        return;
    }
    if (!Program.Text || !(version == Program.RecordedVersion)) {
        ReadText(file);
        State.Status[S_RESTART] = 1;
        Program.RecordedVersion = version;
    }
    CloseFile(file);

    SetDlgItemText(hwnd, IDC_PROGSTATUS, "idle");
    SetDlgItemText(hwnd, IDC_PROGNAME, ShownName(Program.Path).c_str());
}
