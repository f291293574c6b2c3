/*
 * Checks the explanation window from two sides. One group of tests builds frm_Exp on a headless
 * runtime and holds it against a table of its controls, mostly before any load, so it sees the
 * state that construction leaves. The other group opens the window once for each opener in a given
 * order and checks which panel shows, where the focus is and that the close button unloads it. The
 * table also supplies the names expected to be visible, so changing a name or parent there affects
 * both groups.
 */
#include "tests/windows/windows_fixture.h"

#include "platform/headless/headless_runtime.h"
#include "platform/runtime.h"
#include "tests/support/definition_table.h"
#include "tests/support/named_rows.h"
#include "windows/frm_Exp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tappaloo::windows {
namespace {

using platform::ControlKind;
using platform::Rgb;

using testing_support::ControlDefinition;

// Spelled out in the table for Label19 alone; rows that leave the look out get a default one.
const platform::LabelLook red { .fore_colour = Rgb { 255, 0, 0 } };

// Every control of the window in the order of its definition, with the texts as the window
// shows them, character for character.
const std::vector<ControlDefinition> definition {
    { "frm_exp_Time", "frm_Exp", ControlKind::Frame, { 120, 120, 5055, 3375 }, "タイムアタック説明" },
    { "Label1", "frm_exp_Time", ControlKind::Label, { 240, 360, 4575, 255 }, "指定した回数を、何秒間でクリックし終えるかを測定します。" },
    { "Label2", "frm_exp_Time", ControlKind::Label, { 360, 720, 855, 255 }, "測定方法：" },
    { "Label3", "frm_exp_Time", ControlKind::Label, { 480, 960, 2775, 375 }, "１．「総クリック回数」を設定します。" },
    { "Label4", "frm_exp_Time", ControlKind::Label, { 480, 1200, 3255, 255 }, "２．「設定完了」ボタンを押してください。" },
    { "Label5", "frm_exp_Time", ControlKind::Label, { 480, 1440, 3495, 255 }, "３．後は「CLICK」ボタンを連打するだけです。" },
    { "Label6", "frm_exp_Time", ControlKind::Label, { 240, 1920, 4815, 255 }, "タイムゲージの最下にに、要した時間の合計が表示されます。" },
    { "Label7", "frm_exp_Time", ControlKind::Label, { 240, 2280, 4455, 255 }, "測定中に「STOP」ボタンを押すと、測定を終了します。" },
    { "Label8", "frm_exp_Time", ControlKind::Label, { 240, 2640, 4335, 255 }, "「RESET」ボタンを押すと、測定のやり直しができます。" },
    { "Label9", "frm_exp_Time", ControlKind::Label, { 240, 3000, 4695, 255 }, "クリックし始める前なら、「総クリック回数」を再設定できます。" },
    { "frm_exp_Count", "frm_Exp", ControlKind::Frame, { 120, 120, 5055, 3375 }, "カウントアタック説明" },
    { "Label18", "frm_exp_Count", ControlKind::Label, { 240, 360, 4575, 255 }, "指定した時間内に、何回クリックしたかを測定します。" },
    { "Label17", "frm_exp_Count", ControlKind::Label, { 360, 720, 855, 255 }, "測定方法：" },
    { "Label16", "frm_exp_Count", ControlKind::Label, { 480, 960, 2775, 255 }, "１．「増幅値」を設定します。" },
    { "Label15", "frm_exp_Count", ControlKind::Label, { 480, 1200, 3255, 255 }, "２．「設定完了」ボタンを押してください。" },
    { "Label14", "frm_exp_Count", ControlKind::Label, { 480, 1440, 3495, 255 }, "３．後は「CLICK」ボタンを連打するだけです。" },
    { "Label13", "frm_exp_Count", ControlKind::Label, { 240, 1920, 4815, 255 }, "クリック回数の最下にに、要した時間の合計が表示されます。" },
    { "Label12", "frm_exp_Count", ControlKind::Label, { 240, 2280, 4455, 255 }, "測定中に「STOP」ボタンを押すと、測定を終了します。" },
    { "Label11", "frm_exp_Count", ControlKind::Label, { 240, 2640, 4335, 255 }, "「RESET」ボタンを押すと、測定のやり直しができます。" },
    { "Label10", "frm_exp_Count", ControlKind::Label, { 240, 3000, 4695, 255 }, "クリックし始める前なら、「増幅値」を再設定できます。" },
    { "Label20", "frm_Exp", ControlKind::Label, { 600, 3600, 2895, 255 }, "キーボードを使うのは邪道です。（＾＾；" },
    { "Label19", "frm_Exp", ControlKind::Label, { 240, 3960, 3615, 375 }, "作者は、マウスが壊れるなどの障害、事故に対して一切責任を負いません！！", red },
    { "Command1", "frm_Exp", ControlKind::CommandButton, { 3960, 3600, 1215, 735 }, "C L O S E" },
};

// Kept in the order of the definition, because the lists are compared element by element and a
// different order would fail.
const std::vector<std::string> footer { "Label20", "Label19", "Command1" };

// Builds the expected list from the table instead of repeating it: the frame, its labels, then the
// footer. For "frm_exp_Time" that is the frame, Label1 to Label9 and the three footer names, 13 in
// all.
std::vector<std::string> panel_and_footer(const std::string& panel)
{
    std::vector<std::string> names;
    for (const auto& control : definition) {
        // The name test picks the frame itself and the parent test its labels. Only direct
        // children match, so a control nested deeper in a panel would need more than this.
        if (control.name == panel || control.parent == panel)
            names.push_back(control.name);
    }
    names.insert(names.end(), footer.begin(), footer.end());
    return names;
}

class ExplanationDefinition : public testing::Test {
protected:
    // Must stay declared before the window, which is constructed with a reference to it and has to
    // be destroyed first.
    platform::headless::HeadlessRuntime runtime;
    frm_Exp exp { runtime };
};

// Every text uses the window's font; only Label19 has a colour of its own.
TEST_F(ExplanationDefinition, every_control_has_its_place_caption_and_look)
{
    testing_support::expect_controls_as_defined(exp, definition);
}

TEST_F(ExplanationDefinition, is_a_fixed_tool_window_without_taskbar_entry)
{
    EXPECT_EQ(exp.caption(), "誰にでも簡単に測定できる簡単な説明(^^;");
    EXPECT_EQ(exp.border_style(), platform::BorderStyle::FixedToolWindow);
    EXPECT_FALSE(exp.taskbar_entry());
    EXPECT_FALSE(exp.minimize_button());
    EXPECT_TRUE(exp.icon().empty());
    EXPECT_EQ(exp.start_position(), platform::StartPosition::Default);
    // The size follows from the table: the frames end at 120 + 5055 = 5175, and the same margin of
    // 120 on the right gives 5295. The close button ends at 3600 + 735 = 4335, which leaves 90
    // below it.
    EXPECT_EQ(exp.client_width(), 5295);
    EXPECT_EQ(exp.client_height(), 4425);
}

// When the caller chooses no panel, only the footer and the close button show.
TEST_F(ExplanationDefinition, a_loaded_window_shows_only_the_footer)
{
    exp.load();
    EXPECT_EQ(shown_controls(exp), footer);
}

struct OpeningCase : testing_support::NamedRow {
    std::vector<Opener> openings;
};

class ExplanationOpenings : public WindowsFixture, public testing::WithParamInterface<OpeningCase> {};

TEST_P(ExplanationOpenings, each_button_shows_only_its_own_panel)
{
    // All openings of a row share one fixture, so a panel left visible by the first would show up
    // in the check of the second.
    for (auto opener : GetParam().openings) {
        SCOPED_TRACE(opener_name(opener));
        // The checks run while the window is open. The click comes last because it unloads the
        // window whose controls and focus the earlier lines read.
        open_explanation(opener, [&](frm_Exp& exp) {
            auto panel = opener == Opener::TimeExplanation ? "frm_exp_Time" : "frm_exp_Count";
            EXPECT_EQ(shown_controls(exp), panel_and_footer(panel));
            EXPECT_EQ(exp.focused(), &exp.Command1);
            EXPECT_TRUE(runtime.click(exp.Command1));
            EXPECT_FALSE(exp.loaded()) << "CLOSE unloads the window";
        });
    }
}

// All four ordered pairs of the two openers: the mixed ones catch a panel that stays from the
// other opener, the repeated ones a panel that shows only the first time.
INSTANTIATE_TEST_SUITE_P(
    Orders, ExplanationOpenings,
    testing::Values(OpeningCase { "time_then_count", { Opener::TimeExplanation, Opener::CountExplanation } },
                    OpeningCase { "count_then_time", { Opener::CountExplanation, Opener::TimeExplanation } },
                    OpeningCase { "time_twice", { Opener::TimeExplanation, Opener::TimeExplanation } },
                    OpeningCase { "count_twice", { Opener::CountExplanation, Opener::CountExplanation } }),
    testing_support::row_name);

} // namespace
} // namespace tappaloo::windows
