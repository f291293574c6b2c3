// The timers' rules, once for every back end: the same cases run against the headless runtime
// on its virtual clock and against the real back end of the build (Qt, or Win32 under Wine) on a
// fake clock, whose ticks come through its real wake-up. Times are milliseconds since the
// start-up window was shown.

#include "platform/headless/headless_runtime.h"
#if defined(TAPPALOO_TICK_RULES_QT)
#include "platform/qt/qt_runtime.h"
#include "tests/qt/qt_fixture.h"

#include <QMessageBox>
#include <QPointer>
#elif defined(TAPPALOO_TICK_RULES_WIN32)
#include "platform/win32/form_window.h"
#include "platform/win32/win32_runtime.h"
#include "tests/win32/fake_clock_loop.h"

#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tappaloo::platform {
namespace {

using std::chrono::milliseconds;

// Two timers and nothing else.
struct TimerForm : Form {
    explicit TimerForm(Runtime& runtime)
        : Form("TimerForm", runtime, Rect { 0, 0, 3000, 2000 })
    {
    }
    Timer& a = add<Timer>("a", *this);
    Timer& b = add<Timer>("b", *this);
};

// A back end under test, with its clock in the test's hands.
class BackEnd {
public:
    virtual ~BackEnd() = default;
    virtual Runtime& runtime() = 0;
    // Loads and shows the start-up window.
    virtual void start(Form& main) = 0;
    virtual std::int64_t now() const = 0;
    // Time passes with the program idle: every tick is delivered when it falls due.
    virtual void advance(std::int64_t ms) = 0;
    // The program is held up for ms: the ticks missed meanwhile come when it gets back.
    virtual void stall(std::int64_t ms) = 0;
    // When the timer's next tick is due; -1 while it is stopped.
    virtual std::int64_t next_tick(const Timer& timer) const = 0;
    // The next message box or modal window runs during while it is open, and is closed then.
    virtual void when_open(std::function<void()> during) = 0;
};

class HeadlessBackEnd final : public BackEnd {
public:
    HeadlessBackEnd()
    {
        m_runtime.on_message = [this](const headless::Message&) { run_during(); };
        m_runtime.on_modal = [this](Form&) { run_during(); };
    }
    Runtime& runtime() override { return m_runtime; }
    void start(Form& main) override { m_runtime.run(main); }
    std::int64_t now() const override { return m_runtime.now(); }
    void advance(std::int64_t ms) override { m_runtime.advance(ms); }
    // The virtual clock never falls behind: a stall is time passing.
    void stall(std::int64_t ms) override { m_runtime.advance(ms); }
    std::int64_t next_tick(const Timer& timer) const override { return m_runtime.next_tick(timer); }
    void when_open(std::function<void()> during) override { m_during = std::move(during); }

private:
    void run_during()
    {
        if (auto during = std::exchange(m_during, nullptr))
            during();
    }

    headless::HeadlessRuntime m_runtime;
    std::function<void()> m_during;
};

#if defined(TAPPALOO_TICK_RULES_QT)
class QtBackEnd final : public BackEnd {
public:
    Runtime& runtime() override { return m_runtime; }
    void start(Form& main) override
    {
        m_runtime.start(main);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_runtime.window(main)));
    }
    std::int64_t now() const override { return m_clock.elapsed().count(); }
    void advance(std::int64_t ms) override { m_clock.advance(m_runtime, milliseconds(ms)); }
    void stall(std::int64_t ms) override { m_clock.stall(m_runtime, milliseconds(ms)); }
    std::int64_t next_tick(const Timer& timer) const override
    {
        auto due = m_runtime.next_tick(timer);
        if (!due)
            return -1;
        return std::chrono::duration_cast<milliseconds>(*due - m_clock.start()).count();
    }
    void when_open(std::function<void()> during) override
    {
        qt_testing::when_modal([during = std::move(during)](QWidget& modal) {
            QPointer<QWidget> open = &modal;
            during();
            if (auto* box = qobject_cast<QMessageBox*>(open.data()))
                qt_testing::press_ok(*box);
            else if (open)
                open->close();
        });
    }

private:
    qt_testing::FakeClock m_clock;
    qt::QtRuntime m_runtime { m_clock.reader() };
};
#endif

#if defined(TAPPALOO_TICK_RULES_WIN32)
// The Win32 runtime on a fake clock, its own loop delivering the ticks (tests/win32/fake_clock_loop.h).
class Win32BackEnd final : public BackEnd {
public:
    ~Win32BackEnd() override
    {
        if (m_watch)
            KillTimer(nullptr, m_watch);
    }
    Runtime& runtime() override { return m_loop.runtime(); }
    void start(Form& main) override
    {
        m_loop.runtime().start(main);
        m_main = &main;
        ASSERT_NE(m_loop.runtime().window(main), nullptr);
    }
    std::int64_t now() const override { return m_loop.now(); }
    void advance(std::int64_t ms) override { m_loop.advance(ms); }
    void stall(std::int64_t ms) override { m_loop.stall(ms); }
    std::int64_t next_tick(const Timer& timer) const override
    {
        auto due = m_loop.runtime().next_tick(timer);
        return due ? m_loop.since_start(*due) : -1;
    }
    // A thread timer of the test looks for the box or modal window from inside its loop.
    void when_open(std::function<void()> during) override
    {
        m_during = std::move(during);
        s_watched = this;
        m_watch = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &watch);
    }

private:
    // The box or modal window that is up: a shown and enabled top-level window other than the
    // start-up window.
    HWND open_window() const
    {
        struct Search {
            HWND main;
            HWND found = nullptr;
        } search { m_loop.runtime().window(*m_main)->hwnd() };
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND hwnd, LPARAM lparam) {
                auto& in = *reinterpret_cast<Search*>(lparam);
                if (hwnd != in.main && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
                    in.found = hwnd;
                return in.found ? FALSE : TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    static void CALLBACK watch(HWND, UINT, UINT_PTR, DWORD)
    {
        Win32BackEnd& self = *s_watched;
        HWND open = self.open_window();
        if (!open)
            return;
        KillTimer(nullptr, std::exchange(self.m_watch, 0));
        wchar_t name[16] = {};
        GetClassNameW(open, name, 16);
        bool box = std::wstring_view(name) == L"#32770";
        self.m_loop.box = box ? open : nullptr;
        std::exchange(self.m_during, nullptr)();
        self.m_loop.box = nullptr;
        // A message box's one button is OK; a form's window unloads its form on WM_CLOSE.
        if (box)
            PostMessageW(open, WM_COMMAND, IDOK, 0);
        else if (IsWindow(open))
            PostMessageW(open, WM_CLOSE, 0, 0);
    }

    static inline Win32BackEnd* s_watched = nullptr;

    win32::FakeClockLoop m_loop;
    const Form* m_main = nullptr;
    std::function<void()> m_during;
    UINT_PTR m_watch = 0;
};
#endif

using MakeBackEnd = std::unique_ptr<BackEnd> (*)();

class TickRules : public testing::TestWithParam<MakeBackEnd> {
protected:
    void SetUp() override { back_end.start(form); }

    std::unique_ptr<BackEnd> made = GetParam()();
    BackEnd& back_end = *made;
    Runtime& runtime = back_end.runtime();
    TimerForm form { runtime };

    // Records each handler call of the timer at the time the clock reads.
    void record(Timer& timer)
    {
        timer.on_timer = [this, &timer] { m_ticks[&timer].push_back(back_end.now()); };
    }
    const std::vector<std::int64_t>& ticks(const Timer& timer) { return m_ticks[&timer]; }

private:
    std::map<const Timer*, std::vector<std::int64_t>> m_ticks;
};

using Ticks = std::vector<std::int64_t>;

TEST_P(TickRules, ticks_fall_at_start_plus_whole_intervals_and_not_a_millisecond_before)
{
    record(form.a);
    back_end.advance(5);
    form.a.set_interval(60);
    back_end.advance(59);
    EXPECT_EQ(ticks(form.a), Ticks {}) << "one millisecond before the first tick";
    back_end.advance(1);
    EXPECT_EQ(ticks(form.a), Ticks { 65 }) << "at the first tick";
    back_end.advance(300);
    EXPECT_EQ(ticks(form.a), (Ticks { 65, 125, 185, 245, 305, 365 }));
    EXPECT_EQ(back_end.next_tick(form.a), 425);
}

TEST_P(TickRules, every_tick_missed_in_a_stall_comes_one_call_each_and_the_phase_stays)
{
    record(form.a);
    form.a.set_interval(60);
    back_end.stall(1000);
    EXPECT_EQ(ticks(form.a).size(), 16u) << "16 ticks fell due in 1000 ms";
    EXPECT_EQ(back_end.next_tick(form.a), 1020) << "the next tick stays on the 60 ms grid";
}

TEST_P(TickRules, the_same_interval_again_keeps_the_phase)
{
    record(form.a);
    form.a.set_interval(60);
    for (int i = 0; i < 12; ++i) {
        back_end.advance(10);
        form.a.set_interval(60); // a click every 10 ms, faster than the interval
    }
    EXPECT_EQ(ticks(form.a), (Ticks { 60, 120 }));
}

TEST_P(TickRules, another_interval_restarts_the_wait_from_now_and_zero_stops)
{
    record(form.a);
    form.a.set_interval(60);
    back_end.advance(50);
    form.a.set_interval(40);
    back_end.advance(50);
    EXPECT_EQ(ticks(form.a), Ticks { 90 });
    form.a.set_interval(0);
    EXPECT_EQ(back_end.next_tick(form.a), -1);
    back_end.advance(1000);
    EXPECT_EQ(ticks(form.a), Ticks { 90 });
}

TEST_P(TickRules, ticks_come_in_time_order_and_ties_in_the_order_the_timers_started)
{
    std::vector<std::string> order;
    form.a.on_timer = [&] { order.push_back("a@" + std::to_string(back_end.now())); };
    form.b.on_timer = [&] { order.push_back("b@" + std::to_string(back_end.now())); };
    form.a.set_interval(30);
    form.b.set_interval(20);
    back_end.advance(60);
    EXPECT_EQ(order, (std::vector<std::string> { "b@20", "a@30", "b@40", "a@60", "b@60" }));

    order.clear();
    back_end.stall(60);
    ASSERT_EQ(order.size(), 5u) << "after a stall too";
    for (auto& tick : order)
        tick = tick.substr(0, 1);
    EXPECT_EQ(order, (std::vector<std::string> { "b", "a", "b", "a", "b" }));
}

// The first tick of a holds a message box open while time passes: a's handler is not entered
// again meanwhile, b's ticks come as they fall due, and a's missed ticks come after its handler.
TEST_P(TickRules, a_handler_is_never_reentered_by_its_own_tick_and_other_timers_go_on)
{
    int depth = 0;
    int max_depth = 0;
    int a_calls = 0;
    form.a.on_timer = [&] {
        max_depth = std::max(max_depth, ++depth);
        if (++a_calls == 1) {
            back_end.when_open([&] { back_end.advance(40); });
            runtime.message_box("held open", MessageStyle::Plain);
            EXPECT_EQ(ticks(form.b), (Ticks { 11, 21, 31, 41 })) << "b ticked while a's box was open";
            EXPECT_EQ(a_calls, 1);
        }
        --depth;
    };
    record(form.b);
    form.a.set_interval(10);
    back_end.advance(1);
    form.b.set_interval(10);
    back_end.advance(9);
    EXPECT_EQ(max_depth, 1);
    EXPECT_EQ(a_calls, 5) << "the ticks at 20, 30, 40 and 50 came after the handler, one call each";
    EXPECT_EQ(back_end.next_tick(form.a), 60);
}

TEST_P(TickRules, a_handler_that_stops_or_restarts_its_own_timer_overrides_the_booked_tick)
{
    form.a.on_timer = [&] { form.a.set_interval(0); };
    form.b.on_timer = [&] { form.b.set_interval(25); };
    form.a.set_interval(10);
    form.b.set_interval(10);
    back_end.advance(10);
    EXPECT_EQ(back_end.next_tick(form.a), -1);
    EXPECT_EQ(back_end.next_tick(form.b), 35);
}

TEST_P(TickRules, timers_go_on_during_a_message_box)
{
    record(form.a);
    form.a.set_interval(100);
    back_end.when_open([&] { back_end.advance(1000); });
    runtime.message_box("tick on", MessageStyle::Plain);
    EXPECT_EQ(ticks(form.a).size(), 10u);
}

// The modal window's own timer starts when it loads and stops when it is unloaded.
TEST_P(TickRules, timers_go_on_during_a_modal_window_whose_own_timer_runs_while_it_is_loaded)
{
    record(form.a);
    TimerForm dialog { runtime };
    record(dialog.a);
    form.a.set_interval(100);
    dialog.a.set_interval(50);
    EXPECT_EQ(back_end.next_tick(dialog.a), -1) << "not before the window is loaded";
    back_end.when_open([&] { back_end.advance(1000); });
    runtime.show_modal(dialog);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(ticks(form.a).size(), 10u);
    EXPECT_EQ(ticks(dialog.a).size(), 20u);
    EXPECT_EQ(back_end.next_tick(dialog.a), -1);
    back_end.advance(1000);
    EXPECT_EQ(ticks(dialog.a).size(), 20u) << "nothing after the unload";
    EXPECT_EQ(ticks(form.a).size(), 20u);
}

TEST_P(TickRules, unloading_the_start_up_window_stops_every_timer)
{
    record(form.a);
    TimerForm other { runtime };
    other.load();
    form.a.set_interval(60);
    other.a.set_interval(60);
    form.unload();
    EXPECT_EQ(back_end.next_tick(form.a), -1);
    EXPECT_EQ(back_end.next_tick(other.a), -1) << "the program ends with its start-up window";
    back_end.advance(1000);
    EXPECT_EQ(ticks(form.a), Ticks {});
}

// The start-up window's unload ends the program: a window still loaded then keeps its timers
// stopped, whatever interval its handlers give them afterwards.
TEST_P(TickRules, after_the_end_of_the_program_no_timer_starts_again)
{
    TimerForm other { runtime };
    other.load();
    record(other.a);
    other.a.set_interval(60);
    form.unload();
    other.a.set_interval(30);
    EXPECT_EQ(back_end.next_tick(other.a), -1);
    back_end.advance(1000);
    EXPECT_EQ(ticks(other.a), Ticks {});
}

// A form that goes away while loaded takes its ticks with it, and the others go on.
TEST_P(TickRules, a_destroyed_forms_ticks_stop_with_it_and_the_others_go_on)
{
    record(form.a);
    int gone_ticks = 0;
    auto other = std::make_unique<TimerForm>(runtime);
    other->load();
    other->a.on_timer = [&] { ++gone_ticks; };
    form.a.set_interval(60);
    other->a.set_interval(60);
    back_end.advance(60);
    EXPECT_EQ(gone_ticks, 1);
    other.reset();
    back_end.advance(600);
    EXPECT_EQ(gone_ticks, 1) << "nothing after the form went";
    EXPECT_EQ(ticks(form.a).size(), 11u);
}

INSTANTIATE_TEST_SUITE_P(Headless, TickRules,
                         testing::Values<MakeBackEnd>([] { return std::unique_ptr<BackEnd>(new HeadlessBackEnd); }));
#if defined(TAPPALOO_TICK_RULES_QT)
INSTANTIATE_TEST_SUITE_P(QtOnAFakeClock, TickRules,
                         testing::Values<MakeBackEnd>([] { return std::unique_ptr<BackEnd>(new QtBackEnd); }));
#elif defined(TAPPALOO_TICK_RULES_WIN32)
INSTANTIATE_TEST_SUITE_P(Win32OnAFakeClock, TickRules,
                         testing::Values<MakeBackEnd>([] { return std::unique_ptr<BackEnd>(new Win32BackEnd); }));
#endif

} // namespace
} // namespace tappaloo::platform
