// fesetexceptflag for the Windows build. mingw-w64 10's own clears the
// exception masks of the SSE control register (MXCSR) as it sets the flags,
// so that the next inexact result of a double operation traps
// (STATUS_FLOAT_INEXACT_RESULT) and the program ends. This one sets the
// chosen flags of the x87 status word and of MXCSR and nothing else. Linked
// before the C run-time's library, it is the one every caller gets.
#include <cfenv>

extern "C" int fesetexceptflag(const fexcept_t* flagp, int excepts) {
    // The flags have the same bits in the x87 status word and in MXCSR.
    const unsigned kFlags = 0x3F;
    unsigned which = static_cast<unsigned>(excepts) & kFlags;
    unsigned set = static_cast<unsigned>(*flagp) & which;

    // The x87 environment: control, status and tag words first, each in
    // 32 bits (fnstenv masks every exception until fldenv puts it back).
    unsigned env[7];
    __asm__ __volatile__("fnstenv %0" : "=m"(env));
    env[1] = (env[1] & ~which) | set;
    __asm__ __volatile__("fldenv %0" : : "m"(env));

    unsigned csr = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(csr));
    csr = (csr & ~which) | set;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(csr));
    return 0;
}
