/*
 * Drives the real main window through Qt and checks it against the program's own control objects.
 * Most tests take each control from the form, look up the widget drawn for it and compare place,
 * visibility, text or font, so a fault in either side shows as a difference. The others send real
 * clicks and keys and look at what the form's handlers, focus and loaded state became. The last
 * two tests run the form inside its event loop and read the exit status once it has closed.
 */
#include "tests/qt/qt_fixture.h"

#include "platform/qt/form_window.h"
#include "resources/texts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRawFont>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;

// The length goes along because a string_view need not end in a null character.
QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The page (0 or 1) of SSTab1 that a control lies on; -1 beside the tab control.
int page_of(const Control& control)
{
    // The walk begins at the control itself, so a tab page yields its own index, and a control
    // inside a frame yields the page that the frame lies on.
    for (const Control* c = &control; c; c = c->parent()) {
        if (auto* page = dynamic_cast<const TabPage*>(c))
            return page->index();
    }
    return -1;
}

class MainWindowTest : public QtMainFixture {};

TEST_F(MainWindowTest, the_window_has_its_caption_client_size_and_fixed_single_border)
{
    qt::FormWindow* window = ui.window();
    EXPECT_EQ(window->windowTitle(), q(texts::main_caption));
    EXPECT_EQ(window->size(), QSize(542, 309));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    EXPECT_EQ(window->windowType(), Qt::Window) << "a window of its own, with a taskbar entry";
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(MainWindowTest, the_tab_control_and_the_buttons_beside_it_sit_at_twips_over_15)
{
    // An empty parent stands for the window itself. Pixels are twips divided by 15, so a width of
    // 6495 twips gives 433. The two explanation buttons share one rectangle because they lie on
    // different pages.
    const struct {
        const char* name;
        const char* parent;
        QRect pixels;
    } table[] = {
        { "SSTab1", "", { 0, 0, 433, 305 } },
        { "cmb_Ver", "", { 440, 240, 97, 25 } },
        { "cmb_Close", "", { 440, 272, 97, 25 } },
        { "cmb_exp_Time", "SSTab1", { 336, 272, 89, 25 } },
        { "cmb_exp_Count", "SSTab1", { 336, 272, 89, 25 } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        QWidget* w = ui.widget(row.name);
        ASSERT_TRUE(w);
        // The first character decides: an empty name starts with the terminating zero, which is
        // false and selects the window.
        EXPECT_EQ(w->parentWidget(), *row.parent ? ui.widget(row.parent) : ui.window());
        EXPECT_EQ(w->geometry(), row.pixels);
    }
    EXPECT_EQ(ui.tabs("SSTab1")->row_height(), 20);
}

TEST_F(MainWindowTest, every_control_of_the_window_sits_at_twips_over_15_in_its_container)
{
    qt::FormWindow* window = ui.window();
    for (Control* control : main.controls()) {
        SCOPED_TRACE(control->name());
        QWidget* w = window->widget(*control);
        if (control->kind() == ControlKind::Timer || control->kind() == ControlKind::TabPage) {
            EXPECT_FALSE(w) << "drawn without a widget";
            continue;
        }
        // A missing widget ends the whole test here, since every check below dereferences it.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), q(control->name()));
        // The container is the frame or tab control around it; a page's controls are placed
        // from the tab control's corner.
        Control* container = control->parent();
        // Pages have no widget of their own, so the climb goes on to the tab control, which is the
        // Qt parent of everything on its pages.
        while (container->kind() == ControlKind::TabPage)
            container = container->parent();
        EXPECT_EQ(w->parentWidget(), window->widget(*container));
        // Rounding to the nearest pixel keeps a float quotient just under a whole number from
        // losing one: 96.9999 becomes 97, where a plain cast would give 96.
        auto px = [](float twips) { return static_cast<int>(std::lround(twips / 15)); };
        QPoint at(px(control->left()), px(control->top()));
        QSize size(px(control->width()), px(control->height()));
        // A line's size is the distance between its ends, so one pixel is added each way. A level
        // line of height 0 thus still has a widget one pixel high.
        if (control->kind() == ControlKind::Line)
            size += QSize(1, 1);
        if (auto* label = dynamic_cast<qt::LabelWidget*>(w)) {
            // A label grows past its place only for a word that is wider than it.
            EXPECT_EQ(label->place(), QRect(at, size));
            EXPECT_TRUE(w->geometry().contains(label->place()));
        } else if (control->kind() == ControlKind::Image) {
            // For an image the corner alone is compared; its widget may differ in size from the
            // control without failing here.
            EXPECT_EQ(w->pos(), at);
        } else {
            EXPECT_EQ(w->geometry(), QRect(at, size));
        }
    }
}

TEST_F(MainWindowTest, form_load_has_set_the_captions)
{
    const struct {
        const char* name;
        std::string_view caption;
    } table[] = {
        { "cmb_Close", texts::close_button },
        { "cmb_exp_Count", texts::explanation_button },
        { "cmb_exp_Time", texts::explanation_button },
        { "cmb_Start2", texts::click_button },
        { "cmb_Reset2", texts::reset_button },
        { "cmb_Setting2", texts::toggle_open },
        { "cmb_Stop2", texts::stop_button },
        { "cmb_Ver", texts::version_button },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ui.button(row.name));
        EXPECT_EQ(ui.button(row.name)->text(), q(row.caption));
    }
    EXPECT_EQ(ui.tabs("SSTab1")->captions(), (QStringList { q(texts::tab_time_attack), q(texts::tab_count_attack) }));
    EXPECT_EQ(ui.tabs("SSTab1")->current(), 0);
}

TEST_F(MainWindowTest, only_the_front_pages_controls_are_shown_and_clickable)
{
    // Takes the index of the page expected in front. Controls without a widget, and those beside
    // the tab control, are passed over.
    auto check_pages = [&](int front) {
        for (Control* control : main.controls()) {
            QWidget* w = ui.window()->widget(*control);
            int page = page_of(*control);
            if (!w || page < 0)
                continue;
            SCOPED_TRACE(control->name());
            // Agreement with the control is not enough, as both could wrongly say shown. The check
            // after it therefore demands that widgets of the other page are hidden.
            EXPECT_EQ(w->isVisible(), control->is_shown());
            if (page != front) {
                EXPECT_FALSE(w->isVisible());
            }
        }
    };
    check_pages(0);
    int time_clicks = 0;
    int count_clicks = 0;
    // Replacing both handlers turns the clicks into counts and keeps the program's own response
    // from running.
    main.time_page.cmb_exp_Time.on_click = [&] { ++time_clicks; };
    main.count_page.cmb_exp_Count.on_click = [&] { ++count_clicks; };
    // Both explanation buttons stand at the same place on their pages.
    QPoint place = ui.widget("cmb_exp_Time")->geometry().center();
    // The button's geometry is relative to the tab control, so its centre can be used as a point
    // of SSTab1: for 336, 272, 89, 25 that is (380, 284). The same point is clicked again after
    // the page change, and a button left over from page 0 would then make the counts 2 and 0.
    ui.click_at("SSTab1", place);
    ui.click_tab("SSTab1", 1);
    EXPECT_EQ(main.SSTab1.current(), 1);
    check_pages(1);
    ui.click_at("SSTab1", place);
    EXPECT_EQ(time_clicks, 1);
    EXPECT_EQ(count_clicks, 1);
}

TEST_F(MainWindowTest, a_real_click_reaches_an_enabled_button_and_not_a_disabled_one)
{
    main.cmb_Close.set_enabled(false);
    EXPECT_FALSE(ui.widget("cmb_Close")->isEnabled());
    ui.click("cmb_Close");
    // Still loaded means the click on the disabled button ran no handler. Without this check the
    // later close could not be credited to the second click.
    EXPECT_TRUE(main.loaded());
    main.cmb_Close.set_enabled(true);
    ui.click("cmb_Close");
    EXPECT_FALSE(main.loaded());
    EXPECT_TRUE(runtime.ended());
    // The window goes with the form, so no widget may be looked up or used after this click.
    EXPECT_EQ(ui.window(), nullptr);
}

TEST_F(MainWindowTest, enter_and_space_press_the_focused_button_and_escape_does_nothing)
{
    EXPECT_EQ(ui.focused_name(), "cmb_Ver") << "the window opens with the focus on Version";
    int presses = 0;
    main.cmb_Ver.on_click = [&] { ++presses; };
    ui.key(Qt::Key_Return);
    EXPECT_EQ(presses, 1);
    ui.key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(presses, 2);
    // Space presses on release, once the release is known not to be the key's auto-repeat.
    ui.key(Qt::Key_Space);
    EXPECT_TRUE(wait_until([&] { return presses == 3; }));
    // A held Enter key presses the button on every repeat.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as auto-repeat. sendEvent delivers it before returning
        // and does not take ownership, so an event on the stack will do, and the count has already
        // gone from 3 to 6 when it is checked.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    EXPECT_EQ(presses, 6);
    ui.key(Qt::Key_Escape);
    EXPECT_EQ(presses, 6);
    EXPECT_TRUE(main.loaded());
    EXPECT_TRUE(ui.window()->isVisible());
}

TEST_F(MainWindowTest, tab_moves_the_focus_in_the_windows_order)
{
    ui.key(Qt::Key_Tab);
    EXPECT_EQ(ui.focused_name(), "cmb_Close");
    ui.key(Qt::Key_Tab);
    EXPECT_EQ(ui.focused_name(), "SSTab1");
    // Then page 1's controls, which are not in front, then page 0's in the window's order.
    const auto& order = main.focus_order();
    auto after_tabs = std::find(order.begin(), order.end(), &main.SSTab1) + 1;
    // Page 1's controls come first in this order but are not shown, so the search runs past them
    // to the first control that can take the focus.
    auto next = std::find_if(after_tabs, order.end(), [](Control* c) { return c->is_shown() && c->is_enabled_in_chain(); });
    ASSERT_NE(next, order.end());
    EXPECT_EQ(page_of(**next), 0);
    ui.key(Qt::Key_Tab);
    EXPECT_EQ(ui.focused_name(), (*next)->name());
    // Qt's focus and the form's own record of it are separate, and Tab must move both.
    EXPECT_EQ(main.focused(), *next);
}

TEST_F(MainWindowTest, no_text_of_the_window_is_clipped)
{
    qt::FormWindow* window = ui.window();
    int checked = 0;
    for (Control* control : main.controls()) {
        QWidget* w = window->widget(*control);
        if (!w)
            continue;
        SCOPED_TRACE(control->name() + " " + control->caption());
        QFontMetrics metrics(w->font());
        // The helper returns true for a widget whose text it has checked itself; the branches
        // after it deal with the kinds it leaves.
        if (expect_text_unclipped(*w)) {
            ++checked;
        } else if (auto* tabs = dynamic_cast<qt::TabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                EXPECT_LE(metrics.horizontalAdvance(tabs->captions()[i]), tabs->caption_rect(i).width());
                EXPECT_LE(metrics.height(), tabs->row_height());
            }
            ++checked;
        } else if (auto* combo = dynamic_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            // initFrom fills in just the general widget state, so the editable flag is set by hand
            // before the style is asked for the text field. That field leaves out the arrow,
            // making it narrower than the combo box.
            option.editable = combo->isEditable();
            QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_LE(metrics.horizontalAdvance(combo->itemText(i)), field.width()) << combo->itemText(i).toStdString();
        }
    }
    // Guards against a pass in which the loop found nothing to measure. Combo boxes are not
    // counted.
    EXPECT_GE(checked, 3) << "the tab control and the two buttons beside it at least";
}

TEST_F(MainWindowTest, no_text_of_either_page_touches_a_neighbour_or_its_frames_border)
{
    for (int page : { 0, 1 }) {
        SCOPED_TRACE("page " + std::to_string(page));
        // Each page has to be brought to the front first, and the pending events handled, so that
        // its labels are shown and laid out when they are measured.
        ui.click_tab("SSTab1", page);
        process_events();
        expect_labels_clear_of_neighbours(*ui.window());
    }
}

TEST_F(MainWindowTest, every_text_of_the_window_has_its_glyphs_in_a_japanese_face)
{
    QStringList faces { "IPAPGothic", "Noto Sans CJK JP" };
    EXPECT_TRUE(faces.contains(QFontInfo(ui.window()->font()).family()));
    // A point is 1/72 inch, so 9 * 96 / 72 = 12 pixels.
    EXPECT_EQ(QFontInfo(ui.window()->font()).pixelSize(), 12) << "9 pt at 96 dpi";
    for (Control* control : main.controls()) {
        QWidget* w = ui.window()->widget(*control);
        if (!w)
            continue;
        QString text = q(control->caption());
        // The tab control's texts are its tab captions, so these are joined and tested in place of
        // its own caption.
        if (auto* tabs = dynamic_cast<qt::TabWidget*>(w))
            text = tabs->captions().join("");
        SCOPED_TRACE(control->name() + " " + text.toStdString());
        // A raw font is one physical face without fallback. A character that Qt would borrow from
        // another font therefore counts as missing here.
        QRawFont font = QRawFont::fromFont(w->font());
        EXPECT_TRUE(faces.contains(font.familyName()));
        for (char32_t character : text.toUcs4()) {
            if (character != U' ') {
                EXPECT_TRUE(font.supportsCharacter(character)) << "U+" << std::hex << static_cast<unsigned>(character);
            }
        }
    }
}

// frm_Main run as the program runs it, acting from inside its event loop.
class MainWindowRunTest : public testing::Test {
protected:
    // The order of these members matters: the form is built on the runtime and the window helper
    // on both, and they are destroyed in reverse.
    qt::QtRuntime runtime;
    app::frm_Main main { runtime };
    RealWindow ui { runtime, main };
};

TEST_F(MainWindowRunTest, quit_ends_the_program_with_status_zero)
{
    EXPECT_EQ(run_and(runtime, main, [&] { ui.click("cmb_Close"); }), 0);
    EXPECT_TRUE(runtime.ended());
}

TEST_F(MainWindowRunTest, the_close_box_ends_the_program_with_status_zero_while_a_timer_runs)
{
    Timer& stopwatch = main.get<Timer>("Timer3");
    int status = run_and(runtime, main, [&] {
        // The interval is set from inside the running loop, so the stopwatch is live when the
        // window closes. The loop must still end, and no tick may be awaited afterwards.
        stopwatch.set_interval(60);
        ui.window()->close();
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(runtime.waiting_for_tick()) << "the timer went with the window";
}

} // namespace
} // namespace tappaloo::qt_testing
