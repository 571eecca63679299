// vexilo-soak: random input events from a fixed seed, headless, with the
// state invariants checked after each; prints events per second. Built
// with the sanitizers it also reports every memory or undefined-behaviour
// fault (and stops at the first).
//
//   vexilo-soak [EVENTS] [SEED]     (defaults: 10000000 events, seed 1)
#include "tests/fuzz/events.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// xorshift64*: the byte stream of the events.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : s_(seed ? seed : 1) {}
    bool Empty() const { return false; }
    std::uint8_t Byte() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return static_cast<std::uint8_t>((s_ * 2685821657736338717ULL) >> 56);
    }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    std::string Text(std::size_t max) {
        std::size_t len = Byte() % (max + 1);
        std::string t;
        for (std::size_t k = 0; k < len; ++k)
            t += static_cast<char>(Byte());
        return t;
    }

private:
    std::uint64_t s_;
};

} // namespace

int main(int argc, char** argv) {
    long long total = argc > 1 ? std::atoll(argv[1]) : 10000000LL;
    std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1;
    fuzz::UseScratchProfile();
    Generator gen(seed);
    long long events = 0, starts = 0;
    auto t0 = std::chrono::steady_clock::now();
    while (events < total) {
        MemoryScreen screen;
        int polls = 0;
        ++starts;
        fuzz::RunCalculator(screen, [&](bool wait) {
            if (events >= total) {
                if (!wait && ++polls > 1000)
                    if (HWND m = MainWindow())
                        PostMessage(m, WM_COMMAND, 4444, 0);
                return !wait;
            }
            if (!wait && (gen.Byte() & 7) != 0)
                return true;
            ++events;
            fuzz::Event(gen, screen);
            return true;
        });
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%lld events in %.1f s (%.0f events/s), %lld starts, seed %llu, 0 faults\n", events,
                secs, events / secs, starts, static_cast<unsigned long long>(seed));
    return 0;
}
