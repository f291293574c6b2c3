#include "platform/win32/win32_runtime.h"

#include "platform/input_order.h"
#include "platform/win32/form_window.h"
#include "platform/win32/message_box_keys.h"
#include "platform/win32/text.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <utility>

namespace tappaloo::platform::win32 {

WindowMetrics frame_metrics_for(BorderStyle border, unsigned dpi);

namespace {

constexpr const wchar_t* runtime_class = L"TappalooRuntime";
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, from Windows 10 version 1803 on.
constexpr DWORD high_resolution_timer_flag = 0x00000002;
constexpr UINT_PTR foreign_loop_timer = 1;

bool is_input(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

UINT icon_for(MessageStyle style)
{
    switch (style) {
    case MessageStyle::Plain: return 0;
    case MessageStyle::Exclamation: return MB_ICONEXCLAMATION;
    case MessageStyle::Critical: return MB_ICONHAND;
    }
    return 0;
}

} // namespace

Win32Runtime::Now Win32Runtime::steady_clock()
{
    return [] { return Clock::now(); };
}

Win32Runtime::Count Win32Runtime::tick_count()
{
    return [] { return static_cast<std::uint32_t>(GetTickCount()); };
}

Win32Runtime::Win32Runtime(HINSTANCE instance, Now clock, Count count)
    : m_instance(instance)
    , m_now(std::move(clock))
    , m_count(std::move(count))
{
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);
    FormWindow::register_classes(instance);

    WNDCLASSEXW runtime_window {};
    runtime_window.cbSize = sizeof runtime_window;
    runtime_window.lpfnWndProc = message_window_proc;
    runtime_window.hInstance = instance;
    runtime_window.lpszClassName = runtime_class;
    RegisterClassExW(&runtime_window);
    m_message_window = CreateWindowExW(0, runtime_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    SetWindowLongPtrW(m_message_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    // The system's timers tick at 15.6 ms by default, too coarse for a 10 ms gauge: a
    // high-resolution waitable timer keeps true time where Windows has one.
    m_tick_timer = CreateWaitableTimerExW(nullptr, nullptr, high_resolution_timer_flag, TIMER_ALL_ACCESS);
    m_high_resolution = m_tick_timer != nullptr;
    if (!m_tick_timer)
        m_tick_timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    TAPPALOO_ASSERT(m_tick_timer, "Windows makes a waitable timer");
}

Win32Runtime::~Win32Runtime()
{
    ticks().clear();
    raise_timer_resolution(false);
    destroy_windows();
    m_dropped.clear();
    if (m_message_window)
        DestroyWindow(m_message_window);
    if (m_tick_timer)
        CloseHandle(m_tick_timer);
}

int Win32Runtime::run(Form& main)
{
    if (!start_program(main))
        return 0;
    bool never = false;
    run_until(never);
    destroy_dropped();
    return 0;
}

void Win32Runtime::start(Form& main)
{
    start_program(main);
}

void Win32Runtime::run_until(const bool& done)
{
    while (!done && !ended()) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                end();
                break;
            }
            // The ticks due before the player made this input come first, those due after it
            // wait for it: a program that falls behind its clicks still takes them in the order
            // they were made, and the gauge ends neither early nor late by them.
            if (is_input(message.message))
                deliver_ticks(ticks_before_input(message.time, m_count(), now()));
            dispatch(message);
            destroy_dropped();
            continue;
        }
        // Nothing is queued: every tick due by now comes, the windows show where the clicks
        // and ticks have brought the controls, then the wait for the next.
        deliver_ticks(now());
        bring_windows_up_to_date();
        if (done || ended())
            break;
        MsgWaitForMultipleObjectsEx(1, &m_tick_timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void Win32Runtime::dispatch(MSG& message)
{
    // Only keys need the window's own handling and dialog navigation: a click goes straight
    // to its window, without the questions to Windows that finding its form takes.
    bool key = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    HWND root = key && message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    for (const auto& [form, shown] : windows()) {
        if (root && shown->hwnd() == root) {
            if (shown->pre_translate(message))
                return;
            // Tab and Shift+Tab walk the tab stops, which lie in the z-order in the form's focus
            // order; Enter and Esc become IDOK and IDCANCEL, which the windows ignore.
            if (IsDialogMessageW(root, &message))
                return;
            break;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32Runtime::show_message_box(std::string_view text, MessageStyle style)
{
    FormWindow* top = top_window();
    HWND owner = top ? top->hwnd() : nullptr;
    UINT flags = MB_OK | icon_for(style) | (owner ? MB_APPLMODAL : MB_TASKMODAL);
    foreign_loop_began();
    message_box_holding_keys(owner, widen(text).c_str(), widen(application_title).c_str(), flags, m_now);
    foreign_loop_ended();
}

void Win32Runtime::run_modal_loop(FormWindow& window, FormWindow* owner, ModalLoop& modal)
{
    modal.native = owner ? owner->hwnd() : nullptr;
    if (modal.native)
        EnableWindow(modal.native, FALSE);
    window.present(modal.native);
    run_until(modal.done);
    // The owner comes back once the window is gone (or at the end, when nothing does).
    if (modal.native && IsWindow(modal.native))
        EnableWindow(modal.native, TRUE);
}

void Win32Runtime::finish_modal_loop(ModalLoop& modal)
{
    // Enabled before the window goes, so that Windows activates the owner again.
    if (modal.native && IsWindow(modal.native)) {
        EnableWindow(modal.native, TRUE);
        SetActiveWindow(modal.native);
    }
    modal.native = nullptr;
}

std::unique_ptr<FormWindow> Win32Runtime::make_window(Form& form, FormWindow* owner)
{
    return std::make_unique<FormWindow>(form, *this, owner ? owner->hwnd() : nullptr);
}

bool Win32Runtime::window_shown(const FormWindow& window) const
{
    return IsWindowVisible(window.hwnd());
}

void Win32Runtime::present(FormWindow& window, FormWindow* owner)
{
    window.present(owner ? owner->hwnd() : nullptr);
}

void Win32Runtime::drop_window(std::unique_ptr<FormWindow> window)
{
    // The window may be inside one of its own procedures (the close box, a button's click): it
    // is hidden now and destroyed once they have returned.
    window->detach();
    m_dropped.push_back(std::move(window));
}

void Win32Runtime::destroy_dropped()
{
    std::erase_if(m_dropped, [](const std::unique_ptr<FormWindow>& window) { return !window->busy(); });
}

void Win32Runtime::leave_loops()
{
    // Ends every loop that is not ours too: an open message box returns, and posts the quit
    // on to the loop around it.
    PostQuitMessage(0);
}

void Win32Runtime::deliver_ticks(TickSchedule::TimePoint by)
{
    if (ended())
        return;
    ++m_delivering;
    ticks().deliver(by);
    --m_delivering;
    arm_wake_up();
}

void Win32Runtime::arm_wake_up()
{
    auto next = ticks().next_due();
    if (!next) {
        CancelWaitableTimer(m_tick_timer);
        m_armed_for.reset();
        // A handler that runs keeps its timer out of next_due(): the resolution stays up until
        // the ticks have been delivered and still none is due.
        if (m_delivering == 0)
            raise_timer_resolution(false);
        return;
    }
    raise_timer_resolution(!m_high_resolution);
    if (m_armed_for == next)
        return;
    auto wait = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(*next - now());
    LARGE_INTEGER due;
    due.QuadPart = -std::max<long long>(wait.count(), 1); // relative, in 100 ns units
    SetWaitableTimer(m_tick_timer, &due, 0, nullptr, nullptr, FALSE);
    m_armed_for = next;
}

void Win32Runtime::clock_moved()
{
    m_armed_for.reset();
    arm_wake_up();
}

void Win32Runtime::raise_timer_resolution(bool raise)
{
    if (raise == m_resolution_raised)
        return;
    if (raise)
        timeBeginPeriod(1);
    else
        timeEndPeriod(1);
    m_resolution_raised = raise;
}

void Win32Runtime::bring_windows_up_to_date()
{
    for (const auto& [form, shown] : windows())
        shown->bring_up_to_date();
}

void Win32Runtime::foreign_loop_began()
{
    bring_windows_up_to_date();
    if (m_foreign_loops++ == 0)
        SetTimer(m_message_window, foreign_loop_timer, USER_TIMER_MINIMUM, nullptr);
}

void Win32Runtime::foreign_loop_ended()
{
    if (m_foreign_loops > 0 && --m_foreign_loops == 0)
        KillTimer(m_message_window, foreign_loop_timer);
}

LRESULT CALLBACK Win32Runtime::message_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TIMER && wparam == foreign_loop_timer) {
        auto* self = reinterpret_cast<Win32Runtime*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && WaitForSingleObject(self->m_tick_timer, 0) == WAIT_OBJECT_0) {
            self->deliver_ticks(self->now());
            self->bring_windows_up_to_date();
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

WindowMetrics Win32Runtime::window_metrics(BorderStyle style) const
{
    for (const auto& [form, shown] : windows()) {
        if (form->border_style() == style)
            return shown->frame_metrics();
    }
    FormWindow* main = main_form() ? window(*main_form()) : nullptr;
    unsigned dpi = main ? main->dpi() : 96;
    if (!main) {
        HDC screen = GetDC(nullptr);
        dpi = static_cast<unsigned>(std::max(GetDeviceCaps(screen, LOGPIXELSX), 1));
        ReleaseDC(nullptr, screen);
    }
    return frame_metrics_for(style, dpi);
}

} // namespace tappaloo::platform::win32
