#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace tappaloo::platform {

constexpr float twips_per_pixel = 15; // at 96 dpi

// Whole pixels, as the platform keeps window sizes and places.
inline int to_pixels(float twips)
{
    return static_cast<int>(std::lround(twips / twips_per_pixel));
}

inline float to_twips(int pixels)
{
    return static_cast<float>(pixels) * twips_per_pixel;
}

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
