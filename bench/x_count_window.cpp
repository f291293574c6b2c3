// The reference for clicks without loss: a bare Xlib window that counts the ButtonPress and
// ButtonRelease events it gets, with no toolkit in between.
//
//   x_count_window
//
// Prints "ready X Y ID" (the window's centre on the screen, its id) once it is mapped and exposed, counts
// until its standard input closes, then takes every event still on its way and prints
// "PRESSES RELEASES".

#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_count_window: no X display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    Window window = XCreateSimpleWindow(display, root, 0, 0, 200, 200, 0, 0, WhitePixel(display, DefaultScreen(display)));
    XSelectInput(display, window, ButtonPressMask | ButtonReleaseMask | ExposureMask | StructureNotifyMask);
    XMapWindow(display, window);
    XSync(display, False);

    long presses = 0;
    long releases = 0;
    bool ready = false;
    auto take = [&] {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ButtonPress) {
                ++presses;
            } else if (event.type == ButtonRelease) {
                ++releases;
            } else if (event.type == Expose && !ready) {
                ready = true;
                int x = 0, y = 0;
                Window child;
                XTranslateCoordinates(display, window, root, 100, 100, &x, &y, &child);
                std::printf("ready %d %d %lu\n", x, y, window);
                std::fflush(stdout);
            }
        }
    };
    pollfd watched[2] = { { ConnectionNumber(display), POLLIN, 0 }, { 0, POLLIN, 0 } };
    for (;;) {
        take();
        poll(watched, 2, -1);
        if (watched[1].revents) {
            char buffer[64];
            if (read(0, buffer, sizeof buffer) <= 0)
                break;
        }
    }
    // The server has sent every event of the clicks already made before it answers this.
    XSync(display, False);
    take();
    std::printf("%ld %ld\n", presses, releases);
    XCloseDisplay(display);
    return 0;
}
