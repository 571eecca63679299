// The program interpreter, run as the desktop program runs it: each run is
// an r/s through the main window procedure (one step around the whole run,
// the file checked for a change first), each line matched against the
// command table and followed by the look for waiting messages, on the
// in-memory screen and (when the Qt screen is built) on the Qt screen's
// offscreen platform.
//
//   counting loop     lbl A / dse b / gto A                b starts at 1000000
//   arithmetic loop   lbl A / 1 / + / dse b / gto A        b starts at 100000
//   register lines    lbl A / ten sto and rcl lines / dse b / gto A
//   jumps             a gto or an xeq to a label at the end of the text, with
//                     FILLER bytes of comment lines before that label
//
// Beside them the counting loop's own arithmetic: the 80-bit counter step
// of dse alone, as a loop of nothing else would run it.
//
// One loop iteration runs dse and gto (and the loop's other lines); the gto
// finds its label at the top of the text. Reported: iterations per second,
// program lines per second, and for the register lines and the jumps the
// time of one such line.
#include "calc/state.h"
#include "calc/vexilo.h"
#include "platform/memscreen.h"
#include "platform/profile.h"
#include "program/program.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#if __has_include(<QApplication>) && __has_include("platform/qt/qtscreen.h")
#define VEXILO_BENCH_QT 1
#include "platform/qt/qtscreen.h"

#include <QApplication>
#endif

namespace {

namespace fs = std::filesystem;

constexpr WPARAM kRunStop = 136; // r/s

struct LoopProgram {
    std::string name;
    std::string text;
    long count;       // the counter's start value: the loop's iterations
    int linesPerLoop; // lines carried out per iteration
    Real index = 5;   // the index register: "(i)" names register e
};

LoopProgram Counting() {
    return {"counting.txt", "lbl A\ndse b\ngto A\n", 1000000, 2};
}
LoopProgram Arithmetic() {
    return {"arithmetic.txt", "lbl A\n1\n+\ndse b\ngto A\n", 100000, 4};
}

// Ten lines that each touch a register: every form of store and recall,
// with the operators that cannot fail on these values.
constexpr int kRegisterLines = 10;
LoopProgram RegisterLines() {
    return {"registers.txt",
            "lbl A\nsto a\nrcl a\nsto+ c\nrcl- c\nstox d\nrclx d\nrcl i`\nsto (i)\n"
            "rcl (i)\nsto- f\ndse b\ngto A\n",
            20000, kRegisterLines + 2};
}

// Comment lines of about filler bytes in all, eight bytes a line (as many
// lines as a text of short lines such as "sto a" has).
std::string Filler(int bytes) {
    const std::string rem = "rem ...\n";
    std::string text;
    while (static_cast<int>(text.size() + rem.size()) <= bytes)
        text += rem;
    return text;
}

// A jump to a label at the end of the text, then straight back to the top:
//   lbl A / dse b / gto Z / stop / (comments) / lbl Z / gto A
LoopProgram FarJump(int filler) {
    return {"jump.txt", "lbl A\ndse b\ngto Z\nstop\n" + Filler(filler) + "lbl Z\ngto A\n", 100000,
            3};
}

// A call of a subroutine at the end of the text, which returns at once:
//   lbl A / xeq Z / dse b / gto A / stop / (comments) / lbl Z / rtn
LoopProgram FarCall(int filler) {
    return {"call.txt", "lbl A\nxeq Z\ndse b\ngto A\nstop\n" + Filler(filler) + "lbl Z\nrtn\n",
            100000, 3};
}

fs::path BenchDirectory() {
    static fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("vexilo-interp-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        SetProfileDirectory(d.string());
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() /
                           ("vexilo-interp-bench-" + std::to_string(::getpid())));
        });
        return d;
    }();
    return dir;
}

// A main window created while `screen` is the screen, so that the screen
// shows it.
HWND MakeMainWindow() {
    BenchDirectory();
    ResetCalculator();
    HWND w = CreateMainWindow(VexiloInstance(), nullptr);
    SendMessage(w, WM_ACTIVATE, 1, 0);
    return w;
}

// Loads the program through the file dialog (ctrl r/s), answered by
// `answer`.
template <typename Answer> void Load(HWND hwnd, const LoopProgram& p, Answer answer) {
    fs::path file = BenchDirectory() / p.name;
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << p.text;
    }
    ReleaseProgram();
    answer(file.string());
    SendMessage(hwnd, WM_COMMAND, kRunStop, 0);
}

// One whole run of the loop from the top, as the person starts it: r/s.
void RunOnce(HWND hwnd, const LoopProgram& p) {
    State.Variables[1] = static_cast<Real>(p.count);
    State.Variables[kIndexRegister] = p.index;
    State.Status[S_RESTART] = 1; // a "stop" left the last run inside
    SendMessage(hwnd, WM_COMMAND, kRunStop, 0);
}

void Report(benchmark::State& st, const LoopProgram& p) {
    double iterations = static_cast<double>(st.iterations()) * static_cast<double>(p.count);
    st.counters["iterations/s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    st.counters["lines/s"] =
        benchmark::Counter(iterations * p.linesPerLoop, benchmark::Counter::kIsRate);
}

// The time of one of `each` lines an iteration, the whole loop counted.
void ReportPerLine(benchmark::State& st, const LoopProgram& p, const char* name, int each) {
    double lines = static_cast<double>(st.iterations()) * static_cast<double>(p.count) * each;
    st.counters[name] =
        benchmark::Counter(lines, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs the loop on the in-memory screen; false when it could not be loaded.
bool LoopOnMemoryScreen(benchmark::State& st, const LoopProgram& p) {
    static MemoryScreen screen;
    Screen* before = GetScreen();
    SetScreen(&screen);
    static HWND hwnd = MakeMainWindow();
    Load(hwnd, p, [](const std::string& path) { screen.QueueFileAnswer(path); });
    if (!ProgramHeld()) {
        st.SkipWithError("the program could not be loaded");
        SetScreen(before);
        return false;
    }
    for (auto _ : st)
        RunOnce(hwnd, p);
    Report(st, p);
    SetScreen(before);
    return true;
}

void BM_CountingLoopMemoryScreen(benchmark::State& st) {
    LoopOnMemoryScreen(st, Counting());
}
BENCHMARK(BM_CountingLoopMemoryScreen)->Unit(benchmark::kMillisecond);

void BM_ArithmeticLoopMemoryScreen(benchmark::State& st) {
    LoopOnMemoryScreen(st, Arithmetic());
}
BENCHMARK(BM_ArithmeticLoopMemoryScreen)->Unit(benchmark::kMillisecond);

// With the index register at 5 every value shown is a whole number; at
// 5.25 (which still names register e) the register lines show fractions.
void BM_RegisterLinesMemoryScreen(benchmark::State& st) {
    LoopProgram p = RegisterLines();
    p.index = st.range(0) == 0 ? 5 : 5.25L;
    if (LoopOnMemoryScreen(st, p))
        ReportPerLine(st, p, "per register line", kRegisterLines);
}
BENCHMARK(BM_RegisterLinesMemoryScreen)
    ->ArgName("fractions")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The jumps, with no filler (the label a few lines on) and with the text
// filled up to nearly 8192 bytes.
void BM_GotoFarLabelMemoryScreen(benchmark::State& st) {
    LoopProgram p = FarJump(static_cast<int>(st.range(0)));
    if (LoopOnMemoryScreen(st, p))
        ReportPerLine(st, p, "per iteration", 1);
}
BENCHMARK(BM_GotoFarLabelMemoryScreen)->Arg(0)->Arg(8100)->Unit(benchmark::kMillisecond);

void BM_XeqFarLabelMemoryScreen(benchmark::State& st) {
    LoopProgram p = FarCall(static_cast<int>(st.range(0)));
    if (LoopOnMemoryScreen(st, p))
        ReportPerLine(st, p, "per iteration", 1);
}
BENCHMARK(BM_XeqFarLabelMemoryScreen)->Arg(0)->Arg(8100)->Unit(benchmark::kMillisecond);

// The counting loop's arithmetic alone: the 80-bit counter step of dse on a
// register, a million times, with nothing around it.
void BM_CounterStepAlone(benchmark::State& st) {
    constexpr long kCount = 1000000;
    for (auto _ : st) {
        Real counter = kCount;
        while (!CounterStep(&counter, false))
            benchmark::DoNotOptimize(counter);
        benchmark::DoNotOptimize(counter);
    }
    st.counters["iterations/s"] = benchmark::Counter(static_cast<double>(st.iterations()) * kCount,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CounterStepAlone)->Unit(benchmark::kMillisecond);

#ifdef VEXILO_BENCH_QT

// The Qt screen on the offscreen platform, with the main window shown: every
// change of a field is mirrored into its widget, and the look for messages
// lets the desktop's events through.
QtScreen& TheQtScreen() {
    static QtScreen* screen = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vexilo-bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
        return new QtScreen;
    }();
    return *screen;
}

void LoopOnQtScreen(benchmark::State& st, const LoopProgram& p) {
    QtScreen& screen = TheQtScreen();
    Screen* before = GetScreen();
    SetScreen(&screen);
    static HWND hwnd = MakeMainWindow();
    static std::string answer;
    // The file dialog of the Qt screen is a real one; the program is chosen
    // through the in-memory screen's answer instead, then the Qt screen is
    // put back.
    static MemoryScreen chooser;
    Load(hwnd, p, [&](const std::string& path) {
        chooser.QueueFileAnswer(path);
        SetScreen(&chooser);
    });
    SetScreen(&screen);
    if (!ProgramHeld()) {
        st.SkipWithError("the program could not be loaded");
        SetScreen(before);
        return;
    }
    for (auto _ : st)
        RunOnce(hwnd, p);
    Report(st, p);
    SetScreen(before);
}

void BM_CountingLoopQtScreen(benchmark::State& st) {
    LoopOnQtScreen(st, Counting());
}
BENCHMARK(BM_CountingLoopQtScreen)->Unit(benchmark::kMillisecond);

void BM_ArithmeticLoopQtScreen(benchmark::State& st) {
    LoopOnQtScreen(st, Arithmetic());
}
BENCHMARK(BM_ArithmeticLoopQtScreen)->Unit(benchmark::kMillisecond);

#endif

} // namespace
