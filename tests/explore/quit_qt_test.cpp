// Quitting the real program at any moment, on Qt's offscreen platform. Each test starts the
// program with the Qt runtime's run(), whose status main() returns, plays it from inside its
// event loop with real mouse clicks and keys, and quits: run() must return 0, with no message
// box and nothing logged after the quit.
//
// What Qt does while a message box or a modal window is up: both are application-modal, so Qt
// delivers no mouse press and no key to the main window; a click on Quit does nothing and the
// program goes on. A window manager's close box is refused the same way (Qt drops the close
// request of a window that a modal one blocks); that needs a real window manager and is checked
// end to end by quit_e2e.sh. Offscreen, the close box is the platform's close request for the
// window (QWindow::close), which is what a window manager sends when it is not blocked.

#include "tests/explore/invariants.h"
#include "tests/qt/qt_fixture.h"

#include "resources/texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace tappaloo::qt_testing {
namespace {

std::vector<std::string>* logged = nullptr;

void log_to_test(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (logged)
        logged->push_back(text.toStdString());
}

// Counts the message boxes that come up once armed.
class BoxCounter : public QObject {
public:
    bool armed = false;
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (armed && event->type() == QEvent::Show && qobject_cast<QMessageBox*>(object))
            ++shown;
        return false;
    }
};

class RealProgram {
public:
    RealProgram() { qApp->installEventFilter(&m_boxes); }
    ~RealProgram() { qApp->removeEventFilter(&m_boxes); }
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    FakeClock clock;
    platform::qt::QtRuntime runtime { clock.reader() };
    app::frm_Main main { runtime };
    RealWindow ui { runtime, main };

    // Runs the program and plays script from inside its event loop; returns run()'s status.
    // A script that has not ended the program within 30 s fails, and the window is unloaded.
    int run(const std::function<void()>& script)
    {
        std::vector<std::string> lines;
        logged = &lines;
        auto previous = qInstallMessageHandler(log_to_test);
        QTimer::singleShot(0, qApp, [&] {
            if (!QTest::qWaitForWindowExposed(ui.window()) || !QTest::qWaitForWindowActive(ui.window()))
                ADD_FAILURE() << "the main window did not come up";
            script();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the program did not end";
            main.unload();
        });
        watchdog.start(30000);
        int status = runtime.run(main);
        qInstallMessageHandler(previous);
        logged = nullptr;
        for (std::size_t i = m_logged_at_quit; i < lines.size() && m_quitting; ++i)
            ADD_FAILURE() << "logged after the quit: " << lines[i];
        return status;
    }

    // From now on no box may come up and nothing may be logged.
    void quitting()
    {
        m_quitting = true;
        m_boxes.armed = true;
        m_logged_at_quit = logged ? logged->size() : 0;
    }
    int boxes_after_quit() const { return m_boxes.shown; }

private:
    BoxCounter m_boxes;
    bool m_quitting = false;
    std::size_t m_logged_at_quit = 0;
};

struct Way {
    std::string name;
    std::function<void(RealProgram&)> quit;
};

void PrintTo(const Way& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<Way> ways {
    { "Quit", [](RealProgram& p) { p.ui.click("cmb_Close"); } },
    { "CloseBox", [](RealProgram& p) { p.ui.window()->windowHandle()->close(); } },
    { "EnterOnQuit", [](RealProgram& p) {
         for (int i = 0; i < 20 && p.ui.focused_name() != "cmb_Close"; ++i)
             p.ui.key(Qt::Key_Tab);
         EXPECT_EQ(p.ui.focused_name(), "cmb_Close");
         p.ui.key(Qt::Key_Return);
     } },
};

void start_stopwatch(RealProgram& p)
{
    p.ui.click_tab("SSTab1", 0);
    p.ui.pick("Combo6", 0);
    EXPECT_EQ(p.main.time_page.Combo6.text(), "10");
    p.ui.click("Command7");
    p.ui.click("Command6");
    p.clock.advance(p.runtime, std::chrono::milliseconds(60));
    EXPECT_GT(p.main.time_page.pgb_None2.value(), 0) << "the stopwatch ticks";
}

void start_gauge(RealProgram& p)
{
    p.ui.click_tab("SSTab1", 1);
    p.ui.type("Combo3", "200");
    p.ui.click("cmb_Setting2");
    p.ui.click("cmb_Start2");
    p.clock.advance(p.runtime, std::chrono::milliseconds(200));
    EXPECT_GT(p.main.count_page.Shape2.width(), 15) << "the gauge grows";
}

struct Moment {
    std::string name;
    std::function<void(RealProgram&)> reach;
};

void PrintTo(const Moment& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<Moment> moments {
    { "RightAfterStart", [](RealProgram&) {} },
    { "WhileTheStopwatchRuns", start_stopwatch },
    { "WhileTheGaugeRuns", start_gauge },
    { "WhileBothRun", [](RealProgram& p) { start_stopwatch(p); start_gauge(p); } },
};

class QuitTheRealProgram : public testing::TestWithParam<std::tuple<Moment, Way>> {};

TEST_P(QuitTheRealProgram, ends_with_status_0_and_no_message)
{
    // Not a structured binding: clang, which clang-tidy runs on, cannot capture one in a lambda.
    const auto& moment = std::get<0>(GetParam());
    const auto& way = std::get<1>(GetParam());
    RealProgram program;
    int status = program.run([&] {
        moment.reach(program);
        EXPECT_TRUE(explore::Invariants().check(program.main).empty());
        program.quitting();
        way.quit(program);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(program.runtime.ended());
    EXPECT_FALSE(program.main.loaded());
    EXPECT_EQ(program.boxes_after_quit(), 0);
    EXPECT_FALSE(program.runtime.waiting_for_tick()) << "no timer is left";
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitTheRealProgram, testing::Combine(testing::ValuesIn(moments), testing::ValuesIn(ways)),
                         [](const auto& row) { return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name; });

// A box or window that is up while a measurement runs on the other page: the click on Quit
// does not get through; once it is closed, Quit ends the program.
struct Blocking {
    std::string name;
    std::function<void(RealProgram&)> reach;
    std::string opener;
    int page; // the page to bring to the front before the opener is clicked; -1 for none
};

void PrintTo(const Blocking& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<Blocking> blockings {
    { "CountAttackExclamationWhileTheStopwatchRuns", start_stopwatch, "cmb_Setting2", 1 },
    { "CountExplanationWhileTheStopwatchRuns", start_stopwatch, "cmb_exp_Count", 1 },
    { "TimeExplanationWhileTheGaugeRuns", start_gauge, "cmb_exp_Time", 0 },
    { "VersionWindowWhileTheGaugeRuns", start_gauge, "cmb_Ver", -1 },
};

class QuitWhileABoxOrWindowIsUp : public testing::TestWithParam<Blocking> {};

TEST_P(QuitWhileABoxOrWindowIsUp, does_not_get_through_and_ends_the_program_once_it_is_closed)
{
    const auto& row = GetParam();
    RealProgram program;
    bool was_up = false;
    int status = program.run([&] {
        row.reach(program);
        if (row.page >= 0)
            program.ui.click_tab("SSTab1", row.page);
        when_modal([&](QWidget& modal) {
            was_up = true;
            program.ui.click("cmb_Close");
            process_events();
            EXPECT_FALSE(program.runtime.ended()) << "Quit got through";
            EXPECT_TRUE(modal.isVisible()) << "the box or window is still up";
            if (auto* box = qobject_cast<QMessageBox*>(&modal))
                press_ok(*box);
            else
                QTest::keyClick(modal.windowHandle(), Qt::Key_Return); // presses its only button
        });
        program.ui.click(row.opener);
        EXPECT_TRUE(was_up);
        program.quitting();
        program.ui.click("cmb_Close");
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(program.runtime.ended());
    EXPECT_EQ(program.boxes_after_quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Blockings, QuitWhileABoxOrWindowIsUp, testing::ValuesIn(blockings),
                         [](const auto& row) { return row.param.name; });

} // namespace
} // namespace tappaloo::qt_testing
