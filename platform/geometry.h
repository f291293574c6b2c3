#pragma once

#include <cstdint>
#include <string>

namespace tappaloo::platform {

// Positions and sizes are twips (1/1440 inch, 15 to a pixel at 96 dpi), measured from the
// top-left corner of the container: the client area, the tab control, or a frame.
struct Rect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    bool operator==(const Rect&) const = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

// Colours that the platform decides, resolved by the back end.
enum class SystemColour {
    ActiveTitleBar,
};

struct Font {
    std::string face; // empty: the window's font
    float points = 9;
    bool japanese_charset = false;
    bool bold = false;

    bool operator==(const Font&) const = default;
};

} // namespace tappaloo::platform
