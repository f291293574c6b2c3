#pragma once

// Real-window tests: forms on the Qt runtime, shown offscreen, driven with real QTest mouse
// clicks and key presses. A test binary that uses this links tappaloo_qt_test_support, whose
// main() makes the QApplication (offscreen unless QT_QPA_PLATFORM says otherwise).
//
//   class MyTest : public tappaloo::qt_testing::QtMainFixture {};
//   TEST_F(MyTest, the_toggle_locks_the_list)
//   {
//       ui.click("Command7");                       // a real mouse click at the widget's centre
//       EXPECT_EQ(ui.button("Command7")->text(), "再 設 定 ！");
//   }
//
// A click that opens a modal window or message box does not return until it is closed: say
// beforehand what to do while it is open, with when_modal.

#include "app/frm_Main.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/widgets.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>

namespace tappaloo::qt_testing {

// The Qt runtime's clock in a test's hands: time passes only when the test says so, and the
// runtime's own wake-up (its one QTimer, armed for the next due tick) delivers the ticks. Tests
// see ticks this way and never wait for them in real time.
//
//   FakeClock clock;
//   platform::qt::QtRuntime runtime { clock.reader() };
//   clock.advance(runtime, std::chrono::milliseconds(600)); // ten stopwatch ticks
class FakeClock {
public:
    using TimePoint = platform::TickSchedule::TimePoint;

    // What the runtime reads as its clock; the clock must outlive the runtime.
    platform::qt::QtRuntime::Now reader()
    {
        return [this] { return m_now; };
    }
    TimePoint now() const { return m_now; }
    TimePoint start() const { return m_start; }
    // The time passed since the clock was made.
    std::chrono::milliseconds elapsed() const;

    // Time passes with the program idle: each tick is delivered when it falls due, with the
    // clock reading its due time, and the runtime is woken once more at the end, so that a tick
    // delivered too early shows. Called inside a handler (a box held open), the ticks of the
    // other timers come meanwhile.
    void advance(platform::qt::QtRuntime& runtime, std::chrono::milliseconds span);
    // The program was held up for span (a long handler, a slow machine): the ticks missed
    // meanwhile all come at once when it gets back.
    void stall(platform::qt::QtRuntime& runtime, std::chrono::milliseconds span);
    // The clock moves on while the program is held up and nothing wakes it.
    void jump(std::chrono::milliseconds span) { m_now += span; }
    // The time to the first tick of each of the form's running timers (the version window
    // grows on its first), and the events that follow.
    void pass_first_ticks(platform::qt::QtRuntime& runtime, const platform::Form& form);

private:
    bool deliver_due(platform::qt::QtRuntime& runtime);

    TimePoint m_start = TimePoint {} + std::chrono::hours(1);
    TimePoint m_now = m_start;
};

// Finds and drives the widgets of one form's window by the names of its controls.
class RealWindow {
public:
    RealWindow(platform::qt::QtRuntime& runtime, const platform::Form& form);

    // The form's window while the form is loaded; nullptr afterwards.
    platform::qt::FormWindow* window() const;
    // The widget drawing the named control; fails the test when there is none.
    QWidget* widget(std::string_view name) const;
    QPushButton* button(std::string_view name) const;
    QComboBox* combo(std::string_view name) const;
    platform::qt::BarWidget* bar(std::string_view name) const;
    QGroupBox* frame(std::string_view name) const;
    platform::qt::LabelWidget* label(std::string_view name) const;
    platform::qt::TabWidget* tabs(std::string_view name) const;
    // The named widget's rect in the window's client coordinates.
    QRect rect_in_window(std::string_view name) const;

    // A real left click at the centre of the named control's widget (or at a point of it).
    void click(std::string_view name) const;
    void click_at(std::string_view name, QPoint point) const;
    // A real click on a tab of the named tab control.
    void click_tab(std::string_view name, int index) const;
    // Opens the named combo box's list and clicks an entry, as the player picks one.
    void pick(std::string_view name, int index) const;
    // Focuses the named editable combo box, selects its text and types text over it.
    void type(std::string_view name, const QString& text) const;
    // A key press and release sent to the window, which gives it to the focused widget.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // The control whose widget has Qt's keyboard focus, by name; empty for none.
    std::string focused_name() const;

private:
    platform::qt::QtRuntime& m_runtime;
    const platform::Form& m_form;
};

// Runs during, once, as soon as a modal window or message box other than the ones already open
// is up and active; it runs inside that window's event loop, while the click that opened it
// waits. It must close the modal window (or leave it to a later when_modal) for the click to
// return: one left open with no watcher pending fails the test after 5 s and is closed. A
// watcher that sees no modal window gives up after timeout_ms and fails the test.
void when_modal(std::function<void(QWidget& modal)> during, int timeout_ms = 10000);
// Closes the open message box with a real click on its OK button.
void press_ok(QMessageBox& box);
// Processes events until condition holds or timeout_ms has passed; returns the condition.
// The bound is only a safety net: tests wait for events, never for a time.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = 10000);
// Processes the events that are due now, a few rounds, without waiting.
void process_events();

// Runs form as the program runs it and calls act from inside its event loop once the window is
// exposed. Returns run's status.
inline int run_and(platform::qt::QtRuntime& runtime, platform::Form& form, const std::function<void()>& act)
{
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(runtime.window(form)));
        act();
    });
    return runtime.run(form);
}

// Checks that the text of a button, a frame or a label fits the box the widget's style draws it
// in. Returns whether the widget was one of those kinds; any other is left alone.
inline bool expect_text_unclipped(QWidget& widget)
{
    QFontMetrics metrics(widget.font());
    if (auto* button = dynamic_cast<QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QRect box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(metrics.horizontalAdvance(button->text()), box.width());
        EXPECT_LE(metrics.height(), box.height());
        return true;
    }
    if (auto* frame = dynamic_cast<QGroupBox*>(&widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        EXPECT_LE(metrics.horizontalAdvance(frame->title()), label.width());
        EXPECT_LE(label.right(), frame->width() - 1);
        return true;
    }
    if (auto* label = dynamic_cast<platform::qt::LabelWidget*>(&widget)) {
        QSize extent = label->text_extent();
        EXPECT_LE(extent.width(), label->text_box().width());
        EXPECT_LE(extent.height(), label->text_box().height());
        return true;
    }
    return false;
}

// Checks that what every label shown in the window draws stays clear of its neighbours: its
// text (the pixels drawn, not the advances) neither touches nor crosses the box of another control
// beside it in the same container (of another label: its text, or its border where it has one);
// its opaque box paints over no control stacked below it; and inside a frame neither its text nor
// its opaque box reaches the frame's border.
void expect_labels_clear_of_neighbours(const platform::qt::FormWindow& window);

// The main window on the Qt runtime, loaded and shown offscreen as at start-up, with the focus
// where the window opens with it. Its ticks come on a fake clock, as the test passes the time;
// only the one real-time smoke test runs on the steady clock.
class QtMainFixture : public ::testing::Test {
protected:
    enum class Ticks {
        OnAFakeClock,
        InRealTime,
    };
    explicit QtMainFixture(Ticks ticks = Ticks::OnAFakeClock);

    // Time passes with the program idle, every tick delivered when it falls due.
    void pass_time(std::chrono::milliseconds span) { clock.advance(runtime, span); }
    void pass_first_ticks(const platform::Form& form) { clock.pass_first_ticks(runtime, form); }

    FakeClock clock;
    platform::qt::QtRuntime runtime;
    app::frm_Main main { runtime };
    RealWindow ui { runtime, main };
};

} // namespace tappaloo::qt_testing
