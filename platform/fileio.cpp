// Files read with the POSIX calls.
#include "platform/fileio.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

HFILE OpenFileForReading(const char* path) {
    if (!path || !*path)
        return kNoFile;
    // O_NONBLOCK: a named pipe without a writer would otherwise hold the one
    // thread of the calculator for ever.
    int fd;
    // A signal can interrupt the open; that is no failure, so it is tried again.
    do
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? kNoFile : fd;
}

// One read may deliver less than asked, so it repeats: for count 100, 60 bytes and then 40 make
// the full 100.
int ReadFileBytes(HFILE file, void* buffer, int count) {
    if (file == kNoFile || !buffer || count < 0)
        return -1;
    char* out = static_cast<char*>(buffer);
    int total = 0;
    while (total < count) {
        ssize_t n = ::read(file, out + total, static_cast<size_t>(count - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Comes from O_NONBLOCK; with nothing read yet the result is 0, the same as at the end
            // of the file.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break; // nothing more is there now
            // Bytes already read are reported in preference to the error.
            return total > 0 ? total : -1;
        }
        if (n == 0)
            break;
        total += static_cast<int>(n);
    }
    return total;
}

// Asks the descriptor, not the path, so a file later renamed into its place doesn't change the
// answer's device and inode.
BOOL GetFileVersion(HFILE file, FileVersion* version) {
    struct stat st;
    if (file == kNoFile || !version || ::fstat(file, &st) != 0)
        return FALSE;
    version->seconds = static_cast<long long>(st.st_mtim.tv_sec);
    version->nanoseconds = static_cast<long>(st.st_mtim.tv_nsec);
    version->size = static_cast<long long>(st.st_size);
    version->device = static_cast<unsigned long long>(st.st_dev);
    version->inode = static_cast<unsigned long long>(st.st_ino);
    return TRUE;
}

void CloseFile(HFILE file) {
    if (file != kNoFile)
        ::close(file);
}
