/*
 * Reports a failed condition with its source position on stderr, then aborts, so a caller never
 * regains control.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace tappaloo::platform {

void assertion_failed(const char* condition, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
    std::abort();
}

} // namespace tappaloo::platform
