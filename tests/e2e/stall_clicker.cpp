// Clicks at a steady rate through XTest while it stops a program (SIGSTOP) and lets it go on
// (SIGCONT) at given times after the first click: the player clicks on while the program is held
// up. The stall tests click with it, and read the program's record against the clicks' times.
//
//   stall_clicker PID X Y COUNT PER_SECOND STOP_MS CONT_MS
//
// First it checks that the X server stamps input with the monotonic clock's milliseconds, the
// clock that the program's ticks run on: the time of an event the server makes must lie between
// the moments just before the request and just after the event came back. It prints
//   server_clock MONOTONIC_BEFORE SERVER_TIME MONOTONIC_AFTER
// and ends with status 1 when the server's time lies outside (another clock). Then it prints a
// line for each click, with the monotonic milliseconds just before it was sent and just after
// the server had taken it (the server's stamp lies between):
//   click N BEFORE AFTER
// and "stopped AT" and "continued AT" for the signals.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The monotonic clock's milliseconds, wrapped as an X server's time is.
std::uint32_t monotonic_ms()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u);
}

std::uint32_t steady_ms()
{
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

bool within(std::uint32_t low, std::uint32_t time, std::uint32_t high)
{
    return static_cast<std::int32_t>(time - low) >= 0 && static_cast<std::int32_t>(high - time) >= 0;
}

// The server's time, read from a property change on a window of our own.
bool server_clock_is_monotonic(Display* display)
{
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    Atom property = XInternAtom(display, "TAPPALOO_CLOCK", False);
    XSync(display, False);
    bool monotonic = true;
    for (int round = 0; round < 5; ++round) {
        std::uint32_t before = monotonic_ms();
        std::uint32_t steady_before = steady_ms();
        unsigned char data = 0;
        XChangeProperty(display, window, property, XA_INTEGER, 8, PropModeReplace, &data, 1);
        XEvent event;
        XWindowEvent(display, window, PropertyChangeMask, &event);
        std::uint32_t after = monotonic_ms();
        auto time = static_cast<std::uint32_t>(event.xproperty.time);
        std::printf("server_clock %u %u %u\n", before, time, after);
        // The ticks' clock is the standard library's steady clock: the same one.
        monotonic = monotonic && within(before, time, after) && within(before, steady_before, after);
    }
    XDestroyWindow(display, window);
    return monotonic;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s PID X Y COUNT PER_SECOND STOP_MS CONT_MS\n", argv[0]);
        return 2;
    }
    auto pid = static_cast<pid_t>(std::atol(argv[1]));
    int x = std::atoi(argv[2]);
    int y = std::atoi(argv[3]);
    long count = std::atol(argv[4]);
    double per_second = std::atof(argv[5]);
    std::chrono::milliseconds stop_at(std::atol(argv[6]));
    std::chrono::milliseconds cont_at(std::atol(argv[7]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 1;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "%s: the X server has no XTest\n", argv[0]);
        return 1;
    }
    if (!server_clock_is_monotonic(display)) {
        std::fprintf(stderr, "%s: the X server's time is not the monotonic clock's milliseconds\n", argv[0]);
        return 1;
    }
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);

    Clock::time_point first {};
    bool stopped = false;
    bool continued = false;
    // Sends the signals that fall due by `until`, each at its time.
    auto signal_by = [&](Clock::time_point until) {
        if (!stopped && first + stop_at <= until) {
            std::this_thread::sleep_until(first + stop_at);
            kill(pid, SIGSTOP);
            stopped = true;
            std::printf("stopped %u\n", monotonic_ms());
        }
        if (stopped && !continued && first + cont_at <= until) {
            std::this_thread::sleep_until(first + cont_at);
            kill(pid, SIGCONT);
            continued = true;
            std::printf("continued %u\n", monotonic_ms());
        }
    };
    for (long i = 1; i <= count; ++i) {
        if (i == 1) {
            first = Clock::now();
        } else {
            auto at = first + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>((static_cast<double>(i) - 1) / per_second));
            signal_by(at);
            std::this_thread::sleep_until(at);
        }
        std::uint32_t before = monotonic_ms();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        std::printf("click %ld %u %u\n", i, before, monotonic_ms());
    }
    // A program never left stopped.
    signal_by(Clock::time_point::max());
    if (stopped && !continued)
        kill(pid, SIGCONT);
    XCloseDisplay(display);
    return 0;
}
