// The program text: choosing the file, reading it, reading it again when it
// changed on disk, and the lines of the held text.
#include "program/program.h"

#include "calc/vexilo.h"
#include "platform/ansi.h"
#include "platform/commdlg.h"
#include "platform/fileio.h"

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

// Takes a fresh block and reads the file's first bytes into it. A read that
// fails leaves an empty text (only the zero byte) and beeps; when no memory
// can be had no text is held, as if none had ever been read.
void ReadText(HFILE file) {
    Program.Text.reset();
    Program.Length = 0;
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
    block[n] = '\0';
    Program.Length = static_cast<int>(std::strlen(block.get()));
    Program.Text = std::move(block);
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
    ++Program.Generation;
}

const char* ProgramText() {
    return Program.Text.get();
}
int ProgramLength() {
    return Program.Text ? Program.Length : 0;
}
unsigned ProgramGeneration() {
    return Program.Generation;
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
    DWORD time = 0;
    if (!FileModificationTime(file, &time)) {
        CloseFile(file);
        MessageBeep(0);
        return;
    }
    if (!Program.Text || time != Program.RecordedTime) {
        ReadText(file);
        State.Status[S_RESTART] = 1;
        Program.RecordedTime = time;
    }
    CloseFile(file);

    SetDlgItemText(hwnd, IDC_PROGSTATUS, "idle");
    SetDlgItemText(hwnd, IDC_PROGNAME, ShownName(Program.Path).c_str());
}

ProgramLine LineAt(int pos) {
    const char* text = Program.Text.get();
    int length = ProgramLength();
    if (pos < 0)
        pos = 0;
    if (!text || pos >= length)
        return ProgramLine{length, length, length};
    const void* lf = std::memchr(text + pos, '\n', static_cast<std::size_t>(length - pos));
    if (!lf)
        return ProgramLine{pos, length, length};
    int at = static_cast<int>(static_cast<const char*>(lf) - text);
    int end = at > pos && text[at - 1] == '\r' ? at - 1 : at;
    return ProgramLine{pos, end, at + 1};
}

bool TextBeginsWith(int pos, const char* word) {
    const char* text = Program.Text.get();
    int length = ProgramLength();
    if (!text || pos < 0)
        return false;
    for (int i = 0; word[i]; ++i)
        if (pos + i >= length || text[pos + i] != word[i])
            return false;
    return true;
}
