#include "platform/win32/fonts.h"

#include "platform/win32/text.h"
#include "resources/texts.h"

#include <cmath>
#include <cwchar>
#include <string_view>

namespace tappaloo::platform::win32 {

namespace {

// What the choice of a face needs to know of a family.
enum FamilyTraits : unsigned char { japanese_charset = 1,
                                    sans_serif = 2,
                                    symbol_charset = 4,
                                    listed = 8 }; // the system lists a family of this very name

using Families = std::map<std::wstring, unsigned char>;

int CALLBACK collect_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param)
{
    auto& families = *reinterpret_cast<Families*>(param);
    const wchar_t* face = font->lfFaceName;
    // Faces for vertical writing start with "@".
    if (!face[0] || face[0] == L'@')
        return 1;
    // A family comes once for each of its character sets.
    unsigned char& traits = families[face];
    traits |= listed;
    if ((font->lfPitchAndFamily & 0xF0) == FF_SWISS && (font->lfPitchAndFamily & 3) != FIXED_PITCH)
        traits |= sans_serif;
    if (font->lfCharSet == SHIFTJIS_CHARSET)
        traits |= japanese_charset;
    if (font->lfCharSet == SYMBOL_CHARSET)
        traits |= symbol_charset;
    return 1;
}

// The families the system lists under a name (none: every installed family), in every
// character set: asking for the few faces the windows name is much quicker than listing all.
Families families_named(const wchar_t* name)
{
    Families families;
    HDC screen = GetDC(nullptr);
    LOGFONTW query {};
    query.lfCharSet = DEFAULT_CHARSET;
    std::wstring_view(name).substr(0, LF_FACESIZE - 1).copy(query.lfFaceName, LF_FACESIZE - 1);
    EnumFontFamiliesExW(screen, &query, collect_family, reinterpret_cast<LPARAM>(&families), 0);
    ReleaseDC(nullptr, screen);
    return families;
}

// Whether the face itself (not one that the font mapper puts in its place) has a glyph for
// every character of the text, on lines that a label's height holds. A bitmap face answers no:
// its glyphs cannot be asked for.
bool draws(HDC screen, const std::wstring& face, const wchar_t* text)
{
    LOGFONTW description {};
    description.lfHeight = -12;
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ before = SelectObject(screen, font);
    wchar_t chosen[LF_FACESIZE] {};
    GetTextFaceW(screen, LF_FACESIZE, chosen);
    TEXTMETRICW metrics {};
    GetTextMetricsW(screen, &metrics);
    WORD glyphs[16] {};
    int length = static_cast<int>(wcslen(text));
    bool all = face == chosen && metrics.tmHeight <= 2 * 12
        && GetGlyphIndicesW(screen, text, length, glyphs, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
    for (int i = 0; i < length; ++i)
        all = all && glyphs[i] != 0xFFFF;
    SelectObject(screen, before);
    DeleteObject(font);
    return all;
}

// Past the named faces, a face must show the texts: a family can claim the Japanese character
// set and lack its characters, and the message font's face may be no family at all (Wine's
// "MS Shell Dlg" stands for Tahoma, which may be missing), which leaves the font mapper to pick
// any face, even one whose line is four times its em box, so that labels show nothing.
std::wstring face_that_draws(const Families& families)
{
    struct Wanted {
        const wchar_t* text; // at most 16 characters
        unsigned char traits;
        unsigned char mask;
    };
    // Kana and kanji of the windows' texts; then Latin letters. Families are tried by name.
    static constexpr Wanted order[] = {
        { L"タイムアタック設定完了", japanese_charset, japanese_charset },
        { L"タイムアタック設定完了", 0, 0 },
        { L"CLICK!", sans_serif, sans_serif | symbol_charset },
        { L"CLICK!", 0, symbol_charset },
    };
    HDC screen = GetDC(nullptr);
    std::wstring chosen;
    for (const Wanted& wanted : order) {
        for (const auto& [name, traits] : families) {
            if (chosen.empty() && (traits & listed) && (traits & wanted.mask) == wanted.traits && draws(screen, name, wanted.text))
                chosen = name;
        }
    }
    ReleaseDC(nullptr, screen);
    return chosen;
}

bool names_ms_pgothic(const std::wstring& face)
{
    return face == widen(texts::ms_pgothic) || face == L"MS PGothic";
}

} // namespace

Fonts::Fonts()
{
    for (const wchar_t* candidate : { L"ＭＳ Ｐゴシック", L"MS PGothic", L"Yu Gothic UI", L"Meiryo UI" }) {
        if (installed(candidate)) {
            m_japanese_face = candidate;
            return;
        }
    }
    // None of them: every family is listed and asked whether it draws the texts.
    m_installed.merge(families_named(L""));
    m_japanese_face = face_that_draws(m_installed);
    if (!m_japanese_face.empty())
        return;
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
    // Only a family of that very name counts: the system also answers a name in other letter
    // case with its own spelling (kept as a family of its own).
    if (!m_installed.contains(face)) {
        m_installed.merge(families_named(face.c_str()));
        m_installed.try_emplace(face, 0);
    }
    return m_installed[face] & listed;
}

int Fonts::pixel_size(const Font& font, unsigned dpi)
{
    // The size is rounded at 96 dpi first and scaled afterwards: 9 points make 12 pixels, and 18
    // at 144 dpi.
    long at_96 = std::max(1L, std::lround(font.points * 4 / 3));
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(at_96) * dpi / 96.0)));
}

HFONT Fonts::get(const Font& font, unsigned dpi, int cell)
{
    std::wstring face = widen(font.face.empty() ? window_font().face : font.face);
    if (names_ms_pgothic(face) || !installed(face))
        face = m_japanese_face;
    // The em box's height is asked for as a negative height, a cell's as a positive one.
    int height = cell > 0 ? -cell : pixel_size(font, dpi);
    auto key = std::make_tuple(face, height, font.bold, font.japanese_charset);
    if (auto it = m_fonts.find(key); it != m_fonts.end())
        return it->second;
    LOGFONTW description {};
    description.lfHeight = -height;
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    // The Japanese character set asked of a face without it makes the mapper take another face.
    auto known = m_installed.find(face);
    bool japanese = font.japanese_charset && (known == m_installed.end() || !(known->second & listed) || (known->second & japanese_charset));
    description.lfCharSet = japanese ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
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
