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

// The whole-file save's steps (platform/filewrite_win32.cpp). The system's
// errors are given as the C library's error numbers (ENOSPC, EACCES ...).
//
// A new file at path (UTF-8) that nobody else may open while it is held: a
// descriptor of the C run-time for writing, or -1 with error (EEXIST when
// the name is taken). It may be renamed (MoveReplacing) while held.
// attributesOf: an existing file whose attributes it takes (hidden,
// archive, not content-indexed), or empty.
int CreateHeldFile(const std::string& path, const std::string& attributesOf, int& error);
// Flushes the file of descriptor fd to the disk.
bool FlushDescriptor(int fd);
// Removes the file at path when no one holds it open (a save that was
// killed left it). Returns whether it went.
bool RemoveIfUnheld(const std::string& path);
// The C library's error number for the system's last error.
int LastErrorNumber();

// An event that stays set until it is reset (a HANDLE).
void* NewEvent();
void SetEvent(void* event);
void ResetEvent(void* event);
void WaitEvent(void* event, unsigned milliseconds);
// Whether the event is set now.
bool EventIsSet(void* event);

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
// A journal of the installer: held open for its run with a descriptor of
// the C run-time (read and write). Others may read it but not open it for
// writing, and it may be removed (the removal is done when it is closed).
// create: a new file (fails with EEXIST when there); otherwise an existing
// one, which fails (EBUSY) while a run holds it. -1 with error when not.
int OpenJournalFile(const std::string& path, bool create, int& error);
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
// The program that the shortcut (.lnk) at path names, in the program's form;
// empty when it cannot be read or names none.
std::string ShortcutTarget(const std::string& path);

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

// The status of the open file of descriptor fd (of the C run-time): its
// last write, size, volume and index. False when it cannot be read.
bool StatusOfDescriptor(int fd, FileStatus& status);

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
