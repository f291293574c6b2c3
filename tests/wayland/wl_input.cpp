// A pointer and a keyboard for a Wayland compositor whose seat has no device (a headless
// compositor in the tests), made through the wlroots virtual-pointer and virtual-keyboard
// protocols and held for as long as the tool runs. It reads one command a line from standard
// input and answers each with "ok" once the compositor has handled it:
//
//   move X Y         the pointer to X, Y in the output's pixels
//   click [N]        N clicks of the left button (1 without N)
//   press / release  the left button down or up
//   key CODE         a press and release of the key with this evdev code (28 Enter, 57 Space)
//
//   wl_input OUTPUT_WIDTH OUTPUT_HEIGHT < commands

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void global_added(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t /*version*/)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void global_removed(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registry_listener { global_added, global_removed };

// A US layout, compiled by the compositor from the system's keyboard data.
constexpr char keymap[] = "xkb_keymap {\n"
                          "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                          "  xkb_types { include \"complete\" };\n"
                          "  xkb_compat { include \"complete\" };\n"
                          "  xkb_symbols { include \"pc+us+inet(evdev)\" };\n"
                          "};\n";

// The keymap travels as a file: the compositor maps it, its closing zero included.
int keymap_file()
{
    int fd = memfd_create("wl_input-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, keymap, sizeof keymap) != static_cast<ssize_t>(sizeof keymap))
        return -1;
    return fd;
}

std::uint32_t now_ms()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: wl_input OUTPUT_WIDTH OUTPUT_HEIGHT < commands\n", stderr);
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("wl_input: no Wayland display\n", stderr);
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.pointers || !globals.keyboards) {
        std::fputs("wl_input: the compositor offers no virtual pointer or keyboard\n", stderr);
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat);
    int keymap_fd = keymap_file();
    if (keymap_fd < 0) {
        std::perror("wl_input: keymap");
        return 1;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap_fd, sizeof keymap);
    close(keymap_fd);
    if (wl_display_roundtrip(display) < 0) {
        std::fputs("wl_input: the compositor refused the devices\n", stderr);
        return 1;
    }
    std::cout << "ready" << std::endl;

    auto button = [&](std::uint32_t state) {
        zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, state);
        zwlr_virtual_pointer_v1_frame(pointer);
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "move") {
            std::uint32_t x = 0, y = 0;
            words >> x >> y;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "click") {
            int count = 1;
            words >> count;
            for (int i = 0; i < count; ++i) {
                button(WL_POINTER_BUTTON_STATE_PRESSED);
                button(WL_POINTER_BUTTON_STATE_RELEASED);
                // A client reads the clicks as they come; the socket holds a few hundred.
                if (i % 64 == 63)
                    wl_display_roundtrip(display);
            }
        } else if (command == "press") {
            button(WL_POINTER_BUTTON_STATE_PRESSED);
        } else if (command == "release") {
            button(WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (command == "key") {
            std::uint32_t code = 0;
            words >> code;
            zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
            zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (!command.empty()) {
            std::cerr << "wl_input: unknown command " << command << '\n';
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fputs("wl_input: the compositor hung up\n", stderr);
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
