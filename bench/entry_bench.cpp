// One key through the command path to the display line, and the formatting
// of one value in each display mode and base.
#include "calc/format_text.h"
#include "calc/state.h"
#include "calc/vexilo.h"
#include "platform/memscreen.h"
#include "platform/profile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The calculator's main window on the in-memory screen, made once.
HWND MainWindowForBench() {
    static MemoryScreen screen;
    static HWND hwnd = [] {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("vexilo-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        SetProfileDirectory(dir.string());
        SetScreen(&screen);
        ResetCalculator();
        HWND w = CreateMainWindow(VexiloInstance(), nullptr);
        SendMessage(w, WM_ACTIVATE, 1, 0);
        std::atexit([] {
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("vexilo-bench-" + std::to_string(::getpid())));
        });
        return w;
    }();
    return hwnd;
}

// 2 ENTER 3 +, repeated: each key is one WM_COMMAND through the command
// path, ending with the display line's text set. The figure is per key.
void BM_KeyThroughCommandPath(benchmark::State& st) {
    HWND hwnd = MainWindowForBench();
    const WPARAM keys[] = {'2', 13, '3', 107};
    for (auto _ : st) {
        for (WPARAM k : keys)
            SendMessage(hwnd, WM_COMMAND, k, 0);
        benchmark::DoNotOptimize(State.Display);
    }
    st.SetItemsProcessed(st.iterations() * 4);
    st.counters["per_key"] =
        benchmark::Counter(static_cast<double>(st.iterations() * 4),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeyThroughCommandPath);

// The same keys typed on the keyboard: key down and key up, translated.
void BM_KeyThroughKeyboard(benchmark::State& st) {
    HWND hwnd = MainWindowForBench();
    const struct {
        WPARAM vk;
        LPARAM scan;
    } keys[] = {{'2', 0x03}, {13, 0x1C}, {'3', 0x04}, {107, 0x4E}};
    for (auto _ : st) {
        for (auto k : keys) {
            SendMessage(hwnd, WM_KEYDOWN, k.vk, 1 | (k.scan << 16));
            SendMessage(hwnd, WM_KEYUP, k.vk, 1 | (k.scan << 16) | (3L << 30));
        }
        benchmark::DoNotOptimize(State.Display);
    }
    st.counters["per_key"] =
        benchmark::Counter(static_cast<double>(st.iterations() * 4),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeyThroughKeyboard);

// One value formatted for the display: (base, mode) pairs.
void BM_FormatDisplay(benchmark::State& st) {
    Word base = static_cast<Word>(st.range(0));
    Word mode = static_cast<Word>(st.range(1));
    Real v = base == ID_DECIMAL ? 1234.56789012345678L : 73786976294838206463.0L / 4;
    if (base == ID_BINARY || base == ID_HEX)
        v = 2147483647;
    char buf[kDisplaySize];
    for (auto _ : st) {
        benchmark::DoNotOptimize(FormatDisplayText(buf, sizeof buf, v, base, mode, 6));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatDisplay)
    ->ArgNames({"base", "mode"})
    ->Args({ID_DECIMAL, ID_ALL})
    ->Args({ID_DECIMAL, ID_FIXED})
    ->Args({ID_DECIMAL, ID_SCIENTIFIC})
    ->Args({ID_HEX, ID_ALL})
    ->Args({ID_OCTAL, ID_ALL})
    ->Args({ID_BINARY, ID_ALL});

} // namespace
