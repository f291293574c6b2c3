#pragma once

// The pictures of the resources, as XPM images (16 colours, transparent background).

#include <string_view>

namespace tappaloo::resources {

// The XPM data of the named picture at the given size in pixels ("tappaloo" at 16 or 32, the
// application icon), or nullptr when there is none.
const char* const* picture_xpm(std::string_view name, int size);

} // namespace tappaloo::resources
