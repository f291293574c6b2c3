// The classic frame and caption bar that the windows draw themselves where a Wayland compositor
// draws none: which boxes each window's caption bar carries, what they do when clicked for
// real, and the client area inside the frame, as on a desktop that draws the classic frame.

#include "tests/qt/qt_fixture.h"

#include "platform/host.h"
#include "platform/qt/classic_frame.h"
#include "platform/qt/form_window.h"
#include "tests/support/fake_compositor.h"
#include "tests/support/named_rows.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;
using qt::CaptionBox;
using qt::CaptionButton;
using qt::ClassicFrame;

// Set before the runtime shows its first window, taken back after the test.
struct FramesDrawnByWindows {
    FramesDrawnByWindows() { qt::set_frames_drawn_by_windows(true); }
    ~FramesDrawnByWindows() { qt::set_frames_drawn_by_windows(std::nullopt); }
    FramesDrawnByWindows(const FramesDrawnByWindows&) = delete;
    FramesDrawnByWindows& operator=(const FramesDrawnByWindows&) = delete;
};

enum class Kind {
    MainWindow,
    VersionWindow,
    ExplanationWindow,
    MessageBox,
};

class ClassicFrameFixture : private FramesDrawnByWindows, public QtMainFixture {
protected:
    // Opens the window of this kind with a real click and runs during while it is up, with its
    // top-level widget, once the window has grown to its size (the version window does on its
    // first tick); the main window is up from the start. A window still open afterwards is
    // closed with its own button.
    void with_window(Kind kind, const std::function<void(QWidget&)>& during)
    {
        if (kind == Kind::MainWindow) {
            during(*ui.window());
            return;
        }
        bool ran = false;
        when_modal([&](QWidget& modal) {
            ran = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(&modal));
            if (auto* window = dynamic_cast<qt::FormWindow*>(&modal); window && window->form())
                pass_first_ticks(*window->form());
            // A window that during closed may be gone.
            QPointer<QWidget> open(&modal);
            during(modal);
            if (!open || !open->isVisible())
                return;
            if (auto* box = dynamic_cast<QMessageBox*>(open.data()))
                press_ok(*box);
            else if (auto* window = dynamic_cast<qt::FormWindow*>(open.data()); window && window->form())
                RealWindow(runtime, *window->form()).click("Command1");
        });
        switch (kind) {
        case Kind::MainWindow: break;
        case Kind::VersionWindow: ui.click("cmb_Ver"); break;
        case Kind::ExplanationWindow: ui.click("cmb_exp_Time"); break;
        // The settings toggle with no target chosen: the exclamation message.
        case Kind::MessageBox: ui.click("Command7"); break;
        }
        EXPECT_TRUE(ran) << "the window did not open";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
};

ClassicFrame* frame_of(QWidget& window)
{
    auto* frame = window.findChild<ClassicFrame*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_NE(frame, nullptr) << "the window draws no frame";
    return frame;
}

void click_box(ClassicFrame& frame, CaptionButton button)
{
    QTest::mouseClick(&frame, Qt::LeftButton, Qt::NoModifier, frame.box_rect(button).center());
}

struct CaptionRow : testing_support::NamedRow {
    Kind kind;
    BorderStyle style;
    std::vector<CaptionBox> boxes;
    std::optional<QSize> client; // in pixels, where it is fixed: the version window grows, a
                                 // message box takes the size of its text
};

class CaptionBar : public ClassicFrameFixture, public testing::WithParamInterface<CaptionRow> {};

// Each window's caption bar carries the boxes its border gives it, and the frame around the
// client area is the classic one of that border: the outer size is the defined one.
TEST_P(CaptionBar, CarriesTheBoxesOfItsBorderAroundItsClientArea)
{
    const CaptionRow& row = GetParam();
    with_window(row.kind, [&](QWidget& window) {
        ClassicFrame* frame = frame_of(window);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint)) << "Qt draws no caption bar";
        EXPECT_EQ(frame->style(), row.style);
        EXPECT_EQ(frame->boxes(), row.boxes);
        EXPECT_EQ(frame->geometry(), window.rect());
        WindowMetrics classic = classic_window_metrics(row.style);
        QSize around(classic.frame_left + classic.frame_right, classic.frame_top + classic.frame_bottom);
        if (auto* shown = dynamic_cast<qt::FormWindow*>(&window)) {
            Form& form = *shown->form();
            if (row.client) {
                EXPECT_EQ(window.size(), *row.client + around);
            }
            EXPECT_EQ(window.size(), qt::to_pixels(form.rect()).size() + around);
            EXPECT_EQ(window.size(), QSize(qt::to_pixels(form.outer_width()), qt::to_pixels(form.outer_height())))
                << "the defined outer size";
            // The first control lies where the form puts it, inside the frame.
            Control& first = *form.controls().front();
            QPoint in_client(qt::to_pixels(first.left()), qt::to_pixels(first.top()));
            EXPECT_EQ(RealWindow(runtime, form).rect_in_window(first.name()).topLeft(),
                      in_client + QPoint(classic.frame_left, classic.frame_top));
        } else {
            auto* box = dynamic_cast<QMessageBox*>(&window);
            ASSERT_NE(box, nullptr);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            QRect ok_place(ok->mapTo(box, QPoint(0, 0)), ok->size());
            EXPECT_TRUE(window.rect().marginsRemoved(qt::classic_frame_margins(row.style)).contains(ok_place))
                << "OK lies inside the frame";
        }
    });
}

const CaptionRow caption_rows[] = {
    { { "main_window_minimise_and_a_disabled_maximise" },
      Kind::MainWindow,
      BorderStyle::FixedSingle,
      { { CaptionButton::Minimise, true }, { CaptionButton::Maximise, false }, { CaptionButton::Close, true } },
      QSize(542, 309) },
    { { "version_window_close_only" }, Kind::VersionWindow, BorderStyle::FixedDialog, { { CaptionButton::Close, true } }, std::nullopt },
    { { "explanation_tool_window_close_only" },
      Kind::ExplanationWindow,
      BorderStyle::FixedToolWindow,
      { { CaptionButton::Close, true } },
      QSize(353, 295) },
    { { "message_box_close_only" }, Kind::MessageBox, BorderStyle::FixedDialog, { { CaptionButton::Close, true } }, std::nullopt },
};

INSTANTIATE_TEST_SUITE_P(Windows, CaptionBar, testing::ValuesIn(caption_rows), testing_support::row_name);

class CaptionBoxes : public ClassicFrameFixture {};

// Whether the colour is in a box's glyph, inside its raised edge: black on an enabled box, grey
// over white on a disabled one.
bool box_shows(ClassicFrame& frame, CaptionButton button, const QColor& colour)
{
    QImage shot = frame.grab(frame.box_rect(button).adjusted(2, 2, -2, -2)).toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

TEST_F(CaptionBoxes, MaximiseIsDrawnDisabledAndAClickOnItLeavesTheWindow)
{
    ClassicFrame* frame = frame_of(*ui.window());
    ASSERT_NE(frame, nullptr);
    QColor text = frame->palette().buttonText().color();
    QColor engraved = frame->palette().dark().color();
    EXPECT_TRUE(box_shows(*frame, CaptionButton::Minimise, text));
    EXPECT_TRUE(box_shows(*frame, CaptionButton::Close, text));
    EXPECT_FALSE(box_shows(*frame, CaptionButton::Maximise, text)) << "maximise is not drawn enabled";
    EXPECT_TRUE(box_shows(*frame, CaptionButton::Maximise, engraved));

    QRect before = ui.window()->geometry();
    click_box(*frame, CaptionButton::Maximise);
    process_events();
    EXPECT_EQ(ui.window()->geometry(), before);
    EXPECT_EQ(ui.window()->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(main.loaded());
}

TEST_F(CaptionBoxes, MinimiseMinimisesTheMainWindow)
{
    ClassicFrame* frame = frame_of(*ui.window());
    ASSERT_NE(frame, nullptr);
    click_box(*frame, CaptionButton::Minimise);
    EXPECT_TRUE(wait_until([&] { return ui.window()->isMinimized(); }));
    EXPECT_TRUE(main.loaded());
}

// The close box closes as a window manager's does: the form unloads with no handler of its own,
// and the main window's unload ends the program.
TEST_F(CaptionBoxes, CloseUnloadsTheSmallWindowsAndAnswersTheMessageBox)
{
    for (Kind kind : { Kind::VersionWindow, Kind::ExplanationWindow, Kind::MessageBox }) {
        with_window(kind, [&](QWidget& window) {
            ClassicFrame* frame = frame_of(window);
            ASSERT_NE(frame, nullptr);
            auto* shown = dynamic_cast<qt::FormWindow*>(&window);
            Form* form = shown ? shown->form() : nullptr;
            QPointer<QWidget> open(&window);
            click_box(*frame, CaptionButton::Close);
            process_events();
            if (form) {
                EXPECT_FALSE(form->loaded());
            }
            EXPECT_TRUE(!open || !open->isVisible());
        });
        EXPECT_TRUE(main.loaded());
    }
    // The main window takes input again.
    ui.click_tab("SSTab1", 1);
    EXPECT_EQ(main.SSTab1.current(), 1);
}

TEST_F(CaptionBoxes, CloseOnTheMainWindowEndsTheProgram)
{
    ClassicFrame* frame = frame_of(*ui.window());
    ASSERT_NE(frame, nullptr);
    click_box(*frame, CaptionButton::Close);
    process_events();
    EXPECT_FALSE(main.loaded());
    EXPECT_TRUE(runtime.ended());
}

enum class Caption { Active,
                     Inactive };

// The caption's left end: navy while its window is the active one, grey while another is.
Caption caption_shown(QWidget& window)
{
    ClassicFrame* frame = frame_of(window);
    if (!frame)
        return Caption::Inactive;
    QColor left = frame->grab().toImage().pixelColor(frame->caption_rect().topLeft() + QPoint(1, 1));
    bool grey = left.red() == left.green() && left.green() == left.blue();
    return !grey && left.blue() > left.red() + 60 ? Caption::Active : Caption::Inactive;
}

TEST_F(CaptionBoxes, TheActiveWindowsCaptionIsNavyAndTheOthersGrey)
{
    EXPECT_EQ(caption_shown(*ui.window()), Caption::Active);
    with_window(Kind::VersionWindow, [&](QWidget& window) {
        // The activation arrives through the event queue, later on a busy machine.
        EXPECT_TRUE(wait_until([&] { return caption_shown(window) == Caption::Active; }));
        EXPECT_TRUE(wait_until([&] { return caption_shown(*ui.window()) == Caption::Inactive; }));
    });
    // The window manager gives the main window back its activation.
    ui.window()->activateWindow();
    EXPECT_TRUE(wait_until([&] { return caption_shown(*ui.window()) == Caption::Active; }));
}

// Who draws the frames natively, by what the compositor announces: the compositor where its
// title bars carry no box a border forbids, the windows everywhere else.
struct CompositorCase : testing_support::NamedRow {
    std::vector<std::string> globals;
    bool compositor_draws;
};

class CompositorFrames : public testing::TestWithParam<CompositorCase> {
public:
    CompositorFrames()
    {
        const char* before = std::getenv("XDG_RUNTIME_DIR");
        if (before)
            m_runtime_before = before;
        std::filesystem::create_directories(m_runtime);
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    ~CompositorFrames() override
    {
        if (m_runtime_before)
            setenv("XDG_RUNTIME_DIR", m_runtime_before->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(m_runtime);
    }

private:
    std::filesystem::path m_runtime = std::filesystem::temp_directory_path()
        / ("tappaloo-compositor-frames-" + std::to_string(getpid()));
    std::optional<std::string> m_runtime_before;
};

TEST_P(CompositorFrames, are_drawn_by_the_compositor_only_where_its_title_bars_have_no_boxes)
{
    testing_support::FakeCompositor compositor("wayland-frames", GetParam().globals);
    ASSERT_TRUE(compositor.runs());
    EXPECT_EQ(qt::compositor_offers_frames("wayland-frames"), GetParam().compositor_draws);
}

INSTANTIATE_TEST_SUITE_P(
    Compositors, CompositorFrames,
    testing::Values(
        // sway also announces KDE's older decoration protocol
        CompositorCase { "sway", { "xdg_wm_base", "zxdg_decoration_manager_v1", "org_kde_kwin_server_decoration_manager" }, true },
        CompositorCase { "weston_and_gnome", { "xdg_wm_base", "xdg_activation_v1" }, false },
        CompositorCase { "kwin", { "xdg_wm_base", "zxdg_decoration_manager_v1", "org_kde_kwin_server_decoration_manager", "org_kde_plasma_shell" }, false }),
    testing_support::row_name);

TEST(CompositorFramesNoDisplay, are_left_to_qt_where_no_compositor_answers)
{
    EXPECT_TRUE(qt::compositor_offers_frames("/nonexistent/tappaloo-no-compositor"));
}

} // namespace
} // namespace tappaloo::qt_testing
