// The real program played long enough for a leak to show: the explanation and the version
// window opened and closed 1000 times each (by real clicks on their openers; closed in turn by a
// real click on their button, by Enter, or by the close box) and 100 measurements played, half
// time attacks to their record and half count attacks, most ended by STOP and some by the full
// gauge, with their message boxes answered by a real click on OK. It ends with Quit. Its ticks
// come on a fake clock through the runtime's real wake-up, so it waits for none. Run under
// valgrind by leak_check.sh, and under LeakSanitizer in the sanitizer build; it checks no
// behaviour of its own beyond what it needs to go on.

#include "tests/explore/invariants.h"
#include "tests/qt/qt_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace tappaloo::qt_testing {
namespace {

int from_environment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

class LeakDriver {
public:
    FakeClock clock;
    platform::qt::QtRuntime runtime { clock.reader() };
    app::frm_Main main { runtime };
    RealWindow ui { runtime, main };
    int windows_opened = 0;
    int measurements = 0;
    int boxes = 0;

    // Answers the next modal box or window from inside its event loop, as soon as the click
    // that opens it waits there; how depends on what it is and on the count.
    void answer_next()
    {
        QTimer::singleShot(0, qApp, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "nothing modal is up";
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                ++boxes;
                press_ok(*box);
                return;
            }
            QPointer<platform::qt::FormWindow> window = dynamic_cast<platform::qt::FormWindow*>(modal);
            if (!window || !window->form()) {
                ADD_FAILURE() << "an unknown modal window";
                modal->close();
                return;
            }
            ++windows_opened;
            RealWindow shown(runtime, *window->form());
            switch (windows_opened % 3) {
            case 0:
                window->windowHandle()->close(); // the close box
                break;
            case 1:
                // The version window's button lies outside it until its first tick has grown it.
                clock.pass_first_ticks(runtime, *window->form());
                shown.click("Command1");
                break;
            default:
                QTest::keyClick(window->windowHandle(), Qt::Key_Return);
                break;
            }
            // The window goes once the events after its closing are done; one that a key did
            // not close is closed by its close box.
            if (window && window->isVisible() && window->form() && window->form()->loaded())
                window->windowHandle()->close();
        });
    }

    void open_windows(int times)
    {
        for (int i = 0; i < times; ++i) {
            ui.click_tab("SSTab1", i % 2);
            answer_next();
            ui.click(i % 2 == 0 ? "cmb_exp_Time" : "cmb_exp_Count");
            answer_next();
            ui.click("cmb_Ver");
        }
    }

    void time_attack()
    {
        ui.click_tab("SSTab1", 0);
        if (main.time_page.Combo6.text().empty())
            ui.pick("Combo6", 0); // 10; RESET keeps it chosen
        ui.click("Command7");
        for (int i = 0; i < 9; ++i)
            ui.click("Command6");
        answer_next();
        ui.click("Command6"); // the record
        ui.click("Command5");
        ++measurements;
    }

    void count_attack(bool to_the_end)
    {
        ui.click_tab("SSTab1", 1);
        if (main.count_page.Combo3.text().empty())
            ui.type("Combo3", "200");
        ui.click("cmb_Setting2");
        for (int i = 0; i < 5; ++i)
            ui.click("cmb_Start2");
        if (to_the_end) {
            // The gauge fills six seconds after the first click, and its tick shows the record:
            // it is answered from inside that box's event loop.
            int before = boxes;
            when_modal(
                [this](QWidget& modal) {
                    if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                        ++boxes;
                        press_ok(*box);
                    }
                },
                20000);
            clock.advance(runtime, std::chrono::milliseconds(6000));
            EXPECT_GT(boxes, before) << "the gauge did not fill";
            process_events();
        } else {
            ui.click("cmb_Stop2");
        }
        ui.click("cmb_Reset2");
        ++measurements;
    }
};

TEST(LeakDriver, plays_the_real_program_long_and_quits)
{
    int openings = from_environment("TAPPALOO_LEAK_OPENINGS", 1000);
    int games = from_environment("TAPPALOO_LEAK_MEASUREMENTS", 100);
    LeakDriver driver;
    QTimer::singleShot(0, qApp, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(driver.ui.window()));
        driver.open_windows(openings);
        for (int i = 0; i < games; ++i) {
            if (i % 2 == 0)
                driver.time_attack();
            else
                driver.count_attack(i % 25 == 1);
            EXPECT_TRUE(explore::Invariants().check(driver.main).empty()) << "after measurement " << i + 1;
        }
        driver.ui.click("cmb_Close");
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the program did not end";
        driver.main.unload();
    });
    watchdog.start(3600 * 1000);
    EXPECT_EQ(driver.runtime.run(driver.main), 0);
    std::cout << "leak driver: " << driver.windows_opened << " windows opened and closed, " << driver.measurements
              << " measurements played, " << driver.boxes << " message boxes answered, then Quit" << std::endl;
    EXPECT_EQ(driver.windows_opened, 2 * openings);
    EXPECT_EQ(driver.measurements, games);
}

} // namespace
} // namespace tappaloo::qt_testing
