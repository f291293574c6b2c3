#pragma once

// Fonts: the window font's face, found among the installed families, and the GDI fonts that
// controls are drawn with, at the DPI of their window.

#include "platform/fonts.h"

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

namespace tappaloo::platform::win32 {

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The face the window font is drawn in: "ＭＳ Ｐゴシック" where it is installed, else
    // Yu Gothic UI, else Meiryo UI, else the first installed face (by name) that has the Japanese
    // characters (one that claims their character set first), else the first that has the Latin
    // ones (a sans-serif one first), else the system's message font.
    const std::wstring& japanese_face() const { return m_japanese_face; }

    // The font for a control at a DPI, kept until the end: points × 4/3 pixels at 96 dpi, scaled
    // by dpi ÷ 96, as the Qt back end sizes its fonts. The face that the windows name for their
    // Japanese texts, and any face not installed, become japanese_face().
    // A cell above 0 is the height of the font's line (ascent and descent) in pixels instead.
    HFONT get(const Font& font, unsigned dpi, int cell = 0);

    // The pixel height of a font's em box at a DPI.
    static int pixel_size(const Font& font, unsigned dpi);

private:
    // Whether a family of this name is installed, asked of the system once for each name.
    bool installed(const std::wstring& face);

    std::wstring m_japanese_face;
    std::map<std::wstring, unsigned char> m_installed; // the families asked for and their traits (fonts.cpp)
    std::map<std::tuple<std::wstring, int, bool, bool>, HFONT> m_fonts;
};

} // namespace tappaloo::platform::win32
