#pragma once

// The pictures of the resources, as XPM images (16 colours, transparent background).

#include <string_view>

namespace tappaloo::resources {

// The XPM data of the named picture at the given size in pixels, or nullptr when there is none.
// "tappaloo", the application icon, is drawn at 16, 22 and 24 px as a burst and at 32 px as the
// word Click with an arrow and two bursts (resources/icon/tappaloo.svg draws the large sizes).
const char* const* picture_xpm(std::string_view name, int size);

} // namespace tappaloo::resources
