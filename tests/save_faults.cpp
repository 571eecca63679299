// Preloaded into a program under test (LD_PRELOAD), this library brings the
// faults that the tests of the save need at a chosen moment:
// - VEXILO_KILL_AT=NAME kills the process with SIGKILL when it first calls
//   NAME (fsync, rename, renameat, linkat), before the call is carried out;
// - VEXILO_NO_TMPFILE=1 makes an open with O_TMPFILE fail as it does on a
//   file system without unnamed files (EOPNOTSUPP).
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

void KillAt(const char* name) {
    const char* at = std::getenv("VEXILO_KILL_AT");
    if (at && std::strcmp(at, name) == 0)
        ::kill(::getpid(), SIGKILL);
}

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd) {
    KillAt("fsync");
    return Next<int (*)(int)>("fsync")(fd);
}

int rename(const char* from, const char* to) {
    KillAt("rename");
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    KillAt("renameat");
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    KillAt("linkat");
    return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir,
                                                                            to, flags);
}

int openat(int dir, const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && std::getenv("VEXILO_NO_TMPFILE")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return Next<int (*)(int, const char*, int, ...)>("openat")(dir, path, flags, mode);
}
}
