// The floating-point environment of the code that calls into a screen.
//
// The calculator reads the exception flags that its own arithmetic raised
// (calc/fpu.h) and computes with the rounding and precision it set. A screen
// may run other code between two steps of the calculator: the desktop's
// event loop, painting and layout, a file dialog. FloatEnvironmentKept, held
// around such a call, gives the caller its floating-point environment back
// as it was: the exception flags raised meanwhile are lowered again (those
// the caller had raised stay raised), and changed rounding, precision or
// exception masks are set back.
#pragma once

#include <cfenv>

class FloatEnvironmentKept {
  public:
    // keep false: does nothing (for work known to leave the environment alone).
    explicit FloatEnvironmentKept(bool keep = true) noexcept : keep_(keep) {
        if (keep_)
            Save();
    }
    ~FloatEnvironmentKept() {
        if (keep_)
            PutBack();
    }
    FloatEnvironmentKept(const FloatEnvironmentKept&) = delete;
    FloatEnvironmentKept& operator=(const FloatEnvironmentKept&) = delete;

    // The control and status registers of the floating-point units, read
    // cheaply; written back only where they changed. (The calls of <cfenv>
    // cost several times as much, and a screen is called for every line a
    // program runs.)
    struct Registers {
#if defined(__x86_64__) || defined(__i386__)
        unsigned short x87Control, x87Status; // the x87 unit's
        unsigned int sse;                     // MXCSR: SSE modes and flags
#else
        femode_t mode;
        fexcept_t flags;
#endif
    };

  private:
    void Save() noexcept;
    void PutBack() noexcept;

    bool keep_;
    Registers saved_;
};
