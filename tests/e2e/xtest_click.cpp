// Sends left clicks through the XTest extension as fast as the X server takes them, the way a
// real pointer does: a press and a release per click at the pointer's place. The end-to-end
// tests click with it, and so does the input benchmark (bench/x_input_bench.sh).
//
//   xtest_click X Y COUNT [SYNC_EVERY [PER_SECOND]]
//
// Moves the pointer to X, Y on the screen, clicks COUNT times and prints
// "COUNT clicks in MS ms".
//
// After every SYNC_EVERY clicks (default 1) it waits for the server to have taken them (XSync);
// 0 waits only after the last. The tests wait after each click, which still sends about 3000
// clicks a second; the input benchmark compares that with waiting less often. With PER_SECOND,
// click k is sent no earlier than k / PER_SECOND seconds after the first: a steady load.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: %s X Y COUNT [SYNC_EVERY [PER_SECOND]]\n", argv[0]);
        return 2;
    }
    int x = std::atoi(argv[1]);
    int y = std::atoi(argv[2]);
    long count = std::atol(argv[3]);
    long sync_every = argc >= 5 ? std::atol(argv[4]) : 1;
    double per_second = argc == 6 ? std::atof(argv[5]) : 0;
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
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    auto started = std::chrono::steady_clock::now();
    for (long i = 1; i <= count; ++i) {
        if (per_second > 0)
            std::this_thread::sleep_until(started + std::chrono::duration<double>((static_cast<double>(i) - 1) / per_second));
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        if (sync_every > 0 && i % sync_every == 0)
            XSync(display, False);
    }
    XSync(display, False);
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    std::printf("%ld clicks in %.1f ms\n", count, took.count());
    XCloseDisplay(display);
    return 0;
}
