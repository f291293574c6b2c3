// The windows as a screen reader reads them, through Qt's accessibility interfaces: every control
// a player can read or press has its role and a name that tells it apart (a button its caption as
// words, a digit bar or a list its label, a progress bar and a combo box their value), separator
// lines are left out, the tab row has its page tabs, a measurement can be followed step by step,
// and a message box is read out. The tables of roles and names are printed.
//
// The offscreen platform has no accessibility bridge, so the change events that a bridge would
// pass on are not seen here; the interfaces are what a screen reader queries.

#include "tests/qt/qt_fixture.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/form_window.h"
#include "resources/texts.h"
#include "resources/time_attack_texts.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;

QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string role_name(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window: return "window";
    case QAccessible::Dialog: return "dialog";
    case QAccessible::AlertMessage: return "alert";
    case QAccessible::PushButton: return "button";
    case QAccessible::StaticText: return "label";
    case QAccessible::Grouping: return "group";
    case QAccessible::ComboBox: return "combo box";
    case QAccessible::ProgressBar: return "progress bar";
    case QAccessible::PageTabList: return "page tab list";
    case QAccessible::PageTab: return "page tab";
    case QAccessible::Graphic: return "graphic";
    case QAccessible::Client: return "client";
    case QAccessible::EditableText: return "editable text";
    case QAccessible::List: return "list";
    case QAccessible::Separator: return "separator";
    default: return "role " + std::to_string(static_cast<int>(role));
    }
}

// What a screen reader is told of each control kind a player can read or press.
QAccessible::Role expected_role(const Control& control)
{
    switch (control.kind()) {
    case ControlKind::CommandButton: return QAccessible::PushButton;
    case ControlKind::Label: return QAccessible::StaticText;
    case ControlKind::Frame: return QAccessible::Grouping;
    case ControlKind::ComboBox: return QAccessible::ComboBox;
    case ControlKind::ProgressBar: return QAccessible::ProgressBar;
    case ControlKind::TabControl: return QAccessible::PageTabList;
    case ControlKind::Shape:
        return static_cast<const Shape&>(control).gauge_length() > 0 ? QAccessible::ProgressBar : QAccessible::Graphic;
    case ControlKind::Line: return QAccessible::Separator;
    case ControlKind::Image: return QAccessible::Graphic;
    default: return QAccessible::NoRole;
    }
}

// The names that differ from what the control shows, by window and control: buttons say their
// captions as words, digit bars and lists their place labels.
const std::map<std::string, std::string>& spoken_names()
{
    static const std::map<std::string, std::string> names {
        { "frm_Main.cmb_Close", "終了" },
        { "frm_Main.Command6", "CLICK!" },
        { "frm_Main.Command4", "STOP!" },
        { "frm_Main.Command5", "RESET!" },
        { "frm_Main.Command7", "設定完了！" },
        { "frm_Main.cmb_exp_Time", "説明" },
        { "frm_Main.cmb_Start2", "CLICK!" },
        { "frm_Main.cmb_Stop2", "STOP!" },
        { "frm_Main.cmb_Reset2", "RESET!" },
        { "frm_Main.cmb_Setting2", "設定完了！" },
        { "frm_Main.cmb_exp_Count", "説明" },
        { "frm_Main.pgb_Mil2", "万の位" },
        { "frm_Main.pgb_Sen2", "千の位" },
        { "frm_Main.pgb_Hand2", "百の位" },
        { "frm_Main.pgb_Ten2", "十の位" },
        { "frm_Main.pgb_One2", "一の位" },
        { "frm_Main.pgb_Min", "Min." },
        { "frm_Main.pgb_Sec", "Sec." },
        { "frm_Main.pgb_None", "Sec. 一の位" },
        { "frm_Main.pgb_None2", "Sec. 十分の一の位" },
        { "frm_Main.Combo6", "設定値" },
        { "frm_Main.pgb_Hand", "百の位" },
        { "frm_Main.pgb_Ten", "十の位" },
        { "frm_Main.pgb_One", "一の位" },
        { "frm_Main.Combo3", "増幅値" },
        { "frm_Exp.Command1", "CLOSE" },
    };
    return names;
}

// A control is named by the text it shows, or as spoken_names says; one without a caption of its
// own and no label (a graphic, the gauge) by the frame it lies in.
QString expected_name(const Control& control)
{
    auto spoken = spoken_names().find(control.form().name() + "." + control.name());
    if (spoken != spoken_names().end())
        return QString::fromStdString(spoken->second);
    // The tab row and the version window's icon, which show no text to be named by.
    if (!control.spoken_name().empty())
        return q(control.spoken_name());
    switch (control.kind()) {
    case ControlKind::CommandButton:
    case ControlKind::Label:
    case ControlKind::Frame: return q(control.caption());
    case ControlKind::TabControl: return {};
    default: break;
    }
    const Control* parent = control.parent();
    return parent && parent->kind() == ControlKind::Frame ? q(parent->caption()) : QString();
}

QAccessibleInterface* interface_of(QWidget* widget)
{
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// Whether a screen reader walking down from the window reaches the interface: every parent
// lists its child.
bool reachable_from(const QAccessibleInterface* top, QAccessibleInterface* node)
{
    for (QAccessibleInterface* child = node; child;) {
        if (child->object() == top->object() && child->object())
            return true;
        QAccessibleInterface* parent = child->parent();
        if (!parent || parent->indexOfChild(child) < 0)
            return false;
        child = parent;
    }
    return false;
}

std::string flags(QAccessible::State state)
{
    std::string out;
    if (state.invisible)
        out += " invisible";
    if (state.disabled)
        out += " disabled";
    if (state.focused)
        out += " focused";
    if (state.selected)
        out += " selected";
    return out;
}

// One line of the printed table.
std::string row(const std::string& control, QAccessibleInterface* iface)
{
    std::ostringstream line;
    line << std::left << std::setw(15) << control << std::setw(15) << role_name(iface->role())
         << '"' << iface->text(QAccessible::Name).toStdString() << '"';
    if (auto* value = iface->valueInterface())
        line << "  value " << value->currentValue().toString().toStdString() << " of "
             << value->maximumValue().toString().toStdString();
    else if (iface->role() == QAccessible::ComboBox)
        line << "  value \"" << iface->text(QAccessible::Value).toStdString() << '"';
    line << flags(iface->state());
    return line.str();
}

class AccessibilityTest : public QtMainFixture {
protected:
    // Checks every control of the window against what it shows and prints the table.
    void expect_every_control_readable(const Form& form, const std::string& title)
    {
        qt::FormWindow* window = runtime.window(form);
        ASSERT_NE(window, nullptr);
        QAccessibleInterface* top = interface_of(window);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->text(QAccessible::Name), window->windowTitle());
        EXPECT_EQ(top->role(), &form == &main ? QAccessible::Window : QAccessible::Dialog);
        std::string table = title + "\n" + row(form.name(), top) + "\n";
        for (Control* control : form.controls()) {
            QWidget* widget = window->widget(*control);
            if (!widget)
                continue; // timers and tab pages are drawn without a widget of their own
            SCOPED_TRACE(control->name());
            QAccessibleInterface* iface = interface_of(widget);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(role_name(iface->role()), role_name(expected_role(*control)));
            if (control->kind() == ControlKind::Line) {
                EXPECT_FALSE(reachable_from(top, iface)) << "a separator line is not read";
                continue;
            }
            table += row(control->name(), iface) + "\n";
            EXPECT_EQ(iface->text(QAccessible::Name), expected_name(*control));
            if (auto* combo = dynamic_cast<ComboBox*>(control)) {
                EXPECT_EQ(iface->text(QAccessible::Value), q(combo->text()));
            }
            EXPECT_EQ(iface->state().invisible, !control->is_shown());
            EXPECT_EQ(iface->state().disabled, !control->is_enabled_in_chain());
            EXPECT_TRUE(reachable_from(top, iface)) << "not in the window's tree";
            if (auto* bar = dynamic_cast<ProgressBar*>(control)) {
                QAccessibleValueInterface* value = iface->valueInterface();
                ASSERT_NE(value, nullptr);
                EXPECT_EQ(value->currentValue().toDouble(), bar->value());
                EXPECT_EQ(value->maximumValue().toDouble(), bar->max());
                EXPECT_EQ(value->minimumValue().toDouble(), bar->min());
            }
            if (auto* shape = dynamic_cast<Shape*>(control); shape && shape->gauge_length() > 0) {
                QAccessibleValueInterface* value = iface->valueInterface();
                ASSERT_NE(value, nullptr);
                EXPECT_EQ(value->currentValue().toDouble(), shape->width());
                EXPECT_EQ(value->maximumValue().toDouble(), shape->gauge_length());
            }
            if (control->labelled_by()) {
                // The label-for relation, both ways.
                auto labels = iface->relations(QAccessible::Label);
                ASSERT_EQ(labels.size(), 1);
                EXPECT_EQ(labels[0].first->object(), window->widget(*control->labelled_by()));
                bool named = false;
                for (const auto& relation : labels[0].first->relations(QAccessible::Labelled))
                    named |= relation.first->object() == widget;
                EXPECT_TRUE(named) << "the label names the control";
            }
            if (auto* tabs = dynamic_cast<TabControl*>(control)) {
                for (int i = 0; i < tabs->page_count(); ++i) {
                    QAccessibleInterface* tab = iface->child(i);
                    ASSERT_NE(tab, nullptr);
                    table += row("  tab " + std::to_string(i), tab) + "\n";
                    EXPECT_EQ(tab->role(), QAccessible::PageTab);
                    EXPECT_EQ(tab->text(QAccessible::Name), q(tabs->page(i).caption()));
                    EXPECT_EQ(tab->state().selected, i == tabs->current());
                    EXPECT_EQ(tab->parent()->object(), widget);
                    EXPECT_EQ(iface->indexOfChild(tab), i);
                }
            }
        }
        std::fputs(table.c_str(), stdout);
    }
};

TEST_F(AccessibilityTest, every_control_of_page_0_is_read_with_its_role_and_text)
{
    expect_every_control_readable(main, "frm_Main, page 0 in front");
}

TEST_F(AccessibilityTest, every_control_of_page_1_is_read_with_its_role_and_text)
{
    ui.click_tab("SSTab1", 1);
    ASSERT_EQ(main.SSTab1.current(), 1);
    expect_every_control_readable(main, "frm_Main, page 1 in front");
}

// The explanation window (opened for each page) and the version window, once grown.
TEST_F(AccessibilityTest, every_control_of_the_small_windows_is_read_with_its_role_and_text)
{
    const struct {
        const char* opener;
        int page;
        const char* title;
    } table[] = {
        { "cmb_exp_Time", 0, "frm_Exp, opened from page 0" },
        { "cmb_exp_Count", 1, "frm_Exp, opened from page 1" },
        { "cmb_Ver", 0, "frm_Ver" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.opener);
        ui.click_tab("SSTab1", row.page);
        bool read = false;
        when_modal([&](QWidget& modal) {
            auto* window = dynamic_cast<qt::FormWindow*>(&modal);
            ASSERT_TRUE(window && window->form());
            Form& form = *window->form();
            RealWindow small(runtime, form);
            pass_first_ticks(form);
            EXPECT_TRUE(window->rect().contains(small.rect_in_window("Command1")));
            expect_every_control_readable(form, row.title);
            read = true;
            small.click("Command1");
        });
        ui.click(row.opener);
        EXPECT_TRUE(read);
    }
}

TEST_F(AccessibilityTest, the_page_tabs_can_be_pressed_through_their_action)
{
    QAccessibleInterface* tabs = interface_of(ui.widget("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    QAccessibleInterface* second = tabs->child(1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->actionInterface(), nullptr);
    EXPECT_TRUE(second->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(main.SSTab1.current(), 1);
    EXPECT_TRUE(tabs->child(1)->state().selected);
    EXPECT_FALSE(tabs->child(0)->state().selected);
    EXPECT_FALSE(interface_of(ui.widget("cmb_Start2"))->state().invisible) << "page 1 is read now";
}

TEST_F(AccessibilityTest, the_focused_tab_row_reports_its_front_tab_as_focused)
{
    main.set_focus(main.SSTab1);
    process_events();
    QAccessibleInterface* tabs = interface_of(ui.widget("SSTab1"));
    QAccessibleInterface* focused = tabs->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->role(), QAccessible::PageTab);
    EXPECT_EQ(focused->text(QAccessible::Name), q(main.SSTab1.page(0).caption()));
    EXPECT_TRUE(focused->state().focused);
}

// What a screen reader reads at each step of a time attack: the toggle's caption, the remaining
// count, the click button coming alive, the digit bar's value.
TEST_F(AccessibilityTest, a_measurement_can_be_followed_step_by_step)
{
    auto name = [&](const char* control) { return interface_of(ui.widget(control))->text(QAccessible::Name); };
    auto disabled = [&](const char* control) { return interface_of(ui.widget(control))->state().disabled; };
    auto value = [&](const char* control) {
        return interface_of(ui.widget(control))->valueInterface()->currentValue().toInt();
    };
    ui.pick("Combo6", 0);
    EXPECT_EQ(interface_of(ui.widget("Combo6"))->text(QAccessible::Value), "10") << "the target chosen";
    EXPECT_TRUE(disabled("Command6"));
    ui.click("Command7");
    EXPECT_EQ(name("Command7"), "再設定！") << "the toggle's caption as words";
    EXPECT_EQ(ui.button("Command7")->text(), q(texts::toggle_locked)) << "what is drawn stays the caption";
    EXPECT_EQ(name("Label14"), "10") << "the remaining count";
    EXPECT_FALSE(disabled("Command6")) << "the click button can be pressed";
    EXPECT_TRUE(disabled("Combo6")) << "the target is locked";
    for (int click = 1; click <= 3; ++click)
        ui.click("Command6");
    EXPECT_EQ(value("pgb_One2"), 3) << "the ones bar";
    EXPECT_EQ(name("Label14"), "7");
    EXPECT_FALSE(disabled("Command4")) << "STOP can be pressed";
    ui.click("Command4");
    EXPECT_TRUE(disabled("Command6"));
    EXPECT_FALSE(disabled("Command5")) << "RESET can be pressed";
}

// A list keeps the label's name when it holds a value and when it is locked; Qt would name it by
// its text.
TEST_F(AccessibilityTest, a_locked_list_keeps_its_label_as_its_name)
{
    QAccessibleInterface* list = interface_of(ui.widget("Combo6"));
    EXPECT_EQ(list->text(QAccessible::Name), "設定値");
    ui.pick("Combo6", 2);
    EXPECT_EQ(list->text(QAccessible::Name), "設定値");
    EXPECT_EQ(list->text(QAccessible::Value), "30");
    ui.click("Command7");
    EXPECT_TRUE(list->state().disabled);
    EXPECT_EQ(list->text(QAccessible::Name), "設定値");
    EXPECT_EQ(list->text(QAccessible::Value), "30");
}

// The count attack's gauge reads as its width in twips out of the box's 6000.
TEST_F(AccessibilityTest, the_time_gauge_reads_as_its_width_of_6000)
{
    ui.click_tab("SSTab1", 1);
    QAccessibleInterface* gauge = interface_of(ui.widget("Shape2"));
    ASSERT_NE(gauge->valueInterface(), nullptr);
    EXPECT_EQ(gauge->text(QAccessible::Name), q(texts::time_gauge_frame));
    EXPECT_EQ(gauge->valueInterface()->currentValue().toDouble(), 15);
    EXPECT_EQ(gauge->valueInterface()->maximumValue().toDouble(), 6000);
    main.count_page.Shape2.set_width(5950);
    EXPECT_EQ(gauge->valueInterface()->currentValue().toDouble(), 5950);
    gauge->valueInterface()->setCurrentValue(100);
    EXPECT_EQ(main.count_page.Shape2.width(), 5950) << "a reader cannot move the gauge";
}

struct SpokenCaption {
    const char* name;
    const char* caption;
    const char* spoken;
};

// The letter spacing goes where every blank stands between two single letters; any other text is
// said as it is written.
TEST(SpokenCaption, DropsOnlyTheLetterSpacing)
{
    const SpokenCaption rows[] = {
        { "latin_letter_spaced", "C L I C K !", "CLICK!" },
        { "japanese_letter_spaced", "設 定 完 了 ！", "設定完了！" },
        { "two_letters", "説 明", "説明" },
        { "one_word", "OK", "OK" },
        { "words", "Time Gage", "Time Gage" },
        { "leading_blank", " C L I C K 回 数", " C L I C K 回 数" },
        { "double_blank", "C  L", "C  L" },
        { "mixed", "C L I C K 回数", "C L I C K 回数" },
        { "empty", "", "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qt::spoken_caption(QString::fromUtf8(row.caption)), QString::fromUtf8(row.spoken));
    }
}

TEST_F(AccessibilityTest, a_message_box_is_read_out_with_its_text)
{
    QString text = q(texts::time_attack::missing_target);
    bool read = false;
    when_modal([&](QWidget& modal) {
        auto* box = dynamic_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        QAccessibleInterface* iface = interface_of(box);
        ASSERT_NE(iface, nullptr);
        std::string table = "message box\n" + row("box", iface) + "\n";
        EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
        EXPECT_EQ(iface->text(QAccessible::Name), q(Runtime::application_title));
        // A reader reads the text from the label inside; the same text as the box's description
        // would be read a second time.
        EXPECT_EQ(iface->text(QAccessible::Description), QString());
        bool text_child = false;
        bool ok_button = false;
        // The box's text as a label, and its OK button inside the button row.
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                table += row(std::string(static_cast<std::size_t>(2 * depth + 2), ' ') + "child", child) + "\n";
                text_child |= child->role() == QAccessible::StaticText && child->text(QAccessible::Name) == text;
                ok_button |= child->role() == QAccessible::PushButton
                    && child->text(QAccessible::Name) == box->button(QMessageBox::Ok)->text().remove('&');
                walk(child, depth + 1);
            }
        };
        walk(iface, 0);
        std::fputs(table.c_str(), stdout);
        EXPECT_TRUE(text_child) << "the text as a label";
        EXPECT_TRUE(ok_button) << "the OK button";
        read = true;
        press_ok(*box);
    });
    ui.click("Command7"); // no target chosen
    EXPECT_TRUE(read);
}

} // namespace
} // namespace tappaloo::qt_testing
