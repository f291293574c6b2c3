// The form's window: the window classes and their procedures, making the windows of a form's
// controls, and keeping them in step with the controls (the apply_ of each property that is not
// one control kind's own, in labels.cpp, combo_boxes.cpp, bars.cpp and tabs.cpp).
//
// Sections: helpers, window classes and procedures, creation, keeping windows and controls in
// step.

#include "platform/win32/form_window.h"

#include "platform/win32/accessibility.h"
#include "platform/win32/form_window_parts.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_runtime.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace tappaloo::platform::win32 {

namespace {

// Reads back the pointer that window_proc stores on WM_NCCREATE and subclass() on a system
// control. It is null before that, and again after window_proc has seen WM_NCDESTROY; both
// procedures then fall back to DefWindowProcW.
FormWindow* self_of(HWND hwnd)
{
    return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

constexpr int first_control_id = 100; // clear of IDOK and IDCANCEL, which dialog keys send
// Rows of the open list that apply_geometry adds to a combo box's height: 8 × scaled(16), or 128
// pixels at 96 dpi.
constexpr int combo_list_rows = 8;

// Looks the function up at run time, so that the program still starts where user32 lacks it; the
// result is then null and the caller must have another way. The module handle is borrowed, so
// there is nothing to release.
template<class Function>
Function user32_function(const char* name)
{
    FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// Asks the system for the window's own dpi and falls back to the screen's. GetDpiForWindow returns
// 0 for a null window, so dpi_of(nullptr) yields the screen's dpi, which frame_metrics_for relies
// on.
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
    // Callers divide by the result, so it must not be 0.
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

// Grows a client rectangle in place to the outer rectangle of a window without a menu. Without the
// per-dpi function the plain one is used, which takes no account of the dpi argument.
void adjust_window_rect(RECT& rect, DWORD style, DWORD ex_style, unsigned dpi)
{
    static const auto adjust_for_dpi
        = user32_function<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (!adjust_for_dpi || !adjust_for_dpi(&rect, style, FALSE, ex_style, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

// The minimize box goes with FixedSingle alone; for the other borders the argument has no effect.
// None of the styles has a sizing border.
DWORD style_for(BorderStyle border, bool minimize_button)
{
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    if (border == BorderStyle::FixedSingle && minimize_button)
        style |= WS_MINIMIZEBOX;
    return style;
}

DWORD ex_style_for(BorderStyle border)
{
    // Lets the dialog keys walk into the children of this window; create() gives tab pages the
    // same style, so that Tab reaches the controls on them.
    DWORD ex_style = WS_EX_CONTROLPARENT;
    if (border == BorderStyle::FixedDialog)
        ex_style |= WS_EX_DLGMODALFRAME;
    if (border == BorderStyle::FixedToolWindow)
        ex_style |= WS_EX_TOOLWINDOW;
    return ex_style;
}

bool is_page_or_form(const Control& control)
{
    return control.kind() == ControlKind::TabPage || control.kind() == ControlKind::Form;
}

// Visible itself and inside every container up to its window's container (a tab page's window
// or the form): frames are drawn beside their controls, not around them.
bool shown_in_container(const Control& control)
{
    // A page's window is a child of the form's window, not of its tab control, so hiding the tab
    // control's window would not hide it: the page needs its whole chain checked.
    if (control.kind() == ControlKind::TabPage)
        return control.is_shown();
    // The walk stops at the page or form because hiding that window hides its child windows
    // anyway. A button in a hidden frame must be hidden itself, since the two are siblings; a
    // button on a page that is not showing keeps its own visible style.
    for (const Control* c = &control; c && !is_page_or_form(*c); c = c->parent()) {
        if (!c->visible())
            return false;
    }
    return true;
}

// The caption of the frame around a control, which names what the control shows.
std::string frame_caption(const Control& control)
{
    // The nearest frame wins when frames are nested; a control outside any frame goes by its own
    // name.
    for (const Control* c = control.parent(); c; c = c->parent()) {
        if (c->kind() == ControlKind::Frame)
            return c->caption();
    }
    return control.name();
}

// The text a control's window is made with: its caption (a shape's, its frame's).
std::wstring first_text(const Control& control)
{
    // apply_caption leaves these kinds alone during the first pass because their text is set here.
    // A kind added to one place needs the other checked.
    switch (control.kind()) {
    case ControlKind::CommandButton:
    case ControlKind::Label:
    case ControlKind::Frame: return caption_text(control.caption());
    case ControlKind::Shape: return widen(frame_caption(control));
    default: return L"";
    }
}

} // namespace

// Adjusts an empty rectangle, so that its edges become the thickness of the frame: left and top
// come out negative, hence the signs below. At 144 dpi a top of -39 gives 39 × 96 / 144 = 26
// logical pixels.
WindowMetrics frame_metrics_for(BorderStyle border, unsigned dpi)
{
    RECT frame {};
    adjust_window_rect(frame, style_for(border, false), ex_style_for(border), dpi);
    auto logical = [dpi](long pixels) { return static_cast<int>(std::lround(static_cast<double>(pixels) * 96.0 / dpi)); };
    // GetSystemMetrics answers at the system's dpi, not at the one passed in, so its values need a
    // divisor of their own.
    unsigned system_dpi = dpi_of(nullptr);
    auto system_logical = [system_dpi](int pixels) {
        return static_cast<int>(std::lround(static_cast<double>(pixels) * 96.0 / system_dpi));
    };
    WindowMetrics metrics;
    metrics.frame_left = logical(-frame.left);
    metrics.frame_top = logical(-frame.top);
    metrics.frame_right = logical(frame.right);
    metrics.frame_bottom = logical(frame.bottom);
    // Never narrower than the system's smallest window, nor than the frame with one pixel of
    // client area: side frames of 3 and 3 give at least 7. The height follows the same rule.
    metrics.min_outer_width = std::max(system_logical(GetSystemMetrics(SM_CXMINTRACK)),
                                       metrics.frame_left + metrics.frame_right + 1);
    metrics.min_outer_height = std::max(system_logical(GetSystemMetrics(SM_CYMINTRACK)),
                                        metrics.frame_top + metrics.frame_bottom + 1);
    return metrics;
}

// Window classes and procedures.

void FormWindow::register_classes(HINSTANCE instance)
{
    // The three classes share window_proc, which tells their windows apart by the control behind
    // them; they differ in name, and the graphic class also in its background.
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
    // Without a class brush the default handling erases nothing, so a shape's or line's window
    // does not blank out its whole rectangle before it is drawn.
    graphic.hbrBackground = nullptr;
    graphic.lpszClassName = graphic_class;
    RegisterClassExW(&graphic);
}

// Serves the windows of our own classes; the system's controls come to control_proc instead.
// Shapes and lines go to graphic_message, the form and its pages to container_message.
LRESULT CALLBACK FormWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The creation parameter is the FormWindow that passed itself to CreateWindowExW. Messages
    // that arrive before this one find no pointer and get the default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        set_self(hwnd, static_cast<FormWindow*>(create->lpCreateParams));
    }
    auto* self = self_of(hwnd);
    if (!self)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    // The last message a window receives: the link is cut both ways, so that neither the handle
    // nor the pointer is used afterwards.
    if (message == WM_NCDESTROY) {
        set_self(hwnd, nullptr);
        self->m_by_hwnd.erase(hwnd);
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    // Keeps m_depth above zero while the message is handled, nested messages included, which is
    // what busy() reports.
    InProcedure running(self->m_depth);
    // During CreateWindowExW the new window is not in m_by_hwnd yet, and after detach() the map is
    // empty; in both cases even a graphic's messages go to container_message.
    if (Item* graphic = self->item(hwnd); graphic && graphic->control
        && (graphic->control->kind() == ControlKind::Shape || graphic->control->kind() == ControlKind::Line))
        return self->graphic_message(*graphic, hwnd, message, wparam, lparam);
    return self->container_message(hwnd, message, wparam, lparam);
}

// The procedure subclass() puts in front of a system control's own. It searches m_items rather
// than m_by_hwnd because a combo box's edit field is not in that map, and because the items keep
// their handles after detach() has cleared it.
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
        // False means the item was not drawn here, and the default handling takes over.
        if (draw_label(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)))
            return TRUE;
        break;
    case WM_CLOSE:
        // The close box unloads the form; the runtime releases the window.
        if (hwnd == m_hwnd && m_form)
            m_form->unload();
        // Returning without DefWindowProcW matters: its answer to WM_CLOSE is to destroy the
        // window at once. A page, or a window already detached, ignores the message.
        return 0;
    case WM_SETFOCUS:
        // Focus that lands on the form's window itself, as when it is activated, is handed on to
        // the control the form holds as focused.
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
    // DefWindowProcW runs a message loop of its own while the window is dragged or a menu is open,
    // so the runtime is told before it starts; the matching end messages tell it when that loop is
    // over.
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

// Creation.

FormWindow::FormWindow(Form& form, Win32Runtime& runtime, HWND owner)
    : m_form(&form)
    , m_runtime(runtime)
{
    // Holds m_syncing for the whole constructor; without it container_message would refuse the
    // caption that apply_caption sets.
    Syncing syncing(m_syncing);
    // The size of 100 by 100 is provisional: the right one depends on the dpi, which is known only
    // once the window exists. apply_form_geometry sets it below.
    m_hwnd = CreateWindowExW(window_ex_style(), form_class, widen(form.caption()).c_str(), window_style(),
                             CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner, nullptr, runtime.instance(), this);
    TAPPALOO_ASSERT(m_hwnd, "Windows makes the form's window");
    m_dpi = dpi_of(m_hwnd);
    // The form is an item too, so that its window is found like a control's. Being first, it also
    // moves the first control's id to 101.
    m_items[&form] = Item { &form, m_hwnd, nullptr, nullptr, nullptr, nullptr };
    m_by_hwnd[m_hwnd] = &form;
    // LR_SHARED leaves the icons to the system, so nothing here destroys them.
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
    // container_of finds a page only after create() has entered it in m_pages, so the form must
    // list a tab page before the controls on it; otherwise they would become children of the
    // form's window.
    for (Control* control : form.controls())
        create(*control);
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(runtime.fonts().get(form.font().value_or(window_font()), m_dpi)), FALSE);
    apply_form_geometry();
    // While this is set the apply_ methods do not descend into children, since the loop visits
    // each control itself; otherwise nested controls would be applied once more for each level
    // above them.
    m_first = true;
    for (Control* control : form.controls())
        apply_first(*control);
    m_first = false;
    // Needs every window to exist, as it arranges them relative to one another.
    order_children();
    // From here on the form's changes arrive through control_changed.
    form.add_observer(*this);
}

// Detaching first means that the messages sent during DestroyWindow find no form to act on. The
// window may be gone already, since Windows destroys an owned window together with its owner.
FormWindow::~FormWindow()
{
    detach();
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
}

// Can be called more than once, as the destructor does after an earlier call. The items stay,
// without their controls, because control_proc still needs the handles to route messages until the
// windows are destroyed.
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

// Reads the form, so it must not be called after detach().
DWORD FormWindow::window_style() const
{
    return style_for(m_form->border_style(), m_form->minimize_button());
}

DWORD FormWindow::window_ex_style() const
{
    return ex_style_for(m_form->border_style());
}

// The window of the nearest tab page around the control, or else the form's. Frames and tab
// controls are passed over: a button in a frame on a page is a child of the page's window and a
// sibling of the frame's.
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
    // Siblings overlap, a frame with the controls on it for one; clipping keeps the lower window
    // from painting over the upper.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex_style = 0;
    const wchar_t* window_class = nullptr;
    HWND container = container_of(control);
    switch (control.kind()) {
    // No item is made for these, so item() and widget() return null for a timer.
    case ControlKind::Form:
    case ControlKind::Timer:
        return;
    case ControlKind::TabControl:
        window_class = WC_TABCONTROLW;
        // Fixed width makes the tabs take the size that apply_geometry sends with TCM_SETITEMSIZE.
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
        // The combo box's kind is settled here for good: Windows does not turn a list-only combo
        // box into one with an edit field later.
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
    // The form already counts as one item, so the ids run 101, 102 and so on in the order of
    // creation.
    auto id = first_control_id + static_cast<int>(m_items.size());
    // Made without a size, which apply_geometry gives it in the first pass. The last argument
    // matters to our own classes, whose WM_NCCREATE reads it; the system's get their pointer in
    // subclass().
    HWND hwnd = CreateWindowExW(ex_style, window_class, first_text(control).c_str(), style, 0, 0, 0, 0, container,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_runtime.instance(), this);
    TAPPALOO_ASSERT(hwnd, "Windows makes every control's window");
    Item& made = m_items[&control];
    made = Item { &control, hwnd, container, nullptr, nullptr, nullptr };
    m_by_hwnd[hwnd] = &control;
    if (control.kind() == ControlKind::TabPage)
        m_pages[&control] = hwnd;
    // Windows of our own classes already run window_proc; only the system's controls need their
    // procedure replaced.
    if (window_class != page_class && window_class != graphic_class)
        subclass(made);
    if (control.kind() == ControlKind::Image) {
        // The same 32 logical pixels that pixel_rect gives an image, so the icon fills its window:
        // 48 pixels at 144 dpi.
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

// Puts control_proc in front of the control's own procedure and keeps the old one in the item, so
// that messages can be passed on. The pointer is set before the swap, because control_proc without
// one would answer with DefWindowProcW instead of the control's class.
void FormWindow::subclass(Item& made)
{
    set_self(made.hwnd, this);
    made.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(made.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_proc)));
    if (made.control->kind() == ControlKind::ComboBox
        && static_cast<ComboBox*>(made.control)->style() == ComboStyle::Editable) {
        // The edit field is a window of its own inside the combo box, and typing goes to it, so it
        // is replaced as well. If it cannot be found, edit stays null and control_proc never
        // matches it.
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
    // Position in the focus order, or -1 for a control that is not in it.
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
    // Z-order exists only among siblings, so each container's children are sorted by themselves;
    // the smallest key ends up on top.
    std::map<HWND, std::vector<std::pair<int, HWND>>> by_container;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control* control = controls[i];
        auto it = m_items.find(control);
        if (it == m_items.end() || control == m_form)
            continue;
        // For what takes no focus, a later control gets a smaller key and so lies higher: controls
        // 3 and 7 get 999,997 and 999,993, which puts 7 over 3.
        int key = 1'000'000 - static_cast<int>(i);
        if (control->kind() == ControlKind::TabPage) {
            // A page without a tab stop gets this key, below the tab stops and above the plain
            // controls. Otherwise it takes the index of the first control in the focus order that
            // lies inside it.
            key = 500'000 + static_cast<int>(i);
            for (std::size_t k = 0; k < order.size(); ++k) {
                if (inside(order[k], control)) {
                    key = static_cast<int>(k);
                    break;
                }
            }
        } else if (control->takes_focus()) {
            int index = focus_index(control);
            // A control that can take focus but is missing from the focus order follows all those
            // in it, in the order of definition.
            key = index >= 0 ? index : 400'000 + static_cast<int>(i);
        }
        by_container[it->second.container].emplace_back(key, it->second.hwnd);
    }
    for (auto& [container, children] : by_container) {
        std::stable_sort(children.begin(), children.end());
        // Each window goes directly beneath the one before, starting at the top, so the finished
        // stack runs in the order of the keys.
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
    // Converts pixels at 96 dpi to the window's, rounding to the nearest: 15 at 120 dpi is 18.75
    // and becomes 19.
    return static_cast<int>(std::lround(static_cast<double>(pixels) * m_dpi / 96.0));
}

// The control's place in the client area of its container, in the window's pixels. The form's own
// left and top are left out, since they place the window on the screen.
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
    // This also gives a vertical or horizontal line, whose width or height is 0, a window one
    // pixel thick.
    if (control.kind() == ControlKind::Line) {
        // The rect spans the two ends; both end pixels are drawn.
        width += 1;
        height += 1;
    }
    if (control.kind() == ControlKind::Image) {
        width = 32;
        height = 32;
    }
    // Position and size are scaled apart, so that equal controls stay equal wherever they stand.
    // At 120 dpi a width of 10 is always 13; scaling the right edge instead would run from 13 to
    // 25 for a control at left 10, making it 12 wide.
    RECT rect { scaled(left), scaled(top), scaled(left) + scaled(width), scaled(top) + scaled(height) };
    HWND container = container_of(control);
    if (container != m_hwnd) {
        POINT origin { 0, 0 };
        // Measures where the page's window stands now, so the page must be placed before its
        // controls; apply_geometry calls place_pages() for a tab control before going on to
        // children.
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
        // A control waits in the list once, however often it changes; its state is read when it is
        // applied.
        if (std::find(m_stale.begin(), m_stale.end(), &control) == m_stale.end())
            m_stale.push_back(&control);
        return;
    }
    Syncing syncing(m_syncing);
    apply(control, property);
}

void FormWindow::bring_up_to_date()
{
    // Takes the front entry anew each time, since the call removes it from the list, and checks
    // the form again in case applying led to a detach().
    while (!m_stale.empty() && m_form)
        bring_up_to_date(*m_stale.front());
}

// Does nothing for a control that is not waiting, so a reader can call it without asking first.
void FormWindow::bring_up_to_date(Control& control)
{
    auto it = std::find(m_stale.begin(), m_stale.end(), &control);
    if (it == m_stale.end())
        return;
    // Removed before it is applied, so that a change arriving meanwhile is queued again and not
    // lost.
    m_stale.erase(it);
    Syncing syncing(m_syncing);
    apply_value(control);
    apply_caption(control);
}

void FormWindow::apply_first(Control& control)
{
    // The font precedes the geometry because a combo box works out its field's height anew when it
    // is given a font.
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
    // The control's own font, else the form's, else window_font().
    const Font& font = control.font() ? *control.font() : m_form->font().value_or(window_font());
    SendMessageW(it->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_runtime.fonts().get(font, m_dpi)), TRUE);
}

// Builds the outer rectangle around a client area at (0, 0). With a frame of 3 pixels and 26 at
// the top, a client area of 200 by 100 becomes (-3, -26, 203, 103), a window of 206 by 129.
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
    // Adding the negative left and top puts the client area, not the frame, at the form's
    // position: a left of 100 with a 3-pixel frame puts the window at 97. With other start
    // positions the window stays where it is.
    if (m_form->start_position() == StartPosition::Fixed) {
        x = scaled(to_pixels(m_form->left())) + outer.left;
        y = scaled(to_pixels(m_form->top())) + outer.top;
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(m_hwnd, nullptr, x, y, outer.right - outer.left, outer.bottom - outer.top, flags);
}

// Places a control's window and then, outside the first pass, those of its children: positions add
// up along the parents, so a moved frame must take along controls that are not its child windows.
void FormWindow::apply_geometry(Control& control)
{
    if (&control == m_form) {
        apply_form_geometry();
        return;
    }
    Item* it = item(control);
    // A control without a window has nothing to place, but its children may.
    if (!it) {
        for (Control* child : control.children())
            apply_geometry(*child);
        return;
    }
    // Its controls are child windows of the page and move with it, so they are not visited from
    // here.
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
    // A row 306 pixels wide at 96 dpi with 3 pages gives (306 - 6) / 3 = 100 for each tab. A
    // control without pages counts as one, which avoids a division by zero.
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
        // A shape's window carries the caption of the frame around it, so a changed frame caption
        // has to reach the shapes too; all are set again, whichever frame they lie in.
        for (Control* other : m_form->controls()) {
            if (other->kind() == ControlKind::Shape)
                SetWindowTextW(item(*other)->hwnd, widen(frame_caption(*other)).c_str());
        }
        break;
    case ControlKind::TabPage:
        // A page's caption is shown on its tab, which belongs to the parent tab control.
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
        // True when the window's own visible bit is already as wanted. IsWindowVisible below also
        // looks at the windows above it, so it can be false for a control whose bit is set.
        bool styled = (GetWindowLongW(it->hwnd, GWL_STYLE) & WS_VISIBLE) == (shown ? WS_VISIBLE : 0u);
        // A new window's own visibility is all there is to it: its form is not shown yet.
        if (!styled || (!m_first && static_cast<bool>(IsWindowVisible(it->hwnd)) != shown))
            ShowWindow(it->hwnd, shown ? SW_SHOWNA : SW_HIDE);
    }
    if (!m_first) {
        for (Control* child : control.children())
            apply_shown(*child);
    }
    // Focus may not rest on a control that is hidden or disabled. Children check themselves in
    // their own calls, so hiding a frame also moves the focus off a button inside it.
    if (m_form && m_form->focused() == &control && !(control.is_shown() && control.is_enabled_in_chain()))
        m_form->focus_next();
}

void FormWindow::apply_enabled(Control& control)
{
    if (Item* it = item(control); it && &control != m_form) {
        // Each window gets the state of its whole chain, because a frame is a sibling of its
        // controls' windows and disabling it would not disable them.
        bool enabled = control.is_enabled_in_chain();
        if (static_cast<bool>(IsWindowEnabled(it->hwnd)) != enabled)
            EnableWindow(it->hwnd, enabled);
    }
    if (!m_first) {
        for (Control* child : control.children())
            apply_enabled(*child);
    }
    // Disabling a window does not take the keyboard focus from it in Windows, so the form has to
    // choose another control.
    if (m_form && m_form->focused() == &control && !(control.is_shown() && control.is_enabled_in_chain()))
        m_form->focus_next();
}

void FormWindow::apply_focus()
{
    if (!m_form || !m_form->focused())
        return;
    Item* it = item(*m_form->focused());
    // SetFocus would activate an inactive window and so pull it in front of the player; the focus
    // is applied when the window next receives WM_SETFOCUS.
    if (!it || it->hwnd == m_hwnd || GetActiveWindow() != m_hwnd)
        return;
    if (GetFocus() != it->hwnd && IsWindowVisible(it->hwnd) && IsWindowEnabled(it->hwnd))
        SetFocus(it->hwnd);
}

void FormWindow::apply_dpi(unsigned dpi, const RECT* suggested)
{
    Syncing syncing(m_syncing);
    // Set before anything else, since scaled() and the fonts work from it.
    m_dpi = dpi;
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_runtime.fonts().get(m_form ? m_form->font().value_or(window_font()) : window_font(), m_dpi)), FALSE);
    // Only the position is used; the size comes from the form in apply_form_geometry, so that
    // rounding in the suggestion does not build up.
    if (suggested)
        SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    if (!m_form)
        return;
    apply_form_geometry();
    // Goes through the controls in the form's order, the font before the geometry as in
    // apply_first. Icons are loaded again at the new size rather than stretched.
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

// After detach() there is no form to ask, and the FixedSingle frame stands in.
WindowMetrics FormWindow::frame_metrics() const
{
    return frame_metrics_for(m_form ? m_form->border_style() : BorderStyle::FixedSingle, m_dpi);
}

// Flushes the waiting changes and places the window before showing it, so that it does not appear
// in an old state. A null owner leaves the present one in place.
void FormWindow::present(HWND owner)
{
    if (!m_form)
        return;
    bring_up_to_date();
    // For a top-level window this index sets the owner, not a parent.
    if (owner && owner != m_hwnd && GetWindow(m_hwnd, GW_OWNER) != owner)
        SetWindowLongPtrW(m_hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    {
        // The scope closes before the window is shown, so the messages of showing and activating
        // it do not count as our own setting of windows.
        Syncing syncing(m_syncing);
        apply_form_geometry();
    }
    ShowWindow(m_hwnd, SW_SHOW);
    SetForegroundWindow(m_hwnd);
    SetActiveWindow(m_hwnd);
    // Comes after the activation, because apply_focus does nothing while another window is active.
    apply_focus();
}

bool FormWindow::window_reachable() const
{
    // A modal window disables the ones beneath it, so the enabled state tells whether something
    // stands in the way.
    return m_form && m_hwnd && IsWindowVisible(m_hwnd) && IsWindowEnabled(m_hwnd);
}

// Goes by way of m_by_hwnd, so it returns null for a combo box's edit field and for any window
// after detach().
FormWindow::Item* FormWindow::item(HWND hwnd)
{
    auto it = m_by_hwnd.find(hwnd);
    return it == m_by_hwnd.end() ? nullptr : item(*it->second);
}

// The pointer stays good while other items are added, since a std::map does not move its entries.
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

} // namespace tappaloo::platform::win32
