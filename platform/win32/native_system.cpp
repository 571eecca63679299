/*
 * Wraps the Win32 calls for files, events, console, known folders, shortcuts and libraries behind
 * plain C++ types. Paths arrive as UTF-8, are widened for the system, and come back as UTF-8 with
 * forward slashes. Functions that open a file for the caller hand over a C run-time descriptor and
 * report failure as an errno number, while most others return false or an empty string. The
 * console handler pointer is the one piece of state kept between calls.
 */
#include "platform/win32/native_system.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

#include <knownfolders.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace w32 {

// The first call measures and the second fills. Malformed UTF-8 is refused as a whole and gives an
// empty string, the same as empty input, so callers test for empty before they use the result as a
// path.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty())
        return {};
    int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                  static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          wide.data(), n);
    return wide;
}

// Flags are 0 here, so an unpaired surrogate in a file name becomes a replacement character
// instead of making the conversion fail.
std::string Utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                  0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                              n, nullptr, nullptr);
    return text;
}

// Replacing byte by byte is sound in UTF-8, where no byte of a multibyte character can equal a
// backslash.
std::string ProgramPath(const std::wstring& wide) {
    std::string path = Utf8(wide);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Call this directly after the failed call, because another system call may change the last error.
// A file held by someone else gives EBUSY, apart from EACCES for missing rights, and a code not
// listed becomes EIO.
int LastErrorNumber() {
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EIO;
    }
}

namespace {
// A descriptor of the C run-time for handle h, or -1 (h closed).
int DescriptorOf(HANDLE h, int flags, int& error) {
    // On success the descriptor owns the handle: closing the descriptor closes both, and the
    // handle must not be closed separately. Binary mode keeps line ends from being translated.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
    if (fd < 0) {
        error = EMFILE;
        ::CloseHandle(h);
    }
    return fd;
}
} // namespace

// Creates a file that must not exist yet (EEXIST otherwise) and returns a write-only descriptor.
// The error is set only when -1 is returned.
int CreateHeldFile(const std::string& path, const std::string& attributesOf, int& error) {
    std::wstring wide = Wide(path);
    if (wide.empty()) {
        error = EINVAL;
        return -1;
    }
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (!attributesOf.empty()) {
        // Only these three attributes are carried over, so a hidden, read-only original (0x02 |
        // 0x01) yields just hidden, 0x02. When the original can't be read or none of the three is
        // set, the normal attribute stays.
        DWORD a = ::GetFileAttributesW(Wide(attributesOf).c_str());
        if (a != INVALID_FILE_ATTRIBUTES)
            a &=
                FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (a != INVALID_FILE_ATTRIBUTES && a != 0)
            attributes = a;
    }
    // Shared for deletion alone: the rename into place is a deletion of the
    // spare name, made while the file is still held.
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = LastErrorNumber();
        return -1;
    }
    return DescriptorOf(h, _O_WRONLY, error);
}

bool FlushDescriptor(int fd) {
    return _commit(fd) == 0;
}

// With no sharing allowed, the open fails while another handle has the file open for reading,
// writing or deletion, and the file stays. Otherwise closing the handle deletes it. A link is
// itself removed, not what it points to.
bool RemoveIfUnheld(const std::string& path) {
    HANDLE h = ::CreateFileW(Wide(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    return ::CloseHandle(h) != FALSE;
}

// With create, the file must be new; without it, the file must exist. A recovery that meets a live
// run gets -1 with EBUSY, from the sharing violation.
int OpenJournalFile(const std::string& path, bool create, int& error) {
    std::wstring wide = Wide(path);
    if (wide.empty()) {
        error = EINVAL;
        return -1;
    }
    // A run holds its journal for writing and lets others read it; a
    // recovery asks for writing with no sharing, which fails while the run
    // is alive.
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                             create ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_DELETE,
                             nullptr, create ? CREATE_NEW : OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = LastErrorNumber();
        return -1;
    }
    return DescriptorOf(h, _O_RDWR, error);
}

// A manual-reset event, at first not set: it stays set for every waiter until ResetEvent. The
// functions below accept the null that a failed creation returns.
void* NewEvent() {
    return ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
}
void SetEvent(void* event) {
    if (event)
        ::SetEvent(static_cast<HANDLE>(event));
}
void ResetEvent(void* event) {
    if (event)
        ::ResetEvent(static_cast<HANDLE>(event));
}
// Returns when the event is set or the time is over, without telling which; EventIsSet answers
// that. A null event returns at once, without waiting.
void WaitEvent(void* event, unsigned milliseconds) {
    if (event)
        ::WaitForSingleObject(static_cast<HANDLE>(event), milliseconds);
}
// A timeout of 0 only looks, and since the event is manual-reset, looking does not clear it.
bool EventIsSet(void* event) {
    return event && ::WaitForSingleObject(static_cast<HANDLE>(event), 0) == WAIT_OBJECT_0;
}

namespace {
void (*g_consoleHandler)(bool) = nullptr;

// Windows calls this on a separate thread, so the handler runs beside the main thread. TRUE means
// the event is dealt with; FALSE passes it on to the next handler, in the end the default one that
// terminates the process.
BOOL WINAPI OnConsoleEvent(DWORD type) {
    if (!g_consoleHandler)
        return FALSE;
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_consoleHandler(false);
        return TRUE;
    // After these events Windows ends the process once this function returns, so the handler gets
    // true and must finish its work before it returns.
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        g_consoleHandler(true);
        return TRUE;
    default:
        return FALSE;
    }
}
} // namespace

void OnConsoleEvents(void (*handler)(bool last)) {
    // The pointer is stored before the registration, so that the first event already finds a
    // handler.
    g_consoleHandler = handler;
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// The system allocates the path, and it must be freed even when the call fails; freeing null is
// harmless. Failure gives an empty string.
std::string RoamingAppData() {
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path)) && path)
        result = ProgramPath(path);
    ::CoTaskMemFree(path);
    return result;
}

std::string LocalAppData() {
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)) && path)
        result = ProgramPath(path);
    ::CoTaskMemFree(path);
    return result;
}

// The call returns the length with its terminator, or 0 on failure, which counts as no comma. Only
// the first character of the separator is looked at.
bool DecimalComma() {
    wchar_t point[8] = {};
    return ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 8) > 0 &&
           point[0] == L',';
}

// Lets a program without a console of its own print to the one it was started from. When there is
// no such console, the streams stay as they are.
void UseParentConsole() {
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // Handles that a redirection gave stay; the others go to the console.
    auto reopen = [](DWORD which, FILE* stream) {
        // A stdout redirected to a file has a valid handle of disk type and is left alone; a null
        // handle is reopened on the console.
        HANDLE h = ::GetStdHandle(which);
        if (h == nullptr || h == INVALID_HANDLE_VALUE || ::GetFileType(h) == FILE_TYPE_UNKNOWN)
            std::freopen("CONOUT$", "w", stream);
    };
    reopen(STD_OUTPUT_HANDLE, stdout);
    reopen(STD_ERROR_HANDLE, stderr);
}

// Opens the file by name a second time, for writing because FlushFileBuffers requires that access.
// It fails while another handle that can write is open, since only reading is shared.
bool FlushFileToDisk(const std::string& path) {
    HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = ::FlushFileBuffers(h);
    // The close comes first in the condition so that it also runs after a failed flush.
    return ::CloseHandle(h) && ok;
}

// Write-through makes the call return only once the move has reached the disk. Copying is not
// allowed, so a move to another volume fails.
bool MoveReplacing(const std::string& from, const std::string& to) {
    return ::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

namespace {
// Gives an empty string when the folder can't be found, so callers must test for that before they
// append to it.
std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)) && path)
        result = ProgramPath(path);
    ::CoTaskMemFree(path);
    return result;
}
} // namespace

std::string OwnProgram() {
    std::wstring path(32768, L'\0');
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result as long as the buffer means the path was cut off, and a cut path is treated like a
    // failure.
    if (n == 0 || n >= path.size())
        return {};
    path.resize(n);
    return ProgramPath(path);
}

std::string UserProfile() {
    return KnownFolder(FOLDERID_Profile);
}

std::string StartMenuPrograms() {
    return KnownFolder(FOLDERID_Programs);
}

std::string UserPrograms() {
    return KnownFolder(FOLDERID_UserProgramFiles);
}

// The shell link object saves itself to a file, so the shortcut goes to a temporary file, is read
// back and the file is deleted. An empty string means that some step failed.
std::string ShortcutBytes(const std::string& program, const std::string& icon,
                          const std::string& description) {
    // Each successful initialization needs its own CoUninitialize, even if COM was already running
    // on this thread. If it runs in another mode this call fails, the work still goes ahead, and
    // the uninitialize below is skipped.
    HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string bytes;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        // The shell expects backslashes. The text before the last one becomes the working
        // directory: C:/Apps/vx.exe starts in C:\Apps with the file name left out.
        std::wstring target = Wide(program);
        for (wchar_t& c : target)
            if (c == L'/')
                c = L'\\';
        std::wstring dir = target.substr(0, target.find_last_of(L'\\'));
        std::wstring ico = Wide(icon);
        for (wchar_t& c : ico)
            if (c == L'/')
                c = L'\\';
        link->SetPath(target.c_str());
        link->SetWorkingDirectory(dir.c_str());
        link->SetDescription(Wide(description).c_str());
        // Without an icon path the shell shows the icon of the target itself.
        if (!ico.empty())
            link->SetIconLocation(ico.c_str(), 0);
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t dirTemp[MAX_PATH + 1], name[MAX_PATH + 1];
            // GetTempFileNameW with 0 creates the file to reserve its name, so it has to be
            // deleted even when the save fails.
            if (::GetTempPathW(MAX_PATH, dirTemp) && ::GetTempFileNameW(dirTemp, L"vxl", 0, name)) {
                if (SUCCEEDED(file->Save(name, TRUE))) {
                    HANDLE h = ::CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, 0, nullptr);
                    if (h != INVALID_HANDLE_VALUE) {
                        char chunk[4096];
                        DWORD n = 0;
                        while (::ReadFile(h, chunk, sizeof chunk, &n, nullptr) && n > 0)
                            bytes.append(chunk, n);
                        ::CloseHandle(h);
                    }
                }
                ::DeleteFileW(name);
            }
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init))
        ::CoUninitialize();
    return bytes;
}

// Reads where a shortcut points without checking that the target exists. An empty string means
// that the file could not be loaded or holds no file path.
std::string ShortcutTarget(const std::string& path) {
    HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string target;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            std::wstring wide = Wide(path);
            wchar_t to[MAX_PATH + 1] = {};
            // The raw path is the stored text, so environment variables in it are not expanded.
            if (!wide.empty() && SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetPath(to, MAX_PATH, nullptr, SLGP_RAWPATH)) && to[0])
                target = ProgramPath(to);
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init))
        ::CoUninitialize();
    return target;
}

MemoryFigures ReadMemoryFigures() {
    MemoryFigures m;
    MEMORYSTATUSEX status{};
    // The size must be filled in before the call, which otherwise fails.
    status.dwLength = sizeof status;
    if (::GlobalMemoryStatusEx(&status)) {
        m.availablePhysical = status.ullAvailPhys;
        m.totalPhysical = status.ullTotalPhys;
        m.commitLimit = status.ullTotalPageFile;
    }
    // The default quotas of a process: 10,000 USER and 10,000 GDI objects.
    m.objectsUsed = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS) +
                    ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    m.objectsQuota = 20000;
    return m;
}

// The attributes are read by name first, then a handle supplies the file index and volume that
// identify the file. If only the second step fails, the result still says that the file exists.
// Neither step follows a link.
FileStatus StatusOf(const std::string& path) {
    FileStatus s;
    std::wstring wide = Wide(path);
    if (wide.empty())
        return s;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        // Denied or locked means that something may be there but can't be examined; other errors
        // simply leave exists unset.
        DWORD e = ::GetLastError();
        s.unreachable = e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION;
        return s;
    }
    s.exists = true;
    s.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    s.reparsePoint = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    s.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Sizes come in two 32-bit halves: high 1 and low 5 give 4294967301. The halves are widened
    // before the shift, which would otherwise lose the high one.
    s.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    s.writeTime = (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                  data.ftLastWriteTime.dwLowDateTime;
    // Access 0 asks for metadata only, so it works even while someone holds the file without
    // sharing. Backup semantics are needed to open a directory.
    HANDLE h = ::CreateFileW(
        wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(h, &info)) {
            s.id = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
            s.volume = info.dwVolumeSerialNumber;
        }
        ::CloseHandle(h);
    }
    return s;
}

// Fills the same identity, size and time as StatusOf, for a file already open. The handle still
// belongs to the descriptor and is not closed here; on failure s is left untouched.
bool StatusOfDescriptor(int fd, FileStatus& s) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info{};
    if (h == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(h, &info))
        return false;
    s = FileStatus{};
    s.exists = true;
    s.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    s.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    s.id = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    s.volume = info.dwVolumeSerialNumber;
    s.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    s.writeTime = (std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                  info.ftLastWriteTime.dwLowDateTime;
    return true;
}

// Opening without the reparse-point flag follows links, so the result names the file they lead to.
// The path must exist, otherwise the result is empty.
std::string FinalPath(const std::string& path) {
    HANDLE h =
        ::CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::wstring final(32768, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                          FILE_NAME_NORMALIZED);
    ::CloseHandle(h);
    if (n == 0 || n >= final.size())
        return {};
    final.resize(n);
    // Removes the prefix for long paths: \\?\C:\data comes back as C:/data.
    if (final.rfind(L"\\\\?\\", 0) == 0)
        final.erase(0, 4);
    return ProgramPath(final);
}

// A missing file counts as success with no bytes, and so does one over the limit, with tooLarge
// set. Callers therefore have to check tooLarge as well as the result. False means that the file
// could not be opened for another reason or that reading failed.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes, bool& tooLarge) {
    bytes.clear();
    tooLarge = false;
    std::wstring wide = Wide(path);
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND;
    bool ok = true;
    char chunk[16384];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(h, chunk, sizeof chunk, &n, nullptr)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Tested before appending, so bytes never grows past the limit. With a limit of 10, a file
        // of 10 bytes is accepted and one of 11 is not.
        if (bytes.size() + n > limit) {
            tooLarge = true;
            bytes.clear();
            break;
        }
        bytes.append(chunk, n);
    }
    ::CloseHandle(h);
    return ok;
}

// Creates missing parents first, by recursion. For C:/a/b it calls itself with C:/a, where the
// character before the slash is a colon, so it stops there, creates C:/a and then C:/a/b. An
// existing file in place of a directory gives false.
bool MakeDirectories(const std::string& dir) {
    if (dir.empty())
        return true;
    std::wstring wide = Wide(dir);
    DWORD a = ::GetFileAttributesW(wide.c_str());
    if (a != INVALID_FILE_ATTRIBUTES)
        return (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::size_t slash = dir.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0 && dir[slash - 1] != ':' &&
        !MakeDirectories(dir.substr(0, slash)))
        return false;
    // The directory may have been created by another process since the check above, which is as
    // good as creating it here.
    return ::CreateDirectoryW(wide.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// The altered search path makes Windows look for the library's own dependencies in its directory
// instead of the program's. The error text is written only on failure, when null is returned.
void* LoadLibraryFile(const std::string& path, std::string& error) {
    HMODULE module = ::LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        error = "cannot load " + path + " (error " + std::to_string(::GetLastError()) + ")";
    return module;
}

// A null library gives null, so the result of a failed load can be passed on directly. The caller
// casts the address to the symbol's real type.
void* LibrarySymbol(void* library, const char* name) {
    return library ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name))
                   : nullptr;
}

} // namespace w32
