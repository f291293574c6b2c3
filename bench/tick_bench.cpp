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
#include "tests/support/ticks_under_load.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace tappaloo;
using testing_support::ClickSource;
using testing_support::ticks_due;
using Clock = testing_support::TickClock;

enum class Load { Idle,
                  Clicks,
                  Blocked };

const char* load_name(Load load)
{
    switch (load) {
    case Load::Idle: return "idle";
    case Load::Clicks: return "1000 clicks/s";
    case Load::Blocked: return "blocked 500 ms once";
    }
    return "";
}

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

    // The count attack's click total, read back from its label.
    long click_total() const
    {
        const std::string& total = main.count_page.Label11.caption();
        return total.empty() || total[0] < '0' || total[0] > '9' ? 0 : std::atol(total.c_str());
    }

    long stopwatch_ticks() const { return testing_support::stopwatch_ticks(main.time_page); }

    // The stopwatch runs behind page 1 while, under load, the clicks go to the count attack's
    // click button there (the time attack itself would finish at its 10000th click).
    Result stopwatch(std::chrono::seconds span, Load load)
    {
        auto& page = main.time_page;
        main.SSTab1.set_current(0);
        testing_support::choose(page.Combo6, "10000");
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
        if (load == Load::Blocked)
            testing_support::block_the_gui_thread_once_after(span / 2);
        testing_support::run_for(span);
        auto now = Clock::now();
        long counted = stopwatch_ticks_counted->ticks - ticks_before;
        if (stopwatch_ticks() != counted)
            std::fprintf(stderr, "tick_bench: the stopwatch shows %ld ticks, its handler ran %ld times\n", stopwatch_ticks(), counted);
        Result result { counted, ticks_due(started, 60, now), reference.ticks, ticks_due(reference.started, 60, now) };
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
        testing_support::choose(page.Combo3, "10");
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
            testing_support::block_the_gui_thread_once_after(std::chrono::milliseconds(2000), &loop);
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
        return { counted, ticks_due(started, 10, filled), reference_at_fill, ticks_due(reference.started, 10, filled), clicks_at_fill,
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
