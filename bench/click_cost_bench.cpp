// The cost of one click in the real program: a press and a release through Qt's input path
// (QGuiApplication, the widget under the pointer, the button, the handler, the renderer), then
// every event the click posted, the repaint of what changed included. Beside it, a plain
// QPushButton with a connected no-op slot in the same program, clicked the same way.
//
//   click_cost_bench [benchmark flags] [--tsv]  median and 99th percentile per click; with
//                                            --tsv also "click\tWHAT\tMEDIAN_US\tP99_US\tCLICKS"
//   click_cost_bench --callgrind=WHAT N      N clicks on WHAT (Command6, cmb_Start2 or
//                                            QPushButton) with callgrind collecting only them
//
// Under callgrind, run with --collect-atstart=no: the "totals" of its output file are then the
// instructions of the N clicks alone.

#include "app/frm_Main.h"
#include "platform/qt/qt_runtime.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tappaloo;
using Clock = std::chrono::steady_clock;

// Counts the paint events that reach any widget, to show that a click is measured with its
// repaint.
class PaintCounter final : public QObject {
public:
    long paints = 0;
    bool listing = false; // prints every painted widget and its region

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (listing) {
                QRect box = static_cast<QPaintEvent*>(event)->region().boundingRect();
                std::printf("  %s %s: %d rects, %dx%d\n", watched->metaObject()->className(),
                            qPrintable(watched->objectName()), static_cast<int>(static_cast<QPaintEvent*>(event)->region().rectCount()),
                            box.width(), box.height());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A real click at the centre of a widget: press and release as the window system hands them to
// Qt, then the events that they posted (the repaint's UpdateRequest among them). Timers are not
// run, so no stopwatch or gauge tick falls inside a measured click.
class Clicker {
public:
    explicit Clicker(QWidget& target)
        : m_window(target.window()->windowHandle())
        , m_at(target.mapTo(target.window(), target.rect().center()))
        , m_global(target.mapToGlobal(target.rect().center()))
    {
    }

    void click()
    {
        // Far enough apart that no two clicks make a double click: each is a plain click.
        m_timestamp += 1000;
        qt_handleMouseEvent(m_window, m_at, m_global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, m_timestamp);
        qt_handleMouseEvent(m_window, m_at, m_global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, m_timestamp + 1);
        QCoreApplication::sendPostedEvents();
    }

private:
    QWindow* m_window;
    QPointF m_at;
    QPointF m_global;
    int m_timestamp = 0;
};

// The real program as it starts, and a plain window with one QPushButton beside it.
struct Program {
    platform::qt::QtRuntime runtime;
    app::frm_Main main { runtime };
    QWidget reference_window;
    QPushButton* reference = nullptr;
    long handler_calls = 0; // of Command6, cmb_Start2 and the reference's slot
    PaintCounter paints;

    Program()
    {
        runtime.start(main);
        platform::qt::FormWindow* shown = runtime.window(main);
        reference_window.setFixedSize(shown->size());
        reference = new QPushButton(QStringLiteral("click"), &reference_window);
        QWidget* command6 = shown->widget(main.time_page.Command6);
        reference->setGeometry(command6->geometry());
        QObject::connect(reference, &QPushButton::clicked, reference, [this] { ++handler_calls; });
        count_calls(main.time_page.Command6);
        count_calls(main.count_page.cmb_Start2);
        reference_window.show();
        if (!QTest::qWaitForWindowExposed(shown) || !QTest::qWaitForWindowExposed(&reference_window)) {
            std::fprintf(stderr, "click_cost_bench: the windows did not come up\n");
            std::exit(1);
        }
        QApplication::instance()->installEventFilter(&paints);
    }

    QWidget& widget(const platform::Control& control) { return *runtime.window(main)->widget(control); }

    void count_calls(platform::CommandButton& button)
    {
        button.on_click = [this, handler = std::move(button.on_click)] {
            ++handler_calls;
            handler();
        };
    }
};

// Made in main(), after the QApplication and gone before it.
Program* g_program = nullptr;

Program& program()
{
    return *g_program;
}

// The time attack with the target 10000, locked: Command6 counts. Before its last click would
// finish it, STOP, RESET and the toggle set it up again, unmeasured.
void ready_time_attack(Program& p)
{
    auto& page = p.main.time_page;
    p.main.SSTab1.set_current(0);
    if (page.Command6.enabled() && page.Label14.caption() != "1")
        return;
    if (page.Command4.enabled())
        page.Command4.click();
    if (page.Command5.enabled())
        page.Command5.click();
    const auto& targets = page.Combo6.items();
    auto target = std::find(targets.begin(), targets.end(), "10000");
    page.Combo6.choose(static_cast<int>(target - targets.begin()));
    page.Command7.click();
    QCoreApplication::sendPostedEvents();
}

// The count attack with the largest amplification value, locked: cmb_Start2 counts, and the
// gauge's first tick lies weeks away.
void ready_count_attack(Program& p)
{
    auto& page = p.main.count_page;
    p.main.SSTab1.set_current(1);
    if (!page.cmb_Start2.enabled()) {
        page.Combo3.set_text("2147483647");
        page.cmb_Setting2.click();
    }
    QCoreApplication::sendPostedEvents();
}

struct Target {
    const char* name;
    std::function<QWidget&(Program&)> ready; // sets the program up; returns the widget to click
};

const std::vector<Target>& targets()
{
    static const std::vector<Target> all {
        { "Command6",
          [](Program& p) -> QWidget& {
              ready_time_attack(p);
              return p.widget(p.main.time_page.Command6);
          } },
        { "cmb_Start2",
          [](Program& p) -> QWidget& {
              ready_count_attack(p);
              return p.widget(p.main.count_page.cmb_Start2);
          } },
        { "QPushButton", [](Program& p) -> QWidget& { return *p.reference; } },
    };
    return all;
}

const Target* find_target(const std::string& name)
{
    for (const Target& target : targets()) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}

// The figures of every run, for --tsv.
struct Figures {
    std::string name;
    double median_us;
    double p99_us;
    long clicks;
};
std::vector<Figures> g_figures;

void click_cost(benchmark::State& state, const Target* target)
{
    Program& p = program();
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    long paints_before = p.paints.paints;
    long calls_before = p.handler_calls;
    for (auto _ : state) {
        Clicker clicker(target->ready(p));
        auto started = Clock::now();
        clicker.click();
        std::chrono::duration<double> took = Clock::now() - started;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double quantile) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(quantile * static_cast<double>(micros.size())))];
    };
    g_figures.push_back({ target->name, at(0.5), at(0.99), static_cast<long>(micros.size()) });
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["handler_calls_per_click"] = static_cast<double>(p.handler_calls - calls_before) / static_cast<double>(micros.size());
    state.counters["paints_per_click"] = static_cast<double>(p.paints.paints - paints_before) / static_cast<double>(micros.size());
}

// N clicks with callgrind collecting only them; a few unmeasured ones first warm the caches
// of fonts and glyphs.
int callgrind_clicks(const Target& target, long clicks)
{
    Program& p = program();
    for (int i = 0; i < 200; ++i)
        Clicker(target.ready(p)).click();
    long before = p.handler_calls;
    CALLGRIND_TOGGLE_COLLECT;
    for (long i = 0; i < clicks; ++i)
        Clicker(target.ready(p)).click();
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("%s: %ld clicks measured, %ld reached the handler\n", target.name, clicks, p.handler_calls - before);
    return p.handler_calls - before == clicks ? 0 : 1;
}

// What one click paints, widget by widget, after a few unlisted ones.
int list_paints(const Target& target)
{
    Program& p = program();
    for (int i = 0; i < 20; ++i)
        Clicker(target.ready(p)).click();
    p.paints.listing = true;
    std::printf("%s:\n", target.name);
    Clicker(target.ready(p)).click();
    p.paints.listing = false;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Program the_program;
    g_program = &the_program;
    if (argc == 3 && std::strncmp(argv[1], "--callgrind=", 12) == 0) {
        const Target* target = find_target(argv[1] + 12);
        if (!target) {
            std::fprintf(stderr, "click_cost_bench: no target %s\n", argv[1] + 12);
            return 2;
        }
        return callgrind_clicks(*target, std::atol(argv[2]));
    }
    if (argc == 2 && std::strncmp(argv[1], "--paints=", 9) == 0) {
        const Target* target = find_target(argv[1] + 9);
        return target ? list_paints(*target) : 2;
    }
    for (const Target& target : targets()) {
        benchmark::RegisterBenchmark(("click/" + std::string(target.name)).c_str(), click_cost, &target)
            ->Iterations(10000)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    bool tsv = argc > 1 && std::strcmp(argv[argc - 1], "--tsv") == 0;
    if (tsv)
        --argc;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Figures& figures : g_figures) {
        if (tsv)
            std::printf("click\t%s\t%.1f\t%.1f\t%ld\n", figures.name.c_str(), figures.median_us, figures.p99_us, figures.clicks);
    }
    return 0;
}
