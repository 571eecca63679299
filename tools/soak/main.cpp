// vexilo-soak: random input events from a fixed seed, headless, with the
// state invariants checked after each; prints events per second. Built
// with the sanitizers it also reports every memory or undefined-behaviour
// fault (and stops at the first). The events reach the dialogs (clicks on
// the controls of the window in front) and the interpreter: a few program
// files of random lines, one of them past 8192 bytes, are written first and
// read and run when a file-open answer picks them.
//
//   vexilo-soak [EVENTS] [SEED]     (defaults: 10000000 events, seed 1)
#include "tests/fuzz/events.h"

#include "platform/profile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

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
        auto b = static_cast<std::uint8_t>((s_ * 2685821657736338717ULL) >> 56);
        if (log)
            log->push_back(b);
        return b;
    }
    std::vector<std::uint8_t>* log = nullptr; // the bytes taken, when set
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

// Lines of keystroke programs: key lines, control lines, labels, jumps and
// calls, numbers; a line of random bytes now and then.
constexpr const char* kProgramLines[] = {
    "enter",     "+",         "-",         "x",        "/",        "sqrt",
    "x^2",       "sin",       "cos",       "tan",      "ln",       "e^x",
    "log",       "10^x",      "y^x",       "inv",      "sign",     "xuy",
    "%",         "%chg",      "sum",       "sum-",     "Pi",       "asin",
    "acos",      "atan",      "lastx",     "sinh",     "cosh",     "tanh",
    "polarrect", "rectpolar", "degtorad",  "hmstodec", "dectohms", "kmtomile",
    "hex",       "dec",       "oct",       "bin",      "all",      "fix 3",
    "sci 12",    "deg",       "rad",       "grad",     "ip",       "fp",
    "rnd",       "abs",       "cn,r",      "pn,r",     "x!",       "random",
    "seed",      "beep",      "sto a",     "rcl b",    "sto (i)",  "rcl (i)",
    "sto i`",    "rcl i`",    "view a",    "input c",  "rem soak", "program",
    "samples",   "xmean",     "sx",        "corr",     "slope",    "sf 1",
    "cf 1",      "fs? 1",     "x<>y?",     "x<y?",     "x>y?",     "x=y?",
    "x<>0?",     "x<0?",      "x>0?",      "x=0?",     "isg a",    "dse a",
    "stop",      "cmplx +",   "cmplx sin", "cmplx x",  "lbl A",    "lbl B",
    "lbl C",     "rtn",       "gto A",     "gto B",    "gto C",    "xeq B",
    "xeq C",     "3",         "-1.5",      "1e300",    "0.00501",  "12345678901234567890123",
    "0"};

std::string RandomProgram(Generator& gen, std::size_t minBytes) {
    std::string text;
    int lines = 20 + gen.Byte() % 60;
    for (int k = 0; k < lines || text.size() < minBytes; ++k) {
        std::uint8_t b = gen.Byte();
        if (b < 8)
            text += gen.Text(30);
        else
            text += kProgramLines[b % (sizeof kProgramLines / sizeof kProgramLines[0])];
        text += gen.Byte() < 16 ? "\r\n" : "\n";
    }
    return text;
}

void WritePrograms(Generator& gen) {
    for (int k = 0; k < 8; ++k) {
        std::string path = ProfilePath(("soak" + std::to_string(k) + ".txt").c_str());
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        std::string text = RandomProgram(gen, k == 7 ? 9000 : 0);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
        fuzz::g_programFiles.push_back(path);
    }
}

// What the last events were, for the report of a broken invariant.
struct EventRecord {
    long long number = 0;
    long long start = 0;
    std::string before; // the display buffer and the status words
    std::vector<std::uint8_t> bytes;
};

std::string StateText() {
    std::string t = "'" + std::string(State.Display, strnlen(State.Display, kDisplaySize)) + "' [";
    for (int i = 0; i < kStatusWords; ++i)
        t += (i ? " " : "") + std::to_string(State.Status[i]);
    return t + "]";
}

} // namespace

int main(int argc, char** argv) {
    long long total = argc > 1 ? std::atoll(argv[1]) : 10000000LL;
    std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1;
    fuzz::UseScratchProfile();
    Generator gen(seed);
    WritePrograms(gen);
    long long events = 0, starts = 0, inDialogs = 0, programLines = 0;
    constexpr long long kRecent = 40;
    static EventRecord recent[kRecent];
    fuzz::g_beforeFail = [&] {
        std::fprintf(stderr, "after event %lld of start %lld; the last events:\n", events, starts);
        for (long long n = std::max(1LL, events - kRecent + 1); n <= events; ++n) {
            const EventRecord& r = recent[static_cast<std::size_t>(n % kRecent)];
            std::fprintf(stderr, "  #%lld (start %lld) before %s bytes", r.number, r.start,
                         r.before.c_str());
            for (std::uint8_t b : r.bytes)
                std::fprintf(stderr, " %u", b);
            std::fprintf(stderr, "\n");
        }
        std::fprintf(stderr, "  now %s\n", StateText().c_str());
    };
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
            if (!wait && State.Status[S_RUNNING] == 1)
                ++programLines;
            if (!wait && (gen.Byte() & 7) != 0)
                return true;
            ++events;
            if (FrontWindow() != MainWindow())
                ++inDialogs;
            EventRecord& r = recent[static_cast<std::size_t>(events % kRecent)];
            r.number = events;
            r.start = starts;
            r.before = StateText();
            r.bytes.clear();
            gen.log = &r.bytes;
            fuzz::Event(gen, screen);
            gen.log = nullptr;
            return true;
        });
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%lld events in %.1f s (%.0f events/s), %lld starts, seed %llu, 0 faults\n", events,
                secs, events / secs, starts, static_cast<unsigned long long>(seed));
    std::printf("%lld events to a dialog in front, %lld program lines run\n", inDialogs,
                programLines);
    return 0;
}
