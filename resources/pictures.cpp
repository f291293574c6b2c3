/*
 * Holds the icon's XPM images in an unnamed namespace and hands out pointers to that static data,
 * which callers must not free.
 */
#include "resources/pictures.h"

namespace tappaloo::resources {

namespace {

#include "resources/icon/tappaloo-16.xpm"
#include "resources/icon/tappaloo-22.xpm"
#include "resources/icon/tappaloo-24.xpm"
#include "resources/icon/tappaloo-32.xpm"

} // namespace

const char* const* picture_xpm(std::string_view name, int size)
{
    if (name != "tappaloo")
        return nullptr;
    // Sizes match exactly, never the nearest: 20 gives nullptr.
    switch (size) {
    case 16: return tappaloo_16_xpm;
    case 22: return tappaloo_22_xpm;
    case 24: return tappaloo_24_xpm;
    case 32: return tappaloo_32_xpm;
    default: return nullptr;
    }
}

} // namespace tappaloo::resources
