// Keys held on a focused button, as the X server delivers them: a held key repeats as pairs of a
// release and a press with the same timestamp. Qt marks a pair as auto-repeat only when it finds
// the press already waiting behind the release; on a busy machine the press comes a turn of the
// event loop later, and the release looks real. Each row delivers its key events one per turn of
// the event loop, with their timestamps, and counts the presses of the button: a held Space
// presses once, on its real release; Enter presses at every press, repeats included.

#include "tests/qt/qt_fixture.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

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

} // namespace
} // namespace tappaloo::qt_testing
