#include "resources/pictures.h"

namespace tappaloo::resources {

namespace {

// A placeholder until the icon is drawn: a yellow square with a black rim.
const char* const placeholder_16[] = {
    "16 16 3 1",
    "  c None",
    "k c #000000",
    "y c #FFFF00",
    "kkkkkkkkkkkkkkkk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyk",
    "kkkkkkkkkkkkkkkk",
};

} // namespace

const char* const* picture_xpm(std::string_view name, int size)
{
    if (name != "tappaloo")
        return nullptr;
    (void)size;
    return placeholder_16;
}

} // namespace tappaloo::resources
