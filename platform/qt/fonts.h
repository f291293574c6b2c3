#pragma once

// Fonts: the window font, the stand-ins for the faces the windows ask for, and the line
// metrics that labels are laid out with.

#include "platform/fonts.h"

#include <QFont>

#include <thread>

namespace tappaloo::platform::qt {

// Has fontconfig read the system's font configuration (its files, the user's settings and the
// font list it keeps) on a thread of its own, from construction on: that is a third of the
// start-up, and the application's connection to the display needs no fonts. The first text
// would read the same configuration on the GUI thread; wait() before anything asks for a font.
// The configuration is the system's own, nothing of ours is added to it.
class FontConfigurationReader {
public:
    FontConfigurationReader();
    ~FontConfigurationReader();
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    void wait();

private:
    std::thread m_reader;
};

// Registers the stand-ins: where a face the windows name is missing, IPAPGothic (metric
// compatible) and then Noto Sans CJK JP take its place.
void install_font_substitutes();

// A control's font at 96 dpi: points × 4/3 pixels, so that texts keep the size the boxes in
// twips were made for.
QFont to_qfont(const Font& font);

// Whether the font's face is one of the stand-ins, which hold every character the windows show.
bool resolves_to_stand_in(const QFont& font);

// The line pitch and baseline of a font's em box (the OpenType typographic metrics), as the
// windows' own platform lays out text lines: 12 px for a 9 pt Japanese face, where Qt's
// ascent + descent would give 13 px and make two lines overflow a two-line label.
struct LineMetrics {
    int pitch = 0;
    int baseline = 0;
};
LineMetrics line_metrics(const QFont& font);

} // namespace tappaloo::platform::qt
