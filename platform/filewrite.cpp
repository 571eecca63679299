// The whole-file write: a temporary file beside the target, synced, renamed.
#include "platform/filewrite.h"

#include "platform/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

BOOL WriteWholeFile(const char* path, const void* data, std::size_t size) {
    if (!path || !*path)
        return FALSE;
    std::string target = path;
    std::size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty())
        return FALSE;
    std::string pattern =
        (slash == std::string::npos ? std::string() : dir) + "." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return FALSE;
    // The file keeps the mode it had; a new one gets what the umask leaves
    // of read and write for all, as a file the editor saves would.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(path, &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    bool ok = WriteAllBytes(fd, data, size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(name.data(), path) == 0;
    if (!ok)
        ::unlink(name.data());
    return ok ? TRUE : FALSE;
}
