#pragma once

// The Win32 runtime on a fake clock, for the tests that run it in their own process under Wine:
// the test moves the clock to the next due tick, the runtime arms its waitable timer afresh from
// the fake now (due at once), and the runtime's own message loop, woken by that timer, delivers
// the tick; input is stamped with the fake clock's milliseconds. A thread timer of the test ends each turn of the loop, so that nothing here waits for
// the ticks' real time.
//
//   FakeClockLoop loop;
//   loop.runtime().start(main);
//   loop.advance(600); // ten stopwatch ticks, each delivered by the runtime's loop

#include "platform/win32/win32_runtime.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace tappaloo::platform::win32 {

class FakeClockLoop {
public:
    using TimePoint = TickSchedule::TimePoint;

    FakeClockLoop() = default;
    FakeClockLoop(const FakeClockLoop&) = delete;
    FakeClockLoop& operator=(const FakeClockLoop&) = delete;
    ~FakeClockLoop()
    {
        // The start-up window's unload asks every loop to quit: the next test's loop must not see it.
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    Win32Runtime& runtime() { return m_runtime; }
    const Win32Runtime& runtime() const { return m_runtime; }
    // The milliseconds since the clock was made.
    std::int64_t since_start(TimePoint time) const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time - m_start).count();
    }
    std::int64_t now() const { return since_start(m_now); }
    // The millisecond count that input made ms from now is stamped with: the fake clock's, as
    // Windows stamps input with its own count (wrapping at 32 bits).
    std::uint32_t count(std::int64_t ms = 0) const
    {
        auto at = m_now + std::chrono::milliseconds(ms);
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
    }

    // Time passes with the program idle: every tick is delivered when it falls due.
    void advance(std::int64_t ms)
    {
        TimePoint target = m_now + std::chrono::milliseconds(ms);
        for (;;) {
            m_runtime.clock_moved();
            auto due = m_runtime.wake_up_at();
            // A nested advance may have moved the clock past this one's target.
            if (!due || *due > std::max(target, m_now))
                break;
            m_now = std::max(m_now, *due);
            if (!deliver_due())
                break;
        }
        m_now = std::max(m_now, target);
        m_runtime.clock_moved();
    }
    // The program is held up for ms: the ticks missed meanwhile come when it gets back.
    void stall(std::int64_t ms)
    {
        m_now += std::chrono::milliseconds(ms);
        deliver_due();
    }

    // Turns of the runtime's loop until the ticks due by now have been delivered.
    bool deliver_due()
    {
        m_runtime.clock_moved();
        for (int turn = 0; turn < 200; ++turn) {
            auto due = m_runtime.wake_up_at();
            if (!due || *due > m_now)
                return true;
            turn_loop();
        }
        ADD_FAILURE() << "the runtime's tick timer did not deliver the ticks that were due";
        return false;
    }

    // One turn of the runtime's loop: it waits for its tick timer and the test's thread timer,
    // and ends at the thread timer's message. While a message box is up (box) the loop is a
    // dialog's, as the box's own is: the ticks come through the runtime's timer for loops not
    // its own, and the box's keys through its dialog manager.
    void turn_loop()
    {
        bool done = false;
        UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &end_turn);
        turns().emplace_back(id, &done);
        if (box) {
            MSG message;
            while (!done && GetMessageW(&message, nullptr, 0, 0) > 0) {
                if (IsWindow(box) && IsDialogMessageW(box, &message))
                    continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        } else {
            m_runtime.run_until(done);
        }
        KillTimer(nullptr, id);
        std::erase_if(turns(), [id](const auto& turn) { return turn.first == id; });
    }

    HWND box = nullptr; // the message box that is up

private:
    static std::vector<std::pair<UINT_PTR, bool*>>& turns()
    {
        static std::vector<std::pair<UINT_PTR, bool*>> pending;
        return pending;
    }
    static void CALLBACK end_turn(HWND, UINT, UINT_PTR id, DWORD)
    {
        for (auto& [turn, done] : turns()) {
            if (turn == id)
                *done = true;
        }
    }

    TimePoint m_start = TimePoint {} + std::chrono::hours(1);
    TimePoint m_now = m_start;
    Win32Runtime m_runtime { GetModuleHandleW(nullptr), [this] { return m_now; }, [this] { return count(); } };
};

} // namespace tappaloo::platform::win32
