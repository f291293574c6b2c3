// The floor for the time from a click to its pixels: a bare Xlib window that, at each button
// release, counts the click and fills the digit bar's row as the program's bars do (the digit
// one up, chunks of 9 pixels in the classic highlight colour), with no toolkit in between.
//
//   x_bar_window
//
// Prints "ready X Y ID ROW_X ROW_Y ROW_WIDTH" (the place to click and the row of the bar, on the
// screen) once it is mapped and drawn; runs until it is ended.

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int bar_x = 20;
constexpr int bar_y = 120;
constexpr int bar_width = 155; // the chunk area of the program's digit bars
constexpr int bar_height = 19;

int filled(int digit)
{
    return std::min((bar_width + 9) / 9 * digit / 10 * 9, bar_width);
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_bar_window: no X display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window root = DefaultRootWindow(display);
    Window window = XCreateSimpleWindow(display, root, 600, 0, 200, 160, 0, 0, WhitePixel(display, screen));
    XSelectInput(display, window, ButtonPressMask | ButtonReleaseMask | ExposureMask);
    XColor navy { 0, 0, 0, 0x8000, 0, 0 };
    XAllocColor(display, DefaultColormap(display, screen), &navy);
    GC fill = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, fill, navy.pixel);
    GC clear = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, clear, WhitePixel(display, screen));
    XMapWindow(display, window);

    long clicks = 0;
    bool ready = false;
    auto draw = [&] {
        int width = filled(static_cast<int>(clicks % 10));
        XFillRectangle(display, window, fill, bar_x, bar_y, static_cast<unsigned>(width), bar_height);
        XFillRectangle(display, window, clear, bar_x + width, bar_y, static_cast<unsigned>(bar_width - width), bar_height);
        XFlush(display);
    };
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ButtonRelease && event.xbutton.button == Button1) {
            ++clicks;
            draw();
        } else if (event.type == Expose && event.xexpose.count == 0) {
            draw();
            if (!ready) {
                ready = true;
                int x = 0, y = 0, row_x = 0, row_y = 0;
                Window child;
                XTranslateCoordinates(display, window, root, 100, 50, &x, &y, &child);
                XTranslateCoordinates(display, window, root, bar_x, bar_y + bar_height / 2, &row_x, &row_y, &child);
                std::printf("ready %d %d %lu %d %d %d\n", x, y, window, row_x, row_y, bar_width);
                std::fflush(stdout);
            }
        }
    }
}
