// The start-up's question whether there is a display, for the environments a desktop, a
// terminal without a session and the tests start the program in. A real X server is the e2e
// test's (start_up_e2e.sh); here DISPLAY only ever names one that does not exist.

#include "app/display_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tappaloo::app {
namespace {

// A display number no server here listens on.
constexpr const char* missing_display = ":4711";

struct SessionCase {
    const char* name;
    const char* qt_qpa_platform; // nullptr: unset
    const char* display;
    const char* wayland_display;
    bool found;

    friend void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }
};

// Sets the three variables for one case and gives the test's environment back afterwards.
class DisplayCheck : public testing::TestWithParam<SessionCase> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X4711")) << "display :4711 exists";
        for (auto* variable : variables)
            saved.push_back(read(variable));
        set("QT_QPA_PLATFORM", GetParam().qt_qpa_platform);
        set("DISPLAY", GetParam().display);
        set("WAYLAND_DISPLAY", GetParam().wayland_display);
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < saved.size(); ++i)
            set(variables[i], saved[i] ? saved[i]->c_str() : nullptr);
    }

private:
    static constexpr const char* variables[] = { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" };
    std::vector<std::optional<std::string>> saved;

    static std::optional<std::string> read(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
};

TEST_P(DisplayCheck, FindsADisplayWhereQtWould)
{
    EXPECT_EQ(graphical_display_found(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DisplayCheck,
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
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace tappaloo::app
