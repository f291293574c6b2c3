// How far a label may grow beside its place, as both renderers compute it: one table of a label
// and one neighbour in its container, in pixels.

#include "platform/headless/headless_runtime.h"
#include "platform/label_room.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tappaloo::platform {
namespace {

// Each row puts a label and one neighbour on a form of the headless runtime, asks label_room how
// far the label may reach, and compares the two side edges with the row's. The same pair then goes
// through for_each_window_over, which must report the neighbour only where it is a window lying
// over the label. Boxes are written in pixels, turned into twips to place the controls, and read
// back as pixels through place_of.
constexpr int far_left = std::numeric_limits<int>::min() / 2;
// Half of each limit, so that even far_right - far_left still fits an int: 1073741823 + 1073741824
// is exactly its maximum.
constexpr int far_right = std::numeric_limits<int>::max() / 2;

// A Rect takes a width and height where a PixelBox has far edges: 160..200 across becomes left
// 160, width 40, each converted by itself.
Rect twips(const PixelBox& box)
{
    return { to_twips(box.left), to_twips(box.top), to_twips(box.right - box.left), to_twips(box.bottom - box.top) };
}

// Must undo twips() to the pixel, since the boxes reported over the label are compared with the
// row's own.
PixelBox pixels(const Control& control)
{
    int left = to_pixels(control.left());
    int top = to_pixels(control.top());
    return { left, top, left + to_pixels(control.width()), top + to_pixels(control.height()) };
}

struct RoomCase {
    std::string name;
    Alignment alignment;
    ControlKind neighbour; // a CommandButton or a Label beside the label at 100..140, rows 10..27
    PixelBox neighbour_place;
    std::optional<PixelBox> frame_inside;
    // The expected edges of the room; far_left or far_right where nothing limits that side.
    int left;
    int right;
    bool neighbour_over = false; // the neighbour is a window lying over the label's place
};

class LabelRoomTest : public testing::TestWithParam<RoomCase> {};

TEST_P(LabelRoomTest, reaches_its_frames_border_and_a_pixel_short_of_its_neighbour)
{
    const RoomCase& row = GetParam();
    headless::HeadlessRuntime runtime;
    Form form("TestForm", runtime, Rect { 0, 0, 3000, 3000 });
    PixelBox place { 100, 10, 140, 27 };
    auto& label = form.add<Label>("label", form, twips(place));
    label.set_alignment(row.alignment);
    if (row.neighbour == ControlKind::Label)
        form.add<Label>("neighbour", form, twips(row.neighbour_place)).set_caption("text");
    else
        form.add<CommandButton>("neighbour", form, twips(row.neighbour_place));
    // A timer is among the form's controls too, yet the rows expect the same room and windows as
    // without it.
    form.add<Timer>("timer", form);
    auto place_of = [](const Control& control) { return std::optional(pixels(control)); };

    PixelBox room = label_room(label, place, row.frame_inside, place_of);
    EXPECT_EQ(room.left, row.left);
    EXPECT_EQ(room.right, row.right);
    // The room widens sideways only, so its rows stay those of the place.
    EXPECT_EQ(room.top, place.top);
    EXPECT_EQ(room.bottom, place.bottom);
    std::vector<PixelBox> over;
    for_each_window_over(label, place, place_of, [&](const PixelBox& box) { over.push_back(box); });
    EXPECT_EQ(over, row.neighbour_over ? std::vector<PixelBox> { row.neighbour_place } : std::vector<PixelBox> {});
}

// Far edges are exclusive: a button from row 27 misses a label ending at 27, while one ending at
// 11 shares row 10 and counts. A neighbour at 160 gives 159 and one ending at 90 gives 91, but a
// frame's border is reached exactly. With the border at 160 and a neighbour at 170, 160 is less
// than 169 and wins.
INSTANTIATE_TEST_SUITE_P(
    Rooms, LabelRoomTest,
    testing::Values(
        RoomCase { "left_aligned_grows_right_to_a_pixel_short_of_a_button", Alignment::Left, ControlKind::CommandButton, { 160, 5, 200, 30 }, std::nullopt, far_left, 159 },
        RoomCase { "a_label_beside_stops_it_too", Alignment::Left, ControlKind::Label, { 145, 10, 180, 27 }, std::nullopt, far_left, 144 },
        RoomCase { "right_aligned_grows_left_to_a_pixel_short", Alignment::Right, ControlKind::CommandButton, { 50, 20, 90, 40 }, std::nullopt, 91, far_right },
        RoomCase { "centred_stops_at_the_side_of_the_neighbour_only", Alignment::Centre, ControlKind::CommandButton, { 150, 0, 170, 11 }, std::nullopt, far_left, 149 },
        RoomCase { "a_neighbour_in_the_rows_below_is_no_neighbour", Alignment::Left, ControlKind::CommandButton, { 150, 27, 170, 40 }, std::nullopt, far_left, far_right },
        RoomCase { "a_neighbour_it_does_not_grow_towards_is_no_neighbour", Alignment::Left, ControlKind::CommandButton, { 50, 10, 90, 27 }, std::nullopt, far_left, far_right },
        RoomCase { "a_window_over_the_place_never_cuts_into_it", Alignment::Left, ControlKind::CommandButton, { 130, 5, 200, 30 }, std::nullopt, far_left, 140, true },
        RoomCase { "a_label_over_the_place_is_no_window", Alignment::Left, ControlKind::Label, { 130, 10, 200, 27 }, std::nullopt, far_left, 140 },
        RoomCase { "inside_the_frames_border", Alignment::Centre, ControlKind::CommandButton, { 0, 100, 10, 110 }, PixelBox { 90, 0, 150, 200 }, 90, 150 },
        RoomCase { "the_nearer_of_border_and_neighbour", Alignment::Left, ControlKind::CommandButton, { 170, 10, 190, 27 }, PixelBox { 90, 0, 160, 200 }, 90, 160 }),
    [](const testing::TestParamInfo<RoomCase>& row) { return row.param.name; });

} // namespace
} // namespace tappaloo::platform
