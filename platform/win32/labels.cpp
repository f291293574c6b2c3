// Labels: their lines broken as Japanese text breaks, their place fitted to the text
// (label_fit.h), their drawing and their colours.

#include "platform/win32/form_window.h"

#include "platform/label_fit.h"
#include "platform/label_room.h"
#include "platform/win32/form_window_parts.h"
#include "platform/win32/text.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tappaloo::platform::win32 {

namespace {

bool wide(wchar_t c)
{
    return c >= 0x2E80;
}

// Whether a line may end between text[at - 1] and text[at]: at a blank, and between Japanese
// characters, but never before closing punctuation or after an opening bracket.
bool may_break(const std::wstring& text, std::size_t at)
{
    static const std::wstring closing = L"、。，．・：；？！ー）」』】〕〉》”’!?),.:;";
    static const std::wstring opening = L"（「『【〔〈《“‘(";
    wchar_t before = text[at - 1];
    wchar_t after = text[at];
    if (after == L' ' || before == L' ')
        return true;
    if (closing.find(after) != std::wstring::npos || opening.find(before) != std::wstring::npos)
        return false;
    return wide(before) || wide(after);
}

// The text's lines at a width in the DC's font: its own line breaks, then breaks where a line
// would be too wide.
std::vector<std::wstring> lay_out_lines(HDC dc, const std::wstring& text, int width)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        std::wstring rest = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!rest.empty() && rest.back() == L'\r')
            rest.pop_back();
        while (true) {
            int fit = 0;
            SIZE extent {};
            GetTextExtentExPointW(dc, rest.c_str(), static_cast<int>(rest.size()), std::max(width, 0), &fit, nullptr, &extent);
            if (static_cast<std::size_t>(fit) >= rest.size()) {
                lines.push_back(rest);
                break;
            }
            auto at = static_cast<std::size_t>(std::max(fit, 1));
            std::size_t cut = at;
            while (cut > 0 && !may_break(rest, cut))
                --cut;
            if (cut == 0)
                cut = at;
            std::wstring line = rest.substr(0, cut);
            while (!line.empty() && line.back() == L' ')
                line.pop_back();
            lines.push_back(line);
            std::size_t next = cut;
            while (next < rest.size() && rest[next] == L' ')
                ++next;
            rest = rest.substr(next);
            if (rest.empty())
                break;
        }
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Lines are stacked at the pitch of the font's em box, as the windows' own platform lays out
// text lines: 12 px for a 9 pt face, where ascent + descent may give 13 px and make two lines
// overflow a two-line label.
int line_pitch(const TEXTMETRICW& metrics)
{
    return std::max(static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading), 1);
}

int text_width(HDC dc, const std::wstring& line)
{
    SIZE extent {};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    return static_cast<int>(extent.cx);
}

} // namespace

RECT FormWindow::fit_label(const Label& label, Item& item, RECT place)
{
    HWND hwnd = item.hwnd;
    item.layout_width = 0;
    auto place_of = [this](const Control& other) -> std::optional<PixelBox> {
        if (!this->item(other))
            return std::nullopt;
        RECT r = pixel_rect(other);
        return PixelBox { r.left, r.top, r.right, r.bottom };
    };
    std::optional<PixelBox> inside;
    if (label.parent() && label.parent()->kind() == ControlKind::Frame) {
        // The frame's border is two lines, a dark one and a light one, at its edges.
        RECT frame = pixel_rect(*label.parent());
        inside = PixelBox { frame.left + scaled(2), frame.top, frame.right - scaled(2), frame.bottom };
    }
    PixelBox defined { place.left, place.top, place.right, place.bottom };
    PixelBox room = label_room(label, defined, inside, place_of);
    // Windows lying over the place within the room hide that much of the label.
    PixelBox shown_place { std::max(defined.left, room.left), defined.top, std::min(defined.right, room.right), defined.bottom };
    std::wstring text = caption_text(label.caption());
    int insets = label.single_border() ? 4 : 0; // the static edge and a pixel inside it, each side
    // Measured in a memory DC like the screen: a window's own DC is a round trip to the server.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    int pitch = line_pitch(metrics);
    int rows = std::max(1, static_cast<int>(place.bottom - place.top - insets) / pitch);
    // Whether every line is at most width wide, its letters closed up by squeeze px each.
    auto within = [&](const std::vector<std::wstring>& lines, int width, double squeeze) {
        for (const auto& line : lines) {
            if (text_width(dc, line) - static_cast<int>(static_cast<double>(line.size()) * squeeze) > width)
                return false;
        }
        return true;
    };
    auto fits = [&](int width) {
        if (text.empty())
            return true;
        auto lines = lay_out_lines(dc, text, width);
        return static_cast<int>(lines.size()) <= rows && within(lines, width, 0);
    };
    auto widest = [&] {
        int longest = 0;
        for (const auto& line : lay_out_lines(dc, text, std::numeric_limits<int>::max() / 2))
            longest = std::max(longest, text_width(dc, line));
        return longest;
    };
    // The lines stay as laid out at width, and the drawing closes their letters up.
    auto closes_up = [&](int width, int available) {
        if (!within(lay_out_lines(dc, text, width), available, tightest_close_up))
            return false;
        item.layout_width = width;
        return true;
    };
    PixelBox fitted = platform::fit_label(defined, room, label.alignment(), insets, fits, widest, closes_up).box;
    RECT grown { fitted.left, fitted.top, fitted.right, fitted.bottom };
    SelectObject(dc, before);
    DeleteDC(dc);
    // The classic platform draws windowed controls over windowless ones such as labels, whatever
    // their order: where one lies on the label's place, the label does not paint.
    HRGN shown = nullptr;
    for_each_window_over(label, shown_place, place_of, [&](const PixelBox& box) {
        if (!shown)
            shown = CreateRectRgn(0, 0, grown.right - grown.left, grown.bottom - grown.top);
        HRGN covered = CreateRectRgn(box.left - grown.left, box.top - grown.top, box.right - grown.left, box.bottom - grown.top);
        CombineRgn(shown, shown, covered, RGN_DIFF);
        DeleteObject(covered);
    });
    SetWindowRgn(hwnd, shown, TRUE);
    return grown;
}

bool FormWindow::draw_label(const DRAWITEMSTRUCT& draw)
{
    Item* it = item(draw.hwndItem);
    if (!it || !it->control || it->control->kind() != ControlKind::Label)
        return false;
    auto& label = static_cast<Label&>(*it->control);
    HDC dc = draw.hDC;
    RECT area = draw.rcItem;
    if (!label.transparent())
        FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    RECT box = area;
    if (label.single_border())
        InflateRect(&box, -1, 0); // a pixel inside the edge, as the platform's labels keep
    HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(draw.hwndItem, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    if (auto fore = label.fore_colour())
        colour = RGB(fore->red, fore->green, fore->blue);
    if (!label.is_enabled_in_chain())
        colour = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    UINT align = label.alignment() == Alignment::Centre ? DT_CENTER : label.alignment() == Alignment::Right ? DT_RIGHT
                                                                                                            : DT_LEFT;
    int y = box.top;
    int width = static_cast<int>(box.right - box.left);
    for (const auto& line : lay_out_lines(dc, caption_text(label.caption()), it->layout_width ? it->layout_width : width)) {
        RECT place { box.left, y, box.right, y + line_pitch(metrics) };
        auto length = static_cast<int>(line.size());
        SIZE extent {};
        std::vector<int> ends(line.size());
        GetTextExtentExPointW(dc, line.c_str(), length, 0, nullptr, ends.data(), &extent);
        if (extent.cx > width && length > 0) {
            // Closed up to the box (fit_label allows a quarter of a pixel a letter): each
            // letter's end moves left by its share of what is too much; then each end becomes
            // the letter's advance.
            for (int i = 0; i < length; ++i)
                ends[static_cast<std::size_t>(i)] -= MulDiv(extent.cx - width, i + 1, length);
            for (auto i = ends.size() - 1; i > 0; --i)
                ends[i] -= ends[i - 1];
            ExtTextOutW(dc, box.left, y, 0, nullptr, line.c_str(), static_cast<UINT>(length), ends.data());
        } else {
            DrawTextW(dc, line.c_str(), length, &place, align | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        }
        y += line_pitch(metrics);
    }
    SelectObject(dc, before);
    return true;
}

LRESULT FormWindow::static_colours(HDC dc, HWND from)
{
    Item* it = item(from);
    if (!it || !it->control)
        return DefWindowProcW(GetParent(from), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(from));
    Control& control = *it->control;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    if (auto colour = control.fore_colour())
        SetTextColor(dc, RGB(colour->red, colour->green, colour->blue));
    if (control.kind() == ControlKind::Label && static_cast<Label&>(control).transparent()) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

} // namespace tappaloo::platform::win32
