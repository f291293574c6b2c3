#pragma once

// One run of the program on the headless runtime, as the explorers play it: the main window
// loaded and shown as at start-up, with its page handlers watched.

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"
#include "tests/explore/handler_watch.h"

namespace tappaloo::explore {

struct World {
    World() { runtime.run(main); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main { runtime };
    HandlerWatch watch { main };
};

// The stopwatch's ticks still to come before the one that reaches ten minutes.
int ticks_to_overflow(const app::frm_Main& main);
// The gauge's ticks still to come before the one that fills it; 0 while it is stopped.
int ticks_to_full_gauge(const app::frm_Main& main);

// Quitting ended everything: the runtime reports the end, the window is unloaded and no timer
// of it is left. Empty when it did; else what is left.
std::string left_after_quit(const World& world);

} // namespace tappaloo::explore
