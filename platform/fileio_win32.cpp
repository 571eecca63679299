// Files read with the C run-time's calls of Windows (paths in UTF-8 with "/"
// or "\" separators, as the file dialogs give them).
#include "platform/fileio.h"

#include "platform/win32/native_system.h"

#include <fcntl.h>
#include <io.h>
#include <map>
#include <sys/stat.h>

namespace {

// The directories opened, as Linux opens them: a descriptor (of the null
// device) whose reads fail, with the directory's time.
std::map<int, long long>& OpenDirectories() {
    static std::map<int, long long> directories;
    return directories;
}

} // namespace

HFILE OpenFileForReading(const char* path) {
    if (!path || !*path)
        return kNoFile;
    std::wstring wide = w32::Wide(path);
    if (wide.empty())
        return kNoFile;
    int fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat64 st;
    if (fd < 0 && ::_wstat64(wide.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR)) {
        fd = ::_wopen(L"NUL", _O_RDONLY | _O_BINARY | _O_NOINHERIT);
        if (fd >= 0)
            OpenDirectories()[fd] = static_cast<long long>(st.st_mtime);
    }
    return fd < 0 ? kNoFile : fd;
}

int ReadFileBytes(HFILE file, void* buffer, int count) {
    if (file == kNoFile || !buffer || count < 0 || OpenDirectories().count(file))
        return -1;
    char* out = static_cast<char*>(buffer);
    int total = 0;
    while (total < count) {
        int n = ::_read(file, out + total, static_cast<unsigned>(count - total));
        if (n < 0)
            return total > 0 ? total : -1;
        if (n == 0)
            break;
        total += n;
    }
    return total;
}

BOOL GetFileVersion(HFILE file, FileVersion* version) {
    if (file == kNoFile || !version)
        return FALSE;
    if (auto d = OpenDirectories().find(file); d != OpenDirectories().end()) {
        *version = FileVersion{};
        version->seconds = d->second;
        return TRUE;
    }
    w32::FileStatus st;
    if (!w32::StatusOfDescriptor(file, st))
        return FALSE;
    // The system's time counts 100 ns steps from 1601.
    constexpr unsigned long long kStepsPerSecond = 10000000ull;
    constexpr unsigned long long kSecondsBefore1970 = 11644473600ull;
    version->seconds = static_cast<long long>(st.writeTime / kStepsPerSecond) -
                       static_cast<long long>(kSecondsBefore1970);
    version->nanoseconds = static_cast<long>(st.writeTime % kStepsPerSecond * 100u);
    version->size = static_cast<long long>(st.size);
    version->device = st.volume;
    version->inode = st.id;
    return TRUE;
}

void CloseFile(HFILE file) {
    if (file == kNoFile)
        return;
    OpenDirectories().erase(file);
    ::_close(file);
}
