/*
 * Drives one form holding every kind of control through the Qt renderer in a window that is really
 * shown, and checks that form and widgets stay in step in both directions. A test either changes a
 * control and reads the widget, or clicks and types through the window helper and reads the
 * control. Positions are set in twips and checked in pixels at 15 twips to the pixel. The tests
 * share one fixture, while those about label growth, border styles, start position and destruction
 * build further forms on the same runtime.
 */
#include "tests/qt/qt_fixture.h"
#include "tests/qt/test_forms.h"

#include "platform/qt/fonts.h"
#include "resources/pictures.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <string>
#include <vector>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;

class RendererTest : public testing::Test {
protected:
    // Both waits come before any test body because the focus and key tests need a window that is
    // on screen and active. They are EXPECTs, so a failed wait is reported but the test still
    // runs.
    RendererTest()
    {
        runtime.start(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui.window()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(ui.window()));
    }

    // The order of these members matters: the form's constructor takes the runtime, and the window
    // helper takes both. Destruction runs the other way, so the runtime outlives the form.
    qt::QtRuntime runtime;
    EveryKindForm form { runtime };
    RealWindow ui { runtime, form };
};

// A test's watcher observes the form beside the renderer: both hear of every change.
TEST_F(RendererTest, a_watcher_beside_the_renderer_hears_of_every_change_until_it_is_removed)
{
    // The watcher is a local that dies before the fixture's form does, so it has to be removed
    // from the form within the test.
    struct Watcher : ControlObserver {
        std::vector<std::string> heard;
        void control_changed(Control& control, Property) override { heard.push_back(control.name()); }
    } watcher;
    form.add_observer(watcher);
    form.label.set_caption("watched");
    form.bar.set_value(3);
    // Comparing the whole list shows that each setter reports once, in call order, and that
    // nothing else on the form is reported in between.
    EXPECT_EQ(watcher.heard, (std::vector<std::string> { "label", "bar" }));
    EXPECT_EQ(ui.label("label")->text(), "watched") << "the renderer was told too";
    EXPECT_EQ(ui.bar("bar")->value(), 3);
    form.remove_observer(watcher);
    form.label.set_caption("unwatched");
    EXPECT_EQ(watcher.heard.size(), 2u);
    EXPECT_EQ(ui.label("label")->text(), "unwatched");
}

// One expected row: the widget's name, the widget it must be a direct child of, and its geometry
// relative to that parent.
struct Placement {
    const char* name;
    const char* parent; // empty: the window's client area
    QRect pixels;
};

TEST_F(RendererTest, every_kind_sits_at_its_twips_over_15_in_its_parent)
{
    // The expected size is read from the picture itself, so this row does not depend on the
    // rectangle the form gives the image.
    QSize picture = QPixmap(resources::picture_xpm("tappaloo", 32)).size();
    // Each number is the form's twips divided by 15: the frame at 120, 480 sized 2400 by 1500
    // becomes 8, 32, 160, 100. Fractions go to the nearest pixel, so the outer button's width of
    // 1000 gives 66.67 and then 67. The line from 4800 to 5700 runs from pixel 320 to 380, which
    // is 61 pixels with both ends counted.
    const Placement table[] = {
        { "tabs", "", { 10, 10, 300, 200 } },
        { "frame", "tabs", { 8, 32, 160, 100 } }, // a tab page's controls are placed from the tab control
        { "inner", "frame", { 8, 16, 80, 25 } },  // a frame's from the frame
        { "label", "frame", { 8, 48, 100, 17 } },
        { "bar", "frame", { 8, 72, 100, 17 } },
        { "list", "tabs", { 8, 32, 73, 20 } },
        { "field", "tabs", { 8, 64, 73, 20 } },
        { "shape", "", { 320, 10, 40, 20 } },
        { "line", "", { 320, 40, 61, 1 } }, // both end pixels
        { "image", "", { QPoint(320, 60), picture } }, // its picture's natural size
        { "outer", "", { 320, 100, 67, 25 } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        QWidget* w = ui.widget(row.name);
        // A missing widget ends the test here, before the pointer is used below.
        ASSERT_TRUE(w);
        QWidget* parent = *row.parent ? ui.widget(row.parent) : ui.window();
        // QWidget::geometry() is relative to the parent widget, so the pixel check only means
        // something once the parent is known to be right.
        EXPECT_EQ(w->parentWidget(), parent);
        EXPECT_EQ(w->geometry(), row.pixels);
    }
    EXPECT_EQ(ui.window()->size(), QSize(400, 300));
    EXPECT_EQ(ui.window()->windowTitle(), "every kind");
}

TEST_F(RendererTest, the_front_page_alone_is_shown_and_a_real_tab_click_switches)
{
    EXPECT_EQ(ui.tabs("tabs")->captions(), (QStringList { "first", "second" }));
    EXPECT_TRUE(ui.widget("frame")->isVisible());
    EXPECT_FALSE(ui.widget("list")->isVisible());
    ui.click_tab("tabs", 1);
    EXPECT_EQ(form.tabs.current(), 1);
    EXPECT_EQ(ui.tabs("tabs")->current(), 1);
    EXPECT_FALSE(ui.widget("frame")->isVisible());
    // The inner button is never hidden itself. Qt reports a widget as invisible while an ancestor
    // is hidden, so this shows that the whole page went with its frame.
    EXPECT_FALSE(ui.widget("inner")->isVisible());
    EXPECT_TRUE(ui.widget("list")->isVisible());
    ui.click_tab("tabs", 0);
    EXPECT_EQ(form.tabs.current(), 0);
    EXPECT_TRUE(ui.widget("inner")->isVisible());
}

TEST_F(RendererTest, a_tab_row_in_a_disabled_tab_control_does_not_switch)
{
    form.tabs.set_enabled(false);
    ui.click_tab("tabs", 1);
    // The form is what gets checked, so a click that only moved the row on screen would not be
    // enough to pass or fail this.
    EXPECT_EQ(form.tabs.current(), 0);
}

TEST_F(RendererTest, captions_enabled_flags_and_visibility_follow_the_controls)
{
    form.inner.set_caption("S T O P !");
    form.label.set_caption("合 計　：");
    form.frame.set_caption("タイムゲージ");
    form.set_caption("キャプション");
    EXPECT_EQ(ui.button("inner")->text(), "S T O P !");
    EXPECT_EQ(ui.label("label")->text(), "合 計　：");
    EXPECT_EQ(ui.frame("frame")->title(), "タイムゲージ");
    EXPECT_EQ(ui.window()->windowTitle(), "キャプション");

    form.outer.set_enabled(false);
    EXPECT_FALSE(ui.widget("outer")->isEnabled());
    // Only the frame's flag changes here. Qt counts a child as disabled while its parent is, so
    // the inner button comes back by itself when the frame is enabled again.
    form.frame.set_enabled(false);
    EXPECT_FALSE(ui.widget("inner")->isEnabled()) << "a disabled frame disables what it holds";
    form.frame.set_enabled(true);
    EXPECT_TRUE(ui.widget("inner")->isEnabled());
    form.frame.set_visible(false);
    EXPECT_FALSE(ui.widget("inner")->isVisible());
    form.frame.set_visible(true);
    EXPECT_TRUE(ui.widget("inner")->isVisible());
}

TEST_F(RendererTest, a_bar_shows_its_value_and_its_max_may_be_widened)
{
    qt::BarWidget* bar = ui.bar("bar");
    form.bar.set_value(7);
    EXPECT_EQ(bar->value(), 7);
    EXPECT_EQ(bar->maximum(), 10);
    // The form creates the bar with a maximum of 10, so the maximum is raised before a value of 25
    // is set.
    form.bar.set_max(25);
    form.bar.set_value(25);
    EXPECT_EQ(bar->maximum(), 25);
    EXPECT_EQ(bar->value(), 25);
}

TEST_F(RendererTest, a_width_set_at_run_time_resizes_the_widget)
{
    // 1250 / 15 is 83.33, which gives 83 pixels. The left, top and height must stay as they were.
    form.shape.set_width(1250);
    EXPECT_EQ(ui.widget("shape")->geometry(), QRect(320, 10, 83, 20));
}

TEST_F(RendererTest, an_entry_the_player_picks_becomes_the_combo_text)
{
    // The list is on the second page, which is hidden at first, so its tab has to be clicked
    // before the player can reach it.
    ui.click_tab("tabs", 1);
    ASSERT_EQ(ui.combo("list")->currentIndex(), -1) << "nothing is chosen at first";
    ui.pick("list", 1);
    EXPECT_EQ(form.list.text(), "100");
    EXPECT_EQ(form.list.list_index(), 1);
    EXPECT_EQ(form.focused(), &form.list);
}

TEST_F(RendererTest, text_the_player_types_becomes_the_combo_text)
{
    ui.click_tab("tabs", 1);
    // These are full-width digits. They must arrive as typed, and since they match no entry the
    // index stays at -1.
    ui.type("field", "４２");
    EXPECT_EQ(form.field.text(), "４２");
    EXPECT_EQ(form.field.list_index(), -1);
    // Typing again replaces the earlier text instead of adding to it. The entries are 10, 100 and
    // 1000, so the match is index 2.
    ui.type("field", "1000");
    EXPECT_EQ(form.field.text(), "1000");
    EXPECT_EQ(form.field.list_index(), 2) << "typed text that is an entry is that entry";
    ui.pick("field", 0);
    EXPECT_EQ(form.field.text(), "10");
}

TEST_F(RendererTest, the_combo_shows_what_the_control_holds)
{
    form.list.choose(2);
    EXPECT_EQ(ui.combo("list")->currentText(), "1000");
    // An index of -1 clears the choice, and the widget must follow back to having no current
    // entry.
    form.list.choose(-1);
    EXPECT_EQ(ui.combo("list")->currentIndex(), -1);
    form.field.set_text("7");
    EXPECT_EQ(ui.combo("field")->currentText(), "7");
}

// The form's order is outer, inner, tabs, list, field. With the first page in front the two combo
// boxes are hidden, so Tab goes from outer to inner to tabs and round to outer again. Focus set on
// the form must reach the widget, and focus taken by a click or key must reach the form.
TEST_F(RendererTest, the_keyboard_focus_moves_both_ways_and_tab_follows_the_form_order)
{
    EXPECT_EQ(ui.focused_name(), "outer") << "the window opens with the form's focus";
    form.set_focus(form.inner);
    EXPECT_EQ(ui.focused_name(), "inner");
    ui.click("outer");
    EXPECT_EQ(form.focused(), &form.outer);
    ui.key(Qt::Key_Tab);
    EXPECT_EQ(form.focused(), &form.inner);
    EXPECT_EQ(ui.focused_name(), "inner");
    ui.key(Qt::Key_Tab);
    EXPECT_EQ(ui.focused_name(), "tabs");
    ui.key(Qt::Key_Tab);
    EXPECT_EQ(ui.focused_name(), "outer") << "the hidden page's combo boxes are skipped";
    ui.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(ui.focused_name(), "tabs");
}

TEST_F(RendererTest, a_focused_button_that_is_disabled_hands_the_focus_on_in_form_order)
{
    form.set_focus(form.inner);
    // Inner is second in the focus order, so the focus goes to the next control, tabs, and both
    // the form and the window must agree on it.
    form.inner.set_enabled(false);
    EXPECT_EQ(form.focused(), &form.tabs);
    EXPECT_EQ(ui.focused_name(), "tabs");
}

TEST_F(RendererTest, a_later_control_is_drawn_over_an_earlier_one)
{
    // In pixels the label under test covers x 320 to 359 and its covering shape x 340 to 379, both
    // at y 140 to 159. So x 350 lies in the overlap and x 330 in the label alone. The third
    // sample, at y 20, falls in the separate shape at the top, which proves the colour without any
    // overlap.
    QImage shot = ui.window()->grab().toImage();
    QColor navy = qt::system_colour(SystemColour::ActiveTitleBar);
    EXPECT_EQ(shot.pixelColor(350, 150), navy) << "where the shape covers the label";
    EXPECT_NE(shot.pixelColor(330, 150), navy) << "where the label shows";
    EXPECT_EQ(shot.pixelColor(330, 20), navy) << "the shape on its own";
}

TEST_F(RendererTest, the_arrow_keys_on_the_tab_row_switch_pages)
{
    // The arrow keys go to the focused widget, so the tab row must have the focus first.
    form.set_focus(form.tabs);
    ui.key(Qt::Key_Right);
    EXPECT_EQ(form.tabs.current(), 1);
    ui.key(Qt::Key_Right);
    EXPECT_EQ(form.tabs.current(), 1) << "no page after the last";
    ui.key(Qt::Key_Left);
    EXPECT_EQ(form.tabs.current(), 0);
}

TEST_F(RendererTest, a_label_wraps_onto_lines_of_the_fonts_em_height)
{
    // A two-line label of the old layout: 25 px high, at 12 px a line.
    form.label.set_rect({ 120, 720, 3615, 375 });
    form.label.set_caption("これは一行には収まらないので二行目に折り返されるはずの長い文章です。");
    qt::LabelWidget* label = ui.label("label");
    QSize extent = label->text_extent();
    EXPECT_EQ(extent.height(), 24) << "two lines";
    EXPECT_LE(extent.height(), label->text_box().height());
    EXPECT_LE(extent.width(), label->text_box().width());
    // 3615 / 15 is 241, so the geometry is still the rectangle that was asked for: text that can
    // wrap within the height does not widen the label.
    EXPECT_EQ(label->geometry(), QRect(8, 48, 241, 25));
}

// One label set-up and the sides on which its widget must extend past the rectangle it was given.
struct GrowRow {
    const char* name;
    const char* text;
    float points;
    Rect place; // twips, in the frame
    Alignment alignment;
    bool grows_left;
    bool grows_right;
};

TEST_F(RendererTest, a_text_wider_than_its_label_widens_the_label_instead_of_being_clipped)
{
    const GrowRow table[] = {
        { "a word wider than its label grows it to the right", "Min.", 12, { 120, 720, 375, 255 }, Alignment::Left, false, true },
        { "centred: to both sides", "Min.", 12, { 120, 720, 375, 255 }, Alignment::Centre, true, true },
        { "right-aligned: to the left", "Min.", 12, { 1200, 720, 375, 255 }, Alignment::Right, true, false },
        { "a one-line label keeps its words on one line", "Mail Address:", 9, { 120, 720, 900, 255 }, Alignment::Left, false, true },
        { "a one-line Japanese label keeps its text on one line", "キーボードを使うのは邪道です", 9, { 120, 720, 1800, 255 }, Alignment::Left, false, true },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // A fresh form for each row, with the label fully set up before load(), so the widget is
        // checked as first built and no growth carries over from the row before.
        EveryKindForm other(runtime);
        other.label.set_alignment(row.alignment);
        other.label.set_font(Font { "ＭＳ Ｐゴシック", row.points, true, false });
        other.label.set_rect(row.place);
        other.label.set_caption(row.text);
        other.load();
        auto* label = dynamic_cast<qt::LabelWidget*>(runtime.window(other)->widget(other.label));
        ASSERT_TRUE(label);
        QRect place = qt::to_pixels(row.place);
        // place() keeps the rectangle that was asked for, while geometry() is the widened one. The
        // checks below compare the two to see which side grew.
        EXPECT_EQ(label->place(), place);
        EXPECT_LE(label->text_extent().width(), label->text_box().width());
        // At 15 twips to the pixel a point is 4/3 of a pixel, so 12 points make a 16 pixel line
        // and 9 points a 12 pixel one.
        EXPECT_EQ(label->text_extent().height(), static_cast<int>(row.points * 4 / 3)) << "one line";
        EXPECT_EQ(label->geometry().left() < place.left(), row.grows_left);
        EXPECT_EQ(label->geometry().right() > place.right(), row.grows_right);
        EXPECT_EQ(label->geometry().top(), place.top());
        EXPECT_EQ(label->geometry().height(), place.height());
    }
}

TEST_F(RendererTest, a_label_that_fits_keeps_its_place)
{
    form.label.set_caption("合 計　：");
    EXPECT_EQ(ui.label("label")->geometry(), ui.label("label")->place());
}

TEST_F(RendererTest, a_line_break_in_a_caption_starts_a_new_line)
{
    form.label.set_rect({ 120, 720, 1500, 375 });
    form.label.set_caption("one\ntwo");
    EXPECT_EQ(ui.label("label")->text_extent().height(), 24);
}

TEST_F(RendererTest, the_close_box_unloads_the_form_and_its_window_goes)
{
    // A QPointer turns null when its object is deleted. The window is hidden at once but deleted
    // later, which is why it can still be asked for its visibility after the close.
    QPointer<qt::FormWindow> window = ui.window();
    window->close();
    EXPECT_FALSE(form.loaded());
    EXPECT_TRUE(runtime.ended()) << "it is the start-up window";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(runtime.window(form), nullptr);
    EXPECT_TRUE(wait_until([&] { return window.isNull(); })) << "deleted once the event loop is back";
}

TEST_F(RendererTest, a_form_destroyed_while_loaded_leaves_no_window_behind)
{
    // Held by pointer so that the form can be destroyed in mid-test while its window is still
    // open.
    auto dialog = std::make_unique<DialogForm>(runtime);
    dialog->load();
    QPointer<qt::FormWindow> window = runtime.window(*dialog);
    ASSERT_TRUE(window);
    dialog.reset();
    EXPECT_TRUE(wait_until([&] { return window.isNull(); }));
    // Lets events that are still queued run now that both the form and its window are gone.
    process_events();
}

struct StyleRow {
    const char* name;
    BorderStyle style;
    Qt::WindowType type;
    bool minimize;
};

TEST_F(RendererTest, border_styles_give_fixed_windows_with_their_caption_buttons)
{
    const StyleRow table[] = {
        { "fixed single: minimize and close, no maximize", BorderStyle::FixedSingle, Qt::Window, true },
        { "fixed dialog: close only", BorderStyle::FixedDialog, Qt::Dialog, false },
        { "fixed tool window: close only", BorderStyle::FixedToolWindow, Qt::Tool, false },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        DialogForm dialog(runtime, row.style);
        dialog.set_minimize_button(row.minimize);
        dialog.load();
        qt::FormWindow* window = runtime.window(dialog);
        ASSERT_TRUE(window);
        Qt::WindowFlags flags = window->windowFlags();
        EXPECT_EQ(window->windowType(), row.type);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), row.minimize);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        // The dialog's 3000 by 1500 twips are 200 by 100 pixels. Equal minimum and maximum sizes
        // are what stop the window from being resized.
        EXPECT_EQ(window->minimumSize(), QSize(200, 100));
        EXPECT_EQ(window->maximumSize(), QSize(200, 100));
    }
    EXPECT_FALSE(ui.window()->windowIcon().isNull()) << "the fixed single window has its icon";
}

TEST_F(RendererTest, a_fixed_start_puts_the_client_area_at_the_forms_left_and_top)
{
    DialogForm dialog(runtime);
    dialog.set_start_position(StartPosition::Fixed);
    int opened = 0;
    // The handler is set before show_modal(), which does not return until the dialog has closed.
    // Clicking ok inside the handler unloads the dialog and so lets that call end.
    when_modal([&](QWidget& modal) {
        ++opened;
        EXPECT_EQ(&modal, runtime.window(dialog));
        // 2595 / 15 is 173 and 2955 / 15 is 197. geometry() leaves out the window frame, so these
        // place the client area and not the caption.
        EXPECT_EQ(modal.geometry(), QRect(173, 197, 200, 100));
        RealWindow(runtime, dialog).click("ok");
    });
    runtime.show_modal(dialog);
    // Guards against a handler that never ran, in which case the checks inside it would have been
    // skipped silently.
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(dialog.loaded());
}

TEST_F(RendererTest, outer_size_changes_resize_the_window_down_to_the_smallest_size)
{
    WindowMetrics metrics = runtime.window_metrics(BorderStyle::FixedSingle);
    form.set_outer_width(0);
    form.set_outer_height(0);
    // The Qt size is the client area alone, so the frame's edges are added to compare it with an
    // outer size.
    EXPECT_EQ(ui.window()->width() + metrics.frame_left + metrics.frame_right, metrics.min_outer_width);
    EXPECT_EQ(ui.window()->height() + metrics.frame_top + metrics.frame_bottom, metrics.min_outer_height);
    // The form must report the smallest width here and not the 0 it was given. 1500 twips more are
    // then exactly 100 pixels above the minimum.
    form.set_outer_width(form.outer_width() + 1500);
    EXPECT_EQ(ui.window()->width() + metrics.frame_left + metrics.frame_right, metrics.min_outer_width + 100);
    EXPECT_EQ(form.client_width(), static_cast<float>(ui.window()->width() * 15)) << "the form reads back whole pixels";
}

} // namespace
} // namespace tappaloo::qt_testing
