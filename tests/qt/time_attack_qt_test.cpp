// A time attack played in the real window: real mouse clicks on the Qt widgets, the record read
// from the QMessageBox that Qt shows.

#include "resources/texts.h"
#include "resources/time_attack_texts.h"
#include "tests/qt/qt_fixture.h"
#include "time_attack/page_state.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tappaloo::qt_testing {
namespace {

class TimeAttackQtTest : public QtMainFixture {
protected:
    time_attack::TimeAttackPage& page = main.time_page;

    time_attack::PageState state() const { return time_attack::page_state(page); }
};

TEST_F(TimeAttackQtTest, a_target_of_10_played_by_real_clicks_ends_in_the_record)
{
    ui.pick("Combo6", 0);
    EXPECT_EQ(page.Combo6.text(), "10");
    ui.click("Command7");
    EXPECT_EQ(state(), time_attack::PageState::Ready);
    EXPECT_EQ(ui.label("Label14")->text().toStdString(), "10");

    for (int n = 1; n <= 9; ++n) {
        ui.click("Command6");
        ASSERT_EQ(ui.label("Label14")->text().toStdString(), std::to_string(10 - n)) << "click " << n;
        pass_time(std::chrono::milliseconds(20)); // the stopwatch ticks between the clicks
    }
    EXPECT_EQ(state(), time_attack::PageState::Running);
    EXPECT_FALSE(ui.button("Command7")->isEnabled());
    EXPECT_TRUE(ui.button("Command4")->isEnabled());
    EXPECT_EQ(ui.bar("pgb_One2")->value(), 9);

    std::string text;
    std::string title;
    QMessageBox::Icon icon = QMessageBox::Critical;
    std::string total_time;
    when_modal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr) << "the record is a message box";
        text = box->text().toStdString();
        title = box->windowTitle().toStdString();
        icon = box->icon();
        total_time = ui.label("Label22")->text().toStdString();
        EXPECT_EQ(state(), time_attack::PageState::Finished) << "the flags are set before the box";
        press_ok(*box);
    });
    ui.click("Command6");

    EXPECT_EQ(text, std::string(texts::record_prefix) + total_time + std::string(texts::time_attack::record_suffix));
    EXPECT_EQ(title, "Tappaloo");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(ui.label("Label14")->text().toStdString(), "0");
    EXPECT_EQ(ui.bar("pgb_One2")->value(), 0);
    EXPECT_EQ(ui.bar("pgb_Ten2")->value(), 1);
    EXPECT_EQ(state(), time_attack::PageState::Finished);

    // The click button is disabled now: a real click on it counts nothing.
    ui.click("Command6");
    EXPECT_EQ(page.Label14.caption(), "0");
    EXPECT_EQ(page.pgb_One2.value(), 0);

    ui.click("Command5");
    EXPECT_EQ(state(), time_attack::PageState::Open);
    EXPECT_EQ(ui.label("Label22")->text().toStdString(), texts::time_attack::total_time_at_rest);
    EXPECT_EQ(page.Combo6.text(), "10");
}

TEST_F(TimeAttackQtTest, every_target_in_the_list_can_be_picked_and_locked)
{
    // The list shows eight rows at a time; the later entries are scrolled to.
    const auto& targets = texts::time_attack::targets;
    for (int index : { 0, 7, 8, static_cast<int>(targets.size()) - 1 }) {
        SCOPED_TRACE(std::string(targets[static_cast<size_t>(index)]));
        ui.pick("Combo6", index);
        EXPECT_EQ(page.Combo6.text(), targets[static_cast<size_t>(index)]);
        ui.click("Command7");
        EXPECT_EQ(ui.label("Label14")->text().toStdString(), targets[static_cast<size_t>(index)]);
        ui.click("Command7"); // open again for the next entry
    }
}

} // namespace
} // namespace tappaloo::qt_testing
