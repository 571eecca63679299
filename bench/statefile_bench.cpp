// The state file: one load at the start, one save (a single file
// replacement, synced to the disk) at the end; and for large files, each
// beside the plain read and write of the same bytes, timed in the same run:
// the counters give the load and the save as a multiple of those.
#include "calc/state.h"
#include "platform/profile.h"
#include "shell/shell.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Large state files of 10^6 lines besides the calculator's own, by shape.
enum Shape { kComments, kForeignKeys, kOwnSectionKeys, kDuplicates };

std::string LargeFile(Shape shape) {
    std::string text = "[Display Buffer]\nDisplay= 5\n[Keystroke Buffer]\nLast Key=sum\n";
    const int lines = 1000000;
    switch (shape) {
    case kComments: // a long note in a section of its own
        text += "[Notes]\n";
        for (int i = 0; i < lines; ++i)
            text += "; note " + std::to_string(i) + "\n";
        break;
    case kForeignKeys: // another program's keys
        text += "[Other Program]\n";
        for (int i = 0; i < lines; ++i)
            text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
        break;
    case kOwnSectionKeys: // keys nobody reads, in the section of the registers
        text += "[Variables Registers]\n";
        for (int i = 0; i < lines; ++i)
            text += "v" + std::to_string(i) + " =1\n";
        break;
    case kDuplicates: // 160,000 copies of a register's key, and as many other lines
        text += "[Variables Registers]\n";
        for (int i = 0; i < 160000; ++i)
            text += "a =1\n; other " + std::to_string(i) + "\n";
        break;
    }
    return text;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// What reading the file's bytes takes: open, read whole, close.
double ReadBytes(const std::string& path) {
    auto start = std::chrono::steady_clock::now();
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    ::fstat(fd, &st);
    std::vector<char> buf(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < buf.size()) {
        ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buf.data());
    return Seconds(std::chrono::steady_clock::now() - start);
}

// What writing the bytes as a save does: a new file, written, synced and
// renamed over the old one.
double WriteBytes(const std::string& path, const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    std::string spare = path + ".bench";
    int fd = ::open(spare.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(spare.c_str(), path.c_str());
    return Seconds(std::chrono::steady_clock::now() - start);
}

// One start and one close of the calculator on a large file, each beside
// the read and the write of the file's bytes, in the same iteration.
void BM_LargeFile(benchmark::State& st) {
    fs::path d = BenchDir("large");
    std::string path = (d / "vexilo.ini").string();
    const std::string text = LargeFile(static_cast<Shape>(st.range(0)));
    double read = 0, load = 0, write = 0, save = 0;
    long tick = 0;
    for (auto _ : st) {
        st.PauseTiming();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        struct timespec times[2] = {{2000000 + ++tick, 0}, {2000000 + tick, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        st.ResumeTiming();
        read += ReadBytes(path);
        CalcState s;
        std::memset(&s, 0, sizeof s);
        auto start = std::chrono::steady_clock::now();
        LoadState(&s);
        load += Seconds(std::chrono::steady_clock::now() - start);
        s.Stack[0] = 7;
        s.Variables[0] = 0; // a register of 0: its keys are deleted
        write += WriteBytes(path + ".copy", text);
        start = std::chrono::steady_clock::now();
        SaveState(&s);
        save += Seconds(std::chrono::steady_clock::now() - start);
    }
    double n = static_cast<double>(st.iterations());
    st.counters["read_ms"] = 1000 * read / n;
    st.counters["load_ms"] = 1000 * load / n;
    st.counters["load/read"] = load / read;
    st.counters["write_ms"] = 1000 * write / n;
    st.counters["save_ms"] = 1000 * save / n;
    st.counters["save/write"] = save / write;
    SetProfileDirectory("");
    fs::remove_all(d);
}
BENCHMARK(BM_LargeFile)
    ->ArgName("shape")
    ->Arg(kComments)
    ->Arg(kForeignKeys)
    ->Arg(kOwnSectionKeys)
    ->Arg(kDuplicates)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
