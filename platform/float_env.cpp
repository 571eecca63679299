/*
 * Snapshots the floating-point control and status registers and later restores them, comparing
 * first so that an unchanged environment costs only reads. PutBack relies on an earlier Save
 * having filled saved_, and hands Write both that state and a fresh reading.
 */
#include "platform/float_env.h"

#include <cstring>

namespace {

using Registers = FloatEnvironmentKept::Registers;

#if defined(__x86_64__) || defined(__i386__)

// The exception flags and the stack-fault and summary bits of the x87
// status word.
constexpr unsigned short kX87Flags = 0x00FF;

Registers Read() {
    Registers r{};
    __asm__ volatile("fnstcw %0" : "=m"(r.x87Control));
    __asm__ volatile("fnstsw %0" : "=m"(r.x87Status));
    __asm__ volatile("stmxcsr %0" : "=m"(r.sse));
    return r;
}

// The status bits above the low byte (stack top, condition codes) change with ordinary x87 work,
// so they do not count as a difference.
bool Same(const Registers& a, const Registers& b) {
    return a.x87Control == b.x87Control && (a.x87Status & kX87Flags) == (b.x87Status & kX87Flags) &&
           a.sse == b.sse;
}

void Write(const Registers& saved, const Registers& now) {
    if (now.sse != saved.sse)
        __asm__ volatile("ldmxcsr %0" : : "m"(saved.sse));
    if ((now.x87Status & kX87Flags) != (saved.x87Status & kX87Flags)) {
        // The x87 flags are set only through the whole environment (which
        // carries the control word too).
        struct {
            unsigned short control, r1, status, r2;
            unsigned int rest[5];
        } env;
        __asm__ volatile("fnstenv %0" : "=m"(env));
        // fnstenv has just masked all x87 exceptions, so the control word is needed here even if
        // it never changed.
        env.control = saved.x87Control;
        // With 0x3821 now and 0x0001 saved this gives 0x3801: old flags, current stack top.
        env.status =
            static_cast<unsigned short>((env.status & ~kX87Flags) | (saved.x87Status & kX87Flags));
        __asm__ volatile("fldenv %0" : : "m"(env));
    } else if (now.x87Control != saved.x87Control) {
        __asm__ volatile("fldcw %0" : : "m"(saved.x87Control));
    }
}

#else

Registers Read() {
    Registers r{};
    fegetmode(&r.mode);
    fegetexceptflag(&r.flags, FE_ALL_EXCEPT);
    return r;
}

bool Same(const Registers& a, const Registers& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// fesetexceptflag restores the flags without raising the exceptions they stand for.
void Write(const Registers& saved, const Registers&) {
    fesetmode(&saved.mode);
    fesetexceptflag(&saved.flags, FE_ALL_EXCEPT);
}

#endif

} // namespace

void FloatEnvironmentKept::Save() noexcept {
    saved_ = Read();
}

void FloatEnvironmentKept::PutBack() noexcept {
    Registers now = Read();
    if (!Same(now, saved_))
        Write(saved_, now);
}
