// The start-up's question whether there is a display, for the environments a desktop, a
// terminal without a session and the tests start the program in. A real X server is the e2e
// test's (start_up_e2e.sh); here DISPLAY only ever names one that does not exist.

#include "app/display_check.h"

#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tappaloo::app {
namespace {

// A display number no server here listens on.
constexpr const char* missing_display = ":4711";

struct SessionCase : testing_support::NamedRow {
    const char* qt_qpa_platform; // nullptr: unset
    const char* display;
    const char* wayland_display;
    bool found;
};

// Sets the three variables for one case and gives the test's environment back afterwards.
class SessionEnvironment : public testing::TestWithParam<SessionCase> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X4711")) << missing_display << " exists";
        set("QT_QPA_PLATFORM", GetParam().qt_qpa_platform);
        set("DISPLAY", GetParam().display);
        set("WAYLAND_DISPLAY", GetParam().wayland_display);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;

    void set(const char* name, const char* value)
    {
        const char* before = std::getenv(name);
        saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
};

TEST_P(SessionEnvironment, finds_a_display_where_qt_would)
{
    EXPECT_EQ(DisplayCheck().found(), GetParam().found);
    EXPECT_EQ(graphical_display_found(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionEnvironment,
    testing::Values(
        SessionCase { "no_session_at_all", nullptr, nullptr, nullptr, false },
        SessionCase { "empty_variables_are_none", "", "", "", false },
        SessionCase { "x_display_that_does_not_exist", nullptr, missing_display, nullptr, false },
        SessionCase { "wayland_session", nullptr, nullptr, "wayland-0", true },
        SessionCase { "wayland_session_with_a_stale_x_display", nullptr, missing_display, "wayland-0", true },
        SessionCase { "offscreen_needs_no_display", "offscreen", nullptr, nullptr, true },
        SessionCase { "platform_options_are_not_the_name", "offscreen:fontengine=freetype", nullptr, nullptr, true },
        SessionCase { "explicit_xcb_needs_its_server", "xcb", missing_display, "wayland-0", false },
        SessionCase { "explicit_wayland_needs_its_display", "wayland", missing_display, nullptr, false },
        SessionCase { "explicit_wayland_egl_has_its_display", "wayland-egl", nullptr, "wayland-0", true },
        SessionCase { "a_list_takes_the_first_that_works", "xcb;offscreen", nullptr, nullptr, true },
        SessionCase { "a_list_of_missing_displays", "wayland;xcb", missing_display, nullptr, false }),
    testing_support::row_name);

} // namespace
} // namespace tappaloo::app
