#pragma once

// Ticks counted in the real program while it is under load: clicks arriving from another thread
// as a window system's input does, and a GUI thread held up for half a second. The clicks-and-
// ticks test bounds its counts with these; the tick benchmark reports the same counts as figures.

#include "platform/control.h"
#include "time_attack/time_attack_page.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

namespace tappaloo::testing_support {

using TickClock = std::chrono::steady_clock;

// The ticks of a timer with the given interval that have fallen due between since and now.
inline long ticks_due(TickClock::time_point since, int interval_ms, TickClock::time_point now = TickClock::now())
{
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - since);
    return static_cast<long>(elapsed.count() / (interval_ms * 1000));
}

// The ticks the stopwatch has counted, read back from its bars.
inline long stopwatch_ticks(const time_attack::TimeAttackPage& page)
{
    long seconds = static_cast<long>(page.pgb_Min.value()) * 60 + static_cast<long>(page.pgb_Sec.value())
        + static_cast<long>(page.pgb_None.value());
    return seconds * 10 + static_cast<long>(page.pgb_None2.value());
}

// Picks the entry with the given text, as the player picks it from the list.
inline void choose(platform::ComboBox& box, std::string_view entry)
{
    const auto& items = box.items();
    box.choose(static_cast<int>(std::find(items.begin(), items.end(), entry) - items.begin()));
}

// The GUI thread busy with something else for 500 ms, once, after delay, as a long handler or a
// slow machine would keep it. Nothing happens if context is gone by then.
inline void block_the_gui_thread_once_after(std::chrono::milliseconds delay, QObject* context = qApp)
{
    QTimer::singleShot(delay, Qt::PreciseTimer, context, [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
}

// Runs the event loop until the given time has passed.
inline void run_for(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Presses and releases posted to a window 1000 times a second, on a fixed schedule, from its own
// thread: when the GUI thread is busy they queue up as real input does.
class ClickSource {
public:
    ClickSource(QWindow& window, QPoint at)
        : m_window(&window)
        , m_at(at)
        , m_global(window.mapToGlobal(at))
        , m_thread([this] { run(); })
    {
    }
    ~ClickSource() { stop(); }
    ClickSource(const ClickSource&) = delete;
    ClickSource& operator=(const ClickSource&) = delete;

    // Returns the number of clicks sent.
    long stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_sent;
    }
    long sent() const { return m_sent; }

private:
    void run()
    {
        auto next = TickClock::now();
        while (!m_stop) {
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            // Queued to the GUI thread and handed to Qt there as the window system hands it a
            // press and a release: Qt's input objects belong to that thread.
            // The call outlives this source; it goes with the window.
            int timestamp = static_cast<int>(++m_sent);
            QWindow* window = m_window;
            QPointF at = m_at;
            QPointF global = m_global;
            QMetaObject::invokeMethod(
                window,
                [window, at, global, timestamp] {
                    qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                                        Qt::NoModifier, 2 * timestamp);
                    qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                                        Qt::NoModifier, 2 * timestamp + 1);
                },
                Qt::QueuedConnection);
        }
    }

    QWindow* m_window;
    QPointF m_at;
    QPointF m_global;
    std::atomic<bool> m_stop = false;
    std::atomic<long> m_sent = 0;
    std::thread m_thread; // last: it starts once everything it reads is set
};

} // namespace tappaloo::testing_support
