#include "windows_fixture.h"

#include "platform/control.h"
#include "platform/headless/headless_runtime.h"
#include "platform/runtime.h"
#include "resources/pictures.h"
#include "tests/support/definition_table.h"
#include "windows/frm_Ver.h"

#include <gtest/gtest.h>

#include <optional>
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

constexpr float twips_per_pixel = platform::Runtime::twips_per_pixel;

struct Definition {
    std::string name;
    ControlKind kind;
    Rect rect;
    bool bordered_and_centred = false;
    std::optional<Rgb> fore_colour = {};
};

// Every control of the window in the order of its definition.
const std::vector<Definition> definition {
    { "Image1", ControlKind::Image, { 120, 120, 480, 480 } },
    { "Label1", ControlKind::Label, { 720, 75, 3015, 345 }, true },
    { "Command1", ControlKind::CommandButton, { 3960, 120, 855, 375 } },
    { "Label2", ControlKind::Label, { 720, 480, 1695, 255 }, true },
    { "Label3", ControlKind::Label, { 2520, 480, 1215, 255 }, true },
    { "Label7", ControlKind::Label, { 120, 840, 255, 255 }, false, Rgb { 255, 0, 0 } },
    { "Label9", ControlKind::Label, { 360, 840, 1095, 255 } },
    { "Label5", ControlKind::Label, { 2040, 840, 2775, 255 }, true },
    { "Label4", ControlKind::Label, { 120, 1200, 255, 255 }, false, Rgb { 0, 0, 255 } },
    { "Label8", ControlKind::Label, { 360, 1200, 1575, 255 } },
    { "Label6", ControlKind::Label, { 2040, 1200, 2775, 255 }, true },
    { "Timer1", ControlKind::Timer, { 0, 0, 0, 0 } },
};

class VersionDefinition : public testing::Test {
protected:
    platform::headless::HeadlessRuntime runtime;
    frm_Ver ver { runtime };
};

TEST_F(VersionDefinition, EveryControlHasItsPlaceAndLook)
{
    testing_support::expect_controls_as_defined(ver, definition, [&](const platform::Control& control, const Definition& expected) {
        EXPECT_EQ(control.parent(), &ver);
        if (const auto* label = dynamic_cast<const platform::Label*>(&control)) {
            EXPECT_EQ(label->single_border(), expected.bordered_and_centred);
            EXPECT_EQ(label->alignment(), expected.bordered_and_centred ? Alignment::Centre : Alignment::Left);
        }
        if (&control != &ver.Label1) {
            EXPECT_FALSE(control.font().has_value()) << "labels use the window's font";
        }
    });
    EXPECT_EQ(ver.Label1.font(), (platform::Font { "ＭＳ Ｐゴシック", 12, true, false }));
}

TEST_F(VersionDefinition, FixedTextsAreExact)
{
    EXPECT_EQ(ver.Command1.caption(), "OK");
    EXPECT_EQ(ver.Label7.caption(), "〒");
    EXPECT_EQ(ver.Label9.caption(), "Mail Address:");
    EXPECT_EQ(ver.Label4.caption(), "＠");
    EXPECT_EQ(ver.Label8.caption(), "HomePage Address:");
}

TEST_F(VersionDefinition, IsAFixedDialogAtAFixedPlaceWithoutIconOrTaskbarEntry)
{
    EXPECT_EQ(ver.caption(), "バージョン情報");
    EXPECT_EQ(ver.border_style(), BorderStyle::FixedDialog);
    EXPECT_TRUE(ver.icon().empty());
    EXPECT_FALSE(ver.taskbar_entry());
    EXPECT_FALSE(ver.minimize_button());
    EXPECT_EQ(ver.start_position(), platform::StartPosition::Fixed);
    EXPECT_EQ(ver.rect(), (Rect { 2595, 2955, 4935, 1575 })) << "the designed client area";
    EXPECT_EQ(ver.Timer1.interval(), 60);
}

TEST_F(VersionDefinition, ImageShowsTheIconAtItsNaturalSize)
{
    EXPECT_EQ(ver.Image1.picture(), "tappaloo");
    auto pixels = static_cast<int>(ver.Image1.width() / twips_per_pixel);
    EXPECT_EQ(pixels, 32);
    EXPECT_NE(resources::picture_xpm(ver.Image1.picture(), pixels), nullptr);
}

TEST_F(VersionDefinition, LoadReplacesThePlaceholders)
{
    std::vector<platform::Label*> set_at_load { &ver.Label1, &ver.Label2, &ver.Label3, &ver.Label5, &ver.Label6 };
    std::vector<std::string> placeholders;
    for (auto* label : set_at_load)
        placeholders.push_back(label->caption());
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
    explicit SizeRecorder(frm_Ver& ver)
        : m_ver(ver)
    {
        ver.add_observer(*this);
    }
    ~SizeRecorder() override { m_ver.remove_observer(*this); }

    std::vector<Size> sizes;

    void control_changed(platform::Control& control, platform::Property property) override
    {
        if (&control == &m_ver && property == platform::Property::Geometry)
            sizes.push_back(outer_pixels(m_ver));
    }

private:
    frm_Ver& m_ver;
};

struct GrowthCase {
    std::string name;
    WindowMetrics metrics; // the platform's frame and smallest size
    int width_steps;
    int height_steps;
    Size grown;
};

void PrintTo(const GrowthCase& row, std::ostream* out)
{
    *out << row.name;
}


class VersionGrowth : public WindowsFixture, public testing::WithParamInterface<GrowthCase> {};

// The limits are 5025 × 1950 twips, 335 × 130 px. Every step of 100 twips is 6⅔ px, which the
// whole-pixel window rounds to 7.
TEST_P(VersionGrowth, FirstTickGrowsWidthThenHeightPastTheLimits)
{
    const auto& row = GetParam();
    runtime.set_window_metrics(BorderStyle::FixedDialog, row.metrics);
    open_version([&](frm_Ver& ver) {
        Size smallest { row.metrics.min_outer_width, row.metrics.min_outer_height };
        EXPECT_EQ(outer_pixels(ver), smallest) << "the load shrinks the window to the smallest size";
        EXPECT_EQ(ver.left(), 2595);
        EXPECT_EQ(ver.top(), 2955);

        SizeRecorder recorder(ver);
        runtime.advance(59);
        EXPECT_TRUE(recorder.sizes.empty()) << "nothing grows before the first tick";
        runtime.advance(1);

        int width_steps = 0;
        int height_steps = 0;
        Size before = smallest;
        for (const auto& size : recorder.sizes) {
            if (size.width != before.width) {
                ++width_steps;
                EXPECT_EQ(height_steps, 0) << "the width grows only before the height";
            }
            if (size.height != before.height) {
                ++height_steps;
                EXPECT_GT(size.width, 335) << "the height grows only once the width is past its limit";
            }
            before = size;
        }
        EXPECT_EQ(width_steps, row.width_steps);
        EXPECT_EQ(height_steps, row.height_steps);
        EXPECT_EQ(outer_pixels(ver), row.grown);
        EXPECT_EQ(ver.left(), 2595) << "the window grows to the right";
        EXPECT_EQ(ver.top(), 2955) << "the window grows downwards";

        recorder.sizes.clear();
        runtime.advance(60 * 20);
        EXPECT_TRUE(recorder.sizes.empty()) << "later ticks change nothing";
        EXPECT_EQ(outer_pixels(ver), row.grown);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Limits, VersionGrowth,
    testing::Values(
        // 112 + 32 × 7 = 336 px: 5040 twips, the first width above 5025 that the steps reach.
        GrowthCase { "FromWindowsSmallestSize", { 3, 22, 3, 3, 112, 27 }, 32, 15, { 336, 132 } },
        GrowthCase { "WidthOfExactly5025StillGrows", { 3, 22, 3, 3, 111, 27 }, 33, 15, { 342, 132 } },
        GrowthCase { "HeightOfExactly1950StillGrows", { 3, 22, 3, 3, 112, 130 }, 32, 1, { 336, 137 } },
        // 4920 twips: one step reaches 5025 exactly, which is not yet past the limit.
        GrowthCase { "WidthAStepBelowTheLimitTakesTwoSteps", { 3, 22, 3, 3, 328, 27 }, 2, 15, { 342, 132 } },
        GrowthCase { "HeightAStepBelowTheLimitTakesTwoSteps", { 3, 22, 3, 3, 112, 123 }, 32, 2, { 336, 137 } },
        GrowthCase { "WidthLessThanAStepBelowTheLimitTakesOneStep", { 3, 22, 3, 3, 329, 27 }, 1, 15, { 336, 132 } },
        GrowthCase { "AlreadyPastBothLimitsNothingGrows", { 3, 22, 3, 3, 340, 140 }, 0, 0, { 340, 140 } },
        GrowthCase { "AnotherFrameStopsAtTheSameOuterLimits", { 8, 40, 8, 8, 120, 48 }, 31, 12, { 337, 132 } }),
    [](const auto& row) { return row.param.name; });

class VersionReopening : public WindowsFixture {};

TEST_F(VersionReopening, EveryOpeningShrinksGrowsAndSetsTheTextsAgain)
{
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
