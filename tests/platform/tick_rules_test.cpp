// The timers' rules, once for every back end: the same cases run against the headless runtime
// on its virtual clock and against the real back end of the build (Qt, or Win32 under Wine) on a
// fake clock, whose ticks come through its real wake-up. Times are milliseconds since the
// start-up window was shown.

#include "platform/headless/headless_runtime.h"
#include "tests/support/named_rows.h"
#if defined(TAPPALOO_TICK_RULES_QT)
#include "platform/qt/qt_runtime.h"
#include "tests/qt/qt_fixture.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#elif defined(TAPPALOO_TICK_RULES_WIN32)
#include "platform/win32/form_window.h"
#include "platform/win32/win32_runtime.h"
#include "tests/win32/fake_clock_loop.h"

#include <windows.h>
#endif

#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace tappaloo::platform {
namespace {

using std::chrono::milliseconds;

// Two timers and a button to click.
struct TimerForm : Form {
    explicit TimerForm(Runtime& runtime)
        : Form("TimerForm", runtime, Rect { 0, 0, 3000, 2000 })
    {
    }
    Timer& a = add<Timer>("a", *this);
    Timer& b = add<Timer>("b", *this);
    CommandButton& button = add<CommandButton>("button", *this, Rect { 300, 300, 1500, 600 });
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
    // The program is held up for ms while the player clicks the button at the times made (ms
    // from now, in order), stamped as the platform stamps input; then it gets to the clicks and
    // to the ticks missed meanwhile.
    virtual void stall_with_clicks(CommandButton& button, std::int64_t ms, const std::vector<std::int64_t>& made) = 0;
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
    // The virtual clock counts whole milliseconds: a click made in a tick's millisecond is
    // clicked before the clock reaches it.
    void stall_with_clicks(CommandButton& button, std::int64_t ms, const std::vector<std::int64_t>& made) override
    {
        std::int64_t start = now();
        for (std::int64_t at : made) {
            m_runtime.advance(std::max<std::int64_t>(start + at - 1 - now(), 0));
            m_runtime.click(button);
        }
        m_runtime.advance(start + ms - now());
    }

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
// The millisecond count of a time point, as an X server stamps input with it (wrapping at 32 bits).
std::uint32_t count_at(TickSchedule::TimePoint time)
{
    return static_cast<std::uint32_t>(std::chrono::duration_cast<milliseconds>(time.time_since_epoch()).count());
}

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

    // The clicks wait in Qt's queue, stamped with the fake clock's milliseconds as an X server
    // stamps them with the monotonic clock's, when the runtime's wake-up comes.
    void stall_with_clicks(CommandButton& button, std::int64_t ms, const std::vector<std::int64_t>& made) override
    {
        QWidget* widget = m_runtime.window(button.form())->widget(button);
        QPointF middle = QRectF(widget->rect()).center();
        auto start = m_clock.now();
        for (std::int64_t at : made) {
            for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                auto* event = new QMouseEvent(type, middle, widget->mapToGlobal(middle), Qt::LeftButton,
                                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                event->setTimestamp(count_at(start + milliseconds(at)));
                QCoreApplication::postEvent(widget, event);
            }
        }
        m_clock.jump(milliseconds(ms));
        m_runtime.wake_up();
        m_clock.stall(m_runtime, milliseconds(0));
        QCoreApplication::processEvents();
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
    // The clicks wait in the thread's queue; a message hook stamps each with the fake clock's
    // milliseconds as the runtime's loop takes it, as Windows stamps input with its count.
    void stall_with_clicks(CommandButton& button, std::int64_t ms, const std::vector<std::int64_t>& made) override
    {
        HWND hwnd = m_loop.runtime().window(button.form())->widget(button);
        RECT client;
        GetClientRect(hwnd, &client);
        LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
        for (std::int64_t at : made) {
            s_stamps.push_back(m_loop.count(at));
            s_stamps.push_back(s_stamps.back());
            PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, middle);
            PostMessageW(hwnd, WM_LBUTTONUP, 0, middle);
        }
        HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &stamp, nullptr, GetCurrentThreadId());
        stall(ms);
        while (!s_stamps.empty() && turns_until_stamped())
            ;
        UnhookWindowsHookEx(hook);
        EXPECT_TRUE(s_stamps.empty()) << "the loop took in every click";
        s_stamps.clear();
    }

private:
    // One more turn of the loop for clicks still queued; false after many.
    bool turns_until_stamped()
    {
        if (++m_stamp_turns > 200)
            return false;
        m_loop.turn_loop();
        return true;
    }

    static LRESULT CALLBACK stamp(int code, WPARAM removed, LPARAM lparam)
    {
        auto* message = reinterpret_cast<MSG*>(lparam);
        if (code == HC_ACTION && removed == PM_REMOVE && !s_stamps.empty()
            && (message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONUP)) {
            message->time = s_stamps.front();
            s_stamps.erase(s_stamps.begin());
        }
        return CallNextHookEx(nullptr, code, removed, lparam);
    }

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
    static inline std::vector<std::uint32_t> s_stamps; // for the clicks queued, in order

    win32::FakeClockLoop m_loop;
    const Form* m_main = nullptr;
    std::function<void()> m_during;
    UINT_PTR m_watch = 0;
    int m_stamp_turns = 0;
};
#endif

// A back end is a row named after it: the tests are listed as .../Headless, .../Qt, .../Win32
// on every build, not after where the function that makes the back end happens to lie.
struct BackEndRow : testing_support::NamedRow {
    std::unique_ptr<BackEnd> (*make)();
};

class TickRules : public testing::TestWithParam<BackEndRow> {
protected:
    void SetUp() override { back_end.start(form); }

    std::unique_ptr<BackEnd> made = GetParam().make();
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

// A backlog: the program is held up for 200 ms while the player clicks, with a timer of 60 ms
// started just before; then it gets to the clicks and the ticks at 60, 120 and 180 together.
// Each comes in the order it happened; a click made in a tick's own millisecond goes first.
struct Backlog : testing_support::NamedRow {
    std::vector<std::int64_t> clicks; // when they were made
    std::vector<std::string> order;   // "click@made" and "tick@due", as handled
};

class BacklogRules : public testing::TestWithParam<std::tuple<BackEndRow, Backlog>> {
protected:
    void SetUp() override { back_end.start(form); }

    std::unique_ptr<BackEnd> made = std::get<0>(GetParam()).make();
    BackEnd& back_end = *made;
    TimerForm form { back_end.runtime() };
};

TEST_P(BacklogRules, clicks_and_ticks_of_a_stall_come_in_the_order_they_happened)
{
    const Backlog& row = std::get<1>(GetParam());
    std::vector<std::string> order;
    std::int64_t start = back_end.now();
    int ticks = 0;
    form.a.on_timer = [&] { order.push_back("tick@" + std::to_string(60 * ++ticks)); };
    std::size_t clicks = 0;
    form.button.on_click = [&] {
        ASSERT_LT(clicks, row.clicks.size()) << "a click more than was made";
        order.push_back("click@" + std::to_string(row.clicks[clicks++]));
    };
    form.a.set_interval(60);
    back_end.stall_with_clicks(form.button, 200, row.clicks);
    EXPECT_EQ(order, row.order);
    EXPECT_EQ(back_end.now() - start, 200);
}

const Backlog backlog_rows[] = {
    { { "clicks_before_the_first_tick_go_first" }, { 30, 59 }, { "click@30", "click@59", "tick@60", "tick@120", "tick@180" } },
    { { "a_click_in_a_ticks_millisecond_goes_before_it" }, { 60 }, { "click@60", "tick@60", "tick@120", "tick@180" } },
    { { "a_click_a_millisecond_after_a_tick_comes_after_it" }, { 61 }, { "tick@60", "click@61", "tick@120", "tick@180" } },
    { { "clicks_and_ticks_interleave_both_ways_at_the_boundaries" },
      { 59, 60, 61, 120, 121, 179 },
      { "click@59", "click@60", "tick@60", "click@61", "click@120", "tick@120", "click@121", "click@179", "tick@180" } },
    { { "a_click_after_the_last_due_tick_comes_after_every_tick" }, { 181, 199 }, { "tick@60", "tick@120", "tick@180", "click@181", "click@199" } },
};

std::string backlog_name(const testing::TestParamInfo<std::tuple<BackEndRow, Backlog>>& row)
{
    return std::string(std::get<1>(row.param).name);
}

INSTANTIATE_TEST_SUITE_P(Headless, BacklogRules,
                         testing::Combine(testing::Values(BackEndRow { { "Headless" }, [] { return std::unique_ptr<BackEnd>(new HeadlessBackEnd); } }),
                                          testing::ValuesIn(backlog_rows)),
                         backlog_name);
#if defined(TAPPALOO_TICK_RULES_QT)
INSTANTIATE_TEST_SUITE_P(QtOnAFakeClock, BacklogRules,
                         testing::Combine(testing::Values(BackEndRow { { "Qt" }, [] { return std::unique_ptr<BackEnd>(new QtBackEnd); } }),
                                          testing::ValuesIn(backlog_rows)),
                         backlog_name);
#elif defined(TAPPALOO_TICK_RULES_WIN32)
INSTANTIATE_TEST_SUITE_P(Win32OnAFakeClock, BacklogRules,
                         testing::Combine(testing::Values(BackEndRow { { "Win32" }, [] { return std::unique_ptr<BackEnd>(new Win32BackEnd); } }),
                                          testing::ValuesIn(backlog_rows)),
                         backlog_name);
#endif

INSTANTIATE_TEST_SUITE_P(Headless, TickRules,
                         testing::Values(BackEndRow { { "Headless" }, [] { return std::unique_ptr<BackEnd>(new HeadlessBackEnd); } }), testing_support::row_name);
#if defined(TAPPALOO_TICK_RULES_QT)
INSTANTIATE_TEST_SUITE_P(QtOnAFakeClock, TickRules,
                         testing::Values(BackEndRow { { "Qt" }, [] { return std::unique_ptr<BackEnd>(new QtBackEnd); } }), testing_support::row_name);
#elif defined(TAPPALOO_TICK_RULES_WIN32)
INSTANTIATE_TEST_SUITE_P(Win32OnAFakeClock, TickRules,
                         testing::Values(BackEndRow { { "Win32" }, [] { return std::unique_ptr<BackEnd>(new Win32BackEnd); } }), testing_support::row_name);
#endif

} // namespace
} // namespace tappaloo::platform
