/*
 * Checks the version window: its design before loading, the texts that loading sets, and the
 * growth driven by its timer. Loading shrinks the window to the platform's smallest size, and the
 * first tick then widens and heightens it step by step until both outer limits are passed. The
 * growth tests set the frame and smallest size, record each geometry change through an observer,
 * and count the steps in the recording. Positions and sizes are in twips in the window and in
 * whole pixels in the expectations, so outer_pixels stands between the two.
 */
#include "tests/windows/windows_fixture.h"

#include "platform/control.h"
#include "platform/headless/headless_runtime.h"
#include "platform/runtime.h"
#include "resources/pictures.h"
#include "tests/support/definition_table.h"
#include "tests/support/named_rows.h"
#include "windows/frm_Ver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tappaloo::windows {
namespace {

using platform::Alignment;
using platform::BorderStyle;
using platform::ControlKind;
using platform::Rect;
using platform::Rgb;
using platform::WindowMetrics;

// 15 twips make a pixel here: the image's 480 twips must come out as 32 px below.
constexpr float twips_per_pixel = platform::Runtime::twips_per_pixel;

using testing_support::ControlDefinition;

// Shared by Label2, Label3, Label5 and Label6. Label1 has the same border and alignment but spells
// them out, since it adds a font of its own.
const platform::LabelLook field { .single_border = true, .alignment = Alignment::Centre };

// Every control of the window in the order of its definition. The fields' texts are
// placeholders that the load replaces.
const std::vector<ControlDefinition> definition {
    { "Image1", "frm_Ver", ControlKind::Image, { 120, 120, 480, 480 } },
    { "Label1", "frm_Ver", ControlKind::Label, { 720, 75, 3015, 345 }, "Label1", { .single_border = true, .alignment = Alignment::Centre, .font = platform::Font { .face = "ＭＳ Ｐゴシック", .points = 12, .japanese_charset = true } } },
    { "Command1", "frm_Ver", ControlKind::CommandButton, { 3960, 120, 855, 375 }, "OK" },
    { "Label2", "frm_Ver", ControlKind::Label, { 720, 480, 1695, 255 }, "Label2", field },
    { "Label3", "frm_Ver", ControlKind::Label, { 2520, 480, 1215, 255 }, "Label3", field },
    { "Label7", "frm_Ver", ControlKind::Label, { 120, 840, 255, 255 }, "〒", { .fore_colour = Rgb { 255, 0, 0 } } },
    { "Label9", "frm_Ver", ControlKind::Label, { 360, 840, 1095, 255 }, "Mail Address:" },
    { "Label5", "frm_Ver", ControlKind::Label, { 2040, 840, 2775, 255 }, "Label5", field },
    { "Label4", "frm_Ver", ControlKind::Label, { 120, 1200, 255, 255 }, "＠", { .fore_colour = Rgb { 0, 0, 255 } } },
    { "Label8", "frm_Ver", ControlKind::Label, { 360, 1200, 1575, 255 }, "HomePage Address:" },
    { "Label6", "frm_Ver", ControlKind::Label, { 2040, 1200, 2775, 255 }, "Label6", field },
    { "Timer1", "frm_Ver", ControlKind::Timer, { 0, 0, 0, 0 } },
};

class VersionDefinition : public testing::Test {
protected:
    platform::headless::HeadlessRuntime runtime;
    frm_Ver ver { runtime };
};

TEST_F(VersionDefinition, every_control_has_its_place_caption_and_look)
{
    testing_support::expect_controls_as_defined(ver, definition);
}

TEST_F(VersionDefinition, is_a_fixed_dialog_at_a_fixed_place_without_icon_or_taskbar_entry)
{
    EXPECT_EQ(ver.caption(), "バージョン情報");
    EXPECT_EQ(ver.border_style(), BorderStyle::FixedDialog);
    EXPECT_TRUE(ver.icon().empty());
    EXPECT_FALSE(ver.taskbar_entry());
    EXPECT_FALSE(ver.minimize_button());
    EXPECT_EQ(ver.start_position(), platform::StartPosition::Fixed);
    // In pixels the client area is 329 × 105. The frame used in most growth rows adds 3 + 3 to the
    // width and 22 + 3 to the height, which gives 335 × 130, the outer limits of the growth.
    EXPECT_EQ(ver.rect(), (Rect { 2595, 2955, 4935, 1575 })) << "the designed client area";
    EXPECT_EQ(ver.Timer1.interval(), 60);
}

TEST_F(VersionDefinition, image_shows_the_icon_at_its_natural_size)
{
    EXPECT_EQ(ver.Image1.picture(), "tappaloo");
    // The division is exact for 480 twips; the cast would cut off a fraction. The resulting size
    // then has to be one for which a picture exists.
    auto pixels = static_cast<int>(ver.Image1.width() / twips_per_pixel);
    EXPECT_EQ(pixels, 32);
    EXPECT_NE(resources::picture_xpm(ver.Image1.picture(), pixels), nullptr);
}

TEST_F(VersionDefinition, load_replaces_the_placeholders)
{
    // Just the labels whose text is a placeholder. Label4, Label7, Label8 and Label9 already carry
    // their final texts in the definition, so they would fail the check for a change.
    std::vector<platform::Label*> set_at_load { &ver.Label1, &ver.Label2, &ver.Label3, &ver.Label5, &ver.Label6 };
    std::vector<std::string> placeholders;
    for (auto* label : set_at_load)
        placeholders.push_back(label->caption());
    // Has to come after the captions are copied, or the new texts would be compared with
    // themselves.
    ver.load();
    for (std::size_t i = 0; i < set_at_load.size(); ++i) {
        SCOPED_TRACE(set_at_load[i]->name());
        EXPECT_NE(set_at_load[i]->caption(), placeholders[i]);
    }
}

// The texts that the window leaves to us name the project, never a person, and the addresses
// lie on the domain reserved for examples.
void expect_version_texts(const frm_Ver& ver)
{
    // Label1 must match in full. The other four are held to a part of their text, so the rest of
    // their wording can change without breaking the test.
    EXPECT_EQ(ver.Label1.caption(), "Tappaloo Version 1.10");
    EXPECT_NE(ver.Label2.caption().find("Tappaloo"), std::string::npos) << ver.Label2.caption();
    EXPECT_NE(ver.Label3.caption().find("Tappaloo"), std::string::npos) << ver.Label3.caption();
    EXPECT_TRUE(ver.Label5.caption().ends_with("@example.org")) << ver.Label5.caption();
    EXPECT_TRUE(ver.Label6.caption().starts_with("https://example.org/")) << ver.Label6.caption();
}

// The outer size as the player sees it, in whole pixels.
struct Size {
    int width;
    int height;
    bool operator==(const Size&) const = default;
};

// Lets a failed EXPECT_EQ print the size readably. It must stay in the namespace of Size for
// GoogleTest to find it.
std::ostream& operator<<(std::ostream& out, const Size& size)
{
    return out << size.width << " × " << size.height << " px";
}

Size outer_pixels(const frm_Ver& ver)
{
    return { static_cast<int>(ver.outer_width() / twips_per_pixel),
             static_cast<int>(ver.outer_height() / twips_per_pixel) };
}

// Records the window's outer size after every change of its geometry.
class SizeRecorder final : public platform::ControlObserver {
public:
    // Registers here and unregisters in the destructor, so the recorder must not outlive the
    // window it refers to.
    explicit SizeRecorder(frm_Ver& ver)
        : m_ver(ver)
    {
        ver.add_observer(*this);
    }
    ~SizeRecorder() override { m_ver.remove_observer(*this); }

    std::vector<Size> sizes;

    void control_changed(platform::Control& control, platform::Property property) override
    {
        // Other controls and other properties are ignored. A geometry change that leaves the size
        // as it was is still recorded, so entries are not the same as growth steps.
        if (&control == &m_ver && property == platform::Property::Geometry)
            sizes.push_back(outer_pixels(m_ver));
    }

private:
    frm_Ver& m_ver;
};

struct GrowthCase : testing_support::NamedRow {
    WindowMetrics metrics; // the platform's frame and smallest size
    int width_steps;
    int height_steps;
    Size grown;
};

class VersionGrowth : public WindowsFixture, public testing::WithParamInterface<GrowthCase> {};

// The limits are 5025 × 1950 twips, 335 × 130 px. Every step of 100 twips is 6⅔ px, which the
// whole-pixel window rounds to 7.
TEST_P(VersionGrowth, first_tick_grows_width_then_height_past_the_limits)
{
    const auto& row = GetParam();
    // Set before the window opens, because the load already shrinks it to the smallest size given
    // here.
    runtime.set_window_metrics(BorderStyle::FixedDialog, row.metrics);
    open_version([&](frm_Ver& ver) {
        Size smallest { row.metrics.min_outer_width, row.metrics.min_outer_height };
        EXPECT_EQ(outer_pixels(ver), smallest) << "the load shrinks the window to the smallest size";
        EXPECT_EQ(ver.left(), 2595);
        EXPECT_EQ(ver.top(), 2955);

        // Created after the load, so the shrinking is not recorded and the list holds growth
        // alone.
        SizeRecorder recorder(ver);
        runtime.advance(59);
        EXPECT_TRUE(recorder.sizes.empty()) << "nothing grows before the first tick";
        runtime.advance(1);

        int width_steps = 0;
        int height_steps = 0;
        Size before = smallest;
        for (const auto& size : recorder.sizes) {
            // Each entry is compared with the one before it, starting from the smallest size, and
            // counts as a step only where a dimension differs. With no entries both counts stay 0,
            // as the row already past both limits expects.
            if (size.width != before.width) {
                ++width_steps;
                EXPECT_EQ(height_steps, 0) << "the width grows only before the height";
            }
            if (size.height != before.height) {
                ++height_steps;
                // 335 px is 5025 twips, the limit itself, so a width of exactly 335 must still
                // grow before the height may start.
                EXPECT_GT(size.width, 335) << "the height grows only once the width is past its limit";
            }
            before = size;
        }
        EXPECT_EQ(width_steps, row.width_steps);
        EXPECT_EQ(height_steps, row.height_steps);
        EXPECT_EQ(outer_pixels(ver), row.grown);
        EXPECT_EQ(ver.left(), 2595) << "the window grows to the right";
        EXPECT_EQ(ver.top(), 2955) << "the window grows downwards";

        // Emptied so that the next check sees only what the following twenty timer intervals do.
        recorder.sizes.clear();
        runtime.advance(60 * 20);
        EXPECT_TRUE(recorder.sizes.empty()) << "later ticks change nothing";
        EXPECT_EQ(outer_pixels(ver), row.grown);
    });
}

// In the metrics the first four numbers are the frame and the last two the smallest outer size.
// Each step adds 7 px until the limit is exceeded: from 111 px, 32 steps reach 335 exactly and a
// 33rd gives 342; from 27 px, 15 steps give 132. The last row starts at 120 × 48, so 31 and 12
// steps end at 337 × 132, whatever the frame.
INSTANTIATE_TEST_SUITE_P(
    Limits, VersionGrowth,
    testing::Values(
        // 112 + 32 × 7 = 336 px: 5040 twips, the first width above 5025 that the steps reach.
        GrowthCase { "from_windows_smallest_size", { 3, 22, 3, 3, 112, 27 }, 32, 15, { 336, 132 } },
        GrowthCase { "width_of_exactly_5025_still_grows", { 3, 22, 3, 3, 111, 27 }, 33, 15, { 342, 132 } },
        GrowthCase { "height_of_exactly_1950_still_grows", { 3, 22, 3, 3, 112, 130 }, 32, 1, { 336, 137 } },
        // 4920 twips: one step reaches 5025 exactly, which is not yet past the limit.
        GrowthCase { "width_a_step_below_the_limit_takes_two_steps", { 3, 22, 3, 3, 328, 27 }, 2, 15, { 342, 132 } },
        GrowthCase { "height_a_step_below_the_limit_takes_two_steps", { 3, 22, 3, 3, 112, 123 }, 32, 2, { 336, 137 } },
        GrowthCase { "width_less_than_a_step_below_the_limit_takes_one_step", { 3, 22, 3, 3, 329, 27 }, 1, 15, { 336, 132 } },
        GrowthCase { "already_past_both_limits_nothing_grows", { 3, 22, 3, 3, 340, 140 }, 0, 0, { 340, 140 } },
        GrowthCase { "another_frame_stops_at_the_same_outer_limits", { 8, 40, 8, 8, 120, 48 }, 31, 12, { 337, 132 } }),
    testing_support::row_name);

class VersionReopening : public WindowsFixture {};

TEST_F(VersionReopening, every_opening_shrinks_grows_and_sets_the_texts_again)
{
    // The second round runs in the same runtime, after the first has left the window grown to 336
    // × 132, so it passes only if loading shrinks it again and the timer starts the growth anew.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        open_version([&](frm_Ver& ver) {
            EXPECT_EQ(outer_pixels(ver), (Size { 112, 27 }));
            expect_version_texts(ver);
            runtime.advance(60);
            EXPECT_EQ(outer_pixels(ver), (Size { 336, 132 }));
            EXPECT_TRUE(runtime.click(ver.Command1));
            EXPECT_FALSE(ver.loaded()) << "OK unloads the window";
        });
    }
}

} // namespace
} // namespace tappaloo::windows
