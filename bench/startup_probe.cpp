// Start-up, memory and idle of a program, observed from outside on an X display with no window
// manager: the probe watches the screen for the program's first window (its map, and the first
// drawing into it, reported by the DAMAGE extension), and reads the program's peak resident
// memory from wait4() and its CPU time and sleeps from /proc.
//
//   startup_probe startup RUNS PROGRAM...   starts the programs in turn, RUNS times each;
//                                           one line per program with the medians
//   startup_probe idle SECONDS PROGRAM      the program's CPU time and wake-ups over SECONDS
//                                           once its window is drawn and it has settled
//   startup_probe once COMMAND [ARGS...]    starts the command once and ends it as soon as its
//                                           first window is drawn: for a profiler that runs the
//                                           program (valgrind --tool=callgrind PROGRAM), so that
//                                           the profile ends at the first picture
//
// The programs get the probe's environment: run the probe under env -i for a clean one.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Windows that cannot be drawn into (input-only ones, which Wine makes beside its windows)
// refuse a damage watch; that error means only that nothing will be drawn there.
int damage_major_opcode = -1;
int ignore_damage_errors(Display* display, XErrorEvent* error)
{
    if (error->request_code == damage_major_opcode && error->error_code == BadMatch)
        return 0;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "startup_probe: X error %s (request %d)\n", text, error->request_code);
    std::exit(1);
}

struct Screen {
    Display* display = nullptr;
    int damage_event = 0;

    Screen()
    {
        display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "startup_probe: no X display\n");
            std::exit(1);
        }
        int damage_error = 0;
        if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
            std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
            std::exit(1);
        }
        int first_event = 0, first_error = 0;
        XQueryExtension(display, "DAMAGE", &damage_major_opcode, &first_event, &first_error);
        XSetErrorHandler(ignore_damage_errors);
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
    }

    void drain()
    {
        XSync(display, False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
};

struct Launch {
    pid_t pid = 0;
    Clock::time_point started;
    double mapped_ms = -1;
    double drawn_ms = -1;
};

// Starts the program and waits until its first top-level window has been mapped and drawn into.
Launch launch(Screen& screen, const char* program, char* const* arguments = nullptr)
{
    screen.drain();
    Launch run;
    run.started = Clock::now();
    run.pid = fork();
    if (run.pid == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        if (arguments)
            execvp(program, arguments);
        else
            execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::set<Window> windows;
    std::set<Window> mapped;
    pollfd watched { ConnectionNumber(screen.display), POLLIN, 0 };
    while (run.drawn_ms < 0) {
        if (!XPending(screen.display) && poll(&watched, 1, 20000) <= 0) {
            std::fprintf(stderr, "startup_probe: %s drew no window in 20 s\n", program);
            break;
        }
        while (XPending(screen.display)) {
            XEvent event;
            XNextEvent(screen.display, &event);
            double now = Ms(Clock::now() - run.started).count();
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                // Watched from its creation on: nothing is drawn into a window before it is mapped.
                windows.insert(event.xcreatewindow.window);
                XDamageCreate(screen.display, event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == MapNotify && windows.count(event.xmap.window)) {
                mapped.insert(event.xmap.window);
                if (run.mapped_ms < 0)
                    run.mapped_ms = now;
            } else if (event.type == screen.damage_event + XDamageNotify) {
                auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
                XDamageSubtract(screen.display, damage->damage, None, None);
                if (mapped.count(damage->drawable) && run.drawn_ms < 0)
                    run.drawn_ms = now;
            }
        }
    }
    return run;
}

// Ends the program and returns its peak resident memory in KiB.
long finish(const Launch& run, int signal = SIGTERM)
{
    kill(run.pid, signal);
    int status = 0;
    rusage usage {};
    wait4(run.pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int startup(int runs, const std::vector<const char*>& programs)
{
    Screen screen;
    std::map<std::string, std::vector<double>> mapped, drawn, rss;
    for (int i = 0; i < runs; ++i) {
        // In turn, so that a busy moment of the machine falls on both alike.
        for (const char* program : programs) {
            Launch run = launch(screen, program);
            // The resident memory of a program that has settled after its first picture.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            long peak = finish(run);
            mapped[program].push_back(run.mapped_ms);
            drawn[program].push_back(run.drawn_ms);
            rss[program].push_back(static_cast<double>(peak));
        }
    }
    for (const char* program : programs) {
        std::printf("startup\t%s\t%.1f\t%.1f\t%.0f\t%d\n", std::filesystem::path(program).filename().c_str(),
                    median(drawn[program]), median(mapped[program]), median(rss[program]), runs);
    }
    return 0;
}

struct Thread {
    std::string name;
    long sleeps = 0; // voluntary context switches: every time the thread waited for something
    long long cpu_ns = 0;
};

std::map<int, Thread> threads_of(pid_t pid)
{
    std::map<int, Thread> threads;
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        Thread thread;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0)
                thread.name = line.substr(line.find_first_not_of(" \t", 5));
            else if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                thread.sleeps = std::atol(line.c_str() + 24);
        }
        std::ifstream schedstat(task.path() / "schedstat");
        schedstat >> thread.cpu_ns;
        threads[std::stoi(task.path().filename())] = thread;
    }
    return threads;
}

int idle(int seconds, const char* program)
{
    Screen screen;
    Launch run = launch(screen, program);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto before = threads_of(run.pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    auto after = threads_of(run.pid);
    finish(run);
    long sleeps = 0;
    long long cpu_ns = 0;
    std::ostringstream per_thread;
    for (const auto& [tid, thread] : after) {
        auto it = before.find(tid);
        long wakeups = thread.sleeps - (it == before.end() ? 0 : it->second.sleeps);
        long long cpu = thread.cpu_ns - (it == before.end() ? 0 : it->second.cpu_ns);
        sleeps += wakeups;
        cpu_ns += cpu;
        per_thread << (per_thread.tellp() > 0 ? ", " : "") << thread.name << " " << wakeups;
    }
    std::printf("idle\t%s\t%.3f\t%ld\t%s\t%d\n", std::filesystem::path(program).filename().c_str(),
                static_cast<double>(cpu_ns) / 1e6, sleeps, per_thread.str().c_str(), seconds);
    return 0;
}

int once(char* const* command)
{
    Screen screen;
    Launch run = launch(screen, command[0], command);
    // An interrupt, which a profiler passes on and then writes what it has.
    long peak = finish(run, SIGINT);
    std::printf("once\t%s\t%.1f\t%.1f\t%ld\n", std::filesystem::path(command[0]).filename().c_str(), run.drawn_ms,
                run.mapped_ms, peak);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "startup") == 0)
        return startup(std::atoi(argv[2]), std::vector<const char*>(argv + 3, argv + argc));
    if (argc == 4 && std::strcmp(argv[1], "idle") == 0)
        return idle(std::atoi(argv[2]), argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "once") == 0)
        return once(argv + 2);
    std::fprintf(stderr, "usage: startup_probe startup RUNS PROGRAM... | startup_probe idle SECONDS PROGRAM"
                         " | startup_probe once COMMAND [ARGS...]\n");
    return 2;
}
