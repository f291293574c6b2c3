#pragma once

// How a label is fitted to its text, once for both renderers, which give their own measurements
// of the text in their own font. The windows' own face was a little narrower than some that
// stand in for it: a text laid out to just fit its box may need a few pixels more. The label
// then widens until the text fits the lines its height holds, rather than lose its end (to the
// right, to both sides when centred, to the left when right-aligned); where widening would take
// it past its room (its frame's border, the control beside it, from label_room.h), its letters
// close up a little first, by at most a quarter of a pixel each, which does not show.

#include "platform/control.h"
#include "platform/label_room.h"

#include <algorithm>

namespace tappaloo::platform {

// How far a label's letters may close up, in pixels each.
inline constexpr double tightest_close_up = 0.25;

// The narrowest width from `from` up to `widest` at which fits(width) holds; fits must hold at
// every width above one where it holds. widest (or from, if larger) when nothing narrower fits.
template<class Fits>
int narrowest_fitting_width(int from, int widest, Fits&& fits)
{
    int low = from;
    int high = widest > low ? widest : low;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (fits(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

struct LabelFit {
    PixelBox box;           // where the label goes, in its container's pixels
    bool closed_up = false; // its letters close up to keep it inside its room

    bool operator==(const LabelFit&) const = default;
};

// A box widened by overflow pixels, to the side its alignment grows to.
inline PixelBox widened(PixelBox box, int overflow, Alignment alignment)
{
    if (overflow <= 0)
        return box;
    switch (alignment) {
    case Alignment::Right: box.left -= overflow; break;
    case Alignment::Centre:
        box.left -= overflow / 2;
        box.right += overflow - overflow / 2;
        break;
    case Alignment::Left: box.right += overflow; break;
    }
    return box;
}

// Where a label goes: its place (cut to its room, left and right), grown as its text needs. insets
// is what its border takes of its width. The renderer measures, in its font:
//   fits(width)                  whether the text laid out at that width has no line wider and
//                                no more lines than the label's height holds
//   widest()                     the width of the text's longest line, unbroken
//   closes_up(width, available)  whether the text laid out at width fits into available with its
//                                letters closed up by at most tightest_close_up each; where it
//                                does, the renderer draws them so
template<class Fits, class Widest, class ClosesUp>
LabelFit fit_label(PixelBox place, const PixelBox& room, Alignment alignment, int insets, Fits&& fits, Widest&& widest,
                   ClosesUp&& closes_up)
{
    auto within_room = [&room](PixelBox box) {
        box.left = std::max(box.left, room.left);
        box.right = std::min(box.right, room.right);
        return box;
    };
    place = within_room(place);
    int inner = place.right - place.left - insets;
    int needed = inner;
    if (!fits(inner))
        needed = narrowest_fitting_width(inner + 1, widest(), fits);
    PixelBox grown = widened(place, needed - inner, alignment);
    PixelBox limited = within_room(grown);
    if (limited != grown && closes_up(needed, limited.right - limited.left - insets))
        return { limited, true };
    return { grown, false };
}

} // namespace tappaloo::platform
