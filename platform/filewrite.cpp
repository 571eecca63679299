// The whole-file save: the place found through the links the user may
// follow, a new text in a file of the save's own beside the old one, synced
// and renamed over it.
#include "platform/filewrite.h"

#include "platform/write_all.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>
#include <vector>

namespace {

// The directory of path ("/" for a file at the root, "." for a bare name)
// and its last component.
void SplitPath(const std::string& path, std::string& dir, std::string& base) {
    std::size_t slash = path.find_last_of('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// A failure, with the error of the step that failed.
SaveResult Failure(const std::string& path, int error) {
    return {SaveRefusal::Failed, error, path};
}

// The directory, made with its missing parents. Root, making them in a
// directory of another user (run with that user's HOME), gives them to
// that user, who could not enter them otherwise.
bool MakeDirectories(const std::string& dir) {
    if (dir.empty())
        return true;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT)
        return false;
    std::string parent, base;
    SplitPath(dir, parent, base);
    if (parent != dir && parent != "." && !MakeDirectories(parent))
        return false;
    if (::mkdir(dir.c_str(), 0700) != 0)
        return errno == EEXIST;
    struct stat up {};
    if (::geteuid() == 0 && ::stat(parent.c_str(), &up) == 0 && up.st_uid != 0) [[maybe_unused]]
        int ignored = ::chown(dir.c_str(), up.st_uid, up.st_gid);
    return true;
}

bool SyncFd(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// A file-size limit stops a write with EFBIG instead of ending the program
// (SIGXFSZ), for as long as this lives.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (restore_)
            ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction previous_ {};
    bool restore_ = false;
};

// The spare names of the saves of base: ".BASE.new-" and six letters or
// digits (the base cut so that the name stays within NAME_MAX).
constexpr std::size_t kSpareTail = 6;
std::string SpareStem(const std::string& base) {
    const std::size_t room = NAME_MAX - (std::strlen("..new-") + kSpareTail);
    return "." + base.substr(0, room) + ".new-";
}

std::string RandomTail() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kSpareTail];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the process, the time and a count make it unlikely
        // enough, and a name taken is tried again.
        static unsigned count = 0;
        unsigned long long mix = static_cast<unsigned long long>(::getpid()) * 2654435761u ^
                                 static_cast<unsigned long long>(std::time(nullptr)) ^ ++count;
        for (unsigned char& b : bytes) {
            mix = mix * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string tail;
    for (unsigned char b : bytes)
        tail += kLetters[b % (sizeof kLetters - 1)];
    return tail;
}

bool IsSpareName(const char* name, const std::string& stem) {
    if (std::strncmp(name, stem.c_str(), stem.size()) != 0)
        return false;
    const char* tail = name + stem.size();
    if (std::strlen(tail) != kSpareTail)
        return false;
    for (const char* p = tail; *p; ++p)
        if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')))
            return false;
    return true;
}

// An earlier version's spare name (".BASE.new", the same for every save),
// which no save of this version holds: it is stale when nothing has written
// to it for this long.
constexpr const char* kOldSpareSuffix = ".new";
constexpr time_t kOldSpareAge = 10 * 60;

// Removes what killed saves of base left in directory dfd: spares that no
// running save holds locked (a save locks its spare before the spare has a
// name, and holds the lock until its rename), and an earlier version's
// spare nobody wrote for ten minutes. Anything else, and anything that
// cannot be opened, locked or looked at, stays.
void RemoveStaleSpares(int dfd, const std::string& base) {
    int scan = ::dup(dfd);
    if (scan < 0)
        return;
    DIR* d = ::fdopendir(scan);
    if (!d) {
        ::close(scan);
        return;
    }
    const std::string stem = SpareStem(base);
    const std::string old = "." + base + kOldSpareSuffix;
    std::vector<std::string> stale;
    while (struct dirent* e = ::readdir(d)) {
        bool ours = IsSpareName(e->d_name, stem);
        if (!ours && old != e->d_name)
            continue;
        int fd =
            ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {
        }, now{};
        bool gone = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                    (ours || st.st_mtime + kOldSpareAge < std::time(nullptr)) &&
                    ::fstatat(dfd, e->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                    now.st_dev == st.st_dev && now.st_ino == st.st_ino;
        // The name goes while the lock is held: a save that made the spare
        // since finds its file unlinked once it has the lock, and takes
        // another name.
        if (gone)
            ::unlinkat(dfd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// Gives the complete, synced file fd a spare name of its own in directory
// dfd. Linking a file opened with O_TMPFILE by its descriptor takes a
// privilege; its name under /proc/self/fd does not.
bool LinkSpare(int fd, int dfd, const std::string& stem, std::string& spare) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int tries = 0; tries < 100; ++tries) {
        spare = stem + RandomTail();
        if (::linkat(fd, "", dfd, spare.c_str(), AT_EMPTY_PATH) == 0 ||
            ::linkat(AT_FDCWD, self.c_str(), dfd, spare.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A new file under a spare name of its own, locked, for a file system
// without unnamed files; -1 with errno when none can be made.
int CreateSpare(int dfd, const std::string& stem, std::string& spare) {
    for (int tries = 0; tries < 100; ++tries) {
        spare = stem + RandomTail();
        int fd = ::openat(dfd, spare.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A cleaner may have taken the new name for a stale one before the
        // lock: then the file has no name any more.
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// The owner, group and mode the new file takes: the old file's, or for a
// new file the mode asked for (and, when root makes it in a directory of
// another user, that user's ownership).
struct Ownership {
    uid_t uid = static_cast<uid_t>(-1);
    gid_t gid = static_cast<gid_t>(-1);
    mode_t mode = 0600;
};

void Apply(int fd, const Ownership& own) {
    if ((own.uid != static_cast<uid_t>(-1) || own.gid != static_cast<gid_t>(-1)) &&
        ::fchown(fd, own.uid, own.gid) != 0)
        // Only root gives a file away; the group is kept where the user
        // belongs to it.
        [[maybe_unused]]
        int ignored = ::fchown(fd, static_cast<uid_t>(-1), own.gid);
    ::fchmod(fd, own.mode); // after the owner: a change of owner clears set-id bits
}

bool Fill(int fd, const Ownership& own, const TextWriter& write) {
    Apply(fd, own);
    return write(fd) && SyncFd(fd);
}

} // namespace

std::string SaveReason(const SaveResult& r) {
    switch (r.refusal) {
    case SaveRefusal::None:
        return "it was saved";
    case SaveRefusal::NotAFile:
        if (r.error)
            break;
        return "it is not a regular file (or a link leads to something else)";
    case SaveRefusal::ForeignLink:
        return "it is a symbolic link that belongs to another user";
    case SaveRefusal::ReadOnly:
        return "it is read-only";
    case SaveRefusal::NotPermitted:
        return "you have no permission to write it";
    case SaveRefusal::Failed:
        break;
    }
    return r.error ? std::strerror(r.error) : "it could not be written";
}

FilePlace FindFilePlace(const std::string& path) {
    FilePlace place;
    place.target = path;
    const uid_t self = ::geteuid();
    for (int links = 0; links <= 40; ++links) {
        if (::lstat(place.target.c_str(), &place.st) != 0) {
            place.error = errno;
            place.kind = errno == ENOENT ? FilePlace::Missing : FilePlace::Unreachable;
            return place;
        }
        if (S_ISREG(place.st.st_mode)) {
            place.kind = FilePlace::Regular;
            return place;
        }
        if (!S_ISLNK(place.st.st_mode)) {
            place.kind = FilePlace::NotAFile;
            return place;
        }
        if (place.st.st_uid != self) {
            place.kind = FilePlace::ForeignLink;
            return place;
        }
        std::vector<char> to(static_cast<std::size_t>(PATH_MAX) + 1);
        ssize_t n = ::readlink(place.target.c_str(), to.data(), to.size() - 1);
        if (n <= 0) {
            place.kind = FilePlace::NotAFile;
            return place;
        }
        std::string next(to.data(), static_cast<std::size_t>(n));
        if (next[0] != '/') {
            std::string dir, base;
            SplitPath(place.target, dir, base);
            next = dir + "/" + next;
        }
        place.target = std::move(next);
    }
    place.kind = FilePlace::NotAFile; // a loop of links
    place.error = ELOOP;
    return place;
}

SaveResult SaveWholeFile(const std::string& path, const TextWriter& write,
                         const SaveOptions& options) {
    if (path.empty())
        return Failure(path, ENOENT);
    FilePlace place = FindFilePlace(path);
    const std::string& target = place.target;
    switch (place.kind) {
    case FilePlace::Missing:
    case FilePlace::Regular:
        break;
    case FilePlace::NotAFile:
        return {SaveRefusal::NotAFile, place.error, target};
    case FilePlace::ForeignLink:
        return {SaveRefusal::ForeignLink, 0, target};
    case FilePlace::Unreachable:
        return {SaveRefusal::NotAFile, place.error, target};
    }
    const bool exists = place.kind == FilePlace::Regular;
    if (exists && (place.st.st_mode & 0222) == 0)
        return {SaveRefusal::ReadOnly, 0, target};
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES || errno == EPERM ? SaveResult{SaveRefusal::NotPermitted, 0, target}
                                                 : Failure(target, errno);
    std::string dir, base;
    SplitPath(target, dir, base);
    if (base.empty())
        return {SaveRefusal::NotAFile, EISDIR, target};
    // The directories of the file's own place are made on a first save; a
    // link's directory must be there already.
    if (options.makeDirectories && target == path && !MakeDirectories(dir))
        return Failure(target, errno);

    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return Failure(target, errno);
    Ownership own;
    if (exists) {
        own.uid = place.st.st_uid;
        own.gid = place.st.st_gid;
        own.mode = place.st.st_mode & 07777;
    } else {
        own.mode = options.newMode;
        struct stat d {};
        if (::geteuid() == 0 && ::fstat(dfd, &d) == 0 && d.st_uid != 0) {
            own.uid = d.st_uid;
            own.gid = d.st_gid;
        }
    }
    RemoveStaleSpares(dfd, base);

    FileSizeSignalIgnored sizeLimit;
    const std::string stem = SpareStem(base);
    std::string spare;
    bool ok = false, named = false;
    int error = 0;
    int fd = ::openat(dfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    bool unnamed = fd >= 0;
    if (unnamed) {
        // Locked before it has a name, so that no other save takes it for
        // a killed one's.
        ::flock(fd, LOCK_EX);
        ok = Fill(fd, own, write); // on a full disk the unnamed file just goes
        error = ok ? 0 : errno;
        named = ok && LinkSpare(fd, dfd, stem, spare);
        if (ok && !named) {
            ::close(fd);
            unnamed = false;
        }
    }
    if (!unnamed) {
        // No unnamed files here, or no way to name one: a spare name from
        // the start.
        fd = CreateSpare(dfd, stem, spare);
        named = fd >= 0;
        ok = named && Fill(fd, own, write);
        error = ok ? 0 : errno;
    }
    // Nothing but a file of the same owner took the file's place since it
    // was looked at (another calculator's save may have), and the directory
    // opened is the one it was found in.
    struct stat now {};
    bool same =
        ::fstatat(dfd, base.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0
            ? S_ISREG(now.st_mode) &&
                  (!exists || (now.st_uid == place.st.st_uid && now.st_gid == place.st.st_gid))
            : errno == ENOENT;
    if (ok && !same) {
        ok = false;
        error = EAGAIN;
    }
    if (ok && ::renameat(dfd, spare.c_str(), dfd, base.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok && named)
        ::unlinkat(dfd, spare.c_str(), 0);
    // The rename itself reaches the disk with the directory.
    if (ok)
        SyncFd(dfd);
    if (fd >= 0)
        ::close(fd); // the lock goes with it, once the spare name is gone
    ::close(dfd);
    if (!ok)
        return Failure(target, error ? error : EIO);
    return {SaveRefusal::None, 0, target};
}

SaveResult SaveWholeFile(const char* path, const void* data, std::size_t size) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    SaveOptions options;
    options.newMode = 0666 & ~mask;
    return SaveWholeFile(
        path ? std::string(path) : std::string(),
        [&](int fd) { return WriteAllBytes(fd, data, size); }, options);
}
