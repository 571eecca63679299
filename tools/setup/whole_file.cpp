#include "tools/setup/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace vexsetup {

namespace {

std::string Reason(const fs::path& path, int err) {
    return path.string() + ": " + std::strerror(err);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the bytes of source into fd.
bool CopyInto(int fd, const fs::path& source, int& err) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        err = errno;
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(n))) {
            err = errno ? errno : EIO;
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok;
}

// Writes a temporary file beside target with fill, then renames it into
// target's place.
template <typename Fill>
bool Replace(const fs::path& target, fs::perms perms, std::string& error, Fill fill) {
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX"));
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Reason(target, errno);
        return false;
    }
    int err = 0;
    bool ok = fill(fd, err);
    if (ok && ::fchmod(fd, static_cast<mode_t>(perms)) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(name.data(), target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(name.data());
        error = Reason(target, err ? err : EIO);
    }
    return ok;
}

} // namespace

bool MakeDirectories(const fs::path& dir, fs::perms perms, std::string& error) {
    fs::path walked;
    for (const fs::path& part : dir) {
        walked /= part;
        if (::mkdir(walked.c_str(), static_cast<mode_t>(perms)) == 0)
            continue;
        int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(walked.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        error = Reason(walked, err == EEXIST ? ENOTDIR : err);
        return false;
    }
    return true;
}

bool ReplaceWithCopy(const fs::path& source, const fs::path& target, fs::perms perms,
                     std::string& error) {
    return Replace(target, perms, error,
                   [&](int fd, int& err) { return CopyInto(fd, source, err); });
}

bool ReplaceWithText(const std::string& text, const fs::path& target, fs::perms perms,
                     std::string& error) {
    return Replace(target, perms, error, [&](int fd, int& err) {
        if (WriteAll(fd, text.data(), text.size()))
            return true;
        err = errno ? errno : EIO;
        return false;
    });
}

} // namespace vexsetup
