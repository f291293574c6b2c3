// Ticks that keep time: the stopwatch (Timer3, 60 ms) and the gauge with "10" (Timer2, 10 ms)
// in the real program on the Qt runtime, counted by the game itself (the stopwatch's bars, the
// gauge's end), against the elapsed time ÷ the interval. Beside each, a plain QTimer with
// Qt::PreciseTimer and the same interval, started at the same moment in the same event loop and
// counted over the same span. Each runs idle, while 1000 clicks a second arrive from another
// thread (as a window system's input does), and with the GUI thread blocked for 500 ms once.
//
//   tick_bench [STOPWATCH_SECONDS]     (60 unless given)
//
// Prints one line per case:
//   "ticks\tCASE\tCOUNTED\tDUE\tQTIMER_COUNTED\tQTIMER_DUE\tCLICKS_COUNTED\tCLICKS_SENT".

#include "app/frm_Main.h"
#include "platform/qt/qt_runtime.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace tappaloo;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

enum class Load { Idle, Clicks, Blocked };

const char* load_name(Load load)
{
    switch (load) {
    case Load::Idle: return "idle";
    case Load::Clicks: return "1000 clicks/s";
    case Load::Blocked: return "blocked 500 ms once";
    }
    return "";
}

// Posts a press and a release to a window 1000 times a second, on a fixed schedule, from its
// own thread: when the GUI thread is busy they queue up as real input does.
class ClickSource {
public:
    ClickSource(QWindow& window, QPoint at)
        : m_window(&window)
        , m_at(at)
        , m_global(window.mapToGlobal(at))
    {
        m_thread = std::thread([this] { run(); });
    }
    ~ClickSource() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    long sent() const { return m_sent; }

private:
    void run()
    {
        auto next = Clock::now();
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
    std::thread m_thread;
};

// A plain QTimer counting its timeouts from the moment it starts.
struct ReferenceTimer {
    QTimer timer;
    long ticks = 0;
    Clock::time_point started;

    explicit ReferenceTimer(int interval)
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(interval);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { ++ticks; });
    }
    void start()
    {
        started = Clock::now();
        timer.start();
    }
};

// Counts a game timer's handler calls and keeps the time of the last one.
struct TickCounter {
    long ticks = 0;
    Clock::time_point last;

    explicit TickCounter(platform::Timer& timer)
    {
        timer.on_timer = [this, handler = std::move(timer.on_timer)] {
            ++ticks;
            last = Clock::now();
            handler();
        };
    }
};

long due(Clock::time_point since, Clock::time_point now, int interval)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(now - since).count() / (interval * 1000));
}

struct Result {
    long counted;
    long due;
    long reference_counted;
    long reference_due;
    long clicks_sent = 0;    // while the ticks were counted
    long clicks_counted = 0; // by the count attack's click counter
};

void print(const char* what, Load load, const Result& r)
{
    std::printf("ticks\t%s, %s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\n", what, load_name(load), r.counted, r.due,
                r.reference_counted, r.reference_due, r.clicks_counted, r.clicks_sent);
    std::fflush(stdout);
}

class Bench {
public:
    Bench()
    {
        runtime.start(main);
        stopwatch_ticks_counted = std::make_unique<TickCounter>(main.time_page.Timer3);
        gauge_ticks_counted = std::make_unique<TickCounter>(main.count_page.Timer2);
        window = runtime.window(main);
        if (!QTest::qWaitForWindowExposed(window)) {
            std::fprintf(stderr, "tick_bench: the main window did not come up\n");
            std::exit(1);
        }
    }

    QPoint centre(const platform::Control& control)
    {
        QWidget* w = window->widget(control);
        return w->mapTo(window, w->rect().center());
    }

    void click(const platform::Control& control)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre(control));
    }

    // Runs the event loop for the given time, blocking the GUI thread for 500 ms once halfway
    // when asked to.
    void run_for(std::chrono::milliseconds span, bool block)
    {
        QEventLoop loop;
        QTimer::singleShot(span, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        if (block)
            QTimer::singleShot(span / 2, Qt::PreciseTimer, &loop, [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
        loop.exec();
    }

    // The count attack's click total, read back from its label.
    long click_total() const
    {
        const std::string& total = main.count_page.Label11.caption();
        return total.empty() || total[0] < '0' || total[0] > '9' ? 0 : std::atol(total.c_str());
    }

    // The ticks the stopwatch has counted, read back from its bars.
    long stopwatch_ticks() const
    {
        auto& page = main.time_page;
        long seconds = static_cast<long>(page.pgb_Min.value()) * 60 + static_cast<long>(page.pgb_Sec.value())
                       + static_cast<long>(page.pgb_None.value());
        return seconds * 10 + static_cast<long>(page.pgb_None2.value());
    }

    // The stopwatch runs behind page 1 while, under load, the clicks go to the count attack's
    // click button there (the time attack itself would finish at its 10000th click).
    Result stopwatch(std::chrono::seconds span, Load load)
    {
        auto& page = main.time_page;
        main.SSTab1.set_current(0);
        const auto& targets = page.Combo6.items();
        page.Combo6.choose(static_cast<int>(std::find(targets.begin(), targets.end(), "10000") - targets.begin()));
        click(page.Command7);
        ReferenceTimer reference(60);
        long ticks_before = stopwatch_ticks_counted->ticks;
        auto started = Clock::now();
        click(page.Command6);
        reference.start();
        std::unique_ptr<ClickSource> clicks;
        if (load == Load::Clicks) {
            auto& other = main.count_page;
            main.SSTab1.set_current(1);
            other.Combo3.set_text("2147483647");
            click(other.cmb_Setting2);
            clicks = std::make_unique<ClickSource>(*window->windowHandle(), centre(other.cmb_Start2));
        }
        run_for(span, load == Load::Blocked);
        auto now = Clock::now();
        long counted = stopwatch_ticks_counted->ticks - ticks_before;
        if (stopwatch_ticks() != counted)
            std::fprintf(stderr, "tick_bench: the stopwatch shows %ld ticks, its handler ran %ld times\n", stopwatch_ticks(), counted);
        Result result { counted, due(started, now, 60), reference.ticks, due(reference.started, now, 60) };
        if (clicks) {
            clicks->stop();
            result.clicks_sent = clicks->sent();
            clicks.reset();
            QCoreApplication::processEvents();
            result.clicks_counted = click_total();
        }
        page.Command4.click();
        page.Command5.click();
        if (load == Load::Clicks) {
            auto& other = main.count_page;
            other.cmb_Stop2.click();
            other.cmb_Reset2.click();
        }
        return result;
    }

    // The gauge with "10" from the first click to the tick that fills it, which opens the record
    // message: that tick is the 599th from program start (the bar starts 15 twips wide) and the
    // 600th after RESET.
    Result gauge(Load load)
    {
        auto& page = main.count_page;
        main.SSTab1.set_current(1);
        const auto& values = page.Combo3.items();
        page.Combo3.choose(static_cast<int>(std::find(values.begin(), values.end(), "10") - values.begin()));
        click(page.cmb_Setting2);
        long ticks_to_fill = page.Shape2.width() > 0 ? 599 : 600;
        ReferenceTimer reference(10);
        long ticks_before = gauge_ticks_counted->ticks;
        long reference_at_fill = 0;
        bool ended = false;
        QEventLoop loop;
        // The record message opens inside the filling tick: its showing is the gauge's end.
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, &loop, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || ended)
                return;
            ended = true;
            box->done(QMessageBox::Ok);
            loop.quit();
        });
        struct ShowWatch final : QObject {
            std::function<void()> shown;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
                    shown();
                return false;
            }
        } show_watch;
        long clicks_at_fill = 0;
        std::unique_ptr<ClickSource> clicks;
        show_watch.shown = [&] {
            if (ended)
                return;
            reference_at_fill = reference.ticks;
            clicks_at_fill = clicks ? clicks->sent() + 1 : 0; // and the click that started the gauge
        };
        qApp->installEventFilter(&show_watch);
        watcher.start(1);
        auto started = Clock::now();
        click(page.cmb_Start2);
        reference.start();
        if (load == Load::Clicks)
            clicks = std::make_unique<ClickSource>(*window->windowHandle(), centre(page.cmb_Start2));
        if (load == Load::Blocked)
            QTimer::singleShot(2000, Qt::PreciseTimer, &loop, [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
        QTimer::singleShot(20000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        clicks.reset();
        qApp->removeEventFilter(&show_watch);
        QCoreApplication::processEvents();
        long clicks_counted = click_total();
        page.cmb_Reset2.click();
        long counted = gauge_ticks_counted->ticks - ticks_before;
        Clock::time_point filled = gauge_ticks_counted->last;
        if (!ended || counted != ticks_to_fill)
            std::fprintf(stderr, "tick_bench: the gauge filled after %ld ticks, not %ld\n", counted, ticks_to_fill);
        return { counted, due(started, filled, 10), reference_at_fill, due(reference.started, filled, 10), clicks_at_fill,
                 load == Load::Clicks ? clicks_counted : 0 };
    }

    platform::qt::QtRuntime runtime;
    app::frm_Main main { runtime };
    platform::qt::FormWindow* window = nullptr;
    std::unique_ptr<TickCounter> stopwatch_ticks_counted;
    std::unique_ptr<TickCounter> gauge_ticks_counted;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::chrono::seconds span(argc > 1 ? std::atoi(argv[1]) : 60);
    Bench bench;
    for (Load load : { Load::Idle, Load::Clicks, Load::Blocked })
        print("gauge \"10\" (10 ms), full gauge", load, bench.gauge(load));
    for (Load load : { Load::Idle, Load::Clicks, Load::Blocked })
        print("stopwatch (60 ms)", load, bench.stopwatch(span, load));
    return 0;
}
