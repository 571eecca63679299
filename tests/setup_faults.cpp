// Preloaded into the installer under test (LD_PRELOAD), this library ends it
// by a signal at a chosen moment: VEXILO_SETUP_KILL=CALL:N:SIGNAL sends
// SIGNAL (KILL, TERM, INT or HUP) to the process at its N-th call of CALL
// (fsync, fdatasync, link or rename), before the call is carried out. A
// signal the installer handles lets the call go on, as a signal that comes
// in the middle of a step does.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

struct Fault {
    std::string call;
    long at = 0;
    int signal = 0;
};

const Fault& TheFault() {
    static const Fault fault = [] {
        Fault f;
        const char* spec = std::getenv("VEXILO_SETUP_KILL");
        if (!spec)
            return f;
        std::string s = spec;
        std::size_t a = s.find(':'), b = s.find(':', a == std::string::npos ? a : a + 1);
        if (a == std::string::npos || b == std::string::npos)
            return f;
        f.call = s.substr(0, a);
        f.at = std::atol(s.substr(a + 1, b - a - 1).c_str());
        std::string sig = s.substr(b + 1);
        f.signal = sig == "KILL"   ? SIGKILL
                   : sig == "TERM" ? SIGTERM
                   : sig == "INT"  ? SIGINT
                   : sig == "HUP"  ? SIGHUP
                                   : 0;
        return f;
    }();
    return fault;
}

void Count(const char* call) {
    static std::atomic<long> calls{0};
    const Fault& f = TheFault();
    if (f.signal && f.call == call && ++calls == f.at)
        ::kill(::getpid(), f.signal);
}

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd) {
    Count("fsync");
    return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    Count("fdatasync");
    return Next<int (*)(int)>("fdatasync")(fd);
}

int link(const char* from, const char* to) {
    Count("link");
    return Next<int (*)(const char*, const char*)>("link")(from, to);
}

int rename(const char* from, const char* to) {
    Count("rename");
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}
}
