// Key to display: how long a program takes from a key event of the X server
// to the last change of its window that the key brought.
//
//   vexilo-key-to-display WINDOW STROKES DISPLAY-BAND KEYSYM...
//
// The window gets the input focus; then, STROKES times, the next of the
// keysyms (in turn) is pressed and released at once through the XTEST
// extension, as a quick typist strikes a key, and the window's damage
// (DAMAGE extension, every rectangle drawn) is watched until the window has
// stayed unchanged for a quiet spell. The stroke's time is that of the last
// rectangle drawn in the display band: the top DISPLAY-BAND (a fraction of
// the window's height), where the calculators show their number; what is
// drawn below it (a key drawn pushed, or drawn coming back up) is left out.
// Before each stroke the window is left to settle. Prints one time per
// stroke, in milliseconds, then a line with the median and the 10th and
// 90th percentiles. A stroke that changes nothing in the band within a
// second counts as lost and is reported on standard error.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The window has not changed for this long: what the stroke brought is
// drawn.
constexpr auto kQuiet = std::chrono::milliseconds(150);
// A stroke that brings no change within this is lost.
constexpr auto kNoChange = std::chrono::seconds(1);

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Watch {
    Display* display;
    int damageEvent;
    int bandBottom; // the display band: rectangles that start above this row
};

// Watches the damage from `start` until the window has been quiet for a
// spell (or, with nothing drawn, for kNoChange); returns the time of the
// last rectangle drawn in the display band (Clock::time_point{} for none).
Clock::time_point LastDisplayDamage(const Watch& w, Clock::time_point start) {
    Clock::time_point lastAny{}, lastBand{};
    const int fd = ConnectionNumber(w.display);
    for (;;) {
        while (XPending(w.display) > 0) {
            XEvent e;
            XNextEvent(w.display, &e);
            if (e.type != w.damageEvent + XDamageNotify)
                continue;
            const Clock::time_point now = Clock::now();
            lastAny = now;
            if (reinterpret_cast<XDamageNotifyEvent&>(e).area.y < w.bandBottom)
                lastBand = now;
        }
        const Clock::time_point until =
            lastAny == Clock::time_point{} ? start + kNoChange : lastAny + kQuiet;
        const Clock::time_point now = Clock::now();
        if (now >= until)
            return lastBand;
        pollfd p{fd, POLLIN, 0};
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        poll(&p, 1, static_cast<int>(wait.count()) + 1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s WINDOW STROKES DISPLAY-BAND KEYSYM...\n", argv[0]);
        return 2;
    }
    const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const int strokes = std::atoi(argv[2]);
    const double band = std::atof(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    std::vector<KeyCode> keys;
    for (int i = 4; i < argc; ++i) {
        KeySym sym = XStringToKeysym(argv[i]);
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "no key for %s\n", argv[i]);
            return 1;
        }
        keys.push_back(code);
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "no window %s\n", argv[1]);
        return 1;
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    const Watch w{display, damageEvent, static_cast<int>(band * attributes.height)};

    std::vector<double> times;
    int lost = 0;
    LastDisplayDamage(w, Clock::now()); // what was drawing settles
    for (int i = 0; i < strokes; ++i) {
        const KeyCode key = keys[static_cast<std::size_t>(i) % keys.size()];
        const Clock::time_point start = Clock::now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        const Clock::time_point last = LastDisplayDamage(w, start);
        if (last == Clock::time_point{}) {
            ++lost;
            continue;
        }
        times.push_back(Milliseconds(last - start));
        std::printf("%.3f\n", times.back());
    }
    if (lost > 0)
        std::fprintf(stderr, "%d strokes changed nothing\n", lost);
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1) + 0.5)];
    };
    std::printf("median %.3f p10 %.3f p90 %.3f n %zu\n", at(0.5), at(0.1), at(0.9), times.size());
    XCloseDisplay(display);
    return 0;
}
