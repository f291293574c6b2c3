#pragma once

// How wide a label must grow for its text, shared by the renderers: the narrowest width at
// which the text's layout fits, found by bisection.

namespace tappaloo::platform {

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

} // namespace tappaloo::platform
