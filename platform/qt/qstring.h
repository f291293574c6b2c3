#pragma once

// Our texts are UTF-8 throughout; Qt's are QStrings.

#include <QString>

#include <string_view>

namespace tappaloo::platform::qt {

inline QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tappaloo::platform::qt
