// From a click to its pixels: real X clicks (XTest) into a window at a steady rate, and for each
// click the time from its button release to the first drawing into the window that shows what
// the click changed, read with the DAMAGE extension and checked against the pixels.
//
//   click_latency_probe WINDOW X Y ROW_X ROW_Y ROW_WIDTH CLICKS RATE [ROUND [BETWEEN]]
//
// Clicks at X, Y on the screen; the change is a digit bar: ROW_WIDTH pixels of a row from ROW_X,
// ROW_Y on the screen (the chunk area of the bar), on which a bar at digit v (0 to 9, one up per
// click) fills the first (ROW_WIDTH + 9) / 9 × v / 10 chunks of 9 pixels with a colour that is
// not the bar's background (the colour at the row's right end, never reached below 10). Only a
// drawing whose rectangles touch the row counts, and only once the row shows the digit of a click
// not yet drawn: the stopwatch's drawings, a button's press and a stale picture do not.
//
// RATE clicks a second: the press half a period before the release, at most 20 ms before. ROUND
// clicks make a round (default: all of them); before each round after the first, the probe
// clicks each "X,Y" of BETWEEN (space-separated), 300 ms apart, and reads the bar afresh: a count
// attack lasts six seconds, and Stop, Reset and the toggle start another.
//
// Prints "latency\tMEDIAN_MS\tP99_MS\tMAX_MS\tDRAWN\tCLICKS\tALONE\tLATE": DRAWN clicks whose
// change was drawn (a click drawn together with a later one counts as drawn), ALONE of them drawn
// before the next click's release, LATE drawn only after the next click's press. With --each,
// one line "click\tK\tMS" per click first (MS -1: never drawn).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

struct Row {
    int x = 0;
    int y = 0;
    int width = 0;

    // How many of its pixels the bar fills at each digit.
    int filled(int digit) const
    {
        constexpr int chunk = 9;
        return std::min((width + chunk) / chunk * digit / 10 * chunk, width);
    }
};

class Probe {
public:
    Probe(Window window, Row row)
        : m_window(window)
        , m_row(row)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) {
            std::fprintf(stderr, "click_latency_probe: no X display\n");
            std::exit(1);
        }
        int error = 0, major = 0, minor = 0, xtest_event = 0;
        if (!XDamageQueryExtension(m_display, &m_damage_event, &error)
            || !XTestQueryExtension(m_display, &xtest_event, &error, &major, &minor)) {
            std::fprintf(stderr, "click_latency_probe: the X server lacks DAMAGE or XTest\n");
            std::exit(1);
        }
        XWindowAttributes attributes {};
        if (!XGetWindowAttributes(m_display, m_window, &attributes)) {
            std::fprintf(stderr, "click_latency_probe: no window %lu\n", m_window);
            std::exit(1);
        }
        Window child = 0;
        XTranslateCoordinates(m_display, DefaultRootWindow(m_display), m_window, m_row.x, m_row.y, &m_row_in_window_x,
                              &m_row_in_window_y, &child);
        // Every rectangle drawn, so that a drawing elsewhere in the window is told apart.
        m_damage = XDamageCreate(m_display, m_window, XDamageReportRawRectangles);
        XSync(m_display, False);
    }

    ~Probe() { XCloseDisplay(m_display); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // The digit the row shows now; -1 when its fill matches no digit.
    int read_digit()
    {
        int fill = read_fill();
        for (int digit = 0; digit < 10; ++digit) {
            if (m_row.filled(digit) == fill)
                return digit;
        }
        return -1;
    }

    void click_at(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }

    // A round of clicks at x, y: appends the latency of each (negative: never drawn) to ms.
    void round(int x, int y, int clicks, double rate, std::vector<double>& ms, long& alone, long& late)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XSync(m_display, False);
        settle();
        int first_digit = read_digit();
        if (first_digit < 0) {
            std::fprintf(stderr, "click_latency_probe: the row shows no digit before the round\n");
            first_digit = 0;
        }
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        auto lead = std::min<Clock::duration>(period / 2, std::chrono::milliseconds(20));
        std::vector<Clock::time_point> released(static_cast<std::size_t>(clicks));
        std::vector<double> drawn(static_cast<std::size_t>(clicks), -1);
        std::vector<bool> drawn_alone(static_cast<std::size_t>(clicks), false);
        int sent = 0;  // releases sent
        int shown = 0; // clicks drawn, in order
        bool down = false;
        auto start = Clock::now() + std::chrono::milliseconds(50);
        auto release_at = [&](int k) { return start + period * k + lead; };
        auto press_at = [&](int k) { return start + period * k; };
        auto finish_by = release_at(clicks - 1) + std::chrono::milliseconds(1000);
        while (shown < clicks && Clock::now() < finish_by) {
            Clock::time_point next = finish_by;
            if (sent < clicks)
                next = down ? release_at(sent) : press_at(sent);
            wait_for_drawing(next, [&](Clock::time_point now) {
                int digit = read_digit();
                if (digit < 0)
                    return;
                // The newest released click that the row shows; every earlier one not yet drawn
                // is drawn now, together with it.
                for (int k = sent - 1; k >= shown; --k) {
                    if ((first_digit + k + 1) % 10 != digit)
                        continue;
                    for (int j = shown; j <= k; ++j) {
                        auto at = static_cast<std::size_t>(j);
                        drawn[at] = Ms(now - released[at]).count();
                        // Alone: before the next click's release; late: after its press.
                        drawn_alone[at] = j == k && sent == j + 1;
                        if (sent > j + 1 || (sent == j + 1 && down))
                            ++late;
                    }
                    shown = k + 1;
                    break;
                }
            });
            if (sent >= clicks || Clock::now() < next)
                continue;
            if (!down) {
                XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
                XFlush(m_display);
                down = true;
            } else {
                XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
                XFlush(m_display);
                released[static_cast<std::size_t>(sent)] = Clock::now();
                ++sent;
                down = false;
            }
        }
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            ms.push_back(drawn[k]);
            if (drawn_alone[k])
                ++alone;
        }
    }

private:
    int read_fill()
    {
        XImage* image = XGetImage(m_display, m_window, m_row_in_window_x, m_row_in_window_y,
                                  static_cast<unsigned>(m_row.width), 1, AllPlanes, ZPixmap);
        if (!image)
            return -1;
        unsigned long background = XGetPixel(image, m_row.width - 1, 0);
        int fill = 0;
        for (int x = 0; x < m_row.width; ++x) {
            if (XGetPixel(image, x, 0) != background)
                ++fill;
        }
        XDestroyImage(image);
        return fill;
    }

    bool touches_row(const XDamageNotifyEvent& damage) const
    {
        const XRectangle& r = damage.area;
        return r.y <= m_row_in_window_y && m_row_in_window_y < r.y + r.height && r.x < m_row_in_window_x + m_row.width
            && m_row_in_window_x < r.x + r.width;
    }

    // Takes the damage reports until the deadline; seen(now) for each batch that touched the row.
    template<class Seen>
    void wait_for_drawing(Clock::time_point deadline, Seen seen)
    {
        pollfd watched { ConnectionNumber(m_display), POLLIN, 0 };
        for (;;) {
            bool touched = false;
            Clock::time_point now = Clock::now();
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == m_damage_event + XDamageNotify)
                    touched = touches_row(*reinterpret_cast<XDamageNotifyEvent*>(&event)) || touched;
            }
            if (touched) {
                XDamageSubtract(m_display, m_damage, None, None);
                seen(now);
            }
            now = Clock::now();
            if (now >= deadline)
                return;
            auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
            timespec wait { static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000) };
            if (ppoll(&watched, 1, &wait, nullptr) <= 0)
                return;
        }
    }

    void settle()
    {
        // Whatever was drawn before the round is not a click's drawing.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
        XDamageSubtract(m_display, m_damage, None, None);
        XSync(m_display, False);
    }

    Display* m_display = nullptr;
    Window m_window;
    Row m_row;
    int m_row_in_window_x = 0;
    int m_row_in_window_y = 0;
    int m_damage_event = 0;
    Damage m_damage = 0;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    double at = p * static_cast<double>(values.size() - 1);
    auto low = static_cast<std::size_t>(std::floor(at));
    auto high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

} // namespace

int main(int argc, char** argv)
{
    bool each = false;
    std::vector<char*> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--each") == 0)
            each = true;
        else
            args.push_back(argv[i]);
    }
    if (args.size() < 8 || args.size() > 10) {
        std::fprintf(stderr, "usage: click_latency_probe [--each] WINDOW X Y ROW_X ROW_Y ROW_WIDTH CLICKS RATE [ROUND [BETWEEN]]\n");
        return 2;
    }
    Window window = std::strtoul(args[0], nullptr, 0);
    int x = std::atoi(args[1]);
    int y = std::atoi(args[2]);
    Row row { std::atoi(args[3]), std::atoi(args[4]), std::atoi(args[5]) };
    int clicks = std::atoi(args[6]);
    double rate = std::atof(args[7]);
    int round = args.size() > 8 ? std::atoi(args[8]) : clicks;
    std::vector<std::pair<int, int>> between;
    if (args.size() > 9) {
        std::istringstream list(args[9]);
        for (std::string place; list >> place;) {
            auto comma = place.find(',');
            between.emplace_back(std::atoi(place.c_str()), std::atoi(place.c_str() + comma + 1));
        }
    }
    if (clicks <= 0 || rate <= 0 || round <= 0 || row.width <= 0) {
        std::fprintf(stderr, "click_latency_probe: clicks, rate, round and row width must be positive\n");
        return 2;
    }

    Probe probe(window, row);
    std::vector<double> ms;
    long alone = 0;
    long late = 0;
    for (int done = 0; done < clicks; done += round) {
        if (done > 0) {
            for (auto [bx, by] : between) {
                probe.click_at(bx, by);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        }
        probe.round(x, y, std::min(round, clicks - done), rate, ms, alone, late);
    }
    std::vector<double> drawn;
    for (std::size_t k = 0; k < ms.size(); ++k) {
        if (each)
            std::printf("click\t%zu\t%.3f\n", k + 1, ms[k]);
        if (ms[k] >= 0)
            drawn.push_back(ms[k]);
    }
    std::printf("latency\t%.3f\t%.3f\t%.3f\t%zu\t%zu\t%ld\t%ld\n", percentile(drawn, 0.5), percentile(drawn, 0.99),
                drawn.empty() ? -1.0 : *std::max_element(drawn.begin(), drawn.end()), drawn.size(), ms.size(), alone,
                late);
    return 0;
}
