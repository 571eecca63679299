// What the About box tells about this machine, and its five lines.
//
// The lines keep the formats of the Windows figures they stand for; the
// values come from the Linux kernel and the processor:
//   "Mode: %s"                  "386 Enhanced" when the kernel can page memory
//                               out to a swap area (virtual memory on disk, what
//                               set the enhanced mode apart), else "Standard"
//   "Memory: %lu KB Free"       the memory the kernel reckons available for
//                               new programs (MemAvailable), in units of 1000 bytes
//   "System Resources: %i%% Free"  the share of the kernel's task table
//                               (threads-max) that no process or thread holds
//   "Math Coprocessor: %s"      "Present" when the processor has a
//                               floating-point unit, else "Not present"
//   "Processor: %s"             the processor's own name (its brand string),
//                               or "unknown"
#pragma once

struct SystemFigures {
    bool SwapArea;                // memory can be paged out to disk
    unsigned long long FreeBytes; // memory available for new programs
    int FreeResources;            // percent of the task table not in use, 0 when unknown
    bool Coprocessor;             // the processor has a floating-point unit
    char Processor[64];           // the processor's name, or "unknown"
};

// Reads the figures of this machine now. Anything that cannot be read counts
// as absent (0, false, "unknown"); nothing fails.
SystemFigures ReadSystemFigures();

// The five lines of the About box, in their order from the top (dialogs/about.cpp).
struct AboutLine {
    int Control;
    char Text[96];
};
constexpr int kAboutLines = 5;
void AboutLines(const SystemFigures& figures, AboutLine lines[kAboutLines]);

// Readers of the kernel's texts, for the figures above.
// The value of "Key:" in /proc/meminfo, in kilobytes.
bool MeminfoKilobytes(const char* text, const char* key, unsigned long long* kb);
// The number of tasks (the figure after "/" in the fourth field) of /proc/loadavg.
bool LoadavgTasks(const char* text, unsigned long long* tasks);
// The percent of a table of `capacity` slots that `used` leaves free (0 to 100).
int FreePercent(unsigned long long used, unsigned long long capacity);
