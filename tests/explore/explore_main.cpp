// explore [--seed S] [--events N] [--seconds T] [--trace]
//
// Runs the randomised explorer on the headless program for N events (1000000 unless told) or
// T seconds, whichever ends first, checking every invariant after every event. Prints the
// number of events and of distinct screens; on a failure, the events that led to it and the
// command that replays it, and ends with status 1. Without --seed the seed is drawn and printed.

#include "tests/explore/random_explorer.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string_view>

namespace {

std::atomic<std::uint64_t> events_begun { 0 };
std::uint64_t seed_in_use = 0;

// write(2) alone, as a signal handler may. The count is narrowed since the C library of Windows
// takes an unsigned int there; the texts are short.
void write_bytes(const char* bytes, std::size_t count)
{
    (void)!write(2, bytes, static_cast<unsigned>(count));
}

// Writes a number with write(2) alone, as a signal handler may.
void write_number(std::uint64_t n)
{
    char digits[24];
    int at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    write_bytes(digits + at, sizeof digits - static_cast<std::size_t>(at));
}

void write_text(const char* text)
{
    write_bytes(text, std::strlen(text));
}

// The project's assertion aborts: the event it stopped in and the command that replays it.
extern "C" void stopped(int signal)
{
    auto event = events_begun.load(std::memory_order_relaxed);
    write_text("explore: stopped during event ");
    write_number(event);
    write_text(" of seed ");
    write_number(seed_in_use);
    write_text("\nreplay: explore --seed ");
    write_number(seed_in_use);
    write_text(" --events ");
    write_number(event);
    write_text(" --trace\n");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

template<class T>
bool read_number(const char* text, T& value)
{
    std::string_view view(text);
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size();
}

int usage()
{
    std::cerr << "usage: explore [--seed S] [--events N] [--seconds T] [--trace]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    tappaloo::explore::RandomOptions options;
    options.seed = std::random_device {}();
    options.events = 1000000;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        bool has_value = i + 1 < argc;
        if (arg == "--seed" && has_value) {
            if (!read_number(argv[++i], options.seed))
                return usage();
        } else if (arg == "--events" && has_value) {
            if (!read_number(argv[++i], options.events))
                return usage();
        } else if (arg == "--seconds" && has_value) {
            if (!read_number(argv[++i], options.seconds))
                return usage();
        } else if (arg == "--trace") {
            options.trace = true;
        } else {
            return usage();
        }
    }

    seed_in_use = options.seed;
    options.progress = &events_begun;
    std::signal(SIGABRT, stopped);
    std::signal(SIGSEGV, stopped);
    std::cout << "explore: seed " << options.seed << ", up to " << options.events << " events" << std::endl;
    auto report = tappaloo::explore::explore_randomly(options);
    std::cout << "explore: " << summary(report) << '\n';
    if (report.failure) {
        std::cout << "explore: " << failure_report(report);
        return 1;
    }
    std::cout << "explore: " << report.events << " events, " << report.distinct_states
              << " distinct screens, every invariant held after every event\n";
    return 0;
}
