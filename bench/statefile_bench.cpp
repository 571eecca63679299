// The state file: one load at the start, one save (a single file
// replacement, synced to the disk) at the end.
#include "calc/state.h"
#include "platform/profile.h"
#include "shell/shell.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A state with every register in use, so every key is written.
CalcState FullState() {
    CalcState s;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.Display, " 3.1415926535897932");
    std::strcpy(s.LastKey, "sum");
    for (int i = 0; i < 5; ++i)
        s.Stack[i] = 3.14159265358979323846L * (i + 1);
    for (int i = 0; i < kVariables; ++i)
        s.Variables[i] = 1.0L / (i + 3);
    for (int i = 0; i < kStatSums; ++i)
        s.Stat[i] = 1E100L * (i + 1);
    s.Status[S_NEWNUM] = 1;
    return s;
}

fs::path BenchDir(const char* name) {
    fs::path d = fs::temp_directory_path() /
                 ("vexilo-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    SetProfileDirectory(d.string());
    return d;
}

void BM_SaveState(benchmark::State& st) {
    fs::path d = BenchDir("save");
    CalcState s = FullState();
    for (auto _ : st) {
        s.Stack[0] += 1; // a change, so the save has something to write
        SaveState(&s);
    }
    st.counters["bytes"] = static_cast<double>(fs::file_size(d / "vexilo.ini"));
    SetProfileDirectory("");
    fs::remove_all(d);
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMicrosecond);

// A start: the record zero-filled, then loaded.
void LoadOnce() {
    CalcState s;
    std::memset(&s, 0, sizeof s);
    LoadState(&s);
    benchmark::DoNotOptimize(s);
}

void BM_LoadState(benchmark::State& st) {
    fs::path d = BenchDir("load");
    CalcState full = FullState();
    SaveState(&full);
    for (auto _ : st)
        LoadOnce();
    SetProfileDirectory("");
    fs::remove_all(d);
}
BENCHMARK(BM_LoadState)->Unit(benchmark::kMicrosecond);

// The first load of a run: the file is read from the disk and parsed (a
// changed modification time makes the profile read it again each time).
void BM_LoadStateFromDisk(benchmark::State& st) {
    fs::path d = BenchDir("cold");
    CalcState full = FullState();
    SaveState(&full);
    std::string path = (d / "vexilo.ini").string();
    long tick = 0;
    for (auto _ : st) {
        struct timespec times[2] = {{1000000 + ++tick, 0}, {1000000 + tick, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        LoadOnce();
    }
    SetProfileDirectory("");
    fs::remove_all(d);
}
BENCHMARK(BM_LoadStateFromDisk)->Unit(benchmark::kMicrosecond);

} // namespace
