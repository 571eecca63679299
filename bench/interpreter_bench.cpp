// The program interpreter: a counting loop and a loop with arithmetic through
// key lines, each line matched against the command table and followed by the
// look for waiting messages, on the in-memory screen and (when the Qt screen
// is built) on the Qt screen's offscreen platform.
//
//   counting loop     lbl A / dse b / gto A          b starts at 1000000
//   arithmetic loop   lbl A / 1 / + / dse b / gto A  b starts at 100000
//
// One loop iteration runs dse and gto (and the number and + lines); the gto
// finds its label from the top of the text. Reported: iterations per second
// and program lines per second.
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

struct LoopProgram {
    const char* name;
    const char* text;
    long count;       // the counter's start value: the loop's iterations
    int linesPerLoop; // lines carried out per iteration
};

const LoopProgram kCounting = {"counting.txt", "lbl A\ndse b\ngto A\n", 1000000, 2};
const LoopProgram kArithmetic = {"arithmetic.txt", "lbl A\n1\n+\ndse b\ngto A\n", 100000, 4};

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

// Loads the program through the file dialog, answered by `answer`.
template <typename Answer> void Load(HWND hwnd, const LoopProgram& p, Answer answer) {
    fs::path file = BenchDirectory() / p.name;
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << p.text;
    }
    ReleaseProgram();
    answer(file.string());
    SendMessage(hwnd, WM_COMMAND, 136, 0);
}

// One whole run of the loop, from the top, as r/s starts it.
void RunOnce(HWND hwnd, const LoopProgram& p) {
    State.Variables[1] = static_cast<Real>(p.count);
    State.Status[S_RESTART] = 1;
    State.Status[S_LABEL] = 0;
    State.Status[S_RUNNING] = 1;
    RunProgram(hwnd);
}

void Report(benchmark::State& st, const LoopProgram& p) {
    double iterations = static_cast<double>(st.iterations()) * static_cast<double>(p.count);
    st.counters["iterations/s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    st.counters["lines/s"] =
        benchmark::Counter(iterations * p.linesPerLoop, benchmark::Counter::kIsRate);
}

void LoopOnMemoryScreen(benchmark::State& st, const LoopProgram& p) {
    static MemoryScreen screen;
    Screen* before = GetScreen();
    SetScreen(&screen);
    static HWND hwnd = MakeMainWindow();
    Load(hwnd, p, [](const std::string& path) { screen.QueueFileAnswer(path); });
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

void BM_CountingLoopMemoryScreen(benchmark::State& st) {
    LoopOnMemoryScreen(st, kCounting);
}
BENCHMARK(BM_CountingLoopMemoryScreen)->Unit(benchmark::kMillisecond);

void BM_ArithmeticLoopMemoryScreen(benchmark::State& st) {
    LoopOnMemoryScreen(st, kArithmetic);
}
BENCHMARK(BM_ArithmeticLoopMemoryScreen)->Unit(benchmark::kMillisecond);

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
    LoopOnQtScreen(st, kCounting);
}
BENCHMARK(BM_CountingLoopQtScreen)->Unit(benchmark::kMillisecond);

void BM_ArithmeticLoopQtScreen(benchmark::State& st) {
    LoopOnQtScreen(st, kArithmetic);
}
BENCHMARK(BM_ArithmeticLoopQtScreen)->Unit(benchmark::kMillisecond);

#endif

} // namespace
