// Sends left clicks through the XTest extension as fast as the X server takes them, the way a
// real pointer does: a press and a release per click at the pointer's place.
//
//   xtest_click X Y COUNT
//
// Moves the pointer to X, Y on the screen, clicks COUNT times and prints "COUNT clicks in MS ms".
//
// Each click waits for the server to have taken it (XSync). Fake input goes into the server's
// input queue, which is drained between requests; a client that floods it with unanswered
// requests overflows it, and the server itself then discards clicks before any window sees
// them (measured with a bare Xlib window: 631 of 999 arrived). A round trip per click still
// sends about 3000 clicks a second.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: xtest_click X Y COUNT\n");
        return 2;
    }
    int x = std::atoi(argv[1]);
    int y = std::atoi(argv[2]);
    long count = std::atol(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xtest_click: no X display\n");
        return 1;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "xtest_click: the X server has no XTest\n");
        return 1;
    }
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    auto started = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("%ld clicks in %lld ms\n", count, static_cast<long long>(ms.count()));
    XCloseDisplay(display);
    return 0;
}
