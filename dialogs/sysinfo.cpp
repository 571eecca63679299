// The About box's figures, read from the kernel's files (on Windows: asked
// of the system) and the processor.
#include "dialogs/sysinfo.h"

#ifdef _WIN32
#include "platform/win32/native_system.h"
#else
#include <sys/sysinfo.h>
#endif

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define VEXILO_CPUID 1
#endif

namespace {

[[maybe_unused]] std::string ReadKernelFile(const char* path) {
    std::ifstream in(path);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifdef VEXILO_CPUID
// Copies text into out with its blanks trimmed and runs of blanks made one.
void CopyTrimmed(const char* text, std::size_t n, char* out, std::size_t size) {
    std::size_t o = 0;
    bool blank = false;
    for (std::size_t i = 0; i < n && text[i] && o + 1 < size; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            blank = o > 0;
            continue;
        }
        if (blank && o + 2 < size)
            out[o++] = ' ';
        blank = false;
        out[o++] = static_cast<char>(c);
    }
    out[o] = '\0';
}

bool CpuidFloatingPointUnit() {
    unsigned a, b, c, d;
    // When the processor lacks leaf 1 the call returns 0 and d, then unset, is not read.
    return __get_cpuid(1, &a, &b, &c, &d) && (d & 1u); // EDX bit 0: FPU on chip
}

bool CpuidBrand(char* out, std::size_t size) {
    unsigned regs[12];
    // Each of the three leaves yields 16 bytes of the name, in the order EAX, EBX, ECX, EDX, which
    // makes the 48 bytes copied below.
    for (unsigned leaf = 0; leaf < 3; ++leaf)
        if (!__get_cpuid(0x80000002u + leaf, &regs[4 * leaf], &regs[4 * leaf + 1],
                         &regs[4 * leaf + 2], &regs[4 * leaf + 3]))
            return false;
    char brand[49];
    std::memcpy(brand, regs, 48);
    brand[48] = '\0';
    CopyTrimmed(brand, 48, out, size);
    return out[0] != '\0';
}
#endif

} // namespace

bool MeminfoKilobytes(const char* text, const char* key, unsigned long long* kb) {
    std::size_t keyLen = std::strlen(key);
    for (const char* line = text; line && *line;) {
        // The colon must follow at once, so a key that merely begins a longer one does not match.
        if (std::strncmp(line, key, keyLen) == 0 && line[keyLen] == ':') {
            char* end = nullptr;
            unsigned long long v = std::strtoull(line + keyLen + 1, &end, 10);
            // No digits were read; *kb keeps its old value.
            if (end == line + keyLen + 1)
                return false;
            *kb = v;
            return true;
        }
        line = std::strchr(line, '\n');
        if (line)
            ++line;
    }
    return false;
}

bool LoadavgTasks(const char* text, unsigned long long* tasks) {
    // "0.20 0.18 0.12 1/80 11206": running/total in the fourth field.
    const char* p = text;
    // Each pass skips one field and the blanks after it; for the sample, p ends at "1/80 11206"
    // and the result is 80.
    for (int field = 0; field < 3; ++field) {
        p = std::strchr(p, ' ');
        if (!p)
            return false;
        while (*p == ' ')
            ++p;
    }
    const char* slash = std::strchr(p, '/');
    const char* blank = std::strchr(p, ' ');
    // The slash must come before the next blank to belong to the fourth field, and the digit test
    // keeps out signs and blanks that strtoull would accept.
    if (!slash || (blank && blank < slash) || !std::isdigit(static_cast<unsigned char>(slash[1])))
        return false;
    *tasks = std::strtoull(slash + 1, nullptr, 10);
    return true;
}

int FreePercent(unsigned long long used, unsigned long long capacity) {
    // This also guards the unsigned subtraction below, which would wrap if used exceeded capacity.
    if (capacity == 0 || used >= capacity)
        return 0;
    // Long double keeps the product from overflowing, and the cast drops the fraction: 80 of 32000
    // gives 99.75, so 99.
    return static_cast<int>(static_cast<long double>(capacity - used) * 100 / capacity);
}

namespace {

// The processor's name and whether it has a floating-point unit. Without
// the cpuid instruction (x86 only) the processor stays "unknown" and counts
// as having no floating-point unit.
void ReadProcessor(SystemFigures& f) {
    std::strcpy(f.Processor, "unknown");
#ifdef VEXILO_CPUID
    f.Coprocessor = CpuidFloatingPointUnit();
    if (!CpuidBrand(f.Processor, sizeof f.Processor))
        std::strcpy(f.Processor, "unknown");
#endif
}

} // namespace

#ifdef _WIN32
// Windows: the memory free now, paging when the commit limit exceeds the
// physical memory, and the share of the process's quota of window-system
// objects that is free (the system resources of old).
SystemFigures ReadSystemFigures() {
    SystemFigures f{};
    w32::MemoryFigures m = w32::ReadMemoryFigures();
    f.FreeBytes = m.availablePhysical;
    f.SwapArea = m.commitLimit > m.totalPhysical;
    f.FreeResources = FreePercent(m.objectsUsed, m.objectsQuota);
    ReadProcessor(f);
    return f;
}
#else
SystemFigures ReadSystemFigures() {
    SystemFigures f{};
    struct sysinfo si {};
    bool haveSysinfo = sysinfo(&si) == 0;

    std::string meminfo = ReadKernelFile("/proc/meminfo");
    unsigned long long kb = 0;
    if (MeminfoKilobytes(meminfo.c_str(), "MemAvailable", &kb))
        f.FreeBytes = kb * 1024;
    else if (haveSysinfo)
        f.FreeBytes = static_cast<unsigned long long>(si.freeram) * si.mem_unit;
    if (MeminfoKilobytes(meminfo.c_str(), "SwapTotal", &kb))
        f.SwapArea = kb > 0;
    else if (haveSysinfo)
        f.SwapArea = si.totalswap > 0;

    std::string threadsMax = ReadKernelFile("/proc/sys/kernel/threads-max");
    std::string loadavg = ReadKernelFile("/proc/loadavg");
    unsigned long long tasks = 0;
    unsigned long long capacity = std::strtoull(threadsMax.c_str(), nullptr, 10);
    if (!LoadavgTasks(loadavg.c_str(), &tasks) && haveSysinfo)
        tasks = si.procs;
    f.FreeResources = FreePercent(tasks, capacity);
    ReadProcessor(f);
    return f;
}
#endif
