#pragma once

// The one project assertion. A programming mistake (a bar set outside its range, an unknown
// control kind in the renderer) stops the program loudly; input a player can give never does.

#define TAPPALOO_ASSERT(condition, message)                                                  \
    do {                                                                                     \
        if (!(condition))                                                                    \
            ::tappaloo::platform::assertion_failed(#condition, message, __FILE__, __LINE__); \
    } while (false)

namespace tappaloo::platform {

[[noreturn]] void assertion_failed(const char* condition, const char* message, const char* file,
                                   int line);

} // namespace tappaloo::platform
