// Every route by which a change can reach a control, tried on every kind of control the player
// can change, in the real window: typing, pasting, the input method, the wheel, the mouse, and
// the accessibility interfaces a screen reader or an automation tool uses (setting a value or a
// text, inserting, replacing and deleting text, opening a list, selecting in it, pressing). A
// control that can be used takes what its route gives; one that is disabled, inside a disabled
// frame, on the page behind or behind a modal box refuses it, and its widget goes on showing the
// control's state. Then the count attack that used to stop on an assertion when the locked
// amplification field was set through the accessibility interface: it goes on as if nothing came.

#include "tests/qt/qt_fixture.h"

#include "count_attack/page_state.h"
#include "platform/qt/form_window.h"
#include "resources/count_attack_texts.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;

enum class How {
    Usable,          // enabled, on the page in front
    Disabled,        // the control itself disabled
    InDisabledFrame, // the frame around it disabled, as the settings toggles do
    OnPageBehind,    // the other page in front
};

std::string how_name(How how)
{
    switch (how) {
    case How::Usable: return "Usable";
    case How::Disabled: return "Disabled";
    case How::InDisabledFrame: return "InDisabledFrame";
    case How::OnPageBehind: return "OnPageBehind";
    }
    return "?";
}

class RouteFixture;

struct Route {
    std::string name;
    std::string control;
    std::function<void(RouteFixture&)> attempt;
    bool changes_a_usable_control;
    std::vector<How> hows;
};

void PrintTo(const std::tuple<Route, How>& row, std::ostream* out)
{
    *out << std::get<0>(row).name << " " << how_name(std::get<1>(row));
}

QAccessibleInterface* interface_of(QObject* object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

class RouteFixture : public QtMainFixture {
public:
    RouteFixture()
    {
        main.count_page.Combo3.set_text("50");
        main.time_page.Combo6.choose(3); // "50"
        for (CommandButton* button : { &main.time_page.Command7, &main.cmb_Ver })
            button->on_click = [this, button] { ++presses[button->name()]; };
    }

    RealWindow& window() { return ui; }

    Control& control(const std::string& name)
    {
        for (Control* control : main.controls()) {
            if (control->name() == name)
                return *control;
        }
        throw std::runtime_error("no control " + name);
    }

    int page_of(const Control& control) const
    {
        for (const Control* c = &control; c; c = c->parent()) {
            if (auto* page = dynamic_cast<const TabPage*>(c))
                return page->index();
        }
        return -1;
    }

    // What the player could have changed of the control.
    std::string state(const std::string& name)
    {
        Control& c = control(name);
        if (auto* combo = dynamic_cast<ComboBox*>(&c))
            return combo->text() + " #" + std::to_string(combo->list_index());
        if (auto* tabs = dynamic_cast<TabControl*>(&c))
            return "page " + std::to_string(tabs->current());
        if (dynamic_cast<CommandButton*>(&c))
            return std::to_string(presses[name]) + " presses";
        if (auto* bar = dynamic_cast<ProgressBar*>(&c))
            return std::to_string(bar->value());
        if (dynamic_cast<Shape*>(&c))
            return std::to_string(c.width());
        return c.caption();
    }

    // Whether the widget shows the control's state.
    void expect_widget_shows_control(const std::string& name)
    {
        Control& c = control(name);
        if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
            QComboBox* widget = ui.combo(name);
            if (combo->style() == ComboStyle::Editable)
                EXPECT_EQ(widget->lineEdit()->text().toStdString(), combo->text());
            else
                EXPECT_EQ(widget->currentIndex(), combo->list_index());
            EXPECT_FALSE(widget->view()->isVisible()) << "the list stays closed";
        } else if (auto* tabs = dynamic_cast<TabControl*>(&c)) {
            EXPECT_EQ(ui.tabs(name)->current(), tabs->current());
        } else if (dynamic_cast<CommandButton*>(&c)) {
            EXPECT_FALSE(ui.button(name)->isDown());
        } else if (dynamic_cast<Label*>(&c)) {
            EXPECT_EQ(ui.label(name)->text().toStdString(), c.caption());
            EXPECT_EQ(interface_of(ui.widget(name))->text(QAccessible::Name).toStdString(), c.caption());
        }
    }

    void make(How how, Control& target)
    {
        int page = page_of(target);
        if (page >= 0)
            ui.click_tab("SSTab1", how == How::OnPageBehind ? 1 - page : page);
        if (how == How::Disabled)
            target.set_enabled(false);
        if (how == How::InDisabledFrame)
            target.parent()->set_enabled(false);
    }

    QAccessibleEditableTextInterface* field_text(const char* name)
    {
        QAccessibleInterface* field = interface_of(ui.combo(name)->lineEdit());
        return field ? field->editableTextInterface() : nullptr;
    }

    // A press through a reader comes from the event loop a moment later, as Qt's buttons do it.
    void press_through_reader(const std::string& name)
    {
        interface_of(ui.widget(name))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        wait_until([&] { return presses[name] > 0; }, 300);
    }

    // Opens the list through the reader and, if it opened, picks its second entry by mouse.
    void open_list_and_pick(const std::string& name)
    {
        QComboBox* combo = ui.combo(name);
        interface_of(combo)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        if (!combo->view()->isVisible())
            return;
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QAbstractItemView* view = combo->view();
        QRect item = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        wait_until([&] { return !view->isVisible(); });
    }

    void wheel(const std::string& name)
    {
        QWidget* widget = ui.widget(name);
        QPointF at = widget->rect().center();
        QWheelEvent turn(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &turn);
    }

    std::map<std::string, int> presses;
};

const std::vector<How> all_hows { How::Usable, How::Disabled, How::InDisabledFrame, How::OnPageBehind };
const std::vector<How> not_framed { How::Usable, How::Disabled, How::OnPageBehind };

// clang-format off
std::vector<Route> routes()
{
    return {
        // The amplification field, an editable list.
        { "field_typed", "Combo3", [](RouteFixture& f) { QTest::keyClicks(f.window().combo("Combo3")->lineEdit(), "7"); }, true, all_hows },
        { "field_pasted", "Combo3",
          [](RouteFixture& f) {
              QGuiApplication::clipboard()->setText("77");
              QTest::keyClick(f.window().combo("Combo3")->lineEdit(), Qt::Key_V, Qt::ControlModifier);
          },
          true, all_hows },
        { "field_input_method", "Combo3",
          [](RouteFixture& f) {
              QInputMethodEvent commit;
              commit.setCommitString(QString::fromUtf8("７"));
              QApplication::sendEvent(f.window().combo("Combo3")->lineEdit(), &commit);
          },
          true, all_hows },
        { "field_value_by_reader", "Combo3",
          [](RouteFixture& f) { interface_of(f.window().combo("Combo3")->lineEdit())->setText(QAccessible::Value, "abc"); }, true,
          all_hows },
        { "field_text_inserted_by_reader", "Combo3", [](RouteFixture& f) { f.field_text("Combo3")->insertText(0, "9"); },
          true, all_hows },
        { "field_text_replaced_by_reader", "Combo3",
          [](RouteFixture& f) { f.field_text("Combo3")->replaceText(0, 2, "abc"); }, true, all_hows },
        { "field_text_deleted_by_reader", "Combo3", [](RouteFixture& f) { f.field_text("Combo3")->deleteText(0, 1); },
          true, all_hows },
        { "list_value_by_reader", "Combo3",
          [](RouteFixture& f) { interface_of(f.window().combo("Combo3"))->setText(QAccessible::Value, "abc"); }, false,
          all_hows },
        { "list_opened_by_reader_and_picked", "Combo3", [](RouteFixture& f) { f.open_list_and_pick("Combo3"); }, true,
          all_hows },
        { "field_wheel", "Combo3", [](RouteFixture& f) { f.wheel("Combo3"); }, true, all_hows },
        // The target list, a drop-down list.
        { "list_opened_by_reader_and_picked", "Combo6", [](RouteFixture& f) { f.open_list_and_pick("Combo6"); }, true,
          all_hows },
        { "list_wheel", "Combo6", [](RouteFixture& f) { f.wheel("Combo6"); }, true, all_hows },
        { "list_arrow_key", "Combo6", [](RouteFixture& f) { QTest::keyClick(f.window().combo("Combo6"), Qt::Key_Down); }, true,
          all_hows },
        { "list_row_selected_by_reader", "Combo6",
          [](RouteFixture& f) {
              QAccessibleInterface* list = interface_of(f.window().combo("Combo6"))->child(0);
              if (list && list->tableInterface())
                  list->tableInterface()->selectRow(5);
          },
          false, all_hows },
        // A button.
        { "button_pressed_by_reader", "Command7", [](RouteFixture& f) { f.press_through_reader("Command7"); }, true,
          not_framed },
        { "button_return_key", "Command7", [](RouteFixture& f) { QTest::keyClick(f.window().button("Command7"), Qt::Key_Return); },
          true, not_framed },
        { "button_mouse", "Command7", [](RouteFixture& f) { QTest::mouseClick(f.window().button("Command7"), Qt::LeftButton); },
          true, not_framed },
        // The tab row: it is never on a page of its own.
        { "tab_pressed_by_reader", "SSTab1",
          [](RouteFixture& f) {
              interface_of(f.window().widget("SSTab1"))->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
          },
          true, { How::Usable, How::Disabled } },
        { "tab_arrow_key", "SSTab1", [](RouteFixture& f) { QTest::keyClick(f.window().widget("SSTab1"), Qt::Key_Right); }, true,
          { How::Usable, How::Disabled } },
        // What shows a state but takes none.
        { "bar_value_by_reader", "pgb_One",
          [](RouteFixture& f) { interface_of(f.window().widget("pgb_One"))->valueInterface()->setCurrentValue(5); }, false,
          { How::Usable } },
        { "gauge_value_by_reader", "Shape2",
          [](RouteFixture& f) { interface_of(f.window().widget("Shape2"))->valueInterface()->setCurrentValue(3000); }, false,
          { How::Usable } },
        { "label_renamed_by_reader", "Label11",
          [](RouteFixture& f) { interface_of(f.window().widget("Label11"))->setText(QAccessible::Name, "999"); }, false,
          { How::Usable } },
        { "button_renamed_by_reader", "cmb_Ver",
          [](RouteFixture& f) { interface_of(f.window().widget("cmb_Ver"))->setText(QAccessible::Name, "x"); }, false,
          { How::Usable } },
    };
}
// clang-format on

std::vector<std::tuple<Route, How>> rows()
{
    std::vector<std::tuple<Route, How>> all;
    for (const Route& route : routes()) {
        for (How how : route.hows)
            all.emplace_back(route, how);
    }
    return all;
}

class EveryRoute : public RouteFixture, public testing::WithParamInterface<std::tuple<Route, How>> {};

TEST_P(EveryRoute, ReachesOnlyAControlThePlayerCouldUse)
{
    const Route& route = std::get<0>(GetParam());
    How how = std::get<1>(GetParam());
    Control& target = control(route.control);
    make(how, target);
    std::string before = state(route.control);
    std::string accessible_name = interface_of(ui.widget(route.control))->text(QAccessible::Name).toStdString();

    route.attempt(*this);
    process_events();

    bool changes = how == How::Usable && route.changes_a_usable_control;
    if (changes)
        EXPECT_NE(state(route.control), before) << "the route works on a usable control";
    else
        EXPECT_EQ(state(route.control), before);
    expect_widget_shows_control(route.control);
    if (!changes) {
        EXPECT_EQ(interface_of(ui.widget(route.control))->text(QAccessible::Name).toStdString(), accessible_name);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryRoute, testing::ValuesIn(rows()), [](const auto& row) {
    return std::get<0>(row.param).name + "_" + std::get<0>(row.param).control + "_" + how_name(std::get<1>(row.param));
});

// A press through the reader lands a moment later; a button disabled meanwhile does not click.
TEST_F(RouteFixture, a_press_that_lands_after_the_button_was_disabled_is_refused)
{
    interface_of(ui.widget("Command7"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    main.time_page.Command7.set_enabled(false);
    EXPECT_FALSE(wait_until([&] { return presses["Command7"] > 0; }, 300));
    EXPECT_FALSE(ui.button("Command7")->isDown());
}

// While a message box is up, the window behind it takes nothing from a reader either.
TEST_F(RouteFixture, a_window_behind_a_message_box_refuses_the_reader)
{
    // The toggle with the field empty brings its message.
    main.count_page.Combo3.set_text("");
    ui.click_tab("SSTab1", 1);
    bool tried = false;
    when_modal([&](QWidget& modal) {
        field_text("Combo3")->insertText(0, "50");
        interface_of(ui.widget("cmb_Ver"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        interface_of(ui.widget("SSTab1"))->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        wait_until([&] { return presses["cmb_Ver"] > 0; }, 300);
        EXPECT_EQ(main.count_page.Combo3.text(), "");
        EXPECT_EQ(ui.combo("Combo3")->currentText(), "");
        EXPECT_EQ(presses["cmb_Ver"], 0);
        EXPECT_EQ(main.SSTab1.current(), 1);
        tried = true;
        press_ok(*dynamic_cast<QMessageBox*>(&modal));
    });
    ui.click("cmb_Setting2");
    EXPECT_TRUE(tried);
    field_text("Combo3")->insertText(0, "50");
    EXPECT_EQ(main.count_page.Combo3.text(), "50") << "once the box is closed the field takes it";
}

// The locked amplification field set through the reader during a count attack stopped the
// program on an assertion at the next click or tick. The measurement goes on as if nothing came.
class LockedAmplificationField : public QtMainFixture {};

TEST_F(LockedAmplificationField, set_through_the_reader_during_a_count_attack_changes_nothing)
{
    auto& page = main.count_page;
    ui.click_tab("SSTab1", 1);
    ui.type("Combo3", "50");
    ui.click("cmb_Setting2");
    ui.click("cmb_Start2");
    ASSERT_EQ(count_attack::page_state(page), count_attack::PageState::Running);

    QLineEdit* field = ui.combo("Combo3")->lineEdit();
    QAccessibleInterface* reader = interface_of(field);
    reader->setText(QAccessible::Value, "abc");
    reader->editableTextInterface()->replaceText(0, 2, "0");
    reader->editableTextInterface()->insertText(0, "x");
    reader->editableTextInterface()->deleteText(0, 2);
    EXPECT_EQ(page.Combo3.text(), "50");
    EXPECT_EQ(field->text(), "50") << "the field shows the locked value";

    for (int click = 2; click <= 5; ++click)
        ui.click("cmb_Start2");
    EXPECT_EQ(page.Label11.caption(), "5");
    EXPECT_EQ(page.Timer2.interval(), 50);
    pass_time(std::chrono::milliseconds(100));
    EXPECT_EQ(page.Shape2.width(), 15 + 2 * 50) << "the gauge ticks on";
    ui.click("cmb_Stop2");
    ui.click("cmb_Reset2");
    EXPECT_EQ(count_attack::page_state(page), count_attack::PageState::Open);
    EXPECT_EQ(page.Combo3.text(), "50");
    // Nothing of the edits before the measurement comes back.
    ui.click_at("Combo3", field->geometry().center());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page.Combo3.text(), "50");
    EXPECT_FALSE(field->isUndoAvailable());
}

} // namespace
} // namespace tappaloo::qt_testing
