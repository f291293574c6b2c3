#pragma once

// How far a label may grow beside its place, shared by the renderers: pure geometry on the
// definition's controls, in the pixels of the label's container. A renderer gives the places
// of the controls (as it draws them) and, for a label in a frame, the inside of the frame's
// border (which its style decides).

#include "platform/control.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tappaloo::platform {

// A box in a container's pixels: left and top its first pixel, right and bottom one past its last.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PixelBox&) const = default;
};

inline bool overlap(const PixelBox& a, const PixelBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The controls that the classic platform draws as windows of their own, over the windowless
// ones (labels, shapes, lines, images) whatever their order.
inline bool windowed(ControlKind kind)
{
    switch (kind) {
    case ControlKind::CommandButton:
    case ControlKind::Frame:
    case ControlKind::ComboBox:
    case ControlKind::ProgressBar:
    case ControlKind::TabControl:
        return true;
    default:
        return false;
    }
}

// The other controls drawn in the label's container (a tab page's, not another page's), with
// their places: place_of(control) gives an optional PixelBox, none for a control not drawn (yet).
template<class PlaceOf, class Each>
void for_each_sibling(const Control& label, PlaceOf&& place_of, Each&& each)
{
    if (!label.parent())
        return;
    for (const Control* other : label.parent()->children()) {
        if (other == &label || other->kind() == ControlKind::Timer)
            continue;
        if (std::optional<PixelBox> place = place_of(*other))
            each(*other, *place);
    }
}

// The stretch of its rows that a label may take (its top and bottom are the place's): up to the
// inside of its frame's border, and a pixel short of a control beside it in its rows that it
// grows towards (to the right unless right-aligned, to the left unless left-aligned). A
// neighbour never cuts into the place itself.
template<class PlaceOf>
PixelBox label_room(const Label& label, const PixelBox& place, const std::optional<PixelBox>& frame_inside, PlaceOf&& place_of)
{
    PixelBox room { std::numeric_limits<int>::min() / 2, place.top, std::numeric_limits<int>::max() / 2, place.bottom };
    if (frame_inside) {
        room.left = frame_inside->left;
        room.right = frame_inside->right;
    }
    bool grows_right = label.alignment() != Alignment::Right;
    bool grows_left = label.alignment() != Alignment::Left;
    for_each_sibling(label, place_of, [&](const Control&, const PixelBox& other) {
        if (other.bottom <= place.top || other.top >= place.bottom)
            return;
        if (grows_right && other.left > place.left && other.right > place.right)
            room.right = std::min(room.right, std::max(place.right, other.left - 1));
        if (grows_left && other.right < place.right && other.left < place.left)
            room.left = std::max(room.left, std::min(place.left, other.right + 1));
    });
    return room;
}

// Each place of a windowed control that lies over a label's place, where the label shows
// nothing: each(PixelBox).
template<class PlaceOf, class Each>
void for_each_window_over(const Label& label, const PixelBox& place, PlaceOf&& place_of, Each&& each)
{
    for_each_sibling(label, place_of, [&](const Control& other, const PixelBox& other_place) {
        if (windowed(other.kind()) && overlap(other_place, place))
            each(other_place);
    });
}

} // namespace tappaloo::platform
