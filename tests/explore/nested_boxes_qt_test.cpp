// The platform's behaviour that the headless runtime now follows: a tick that comes while a
// message box is up opens its own box over it. Here the gauge fills while the time attack's
// record is on the screen, in the real window.

#include "tests/explore/invariants.h"
#include "tests/qt/qt_fixture.h"

#include "count_attack/page_state.h"
#include "time_attack/page_state.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace tappaloo::qt_testing {
namespace {

class NestedBoxesInTheRealWindow : public QtMainFixture {};

TEST_F(NestedBoxesInTheRealWindow, the_gauge_fills_while_the_time_attack_record_is_up_and_shows_its_record_over_it)
{
    ui.pick("Combo6", 0); // 10
    ui.click("Command7");
    ui.click_tab("SSTab1", 1);
    ui.type("Combo3", "200");
    ui.click("cmb_Setting2");
    ui.click("cmb_Start2"); // the gauge fills 30 ticks of 200 ms later
    ui.click_tab("SSTab1", 0);
    for (int i = 0; i < 9; ++i)
        ui.click("Command6");

    std::vector<std::string> shown;
    when_modal([&](QWidget& first) {
        auto* record = qobject_cast<QMessageBox*>(&first);
        ASSERT_NE(record, nullptr);
        shown.push_back(record->text().toStdString());
        when_modal(
            [&](QWidget& second) {
                auto* over = qobject_cast<QMessageBox*>(&second);
                ASSERT_NE(over, nullptr);
                shown.push_back(over->text().toStdString());
                EXPECT_TRUE(first.isVisible()) << "the first box stays up under the second";
                press_ok(*over);
            },
            20000);
        pass_time(std::chrono::milliseconds(30 * 200));
        EXPECT_EQ(shown.size(), 2u) << "the gauge did not fill meanwhile";
        press_ok(*record);
    });
    ui.click("Command6");

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("あなたの記録は ", 0), 0u);
    EXPECT_NE(shown[0].find("Sec. です。"), std::string::npos) << "the time attack's record first";
    EXPECT_EQ(shown[1], "あなたの記録は 1回 です。") << "then the gauge's over it";
    EXPECT_EQ(time_attack::page_state(main.time_page), time_attack::PageState::Finished);
    EXPECT_EQ(count_attack::page_state(main.count_page), count_attack::PageState::Ended);
    EXPECT_EQ(main.count_page.Shape2.width(), 5950);
    EXPECT_TRUE(explore::Invariants().check(main).empty());
}

} // namespace
} // namespace tappaloo::qt_testing
