// Keys held on a focused button, as the X server delivers them: a held key repeats as pairs of a
// release and a press with the same timestamp. Qt marks a pair as auto-repeat only when it finds
// the press already waiting behind the release; on a busy machine the press comes a turn of the
// event loop later, and the release looks real. Each row delivers its key events one per turn of
// the event loop, with their timestamps, and counts the presses of the button: a held Space
// presses once, on its real release; Enter presses at every press, repeats included. A release
// held back to be told from the auto-repeat's is settled before a tick or another control can
// change the button: the count attack's last release just before the gauge's final tick counts.

#include "resources/count_attack_texts.h"
#include "resources/texts.h"
#include "resources/time_attack_texts.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/ticks_under_load.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tappaloo::qt_testing {
namespace {

struct KeyStep {
    QEvent::Type type;
    Qt::Key key;
    quint64 timestamp;
    bool auto_repeat = false;
};

struct HeldKeys {
    std::string name;
    std::vector<KeyStep> steps;
    int presses;
};

void PrintTo(const HeldKeys& row, std::ostream* out)
{
    *out << row.name;
}

// A key held from down until up, repeating every 40 ms after 660 ms, as X's default auto-repeat
// does; marked tells whether Qt recognised the pairs.
std::vector<KeyStep> held(Qt::Key key, quint64 down, quint64 up, bool marked)
{
    std::vector<KeyStep> steps { { QEvent::KeyPress, key, down } };
    for (quint64 at = down + 660; at < up; at += 40) {
        steps.push_back({ QEvent::KeyRelease, key, at, marked });
        steps.push_back({ QEvent::KeyPress, key, at, marked });
    }
    steps.push_back({ QEvent::KeyRelease, key, up });
    return steps;
}

std::vector<KeyStep> tapped(Qt::Key key, std::vector<quint64> downs)
{
    std::vector<KeyStep> steps;
    for (quint64 down : downs) {
        steps.push_back({ QEvent::KeyPress, key, down });
        steps.push_back({ QEvent::KeyRelease, key, down + 60 });
    }
    return steps;
}

int repeats(quint64 down, quint64 up)
{
    int count = 0;
    for (quint64 at = down + 660; at < up; at += 40)
        ++count;
    return count;
}

class HeldKeysOnAButton : public QtMainFixture, public testing::WithParamInterface<HeldKeys> {};

TEST_P(HeldKeysOnAButton, PressItAsOftenAsThePlatformDoes)
{
    int presses = 0;
    main.cmb_Ver.on_click = [&] { ++presses; };
    ASSERT_EQ(ui.focused_name(), "cmb_Ver");
    auto* button = dynamic_cast<platform::qt::ButtonWidget*>(ui.widget("cmb_Ver"));
    ASSERT_NE(button, nullptr);

    const auto& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const KeyStep& step = steps[i];
        QString text = step.key == Qt::Key_Space ? " " : "\r";
        QKeyEvent event(step.type, step.key, Qt::NoModifier, text, step.auto_repeat);
        event.setTimestamp(step.timestamp);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
        // The next event comes in another turn of the event loop.
        QCoreApplication::processEvents();
        if (step.key == Qt::Key_Space && i + 1 < steps.size() && steps[i + 1].type == QEvent::KeyPress
            && steps[i + 1].timestamp == step.timestamp) {
            EXPECT_EQ(presses, 0) << "an auto-repeated release at " << step.timestamp << " pressed the button";
        }
    }
    EXPECT_TRUE(wait_until([&] { return presses >= GetParam().presses && !button->release_waiting(); }));
    process_events();
    EXPECT_EQ(presses, GetParam().presses);
    EXPECT_FALSE(button->isDown());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, HeldKeysOnAButton,
    testing::Values(
        HeldKeys { "space_held_pairs_taken_for_real", held(Qt::Key_Space, 1000, 2200, false), 1 },
        HeldKeys { "space_held_pairs_recognised", held(Qt::Key_Space, 1000, 2200, true), 1 },
        HeldKeys { "space_tapped_three_times", tapped(Qt::Key_Space, { 100, 300, 500 }), 3 },
        HeldKeys { "enter_held_pairs_taken_for_real", held(Qt::Key_Return, 1000, 2200, false),
                   1 + repeats(1000, 2200) },
        HeldKeys { "enter_held_pairs_recognised", held(Qt::Key_Return, 1000, 2200, true), 1 + repeats(1000, 2200) },
        HeldKeys { "space_then_enter", { { QEvent::KeyPress, Qt::Key_Space, 100 }, { QEvent::KeyRelease, Qt::Key_Space, 160 },
                                         { QEvent::KeyPress, Qt::Key_Return, 161 } },
                   2 }),
    [](const auto& row) { return row.param.name; });
// clang-format on

// A release that Qt hands over without a timestamp cannot be told from the auto-repeat's; it
// counts at once, as before.
TEST_F(QtMainFixture, a_space_release_without_a_timestamp_presses_at_once)
{
    int presses = 0;
    main.cmb_Ver.on_click = [&] { ++presses; };
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(QApplication::focusWidget(), &down);
    QApplication::sendEvent(QApplication::focusWidget(), &up);
    EXPECT_EQ(presses, 1);
}

// A Space key event with its timestamp, to the focused widget (once the button that had the
// focus is disabled, wherever the focus went), handled in a turn of the event loop of its own.
void send_space(QEvent::Type type, quint64 timestamp, QWidget& window)
{
    QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, " ");
    event.setTimestamp(timestamp);
    QWidget* focus = QApplication::focusWidget();
    QApplication::sendEvent(focus ? focus : &window, &event);
    QCoreApplication::processEvents();
}

// Space on the count attack's click button against the gauge's ticks, on the fake clock. The
// gauge runs 200 ms a tick and ends on its 30th, at 6000 ms after the first click, which is a
// mouse click; each row then passes time and sends Space as the X server does.
struct GaugeStep {
    enum Kind {
        Pass,      // value: milliseconds of the fake clock
        Press,     // value: the key event's timestamp
        Release,   // value: the key event's timestamp
        ClickStop, // STOP clicked by an automation tool, straight through the widget
    } kind;
    int value = 0;
};

struct SpaceAgainstTicks {
    std::string name;
    std::vector<GaugeStep> steps;
    int total;
    bool record; // the gauge ends in the record message; otherwise the measurement was stopped
};

void PrintTo(const SpaceAgainstTicks& row, std::ostream* out)
{
    *out << row.name;
}

class SpaceAgainstTheGaugeTicks : public QtMainFixture, public testing::WithParamInterface<SpaceAgainstTicks> {
protected:
    int total() const { return std::stoi(main.count_page.Label11.caption()); }
};

TEST_P(SpaceAgainstTheGaugeTicks, CountEveryRealReleaseBeforeTheTickThatFollows)
{
    const SpaceAgainstTicks& row = GetParam();
    ui.click_tab("SSTab1", 1);
    testing_support::choose(main.count_page.Combo3, "200");
    ui.click("cmb_Setting2");
    ASSERT_TRUE(main.count_page.cmb_Start2.enabled());
    std::optional<std::string> record;
    std::string total_under_record;
    if (row.record) {
        when_modal([&](QWidget& modal) {
            auto& box = dynamic_cast<QMessageBox&>(modal);
            record = box.text().toStdString();
            total_under_record = main.count_page.Label11.caption();
            press_ok(box);
        });
    }
    ui.click("cmb_Start2");
    ASSERT_EQ(ui.focused_name(), "cmb_Start2");
    auto* button = dynamic_cast<platform::qt::ButtonWidget*>(ui.widget("cmb_Start2"));
    ASSERT_NE(button, nullptr);

    int total_before_release = total();
    int last_release = -1;
    for (const GaugeStep& step : row.steps) {
        switch (step.kind) {
        case GaugeStep::Pass:
            pass_time(std::chrono::milliseconds(step.value));
            break;
        case GaugeStep::Press:
        case GaugeStep::Release: {
            bool press = step.kind == GaugeStep::Press;
            if (!press) {
                total_before_release = total();
                last_release = step.value;
            }
            send_space(press ? QEvent::KeyPress : QEvent::KeyRelease, static_cast<quint64>(step.value), *ui.window());
            if (press && step.value == last_release) {
                EXPECT_EQ(total(), total_before_release) << "the auto-repeated release at " << step.value << " clicked";
            }
            break;
        }
        case GaugeStep::ClickStop:
            ui.button("cmb_Stop2")->click();
            break;
        }
    }
    EXPECT_TRUE(wait_until([&] { return !button->release_waiting(); }));
    process_events();
    if (row.record) {
        pass_time(std::chrono::milliseconds(200));
        EXPECT_TRUE(wait_until([&] { return record.has_value(); }));
        // clang-format off
        EXPECT_EQ(record.value_or(""), std::string(texts::record_prefix) + std::to_string(row.total)
                                           + std::string(texts::count_attack::record_suffix));
        // clang-format on
        EXPECT_EQ(total_under_record, std::to_string(row.total)) << "the total when the record came";
        EXPECT_EQ(main.count_page.Shape2.width(), 5950);
    } else {
        EXPECT_TRUE(main.count_page.cmb_Reset2.enabled()) << "the measurement was stopped";
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
    EXPECT_EQ(total(), row.total);
    EXPECT_FALSE(main.count_page.cmb_Start2.enabled());
}

using Step = GaugeStep;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Gauge, SpaceAgainstTheGaugeTicks,
    testing::Values(
        // Released 3 ms before the final tick: the tick comes during the wait and would disable
        // the button and open the record before the click.
        SpaceAgainstTicks { "a_release_3_ms_before_the_final_tick_counts",
                            { { Step::Pass, 5900 }, { Step::Press, 1000 }, { Step::Pass, 97 }, { Step::Release, 1097 },
                              { Step::Pass, 10 } },
                            2, true },
        // Held past the 5600 ms tick, which falls between a repeat's release and its press; the
        // real release comes before the final tick.
        SpaceAgainstTicks { "an_auto_repeat_pair_around_a_tick_does_not_click",
                            { { Step::Pass, 4900 }, { Step::Press, 1000 }, { Step::Pass, 690 }, { Step::Release, 1690 },
                              { Step::Pass, 20 }, { Step::Press, 1690 }, { Step::Pass, 280 }, { Step::Release, 1990 } },
                            2, true },
        // Held through the final tick: the measurement ends with the key still down, and the
        // release after it presses a disabled button.
        SpaceAgainstTicks { "held_through_the_final_tick_the_release_does_not_click",
                            { { Step::Pass, 5300 }, { Step::Press, 1000 }, { Step::Pass, 690 }, { Step::Release, 1690 },
                              { Step::Pass, 20 }, { Step::Press, 1690 }, { Step::Pass, 200 }, { Step::Release, 1910 } },
                            1, true },
        // STOP disables the click button: the release before it counts first.
        SpaceAgainstTicks { "a_release_before_another_controls_click_counts",
                            { { Step::Pass, 3000 }, { Step::Press, 1000 }, { Step::Pass, 60 }, { Step::Release, 1060 },
                              { Step::ClickStop } },
                            2, false }),
    [](const auto& row) { return row.param.name; });
// clang-format on

// The time attack's last click by Space, released 5 ms before the tick that makes a stopwatch
// second: the record is the time at the release, without the tick that fell due while the
// release waited.
TEST_F(QtMainFixture, the_last_space_release_stops_the_stopwatch_before_the_tick_that_follows)
{
    auto& page = main.time_page;
    testing_support::choose(page.Combo6, "10");
    ui.click("Command7");
    std::string record;
    when_modal([&](QWidget& modal) {
        auto& box = dynamic_cast<QMessageBox&>(modal);
        record = box.text().toStdString();
        press_ok(box);
    });
    for (int click = 1; click <= 9; ++click)
        ui.click("Command6");
    ASSERT_EQ(ui.focused_name(), "Command6");
    auto* button = dynamic_cast<platform::qt::ButtonWidget*>(ui.widget("Command6"));
    ASSERT_NE(button, nullptr);
    pass_time(std::chrono::milliseconds(570));
    send_space(QEvent::KeyPress, 1000, *ui.window());
    pass_time(std::chrono::milliseconds(25));
    send_space(QEvent::KeyRelease, 1025, *ui.window());
    ASSERT_EQ(testing_support::stopwatch_ticks(page), 9);
    std::string at_release = page.Label22.caption();
    pass_time(std::chrono::milliseconds(10));
    EXPECT_TRUE(wait_until([&] { return !record.empty(); }));
    EXPECT_EQ(record, std::string(texts::record_prefix) + at_release + std::string(texts::time_attack::record_suffix));
    EXPECT_EQ(testing_support::stopwatch_ticks(page), 9);
    EXPECT_EQ(page.Label14.caption(), "0");
    EXPECT_FALSE(button->release_waiting());
}

} // namespace
} // namespace tappaloo::qt_testing
