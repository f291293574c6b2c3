// The start-up's question whether there is a display, and which platform it asks Qt for, in the
// environments a desktop, a terminal without a session and the tests start the program in: an X
// server that answers (an Xvfb of the test's own), a DISPLAY that names none, a Wayland
// compositor that answers (a libwayland-server display of the test's own), a socket whose
// compositor has died, one whose compositor hangs, and Qt's Wayland plugin there or not.

#include "app/display_check.h"

#include "tests/support/fake_compositor.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace tappaloo::app {
namespace {

namespace fs = std::filesystem;

// An empty file: a plugin as far as a look into the folder goes.
void touch(const fs::path& path)
{
    std::ofstream file(path);
}

// A display number no server here listens on.
constexpr const char* missing_display = ":4711";

enum class X { None,
               Empty, // set, but to nothing
               Missing,
               Answers };
enum class Wayland {
    None,
    Empty,        // set, but to nothing
    NoCompositor, // WAYLAND_DISPLAY names a socket that is not there
    DeadSocket,   // the socket is there, its compositor is gone
    Hung,         // the compositor takes the connection and never answers
    Answers,
};
enum class Plugin { Installed,
                    Missing };

struct SessionCase : testing_support::NamedRow {
    const char* qt_qpa_platform; // nullptr: unset
    X x;
    Wayland wayland;
    Plugin plugin;
    bool found;
    const char* platform; // what QT_QPA_PLATFORM is set to; "" for the desktop's own
};

// An Xvfb of the suite's own, on the display number it picks itself.
class XServer {
public:
    XServer()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        std::string fd = std::to_string(ready[1]);
        std::vector<std::string> arguments { "Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "64x64x24" };
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        close(ready[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (m_pid > 0 && !number.empty())
            m_display = ":" + number;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A socket file at path; listening: a compositor that never accepts or answers; not
// listening: one whose compositor has died, which refuses every connection.
int unix_socket(const fs::path& path, bool listening)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || (listening && listen(fd, 4) != 0)) {
        close(fd);
        return -1;
    }
    if (!listening) {
        close(fd);
        return 0;
    }
    return fd;
}

// Sets the variables for one case, makes its displays and gives the test's environment back
// afterwards.
class SessionEnvironment : public testing::TestWithParam<SessionCase> {
protected:
    // Started for the first row that needs it: each row may run in a process of its own.
    static const XServer& x_server()
    {
        static XServer server;
        return server;
    }

    void SetUp() override
    {
        ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X4711")) << missing_display << " exists";
        const SessionCase& row = GetParam();
        char pattern[] = "/tmp/display_check_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "runtime");
        fs::permissions(folder / "runtime", fs::perms::owner_all);
        fs::create_directories(folder / "qt" / "platforms");
        touch(folder / "qt" / "platforms" / "libqxcb.so");
        if (row.plugin == Plugin::Installed)
            touch(folder / "qt" / "platforms" / "libqwayland-generic.so");

        set("QT_QPA_PLATFORM", row.qt_qpa_platform);
        set("QT_PLUGIN_PATH", nullptr);
        set("QT_QPA_PLATFORM_PLUGIN_PATH", nullptr);
        set("WAYLAND_SOCKET", nullptr);
        set("XDG_RUNTIME_DIR", (folder / "runtime").c_str());
        switch (row.x) {
        case X::None: set("DISPLAY", nullptr); break;
        case X::Empty: set("DISPLAY", ""); break;
        case X::Missing: set("DISPLAY", missing_display); break;
        case X::Answers:
            ASSERT_FALSE(x_server().display().empty()) << "Xvfb did not start";
            set("DISPLAY", x_server().display().c_str());
            break;
        }
        const char* socket = "wayland-test";
        fs::path socket_path = folder / "runtime" / socket;
        switch (row.wayland) {
        case Wayland::None: set("WAYLAND_DISPLAY", nullptr); break;
        case Wayland::Empty: set("WAYLAND_DISPLAY", ""); break;
        case Wayland::NoCompositor: set("WAYLAND_DISPLAY", socket); break;
        case Wayland::DeadSocket:
            ASSERT_EQ(unix_socket(socket_path, false), 0);
            set("WAYLAND_DISPLAY", socket);
            break;
        case Wayland::Hung:
            hung = unix_socket(socket_path, true);
            ASSERT_GE(hung, 0);
            set("WAYLAND_DISPLAY", socket);
            break;
        case Wayland::Answers:
            compositor.emplace(socket);
            ASSERT_TRUE(compositor->runs());
            set("WAYLAND_DISPLAY", socket);
            break;
        }
    }
    void TearDown() override
    {
        compositor.reset();
        if (hung >= 0)
            close(hung);
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string qt_plugins() const { return (folder / "qt").string(); }

private:
    fs::path folder;
    std::optional<testing_support::FakeCompositor> compositor;
    int hung = -1;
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

TEST_P(SessionEnvironment, finds_a_display_where_qt_would_and_prefers_x)
{
    DisplayCheck check(qt_plugins());
    EXPECT_EQ(check.found(), GetParam().found);
    EXPECT_EQ(check.platform(), GetParam().platform);
    check.release();
    EXPECT_EQ(graphical_display_found(qt_plugins()), GetParam().found);
}

constexpr auto unset = nullptr;
constexpr auto installed = Plugin::Installed;
constexpr auto missing = Plugin::Missing;

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionEnvironment,
    testing::Values(
        SessionCase { "no_session_at_all", unset, X::None, Wayland::None, installed, false, "" },
        SessionCase { "empty_variables_are_none", "", X::Empty, Wayland::Empty, installed, false, "" },
        SessionCase { "x_display_that_does_not_exist", unset, X::Missing, Wayland::None, installed, false, "" },
        SessionCase { "x_display_that_answers", unset, X::Answers, Wayland::None, installed, true, "xcb" },
        SessionCase { "wayland_with_xwayland_takes_x", unset, X::Answers, Wayland::Answers, installed, true, "xcb" },
        SessionCase { "wayland_without_x_is_native", unset, X::None, Wayland::Answers, installed, true, "wayland" },
        SessionCase { "wayland_with_a_stale_x_display", unset, X::Missing, Wayland::Answers, installed, true, "wayland" },
        SessionCase { "wayland_display_with_no_compositor", unset, X::None, Wayland::NoCompositor, installed, false, "" },
        SessionCase { "dead_wayland_socket", unset, X::Missing, Wayland::DeadSocket, installed, false, "" },
        SessionCase { "hung_compositor", unset, X::None, Wayland::Hung, installed, false, "" },
        SessionCase { "dead_wayland_socket_with_xwayland", unset, X::Answers, Wayland::DeadSocket, installed, true, "xcb" },
        SessionCase { "missing_plugin_without_xwayland", unset, X::None, Wayland::Answers, missing, false, "" },
        SessionCase { "missing_plugin_with_xwayland_goes_to_x", unset, X::Answers, Wayland::Answers, missing, true, "xcb" },
        SessionCase { "offscreen_needs_no_display", "offscreen", X::None, Wayland::None, installed, true, "" },
        SessionCase { "platform_options_are_not_the_name", "offscreen:fontengine=freetype", X::None, Wayland::None, installed, true, "" },
        SessionCase { "explicit_xcb_is_the_desktops", "xcb", X::Answers, Wayland::Answers, installed, true, "" },
        SessionCase { "explicit_xcb_needs_its_server", "xcb", X::Missing, Wayland::Answers, installed, false, "" },
        SessionCase { "explicit_wayland_is_the_desktops", "wayland", X::Answers, Wayland::Answers, installed, true, "" },
        SessionCase { "explicit_wayland_needs_its_display", "wayland", X::Missing, Wayland::None, installed, false, "" },
        SessionCase { "explicit_wayland_needs_a_compositor", "wayland", X::Answers, Wayland::DeadSocket, installed, false, "" },
        SessionCase { "explicit_wayland_needs_the_plugin", "wayland", X::None, Wayland::Answers, missing, false, "" },
        SessionCase { "explicit_wayland_egl_has_its_display", "wayland-egl", X::None, Wayland::Answers, installed, true, "" },
        SessionCase { "a_list_takes_the_first_that_works", "xcb;offscreen", X::None, Wayland::None, installed, true, "" },
        SessionCase { "a_list_of_missing_displays", "wayland;xcb", X::Missing, Wayland::None, installed, false, "" }),
    testing_support::row_name);

// Qt's own plugin folder is not the only place: QT_PLUGIN_PATH's folders are Qt's too.
TEST(WaylandPlugin, is_found_on_qt_plugin_path)
{
    char pattern[] = "/tmp/display_check_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path folder = pattern;
    fs::create_directories(folder / "runtime");
    fs::create_directories(folder / "extra" / "platforms");
    touch(folder / "extra" / "platforms" / "libqwayland-egl.so");
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : { "QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "WAYLAND_SOCKET" }) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    {
        testing_support::FakeCompositor compositor("wayland-test");
        ASSERT_TRUE(compositor.runs());
        EXPECT_EQ(DisplayCheck((folder / "none").string()).platform(), "");
        setenv("QT_PLUGIN_PATH", ("/nonexistent:" + (folder / "extra").string()).c_str(), 1);
        EXPECT_EQ(DisplayCheck((folder / "none").string()).platform(), "wayland");
    }
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace tappaloo::app
