#include "platform/win32/form_window.h"

#include "platform/label_room.h"
#include "platform/runtime.h"
#include "platform/text_fit.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_runtime.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace tappaloo::platform::win32 {

namespace {

// Sections: helpers, window classes and procedures, creation, keeping windows and controls in
// step, the player's input.

// The window's FormWindow lives in its user data, which is read without asking the system:
// Wine keeps window properties in its server, and every message of every click would ask.
void set_self(HWND hwnd, FormWindow* self)
{
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
}

FormWindow* self_of(HWND hwnd)
{
    return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

constexpr int first_control_id = 100; // clear of IDOK and IDCANCEL, which dialog keys send
constexpr int combo_list_rows = 8;

template<class Function>
Function user32_function(const char* name)
{
    FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

unsigned dpi_of(HWND hwnd)
{
    static const auto get_dpi_for_window = user32_function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (get_dpi_for_window) {
        if (UINT dpi = get_dpi_for_window(hwnd))
            return dpi;
    }
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

void adjust_window_rect(RECT& rect, DWORD style, DWORD ex_style, unsigned dpi)
{
    static const auto adjust_for_dpi
        = user32_function<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (!adjust_for_dpi || !adjust_for_dpi(&rect, style, FALSE, ex_style, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

DWORD style_for(BorderStyle border, bool minimize_button)
{
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    if (border == BorderStyle::FixedSingle && minimize_button)
        style |= WS_MINIMIZEBOX;
    return style;
}

DWORD ex_style_for(BorderStyle border)
{
    DWORD ex_style = WS_EX_CONTROLPARENT;
    if (border == BorderStyle::FixedDialog)
        ex_style |= WS_EX_DLGMODALFRAME;
    if (border == BorderStyle::FixedToolWindow)
        ex_style |= WS_EX_TOOLWINDOW;
    return ex_style;
}

int to_bar_units(float value)
{
    double clamped = std::clamp(static_cast<double>(value), 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(std::lround(clamped));
}

// A line break in a caption starts a new line, as in the old labels.
std::wstring caption_text(const std::string& caption)
{
    std::wstring text = widen(caption);
    std::wstring result;
    result.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\n' && (result.empty() || result.back() != L'\r'))
            result += L'\r';
        result += c;
    }
    return result;
}

std::wstring window_text(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring resource_name(const std::string& picture)
{
    std::wstring name = widen(picture);
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towupper(c));
    return name;
}

bool is_page_or_form(const Control& control)
{
    return control.kind() == ControlKind::TabPage || control.kind() == ControlKind::Form;
}

// Visible itself and inside every container up to its window's container (a tab page's window
// or the form): frames are drawn beside their controls, not around them.
bool shown_in_container(const Control& control)
{
    if (control.kind() == ControlKind::TabPage)
        return control.is_shown();
    for (const Control* c = &control; c && !is_page_or_form(*c); c = c->parent()) {
        if (!c->visible())
            return false;
    }
    return true;
}

// The caption of the frame around a control, which names what the control shows.
std::string frame_caption(const Control& control)
{
    for (const Control* c = control.parent(); c; c = c->parent()) {
        if (c->kind() == ControlKind::Frame)
            return c->caption();
    }
    return control.name();
}

// The text a control's window is made with: its caption (a shape's, its frame's).
std::wstring first_text(const Control& control)
{
    switch (control.kind()) {
    case ControlKind::CommandButton:
    case ControlKind::Label:
    case ControlKind::Frame: return caption_text(control.caption());
    case ControlKind::Shape: return widen(frame_caption(control));
    default: return L"";
    }
}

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

struct InProcedure {
    explicit InProcedure(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~InProcedure() { --m_depth; }
    InProcedure(const InProcedure&) = delete;
    InProcedure& operator=(const InProcedure&) = delete;

private:
    int& m_depth;
};

struct Syncing {
    explicit Syncing(bool& flag)
        : m_flag(flag)
        , m_before(flag)
    {
        m_flag = true;
    }
    ~Syncing() { m_flag = m_before; }
    Syncing(const Syncing&) = delete;
    Syncing& operator=(const Syncing&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

} // namespace

WindowMetrics frame_metrics_for(BorderStyle border, unsigned dpi)
{
    RECT frame {};
    adjust_window_rect(frame, style_for(border, false), ex_style_for(border), dpi);
    auto logical = [dpi](long pixels) { return static_cast<int>(std::lround(static_cast<double>(pixels) * 96.0 / dpi)); };
    unsigned system_dpi = dpi_of(nullptr);
    auto system_logical = [system_dpi](int pixels) {
        return static_cast<int>(std::lround(static_cast<double>(pixels) * 96.0 / system_dpi));
    };
    WindowMetrics metrics;
    metrics.frame_left = logical(-frame.left);
    metrics.frame_top = logical(-frame.top);
    metrics.frame_right = logical(frame.right);
    metrics.frame_bottom = logical(frame.bottom);
    metrics.min_outer_width = std::max(system_logical(GetSystemMetrics(SM_CXMINTRACK)),
                                       metrics.frame_left + metrics.frame_right + 1);
    metrics.min_outer_height = std::max(system_logical(GetSystemMetrics(SM_CYMINTRACK)),
                                        metrics.frame_top + metrics.frame_bottom + 1);
    return metrics;
}

// Window classes and procedures.

void FormWindow::register_classes(HINSTANCE instance)
{
    WNDCLASSEXW form {};
    form.cbSize = sizeof form;
    form.lpfnWndProc = window_proc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = form_class;
    RegisterClassExW(&form);

    WNDCLASSEXW page = form;
    page.lpszClassName = page_class;
    RegisterClassExW(&page);

    WNDCLASSEXW graphic = form;
    graphic.hbrBackground = nullptr;
    graphic.lpszClassName = graphic_class;
    RegisterClassExW(&graphic);
}

LRESULT CALLBACK FormWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        set_self(hwnd, static_cast<FormWindow*>(create->lpCreateParams));
    }
    auto* self = self_of(hwnd);
    if (!self)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        set_self(hwnd, nullptr);
        self->m_by_hwnd.erase(hwnd);
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    InProcedure running(self->m_depth);
    if (Item* graphic = self->item(hwnd); graphic && graphic->control
        && (graphic->control->kind() == ControlKind::Shape || graphic->control->kind() == ControlKind::Line))
        return self->graphic_message(*graphic, hwnd, message, wparam, lparam);
    return self->container_message(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK FormWindow::control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = self_of(hwnd);
    if (!self)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    InProcedure running(self->m_depth);
    for (auto& [control, item] : self->m_items) {
        if (item.hwnd == hwnd)
            return self->item_message(item, hwnd, message, wparam, lparam);
        if (item.edit && item.edit == hwnd)
            return self->edit_message(item, hwnd, message, wparam, lparam);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT FormWindow::container_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (lparam)
            command(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
        return 0; // IDOK and IDCANCEL from Enter and Esc: no window has a default or cancel button
    case WM_NOTIFY:
        return notify(*reinterpret_cast<NMHDR*>(lparam));
    case WM_CTLCOLORSTATIC:
        return static_colours(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_DRAWITEM:
        if (draw_label(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)))
            return TRUE;
        break;
    case WM_CLOSE:
        // The close box unloads the form; the runtime releases the window.
        if (hwnd == m_hwnd && m_form)
            m_form->unload();
        return 0;
    case WM_SETFOCUS:
        if (hwnd == m_hwnd) {
            apply_focus();
            return 0;
        }
        break;
    case WM_SETTEXT:
        if (hwnd == m_hwnd && !m_syncing)
            return FALSE; // the caption is the form's
        break;
    case WM_DPICHANGED:
        if (hwnd == m_hwnd) {
            apply_dpi(HIWORD(wparam), reinterpret_cast<const RECT*>(lparam));
            return 0;
        }
        break;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        m_runtime.foreign_loop_began();
        break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
        m_runtime.foreign_loop_ended();
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT FormWindow::graphic_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        RECT area;
        GetClientRect(hwnd, &area);
        bool shape = item.control->kind() == ControlKind::Shape;
        COLORREF colour = GetSysColor(COLOR_ACTIVECAPTION);
        if (!shape) {
            Rgb fore = item.control->fore_colour().value_or(Rgb {});
            colour = RGB(fore.red, fore.green, fore.blue);
        }
        // A level or upright line fills its window, as many device pixels thick as the
        // window's DPI makes one pixel.
        bool straight = item.control->width() == 0 || item.control->height() == 0;
        if (shape || straight || area.right <= 1 || area.bottom <= 1) {
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &area, brush);
            DeleteObject(brush);
        } else {
            HPEN pen = CreatePen(PS_SOLID, 1, colour);
            HGDIOBJ before = SelectObject(dc, pen);
            MoveToEx(dc, 0, 0, nullptr);
            LineTo(dc, area.right - 1, area.bottom - 1);
            SetPixel(dc, area.right - 1, area.bottom - 1, colour);
            SelectObject(dc, before);
            DeleteObject(pen);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_GETOBJECT:
        if (item.control->kind() == ControlKind::Shape)
            return shape_accessible_object(hwnd, wparam, lparam);
        break;
    case shape_width_message:
        return std::lround(item.control->width());
    case WM_SETTEXT:
        if (!m_syncing)
            return FALSE;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Creation.

FormWindow::FormWindow(Form& form, Win32Runtime& runtime, HWND owner)
    : m_form(&form)
    , m_runtime(runtime)
{
    Syncing syncing(m_syncing);
    m_hwnd = CreateWindowExW(window_ex_style(), form_class, widen(form.caption()).c_str(), window_style(),
                             CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner, nullptr, runtime.instance(), this);
    TAPPALOO_ASSERT(m_hwnd, "Windows makes the form's window");
    m_dpi = dpi_of(m_hwnd);
    m_items[&form] = Item { &form, m_hwnd, nullptr, nullptr, nullptr, nullptr };
    m_by_hwnd[m_hwnd] = &form;
    if (form.border_style() == BorderStyle::FixedSingle && !form.icon().empty()) {
        std::wstring name = resource_name(form.icon());
        auto load = [&](int metric_x, int metric_y) {
            return reinterpret_cast<LPARAM>(LoadImageW(runtime.instance(), name.c_str(), IMAGE_ICON,
                                                       GetSystemMetrics(metric_x), GetSystemMetrics(metric_y),
                                                       LR_SHARED));
        };
        SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, load(SM_CXICON, SM_CYICON));
        SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
    }
    for (Control* control : form.controls())
        create(*control);
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(runtime.fonts().get(form.font().value_or(window_font()), m_dpi)), FALSE);
    apply_form_geometry();
    m_first = true;
    for (Control* control : form.controls())
        apply_first(*control);
    m_first = false;
    order_children();
    form.add_observer(*this);
}

FormWindow::~FormWindow()
{
    detach();
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
}

void FormWindow::detach()
{
    if (m_form)
        m_form->remove_observer(*this);
    m_form = nullptr;
    m_stale.clear();
    // The controls may go before the window does: nothing of them is read again.
    for (auto& [control, item] : m_items)
        item.control = nullptr;
    m_by_hwnd.clear();
    if (m_hwnd && IsWindow(m_hwnd))
        ShowWindow(m_hwnd, SW_HIDE);
}

DWORD FormWindow::window_style() const
{
    return style_for(m_form->border_style(), m_form->minimize_button());
}

DWORD FormWindow::window_ex_style() const
{
    return ex_style_for(m_form->border_style());
}

HWND FormWindow::container_of(const Control& control) const
{
    for (const Control* c = control.parent(); c; c = c->parent()) {
        if (auto it = m_pages.find(c); it != m_pages.end())
            return it->second;
        if (c->kind() == ControlKind::Form)
            break;
    }
    return m_hwnd;
}

void FormWindow::create(Control& control)
{
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex_style = 0;
    const wchar_t* window_class = nullptr;
    HWND container = container_of(control);
    switch (control.kind()) {
    case ControlKind::Form:
    case ControlKind::Timer:
        return;
    case ControlKind::TabControl:
        window_class = WC_TABCONTROLW;
        style |= WS_TABSTOP | TCS_FIXEDWIDTH | TCS_FOCUSONBUTTONDOWN;
        break;
    case ControlKind::TabPage:
        window_class = page_class;
        ex_style |= WS_EX_CONTROLPARENT;
        container = m_hwnd;
        break;
    case ControlKind::Frame:
        window_class = WC_BUTTONW;
        style |= BS_GROUPBOX;
        break;
    case ControlKind::CommandButton:
        // A push button, never a default one: Enter presses the focused button, whichever it is.
        window_class = WC_BUTTONW;
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
    case ControlKind::Label: {
        // Drawn by us (lay_out_lines), since the system's text drawing breaks lines only at
        // blanks and the Japanese texts have none.
        auto& label = static_cast<Label&>(control);
        window_class = WC_STATICW;
        style |= SS_OWNERDRAW;
        if (label.single_border())
            ex_style |= WS_EX_STATICEDGE;
        break;
    }
    case ControlKind::ComboBox:
        window_class = WC_COMBOBOXW;
        style |= WS_TABSTOP | WS_VSCROLL
            | (static_cast<ComboBox&>(control).style() == ComboStyle::Editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL
                                                                               : CBS_DROPDOWNLIST);
        break;
    case ControlKind::ProgressBar:
        window_class = PROGRESS_CLASSW;
        break;
    case ControlKind::Shape:
    case ControlKind::Line:
        window_class = graphic_class;
        break;
    case ControlKind::Image:
        window_class = WC_STATICW;
        style |= SS_ICON | SS_REALSIZEIMAGE;
        break;
    }
    TAPPALOO_ASSERT(window_class, "the renderer draws every control kind");
    // Each window is made with its text and shown or not, as apply_first would set them: one
    // round trip to the server less for each.
    if (shown_in_container(control))
        style |= WS_VISIBLE;
    auto id = first_control_id + static_cast<int>(m_items.size());
    HWND hwnd = CreateWindowExW(ex_style, window_class, first_text(control).c_str(), style, 0, 0, 0, 0, container,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_runtime.instance(), this);
    TAPPALOO_ASSERT(hwnd, "Windows makes every control's window");
    Item& made = m_items[&control];
    made = Item { &control, hwnd, container, nullptr, nullptr, nullptr };
    m_by_hwnd[hwnd] = &control;
    if (control.kind() == ControlKind::TabPage)
        m_pages[&control] = hwnd;
    if (window_class != page_class && window_class != graphic_class)
        subclass(made);
    if (control.kind() == ControlKind::Image) {
        int size = scaled(32);
        HANDLE icon = LoadImageW(m_runtime.instance(), resource_name(static_cast<Image&>(control).picture()).c_str(),
                                 IMAGE_ICON, size, size, LR_SHARED);
        TAPPALOO_ASSERT(icon, "an image shows a picture of the resources");
        SendMessageW(hwnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    // An edit takes in no more than its field keeps (the system's default is 30,000), so that
    // what it shows is what the game reads, and a long text never slows each keystroke.
    if (control.kind() == ControlKind::ComboBox && static_cast<ComboBox&>(control).max_length() > 0)
        SendMessageW(hwnd, CB_LIMITTEXT, static_cast<WPARAM>(static_cast<ComboBox&>(control).max_length()), 0);
}

void FormWindow::subclass(Item& made)
{
    set_self(made.hwnd, this);
    made.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(made.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_proc)));
    if (made.control->kind() == ControlKind::ComboBox
        && static_cast<ComboBox*>(made.control)->style() == ComboStyle::Editable) {
        COMBOBOXINFO info {};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(made.hwnd, &info) && info.hwndItem) {
            made.edit = info.hwndItem;
            set_self(made.edit, this);
            made.edit_original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(made.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_proc)));
        }
    }
}

// Tab stops lie in the z-order in the form's focus order, so that the dialog keys walk them
// in that order; a tab page's window comes where its first control does. Everything else lies
// below, a later control over an earlier one, as the definitions draw them.
void FormWindow::order_children()
{
    const auto& order = m_form->focus_order();
    const auto& controls = m_form->controls();
    auto focus_index = [&](const Control* control) {
        auto it = std::find(order.begin(), order.end(), control);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    };
    auto inside = [](const Control* control, const Control* container) {
        for (const Control* c = control->parent(); c; c = c->parent()) {
            if (c == container)
                return true;
        }
        return false;
    };
    std::map<HWND, std::vector<std::pair<int, HWND>>> by_container;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control* control = controls[i];
        auto it = m_items.find(control);
        if (it == m_items.end() || control == m_form)
            continue;
        int key = 1'000'000 - static_cast<int>(i);
        if (control->kind() == ControlKind::TabPage) {
            key = 500'000 + static_cast<int>(i);
            for (std::size_t k = 0; k < order.size(); ++k) {
                if (inside(order[k], control)) {
                    key = static_cast<int>(k);
                    break;
                }
            }
        } else if (control->takes_focus()) {
            int index = focus_index(control);
            key = index >= 0 ? index : 400'000 + static_cast<int>(i);
        }
        by_container[it->second.container].emplace_back(key, it->second.hwnd);
    }
    for (auto& [container, children] : by_container) {
        std::stable_sort(children.begin(), children.end());
        HWND after = HWND_TOP;
        for (auto& [key, hwnd] : children) {
            SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
            after = hwnd;
        }
    }
}

// Keeping windows and controls in step.

int FormWindow::scaled(int pixels) const
{
    return static_cast<int>(std::lround(static_cast<double>(pixels) * m_dpi / 96.0));
}

RECT FormWindow::pixel_rect(const Control& control) const
{
    // Each container is placed in whole pixels and its controls from there, as the Qt back end
    // places its widgets.
    int left = 0;
    int top = 0;
    for (const Control* c = &control; c && c->kind() != ControlKind::Form; c = c->parent()) {
        left += to_pixels(c->left());
        top += to_pixels(c->top());
    }
    int width = to_pixels(control.width());
    int height = to_pixels(control.height());
    if (control.kind() == ControlKind::Line) {
        // The rect spans the two ends; both end pixels are drawn.
        width += 1;
        height += 1;
    }
    if (control.kind() == ControlKind::Image) {
        width = 32;
        height = 32;
    }
    RECT rect { scaled(left), scaled(top), scaled(left) + scaled(width), scaled(top) + scaled(height) };
    HWND container = container_of(control);
    if (container != m_hwnd) {
        POINT origin { 0, 0 };
        MapWindowPoints(container, m_hwnd, &origin, 1);
        OffsetRect(&rect, -origin.x, -origin.y);
    }
    return rect;
}

void FormWindow::control_changed(Control& control, Property property)
{
    if (!m_form)
        return;
    // A bar's value and a label's caption change with every click, and their windows repaint
    // at once when set: they are set once the queue is empty (or a reader asks), so that a
    // burst of clicks is drawn once, in its final state.
    if ((property == Property::Value && control.kind() == ControlKind::ProgressBar)
        || (property == Property::Caption && control.kind() == ControlKind::Label)) {
        if (std::find(m_stale.begin(), m_stale.end(), &control) == m_stale.end())
            m_stale.push_back(&control);
        return;
    }
    Syncing syncing(m_syncing);
    switch (property) {
    case Property::Caption: apply_caption(control); break;
    case Property::Enabled: apply_enabled(control); break;
    case Property::Visible: apply_shown(control); break;
    case Property::Geometry: apply_geometry(control); break;
    case Property::Value: apply_value(control); break;
    case Property::Text: apply_text(control); break;
    case Property::CurrentTab: apply_tabs(control); break;
    case Property::Focus: apply_focus(); break;
    case Property::Interval: break; // the runtime schedules timers
    }
}

void FormWindow::bring_up_to_date()
{
    while (!m_stale.empty() && m_form)
        bring_up_to_date(*m_stale.front());
}

void FormWindow::bring_up_to_date(Control& control)
{
    auto it = std::find(m_stale.begin(), m_stale.end(), &control);
    if (it == m_stale.end())
        return;
    m_stale.erase(it);
    Syncing syncing(m_syncing);
    apply_value(control);
    apply_caption(control);
}

void FormWindow::apply_first(Control& control)
{
    apply_font(control);
    apply_geometry(control);
    apply_caption(control);
    apply_value(control);
    apply_text(control);
    apply_tabs(control);
    apply_enabled(control);
    apply_shown(control);
}

void FormWindow::apply_font(Control& control)
{
    Item* it = item(control);
    if (!it || &control == m_form)
        return;
    const Font& font = control.font() ? *control.font() : m_form->font().value_or(window_font());
    SendMessageW(it->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_runtime.fonts().get(font, m_dpi)), TRUE);
}

void FormWindow::apply_form_geometry()
{
    RECT outer { 0, 0, std::max(scaled(to_pixels(m_form->width())), 1), std::max(scaled(to_pixels(m_form->height())), 1) };
    // The frame the window has, measured: after a change of dpi it is the one the system draws,
    // which need not be the one the adjustment for the new dpi assumes (Wine keeps its own).
    RECT window {};
    RECT client {};
    POINT origin { 0, 0 };
    if (GetWindowRect(m_hwnd, &window) && GetClientRect(m_hwnd, &client) && ClientToScreen(m_hwnd, &origin)) {
        outer.left -= origin.x - window.left;
        outer.top -= origin.y - window.top;
        outer.right += window.right - origin.x - client.right;
        outer.bottom += window.bottom - origin.y - client.bottom;
    } else {
        adjust_window_rect(outer, window_style(), window_ex_style(), m_dpi);
    }
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    int x = 0;
    int y = 0;
    if (m_form->start_position() == StartPosition::Fixed) {
        x = scaled(to_pixels(m_form->left())) + outer.left;
        y = scaled(to_pixels(m_form->top())) + outer.top;
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(m_hwnd, nullptr, x, y, outer.right - outer.left, outer.bottom - outer.top, flags);
}

void FormWindow::place_pages()
{
    for (auto& [page, hwnd] : m_pages) {
        Item* tabs = item(*page->parent());
        if (!tabs)
            continue;
        RECT tab_rect = pixel_rect(*page->parent());
        RECT display { 0, 0, tab_rect.right - tab_rect.left, tab_rect.bottom - tab_rect.top };
        SendMessageW(tabs->hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        SetWindowPos(hwnd, nullptr, tab_rect.left + display.left, tab_rect.top + display.top,
                     display.right - display.left, display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // The tab control lies over its pages in the z-order (it comes first in the focus
        // order): it gives up the area where they are.
        HRGN outline = CreateRectRgn(0, 0, tab_rect.right - tab_rect.left, tab_rect.bottom - tab_rect.top);
        HRGN inside = CreateRectRgn(display.left, display.top, display.right, display.bottom);
        CombineRgn(outline, outline, inside, RGN_DIFF);
        DeleteObject(inside);
        SetWindowRgn(tabs->hwnd, outline, TRUE);
    }
}

void FormWindow::apply_geometry(Control& control)
{
    if (&control == m_form) {
        apply_form_geometry();
        return;
    }
    Item* it = item(control);
    if (!it) {
        for (Control* child : control.children())
            apply_geometry(*child);
        return;
    }
    if (control.kind() == ControlKind::TabPage)
        return; // placed with its tab control
    RECT rect = pixel_rect(control);
    if (control.kind() == ControlKind::Label)
        rect = fit_label(static_cast<Label&>(control), *it, rect);
    int height = rect.bottom - rect.top;
    if (control.kind() == ControlKind::ComboBox)
        height += combo_list_rows * scaled(16); // the window's height includes its open list
    SetWindowPos(it->hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (control.kind() == ControlKind::ComboBox)
        fit_combo_field(control, it->hwnd, rect, height);
    if (control.kind() == ControlKind::TabControl) {
        // Equal tabs across the row; the control keeps a few pixels at the ends of its row.
        int tab_width = (static_cast<int>(rect.right - rect.left) - scaled(6)) / std::max(static_cast<TabControl&>(control).page_count(), 1);
        SendMessageW(it->hwnd, TCM_SETITEMSIZE, 0, MAKELPARAM(tab_width, scaled(to_pixels(TabControl::tab_row_height))));
        place_pages();
    }
    if (m_first)
        return;
    for (Control* child : control.children())
        apply_geometry(*child);
}

void FormWindow::fit_combo_field(const Control& control, HWND hwnd, RECT place, int height)
{
    // The closed field is as high as the control: its item height is what sets that. Each try
    // asks for as much more or less as the field still differs, since Wine keeps two pixels more
    // than it is asked for. Wine also keeps the field at least its font's line and 8 px high,
    // whatever the face: where the field stays too high, the font's line is made as much
    // shorter (the face stays).
    int wanted = static_cast<int>(place.bottom - place.top);
    auto asked = SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 5; ++attempt) {
        RECT now;
        GetWindowRect(hwnd, &now);
        int off = wanted - static_cast<int>(now.bottom - now.top);
        if (off == 0)
            break;
        if (attempt == 2 && off < 0) {
            HDC dc = GetDC(hwnd);
            HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
            TEXTMETRICW metrics {};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, before);
            ReleaseDC(hwnd, dc);
            const Font& font = control.font() ? *control.font() : m_form->font().value_or(window_font());
            int cell = std::max(static_cast<int>(metrics.tmHeight) + off, 1);
            SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_runtime.fonts().get(font, m_dpi, cell)), TRUE);
            asked = SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        } else {
            asked = std::max<LRESULT>(asked + off, 1);
            SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), asked);
        }
        // The field takes its new height when the box is placed again.
        SetWindowPos(hwnd, nullptr, place.left, place.top, place.right - place.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

RECT FormWindow::fit_label(const Label& label, Item& item, RECT place)
{
    // The windows' own face was a little narrower than some that stand in for it: a text laid
    // out to just fit its box may need a few pixels more. The label then widens until the text
    // fits the lines its height holds, rather than lose its end (to the right, to both sides
    // when centred, to the left when right-aligned); where widening would take it past its room
    // (its frame's border, the control beside it), its letters close up a little first.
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
    PixelBox room = label_room(label, { place.left, place.top, place.right, place.bottom }, inside, place_of);
    auto within_room = [&](RECT box) {
        box.left = std::max<LONG>(box.left, room.left);
        box.right = std::min<LONG>(box.right, room.right);
        return box;
    };
    place = within_room(place);
    std::wstring text = caption_text(label.caption());
    int insets = label.single_border() ? 4 : 0; // the static edge and a pixel inside it, each side
    int inner = static_cast<int>(place.right - place.left) - insets;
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
        auto lines = lay_out_lines(dc, text, width);
        return static_cast<int>(lines.size()) <= rows && within(lines, width, 0);
    };
    int needed = inner;
    if (!text.empty() && !fits(inner)) {
        int longest = 0;
        for (const auto& line : lay_out_lines(dc, text, std::numeric_limits<int>::max() / 2))
            longest = std::max(longest, text_width(dc, line));
        needed = narrowest_fitting_width(inner + 1, longest, fits);
    }
    RECT grown = place;
    int overflow = needed - inner;
    switch (overflow > 0 ? label.alignment() : Alignment::Left) {
    case Alignment::Right: grown.left -= overflow; break;
    case Alignment::Centre:
        grown.left -= overflow / 2;
        grown.right += overflow - overflow / 2;
        break;
    case Alignment::Left: grown.right += std::max(overflow, 0); break;
    }
    RECT limited = within_room(grown);
    if (!EqualRect(&limited, &grown)) {
        // Each line's letters may close up by a quarter of a pixel each, which does not show.
        int available = static_cast<int>(limited.right - limited.left) - insets;
        if (within(lay_out_lines(dc, text, needed), available, 0.25)) {
            item.layout_width = needed;
            grown = limited;
        }
    }
    SelectObject(dc, before);
    DeleteDC(dc);
    // The classic platform draws windowed controls over windowless ones such as labels, whatever
    // their order: where one lies on the label's place, the label does not paint.
    HRGN shown = nullptr;
    for_each_window_over(label, { place.left, place.top, place.right, place.bottom }, place_of, [&](const PixelBox& box) {
        if (!shown)
            shown = CreateRectRgn(0, 0, grown.right - grown.left, grown.bottom - grown.top);
        HRGN covered = CreateRectRgn(box.left - grown.left, box.top - grown.top, box.right - grown.left, box.bottom - grown.top);
        CombineRgn(shown, shown, covered, RGN_DIFF);
        DeleteObject(covered);
    });
    SetWindowRgn(hwnd, shown, TRUE);
    return grown;
}

void FormWindow::apply_caption(Control& control)
{
    Item* it = item(control);
    if (m_first && control.kind() != ControlKind::Form && control.kind() != ControlKind::TabPage)
        return; // made with it
    switch (control.kind()) {
    case ControlKind::Form:
        SetWindowTextW(m_hwnd, widen(control.caption()).c_str());
        break;
    case ControlKind::CommandButton:
        SetWindowTextW(it->hwnd, caption_text(control.caption()).c_str());
        break;
    case ControlKind::Label:
        SetWindowTextW(it->hwnd, caption_text(control.caption()).c_str());
        apply_geometry(control); // the text decides how wide the label must be
        break;
    case ControlKind::Frame:
        SetWindowTextW(it->hwnd, caption_text(control.caption()).c_str());
        for (Control* other : m_form->controls()) {
            if (other->kind() == ControlKind::Shape)
                SetWindowTextW(item(*other)->hwnd, widen(frame_caption(*other)).c_str());
        }
        break;
    case ControlKind::TabPage:
        apply_tabs(*control.parent());
        break;
    default:
        break;
    }
}

void FormWindow::apply_shown(Control& control)
{
    if (Item* it = item(control); it && &control != m_form) {
        bool shown = shown_in_container(control);
        bool styled = (GetWindowLongW(it->hwnd, GWL_STYLE) & WS_VISIBLE) == (shown ? WS_VISIBLE : 0u);
        // A new window's own visibility is all there is to it: its form is not shown yet.
        if (!styled || (!m_first && static_cast<bool>(IsWindowVisible(it->hwnd)) != shown))
            ShowWindow(it->hwnd, shown ? SW_SHOWNA : SW_HIDE);
    }
    if (!m_first) {
        for (Control* child : control.children())
            apply_shown(*child);
    }
    if (m_form && m_form->focused() == &control && !(control.is_shown() && control.is_enabled_in_chain()))
        m_form->focus_next();
}

void FormWindow::apply_enabled(Control& control)
{
    if (Item* it = item(control); it && &control != m_form) {
        bool enabled = control.is_enabled_in_chain();
        if (static_cast<bool>(IsWindowEnabled(it->hwnd)) != enabled)
            EnableWindow(it->hwnd, enabled);
    }
    if (!m_first) {
        for (Control* child : control.children())
            apply_enabled(*child);
    }
    if (m_form && m_form->focused() == &control && !(control.is_shown() && control.is_enabled_in_chain()))
        m_form->focus_next();
}

void FormWindow::apply_value(Control& control)
{
    Item* it = item(control);
    if (!it || control.kind() != ControlKind::ProgressBar)
        return;
    auto& bar = static_cast<ProgressBar&>(control);
    int maximum = std::max(to_bar_units(bar.max()), 1);
    int value = std::min(to_bar_units(bar.value()), maximum);
    if (SendMessageW(it->hwnd, PBM_GETRANGE, FALSE, 0) != maximum)
        SendMessageW(it->hwnd, PBM_SETRANGE32, 0, maximum);
    if (SendMessageW(it->hwnd, PBM_GETPOS, 0, 0) != value)
        SendMessageW(it->hwnd, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

void FormWindow::apply_text(Control& control)
{
    Item* it = item(control);
    if (!it || control.kind() != ControlKind::ComboBox)
        return;
    auto& box = static_cast<ComboBox&>(control);
    bool same_items = SendMessageW(it->hwnd, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(box.items().size());
    for (std::size_t i = 0; same_items && i < box.items().size(); ++i) {
        std::wstring entry = widen(box.items()[i]);
        auto length = SendMessageW(it->hwnd, CB_GETLBTEXTLEN, i, 0);
        std::wstring shown(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(it->hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(shown.data()));
        shown.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
        same_items = shown == entry;
    }
    if (!same_items) {
        SendMessageW(it->hwnd, CB_RESETCONTENT, 0, 0);
        for (const auto& entry : box.items())
            SendMessageW(it->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(entry).c_str()));
    }
    if (box.style() == ComboStyle::Editable) {
        // Typing reaches the control first; writing the same text back would move the caret.
        std::wstring text = widen(box.text());
        if (window_text(it->hwnd) != text) {
            SendMessageW(it->hwnd, CB_SETCURSEL, static_cast<WPARAM>(box.list_index()), 0);
            SetWindowTextW(it->hwnd, text.c_str());
        }
    } else if (SendMessageW(it->hwnd, CB_GETCURSEL, 0, 0) != box.list_index()) {
        SendMessageW(it->hwnd, CB_SETCURSEL, static_cast<WPARAM>(box.list_index()), 0);
    }
}

void FormWindow::apply_tabs(Control& control)
{
    Item* it = item(control);
    if (!it || control.kind() != ControlKind::TabControl)
        return;
    auto& tabs = static_cast<TabControl&>(control);
    while (SendMessageW(it->hwnd, TCM_GETITEMCOUNT, 0, 0) > tabs.page_count())
        SendMessageW(it->hwnd, TCM_DELETEITEM, static_cast<WPARAM>(tabs.page_count()), 0);
    for (int i = 0; i < tabs.page_count(); ++i) {
        std::wstring caption = widen(tabs.page(i).caption());
        TCITEMW tab {};
        tab.mask = TCIF_TEXT;
        tab.pszText = caption.data();
        if (i >= SendMessageW(it->hwnd, TCM_GETITEMCOUNT, 0, 0))
            SendMessageW(it->hwnd, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
        else
            SendMessageW(it->hwnd, TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
    }
    if (SendMessageW(it->hwnd, TCM_GETCURSEL, 0, 0) != tabs.current())
        SendMessageW(it->hwnd, TCM_SETCURSEL, static_cast<WPARAM>(tabs.current()), 0);
    // The page area lies below the tab row, which the tabs' captions make.
    place_pages();
}

void FormWindow::apply_focus()
{
    if (!m_form || !m_form->focused())
        return;
    Item* it = item(*m_form->focused());
    if (!it || it->hwnd == m_hwnd || GetActiveWindow() != m_hwnd)
        return;
    if (GetFocus() != it->hwnd && IsWindowVisible(it->hwnd) && IsWindowEnabled(it->hwnd))
        SetFocus(it->hwnd);
}

void FormWindow::apply_dpi(unsigned dpi, const RECT* suggested)
{
    Syncing syncing(m_syncing);
    m_dpi = dpi;
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_runtime.fonts().get(m_form ? m_form->font().value_or(window_font()) : window_font(), m_dpi)), FALSE);
    if (suggested)
        SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    if (!m_form)
        return;
    apply_form_geometry();
    for (Control* control : m_form->controls()) {
        apply_font(*control);
        apply_geometry(*control);
        if (control->kind() == ControlKind::Image) {
            int size = scaled(32);
            HANDLE icon = LoadImageW(m_runtime.instance(), resource_name(static_cast<Image*>(control)->picture()).c_str(),
                                     IMAGE_ICON, size, size, LR_SHARED);
            SendMessageW(item(*control)->hwnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        }
    }
    // Every window has moved: what was drawn at the old dpi is drawn over, not left between them.
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

WindowMetrics FormWindow::frame_metrics() const
{
    return frame_metrics_for(m_form ? m_form->border_style() : BorderStyle::FixedSingle, m_dpi);
}

void FormWindow::present(HWND owner)
{
    if (!m_form)
        return;
    bring_up_to_date();
    if (owner && owner != m_hwnd && GetWindow(m_hwnd, GW_OWNER) != owner)
        SetWindowLongPtrW(m_hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    {
        Syncing syncing(m_syncing);
        apply_form_geometry();
    }
    ShowWindow(m_hwnd, SW_SHOW);
    SetForegroundWindow(m_hwnd);
    SetActiveWindow(m_hwnd);
    apply_focus();
}

bool FormWindow::accepts_input() const
{
    return m_form && m_hwnd && IsWindowVisible(m_hwnd) && IsWindowEnabled(m_hwnd);
}

FormWindow::Item* FormWindow::item(HWND hwnd)
{
    auto it = m_by_hwnd.find(hwnd);
    return it == m_by_hwnd.end() ? nullptr : item(*it->second);
}

FormWindow::Item* FormWindow::item(const Control& control)
{
    auto it = m_items.find(&control);
    return it == m_items.end() ? nullptr : &it->second;
}

HWND FormWindow::widget(const Control& control) const
{
    auto it = m_items.find(&control);
    return it == m_items.end() ? nullptr : it->second.hwnd;
}

Control* FormWindow::control(HWND hwnd) const
{
    auto it = m_by_hwnd.find(hwnd);
    return it == m_by_hwnd.end() ? nullptr : it->second;
}

// The player's input, and what is refused.

bool FormWindow::usable(const Control& control) const
{
    return m_form && control.is_shown() && control.is_enabled_in_chain() && accepts_input();
}

bool FormWindow::pre_translate(MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !m_form)
        return false;
    Item* focused = item(GetFocus());
    if (!focused || !focused->control || focused->control->kind() != ControlKind::CommandButton)
        return false;
    if (usable(*focused->control))
        static_cast<CommandButton*>(focused->control)->click();
    return true;
}

void FormWindow::command(HWND from, WORD code)
{
    Item* it = item(from);
    if (!it || !m_form || !it->control)
        return;
    Control& control = *it->control;
    if (control.kind() == ControlKind::CommandButton && code == BN_CLICKED) {
        if (usable(control))
            static_cast<CommandButton&>(control).click();
        return;
    }
    if (control.kind() == ControlKind::ComboBox
        && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == CBN_SELENDOK || code == CBN_CLOSEUP))
        take_combo(*it, code == CBN_SELCHANGE);
}

void FormWindow::take_combo(Item& item, bool picked)
{
    if (m_syncing || !m_form)
        return;
    auto& box = static_cast<ComboBox&>(*item.control);
    if (!usable(box)) {
        Syncing syncing(m_syncing);
        apply_text(box);
        return;
    }
    auto chosen = SendMessageW(item.hwnd, CB_GETCURSEL, 0, 0);
    if (box.style() == ComboStyle::DropDownList) {
        box.choose(chosen >= 0 && chosen < static_cast<LRESULT>(box.items().size()) ? static_cast<int>(chosen) : -1);
        return;
    }
    // A picked entry reaches the field only after the selection's notice.
    std::wstring text = window_text(item.hwnd);
    if (picked && chosen >= 0 && chosen < static_cast<LRESULT>(box.items().size()))
        text = widen(box.items()[static_cast<std::size_t>(chosen)]);
    box.set_text(narrow(text));
    // The field keeps its first characters: a text cut to them is written back, also when the
    // cut text is what the field held already, and the caret goes to its end.
    if (!picked && widen(box.text()) != text) {
        Syncing syncing(m_syncing);
        apply_text(box);
        if (item.edit) {
            int end = GetWindowTextLengthW(item.edit);
            SendMessageW(item.edit, EM_SETSEL, static_cast<WPARAM>(end), end);
        }
    }
}

LRESULT FormWindow::notify(const NMHDR& header)
{
    Item* it = item(header.hwndFrom);
    if (!it || !m_form || !it->control || it->control->kind() != ControlKind::TabControl)
        return 0;
    auto& tabs = static_cast<TabControl&>(*it->control);
    if (header.code == TCN_SELCHANGING)
        return usable(tabs) ? FALSE : TRUE;
    if (header.code == TCN_SELCHANGE) {
        auto chosen = SendMessageW(it->hwnd, TCM_GETCURSEL, 0, 0);
        if (usable(tabs) && chosen >= 0 && chosen < tabs.page_count())
            tabs.set_current(static_cast<int>(chosen));
        else {
            Syncing syncing(m_syncing);
            apply_tabs(tabs);
        }
    }
    return 0;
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

LRESULT FormWindow::item_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC original = item.original;
    auto pass = [&] { return CallWindowProcW(original, hwnd, message, wparam, lparam); };
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        set_self(hwnd, nullptr);
        m_by_hwnd.erase(hwnd);
        return CallWindowProcW(original, hwnd, message, wparam, lparam);
    }
    Control* control = item.control;
    if (!m_form || !control)
        return pass();
    // A change that the renderer makes is the control's; any other comes from the player or
    // from another program, and goes through only where the player could make it.
    bool stranger = !m_syncing;
    // Whatever the window is asked, it answers with what its control holds now.
    if (stranger)
        bring_up_to_date(*control);
    // Asked only where it matters: it asks Windows whether the window is visible, and every
    // message of every click comes through here.
    auto open = [&] { return usable(*control); };
    switch (message) {
    case WM_SETFOCUS: {
        LRESULT result = pass();
        if (m_form && control->takes_focus())
            m_form->set_focus(*control);
        return result;
    }
    case WM_SETTEXT:
        if (stranger) {
            if (control->kind() == ControlKind::ComboBox && item.edit && open()) {
                LRESULT result = pass();
                take_combo(item);
                return result;
            }
            return FALSE;
        }
        break;
    case BM_SETSTYLE:
        // Never a default button, whoever asks.
        if ((wparam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return CallWindowProcW(original, hwnd, message, (wparam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_PUSHBUTTON, lparam);
        break;
    case BM_CLICK:
    case BM_SETSTATE:
        if (stranger && !open())
            return 0;
        break;
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
        if (stranger) {
            if (!open())
                return CB_ERR;
            LRESULT result = pass();
            take_combo(item, true);
            return result;
        }
        break;
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_DIR:
        if (stranger)
            return CB_ERR; // the entries are the definition's
        break;
    case CB_SHOWDROPDOWN:
        if (stranger && !open())
            return FALSE;
        break;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS:
        if (stranger && control->kind() == ControlKind::TabControl) {
            auto& tabs = static_cast<TabControl&>(*control);
            int index = static_cast<int>(wparam);
            if (!open() || index < 0 || index >= tabs.page_count())
                return -1;
            int before = tabs.current();
            tabs.set_current(index);
            return before;
        }
        break;
    case TCM_INSERTITEMW:
    case TCM_INSERTITEMA:
    case TCM_SETITEMW:
    case TCM_SETITEMA:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
        if (stranger)
            return message == TCM_INSERTITEMW || message == TCM_INSERTITEMA ? -1 : FALSE;
        break;
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_SETRANGE:
    case PBM_SETRANGE32:
    case PBM_STEPIT:
    case PBM_SETSTEP:
    case STM_SETICON:
    case STM_SETIMAGE:
        if (stranger)
            return 0; // a bar shows its control's value, an image its picture
        break;
    default:
        break;
    }
    return pass();
}

LRESULT FormWindow::edit_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC original = item.edit_original;
    auto pass = [&] { return CallWindowProcW(original, hwnd, message, wparam, lparam); };
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        set_self(hwnd, nullptr);
        item.edit = nullptr;
        return CallWindowProcW(original, hwnd, message, wparam, lparam);
    }
    if (!m_form || !item.control || m_syncing)
        return pass();
    bool open = usable(*item.control);
    if (message == WM_CHAR && open) {
        // A character beyond the BMP (an emoji) comes as two WM_CHARs, one per UTF-16 unit. Each
        // half on its own is no character: the field would read a broken one and write it back,
        // moving the caret. The pair goes in at once, where the caret is.
        auto unit = static_cast<wchar_t>(wparam);
        if (IS_HIGH_SURROGATE(unit)) {
            item.high_surrogate = unit;
            return 0;
        }
        wchar_t high = std::exchange(item.high_surrogate, wchar_t { 0 });
        if (IS_LOW_SURROGATE(unit)) {
            if (!high)
                return 0; // half a character, its first half lost
            const wchar_t pair[] = { high, unit, L'\0' };
            SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair));
            return 0;
        }
    }
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case WM_SETTEXT:
    case EM_SETHANDLE:
        if (!open)
            return 0; // a locked field changes by no route
        {
            LRESULT result = pass();
            take_combo(item);
            return result;
        }
    case WM_KEYDOWN:
        // Delete changes the text without a character.
        if (!open && wparam == VK_DELETE)
            return 0;
        if (wparam == VK_DELETE) {
            LRESULT result = pass();
            take_combo(item);
            return result;
        }
        break;
    default:
        break;
    }
    return pass();
}

} // namespace tappaloo::platform::win32
