/*
 * Chooses the face for Japanese text once, from the families found at construction, and then makes
 * GDI fonts on demand. get() first settles the face and the pixel height and uses these as the
 * cache key, so requests that come out alike share one handle. The handles belong to the Fonts
 * object and are deleted with it, so no window may still use one then.
 */
#include "platform/win32/fonts.h"

#include "platform/win32/text.h"
#include "resources/texts.h"

#include <cmath>
#include <vector>

namespace tappaloo::platform::win32 {

namespace {

struct Families {
    std::vector<std::wstring> all;
    std::wstring first_japanese;
};

// Called by GDI once per family and character set, so a face can be added several times; returning
// 1 keeps the enumeration going.
int CALLBACK collect_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param)
{
    auto& families = *reinterpret_cast<Families*>(param);
    std::wstring face = font->lfFaceName;
    // Faces for vertical writing start with "@".
    if (face.empty() || face[0] == L'@')
        return 1;
    families.all.push_back(face);
    if (font->lfCharSet == SHIFTJIS_CHARSET && families.first_japanese.empty())
        families.first_japanese = face;
    return 1;
}

Families installed_families()
{
    Families families;
    HDC screen = GetDC(nullptr);
    LOGFONTW query {};
    // DEFAULT_CHARSET with an empty face name asks for every family in every character set.
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen, &query, collect_family, reinterpret_cast<LPARAM>(&families), 0);
    ReleaseDC(nullptr, screen);
    return families;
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
    Families families = installed_families();
    for (const auto& face : families.all)
        m_installed[face] = true;
    // The order is the preference: the first installed candidate wins.
    for (const wchar_t* candidate : { L"ＭＳ Ｐゴシック", L"MS PGothic", L"Yu Gothic UI", L"Meiryo UI" }) {
        if (installed(candidate)) {
            m_japanese_face = candidate;
            return;
        }
    }
    if (!families.first_japanese.empty()) {
        m_japanese_face = families.first_japanese;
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

bool Fonts::installed(const std::wstring& face) const
{
    return m_installed.contains(face);
}

int Fonts::pixel_size(const Font& font, unsigned dpi)
{
    // The size is rounded at 96 dpi first and scaled afterwards: 9 points make 12 pixels, and 18
    // at 144 dpi.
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
    // A negative height asks GDI for the em height; a positive one would include the internal
    // leading and give smaller letters.
    description.lfHeight = -height;
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = font.japanese_charset ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // copy() writes no terminator; the zeroed structure supplies it, as at most LF_FACESIZE - 1
    // characters are copied.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT created = CreateFontIndirectW(&description);
    m_fonts[key] = created;
    return created;
}

} // namespace tappaloo::platform::win32
