// The Windows system's calls that the window system's layers need (files,
// events, the console, the user's folders), behind plain C++ types: the
// files that include <windows.h> include none of our Windows-like API
// (platform/win.h), whose names are the same, and these are the calls
// between the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace w32 {

// The UTF-16 form of a UTF-8 text (a path); empty when it is not valid UTF-8.
std::wstring Wide(const std::string& utf8);
// The UTF-8 form of a UTF-16 text.
std::string Utf8(const std::wstring& wide);
// A path as the program writes it: UTF-8 with "/" separators.
std::string ProgramPath(const std::wstring& wide);
// A path of the C++ library as these calls take it (UTF-8), and back, with
// Windows' own separators.
inline std::string Utf8Of(const std::filesystem::path& p) {
    std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}
inline std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).make_preferred();
}

// Writes size bytes as the whole file at path (UTF-8): a new file beside it
// (".NAME.PID-N.new"), flushed to the disk, then moved over it with
// MoveFileEx (replace, write-through). Nothing is left beside it when a step
// fails. attributesOf: the new file takes the attributes of the file it
// replaces.
bool ReplaceWholeFile(const std::string& path, const void* data, std::size_t size);

// An event that stays set until it is reset (a HANDLE).
void* NewEvent();
void SetEvent(void* event);
void ResetEvent(void* event);
void WaitEvent(void* event, unsigned milliseconds);

// Calls handler on the console's thread of control events: Ctrl+C and
// Ctrl+Break (last = false), and the console's close, logoff and shutdown
// (last = true: the process ends when the handler returns).
void OnConsoleEvents(void (*handler)(bool last));

// The folder of the user's roaming application data (%APPDATA%, as
// SHGetKnownFolderPath gives it), in the program's form; empty when unknown.
std::string RoamingAppData();

// The memory and the window system's objects, for the About box.
struct MemoryFigures {
    unsigned long long availablePhysical = 0;
    unsigned long long totalPhysical = 0;
    unsigned long long commitLimit = 0; // physical memory and paging files
    unsigned long long objectsUsed = 0; // USER and GDI objects of this process
    unsigned long long objectsQuota = 0;
};
MemoryFigures ReadMemoryFigures();

// The folder of the user's local application data (%LOCALAPPDATA%).
std::string LocalAppData();
// Whether the user's locale writes a decimal comma.
bool DecimalComma();
// A program for the desktop started from a console: its standard output
// and error go to that console (where they are not redirected), and it hears
// the console's Ctrl+C.
void UseParentConsole();

// Flushes the file at path to the disk. Returns false when that fails.
bool FlushFileToDisk(const std::string& path);
// Moves the file from one path to another, replacing what is there, with
// write-through.
bool MoveReplacing(const std::string& from, const std::string& to);
// This program's own path; the user's profile folder (%USERPROFILE%); the
// folder of the user's programs in the Start menu; the folder of the
// programs installed for the user alone (%LOCALAPPDATA%\Programs). Empty
// when unknown.
std::string OwnProgram();
std::string UserProfile();
std::string StartMenuPrograms();
std::string UserPrograms();
// The bytes of a shortcut (.lnk) to program, with its icon and description;
// empty when the shell cannot make one.
std::string ShortcutBytes(const std::string& program, const std::string& icon,
                          const std::string& description);

// The status of a file, as far as a profile needs it.
struct FileStatus {
    bool exists = false;
    bool directory = false;
    bool reparsePoint = false; // a symbolic link or junction (not followed)
    bool readOnly = false;     // the read-only attribute
    std::uint64_t id = 0;      // the file's index on its volume
    std::uint32_t volume = 0;
    std::uint64_t size = 0;
    std::uint64_t writeTime = 0; // 100 ns units
    bool unreachable = false;    // it may be there but cannot be looked at
};
FileStatus StatusOf(const std::string& path);

// The path of the file that the links (symbolic links, junctions) at path
// lead to, in the program's form; empty when they lead nowhere.
std::string FinalPath(const std::string& path);

// Reads the whole file at path (at most limit bytes; more sets tooLarge).
// Returns false when it exists but cannot be read.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes, bool& tooLarge);

// Makes the directory and those above it. Returns whether it is there.
bool MakeDirectories(const std::string& dir);

// A dynamic library: LoadLibrary and GetProcAddress. error tells why not.
void* LoadLibraryFile(const std::string& path, std::string& error);
void* LibrarySymbol(void* library, const char* name);

} // namespace w32
