// Preloaded into a program under test (LD_PRELOAD), this library brings the
// faults that the tests of the save need at a chosen moment:
// - VEXILO_KILL_AT=NAME kills the process with SIGKILL when it first calls
//   NAME (fsync, rename, renameat, linkat), before the call is carried out;
// - VEXILO_NO_TMPFILE=1 makes an open with O_TMPFILE fail as it does on a
//   file system without unnamed files (EOPNOTSUPP);
// - VEXILO_DELAY_AT=NAME and VEXILO_DELAY_MS=N make the first call of NAME
//   wait N milliseconds before it is carried out, so that another
//   process's save can run in between (two calculators closing at once).
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

void FaultAt(const char* name) {
    const char* at = std::getenv("VEXILO_KILL_AT");
    if (at && std::strcmp(at, name) == 0)
        ::kill(::getpid(), SIGKILL);
    static bool delayed = false;
    const char* delay = std::getenv("VEXILO_DELAY_AT");
    const char* ms = std::getenv("VEXILO_DELAY_MS");
    if (!delayed && delay && ms && std::strcmp(delay, name) == 0) {
        delayed = true;
        long n = std::atol(ms);
        struct timespec t = {n / 1000, (n % 1000) * 1000000};
        while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
}

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd) {
    FaultAt("fsync");
    return Next<int (*)(int)>("fsync")(fd);
}

int rename(const char* from, const char* to) {
    FaultAt("rename");
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    FaultAt("renameat");
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    FaultAt("linkat");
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
