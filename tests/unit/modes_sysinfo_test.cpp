// Reading the About box's figures out of the kernel's texts.
#include "dialogs/sysinfo.h"

#include <gtest/gtest.h>

namespace {

// Feeds fixed texts in the layout of the Linux files /proc/meminfo and /proc/loadavg to the
// parsers, so that the expected numbers do not depend on the machine. The percentage arithmetic is
// tested by itself, and only the last test reads the real system, where no more than ranges can be
// promised.
const char* kMeminfo = "MemTotal:       32768000 kB\n"
                       "MemFree:         1000000 kB\n"
                       "MemAvailable:   24000000 kB\n"
                       "SwapCached:            0 kB\n"
                       "SwapTotal:             0 kB\n"
                       "SwapFree:              0 kB\n";

struct MeminfoRow {
    const char* key;
    bool found;
    unsigned long long kb;
};

// "Swap" begins three of the keys and "Mem" also three, yet neither is found. SwapTotal shows that
// a value of 0 counts as found.
TEST(ModesSysinfo, MeminfoKeys) {
    const MeminfoRow rows[] = {
        {"MemAvailable", true, 24000000},
        {"MemTotal", true, 32768000},
        {"SwapTotal", true, 0},
        {"Swap", false, 0}, // a key is matched whole
        {"Mem", false, 0},
        {"Buffers", false, 0},
    };
    for (const MeminfoRow& r : rows) {
        // No row expects 12345, so a parser that reports success without storing a value is
        // caught.
        unsigned long long kb = 12345;
        EXPECT_EQ(MeminfoKilobytes(kMeminfo, r.key, &kb), r.found) << r.key;
        if (r.found) {
            EXPECT_EQ(kb, r.kb) << r.key;
        }
    }
    // An empty text and a value without digits both have to report failure.
    unsigned long long kb = 0;
    EXPECT_FALSE(MeminfoKilobytes("", "MemAvailable", &kb));
    EXPECT_FALSE(MeminfoKilobytes("MemAvailable: none\n", "MemAvailable", &kb));
}

// The number wanted stands after the slash: "1/80" gives 80, not 1. A line without a slash is
// refused, even if two numbers stand there.
TEST(ModesSysinfo, LoadavgTasks) {
    const struct {
        const char* text;
        bool found;
        unsigned long long tasks;
    } rows[] = {
        {"0.20 0.18 0.12 1/80 11206\n", true, 80},
        {"12.00 9.50 8.25 17/123456 99\n", true, 123456},
        {"0.20 0.18 0.12\n", false, 0},
        {"0.20 0.18 0.12 1 80\n", false, 0},
        {"", false, 0},
    };
    for (auto& r : rows) {
        unsigned long long tasks = 0;
        EXPECT_EQ(LoadavgTasks(r.text, &tasks), r.found) << r.text;
        if (r.found) {
            EXPECT_EQ(tasks, r.tasks) << r.text;
        }
    }
}

// The result is rounded down and never below 0: 800 of 254000 leaves 99.69 percent, given as 99,
// and 150 of 100 gives 0. The last pair would overflow 64 bits if used were simply multiplied by
// 100.
TEST(ModesSysinfo, FreePercent) {
    const struct {
        unsigned long long used, capacity;
        int percent;
    } rows[] = {
        {0, 100, 100},     {1, 100, 99},
        {50, 100, 50},     {99, 100, 1},
        {100, 100, 0},     {150, 100, 0},
        {5, 0, 0}, // nothing known: 0
        {800, 254000, 99}, {1ULL << 62, 1ULL << 63, 50},
    };
    for (auto& r : rows)
        EXPECT_EQ(FreePercent(r.used, r.capacity), r.percent) << r.used << " of " << r.capacity;
}

TEST(ModesSysinfo, ThisMachineAnswers) {
    SystemFigures f = ReadSystemFigures();
    EXPECT_GT(f.FreeBytes, 0u);
    EXPECT_GE(f.FreeResources, 0);
    EXPECT_LE(f.FreeResources, 100);
    EXPECT_NE(f.Processor[0], '\0');
}

} // namespace
