#pragma once

// The window font, the same for every back end.

#include "platform/geometry.h"
#include "resources/texts.h"

#include <string>

namespace tappaloo::platform {

// The window font: "ＭＳ Ｐゴシック" 9 pt, which the windows were laid out for; where that face
// is missing, a back end draws it in a stand-in.
inline Font window_font()
{
    return Font { std::string(texts::ms_pgothic), 9, true, false };
}

} // namespace tappaloo::platform
