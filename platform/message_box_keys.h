#pragma once

// A record is not lost to keys already in flight: a player pressing Space or Enter on the click
// button when the record message opens would close it with the next press, before reading or
// hearing it. For this long after a message box opens, Space and Enter do not close it; a click
// on OK does at once, and after it the keys do as usual. Every back end holds its boxes to it.

#include <chrono>

namespace tappaloo::platform {

inline constexpr std::chrono::milliseconds message_box_key_delay { 500 };

} // namespace tappaloo::platform
