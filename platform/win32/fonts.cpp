#include "platform/win32/fonts.h"

#include "platform/win32/text.h"
#include "resources/texts.h"

#include <cmath>
#include <string_view>

namespace tappaloo::platform::win32 {

namespace {

int CALLBACK take_first_face(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param)
{
    std::wstring face = font->lfFaceName;
    // Faces for vertical writing start with "@".
    if (face.empty() || face[0] == L'@')
        return 1;
    *reinterpret_cast<std::wstring*>(param) = face;
    return 0;
}

// The first face the system enumerates for a family (or, with no family named, among all the
// families in a character set), in the order a whole enumeration lists them: asking for the few
// faces the windows need is much quicker than listing every installed family.
std::wstring first_face(const wchar_t* family, BYTE charset)
{
    std::wstring found;
    HDC screen = GetDC(nullptr);
    LOGFONTW query {};
    query.lfCharSet = charset;
    std::wstring_view(family).substr(0, LF_FACESIZE - 1).copy(query.lfFaceName, LF_FACESIZE - 1);
    EnumFontFamiliesExW(screen, &query, take_first_face, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

bool names_ms_pgothic(const std::wstring& face)
{
    return face == widen(texts::ms_pgothic) || face == L"MS PGothic";
}

} // namespace

Font window_font()
{
    return Font { std::string(texts::ms_pgothic), 9, true, false };
}

Fonts::Fonts()
{
    for (const wchar_t* candidate : { L"ＭＳ Ｐゴシック", L"MS PGothic", L"Yu Gothic UI", L"Meiryo UI" }) {
        if (installed(candidate)) {
            m_japanese_face = candidate;
            return;
        }
    }
    if (std::wstring japanese = first_face(L"", SHIFTJIS_CHARSET); !japanese.empty()) {
        m_japanese_face = japanese;
        return;
    }
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    m_japanese_face = metrics.lfMessageFont.lfFaceName;
}

Fonts::~Fonts()
{
    for (auto& [key, font] : m_fonts)
        DeleteObject(font);
}

bool Fonts::installed(const std::wstring& face)
{
    // Only a face of that very name counts, as in a list of every family: the system also
    // answers a name in other letter case with its own spelling.
    auto [it, asked] = m_installed.try_emplace(face, false);
    if (asked)
        it->second = first_face(face.c_str(), DEFAULT_CHARSET) == face;
    return it->second;
}

int Fonts::pixel_size(const Font& font, unsigned dpi)
{
    long at_96 = std::max(1L, std::lround(font.points * 4 / 3));
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(at_96) * dpi / 96.0)));
}

HFONT Fonts::get(const Font& font, unsigned dpi)
{
    std::wstring face = widen(font.face.empty() ? window_font().face : font.face);
    if (names_ms_pgothic(face) || !installed(face))
        face = m_japanese_face;
    int height = pixel_size(font, dpi);
    auto key = std::make_tuple(face, height, font.bold, font.japanese_charset);
    if (auto it = m_fonts.find(key); it != m_fonts.end())
        return it->second;
    LOGFONTW description {};
    description.lfHeight = -height;
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = font.japanese_charset ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT created = CreateFontIndirectW(&description);
    m_fonts[key] = created;
    return created;
}

} // namespace tappaloo::platform::win32
