// The explanation and the version window in real windows: opened by real clicks on the main
// window, played with real keys, and measured for clipped texts.

#include "tests/qt/qt_fixture.h"

#include "platform/qt/form_window.h"
#include "tests/support/named_rows.h"
#include "windows/frm_Exp.h"
#include "windows/frm_Ver.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;

enum class Opener {
    TimeExplanation,
    CountExplanation,
    Version,
};

std::string opener_name(Opener opener)
{
    switch (opener) {
    case Opener::TimeExplanation: return "cmbexpTime";
    case Opener::CountExplanation: return "cmbexpCount";
    case Opener::Version: return "cmbVer";
    }
    return "?";
}

void PrintTo(Opener opener, std::ostream* out)
{
    *out << opener_name(opener);
}

class WindowsQtFixture : public QtMainFixture {
protected:
    // A real click on the window's button. It needs the button inside the window, which the
    // version window grows to on its first tick.
    void click_button(qt::FormWindow& window, Form& form)
    {
        RealWindow real(runtime, form);
        pass_first_ticks(form);
        EXPECT_TRUE(window.rect().contains(real.rect_in_window("Command1")));
        real.click("Command1");
    }

    // Clicks the opener for real and runs during while the window it opens is up; the click
    // returns once the window has been closed. during gets the window and its form.
    void open(Opener opener, const std::function<void(qt::FormWindow&, Form&)>& during)
    {
        bool ran = false;
        when_modal([&](QWidget& modal) {
            ran = true;
            auto* window = dynamic_cast<qt::FormWindow*>(&modal);
            if (!window || !window->form()) {
                ADD_FAILURE() << "the modal window is not a form's";
                modal.close();
                return;
            }
            Form& form = *window->form();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            during(*window, form);
            if (form.loaded())
                click_button(*window, form);
        });
        switch (opener) {
        case Opener::TimeExplanation:
            ui.click("cmb_exp_Time");
            break;
        case Opener::CountExplanation:
            ui.click_tab("SSTab1", 1);
            ASSERT_EQ(main.SSTab1.current(), 1);
            ui.click("cmb_exp_Count");
            break;
        case Opener::Version:
            ui.click("cmb_Ver");
            break;
        }
        EXPECT_TRUE(ran) << "the window did not open";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
};

struct KeyCase : testing_support::NamedRow {
    Qt::Key key;
    bool closes;
};

class KeysRightAfterOpening
    : public WindowsQtFixture,
      public testing::WithParamInterface<std::tuple<Opener, KeyCase>> {};

// The only button holds the focus from the start, and no window has a cancel button.
TEST_P(KeysRightAfterOpening, PressTheButtonOrNothing)
{
    // Not a structured binding: clang, which clang-tidy runs on, cannot capture one in a lambda.
    const auto& opener = std::get<0>(GetParam());
    const auto& row = std::get<1>(GetParam());
    open(opener, [&](qt::FormWindow& shown, Form& form) {
        RealWindow window(runtime, form);
        // The window's own focus: the application's follows once the window manager has made
        // the window active, but keys reach the window's focused widget either way.
        EXPECT_EQ(shown.focusWidget(), window.widget("Command1"));
        window.key(row.key);
        // Space presses on release, once the release is known not to be the key's auto-repeat.
        if (row.closes)
            wait_until([&] { return !form.loaded(); });
        process_events();
        EXPECT_EQ(form.loaded(), !row.closes);
        EXPECT_EQ(runtime.window(form) != nullptr, !row.closes);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Windows, KeysRightAfterOpening,
    testing::Combine(testing::Values(Opener::TimeExplanation, Opener::CountExplanation, Opener::Version),
                     testing::Values(KeyCase { "Return", Qt::Key_Return, true },
                                     KeyCase { "Enter", Qt::Key_Enter, true },
                                     KeyCase { "Space", Qt::Key_Space, true },
                                     KeyCase { "EscapeDoesNothing", Qt::Key_Escape, false })),
    [](const auto& row) { return opener_name(std::get<0>(row.param)) + "_" + std::get<1>(row.param).name; });

class EachWindow : public WindowsQtFixture, public testing::WithParamInterface<Opener> {};

// The window manager's close box reaches the window as a close event.
TEST_P(EachWindow, CloseBoxDoesWhatTheButtonDoes)
{
    for (bool by_close_box : { false, true }) {
        SCOPED_TRACE(by_close_box ? "close box" : "button");
        open(GetParam(), [&](qt::FormWindow& window, Form& form) {
            if (by_close_box)
                window.windowHandle()->close();
            else
                click_button(window, form);
            process_events();
            EXPECT_FALSE(form.loaded());
            EXPECT_EQ(runtime.window(form), nullptr);
        });
        EXPECT_TRUE(main.loaded());
        int page = main.SSTab1.current();
        ui.click_tab("SSTab1", 1 - page);
        EXPECT_EQ(main.SSTab1.current(), 1 - page) << "the main window takes input again";
    }
}

TEST_P(EachWindow, BlocksTheMainWindowWhileOpen)
{
    open(GetParam(), [&](qt::FormWindow&, Form&) {
        int page = main.SSTab1.current();
        ui.click_tab("SSTab1", 1 - page);
        ui.click("cmb_Close");
        process_events();
        EXPECT_EQ(main.SSTab1.current(), page);
        EXPECT_TRUE(main.loaded());
    });
    EXPECT_TRUE(main.loaded());
}

void expect_no_text_clipped(const qt::FormWindow& window, const Form& form)
{
    for (const Control* control : form.controls()) {
        QWidget* w = window.widget(*control);
        if (!w || !w->isVisibleTo(const_cast<qt::FormWindow*>(&window)))
            continue;
        SCOPED_TRACE(control->name() + " " + control->caption());
        expect_text_unclipped(*w);
    }
}

TEST_P(EachWindow, NoTextIsClippedOrTouchesANeighbour)
{
    open(GetParam(), [&](qt::FormWindow& window, Form& form) {
        if (GetParam() == Opener::Version) {
            pass_first_ticks(form);
            EXPECT_GT(form.outer_height(), windows::frm_Ver::height_limit);
        }
        expect_no_text_clipped(window, form);
        expect_labels_clear_of_neighbours(window);
    });
}

INSTANTIATE_TEST_SUITE_P(Windows, EachWindow,
                         testing::Values(Opener::TimeExplanation, Opener::CountExplanation, Opener::Version),
                         [](const auto& row) { return opener_name(row.param); });

class ExplanationQtTest : public WindowsQtFixture {};

TEST_F(ExplanationQtTest, IsAToolWindowOfItsClientSizeShowingOnlyTheChosenPanel)
{
    for (auto opener : { Opener::TimeExplanation, Opener::CountExplanation }) {
        SCOPED_TRACE(opener_name(opener));
        open(opener, [&](qt::FormWindow& window, Form& form) {
            RealWindow ui_exp(runtime, form);
            EXPECT_EQ(window.windowType(), Qt::Tool);
            EXPECT_EQ(window.size(), QSize(353, 295));
            EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
            bool time = opener == Opener::TimeExplanation;
            EXPECT_EQ(ui_exp.frame("frm_exp_Time")->isVisible(), time);
            EXPECT_EQ(ui_exp.frame("frm_exp_Count")->isVisible(), !time);
            EXPECT_TRUE(ui_exp.label("Label20")->isVisible());
            EXPECT_TRUE(ui_exp.label("Label19")->isVisible());
            EXPECT_TRUE(ui_exp.button("Command1")->isVisible());
            EXPECT_EQ(ui_exp.label("Label19")->text_extent().height(), 24) << "two lines of 12 px";
        });
    }
}

class VersionQtTest : public WindowsQtFixture {};

// Whether an icon is missing or wholly transparent, so that a caption shows none.
bool shows_nothing(const QIcon& icon)
{
    QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

TEST_F(VersionQtTest, GrowsOnItsFirstTickAtItsFixedPlaceAndShowsTheIcon)
{
    open(Opener::Version, [&](qt::FormWindow& window, Form& form) {
        RealWindow ui_ver(runtime, form);
        EXPECT_EQ(window.windowType(), Qt::Dialog);
        EXPECT_TRUE(shows_nothing(window.windowIcon())) << "no icon in the caption";
        pass_first_ticks(form);
        EXPECT_GT(form.outer_height(), windows::frm_Ver::height_limit);
        EXPECT_GT(form.outer_width(), windows::frm_Ver::width_limit);
        process_events();
        EXPECT_EQ(window.geometry().topLeft(), QPoint(173, 197)) << "2595, 2955 twips";
        EXPECT_EQ(window.size(), qt::to_pixels(form.rect()).size());
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
        auto* image = dynamic_cast<qt::ImageWidget*>(ui_ver.widget("Image1"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->picture().size(), QSize(32, 32));
        EXPECT_EQ(image->size(), QSize(32, 32));
    });
}

} // namespace
} // namespace tappaloo::qt_testing
