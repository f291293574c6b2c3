// How a label is fitted to its text, as both renderers fit theirs: one table over a text whose
// letters are all as wide and may break anywhere (as Japanese text does), in pixels. A label's
// place is 100 to 150 across, one line high unless a row says otherwise.

#include "platform/label_fit.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <vector>

namespace tappaloo::platform {

void PrintTo(const LabelFit& fit, std::ostream* out)
{
    *out << "{ " << fit.box.left << ", " << fit.box.top << ", " << fit.box.right << ", " << fit.box.bottom << " }"
         << (fit.closed_up ? " closed up" : "");
}

namespace {

constexpr int far = std::numeric_limits<int>::max() / 2;

// A text of letters, each letter_width wide, on at most rows lines.
struct Text {
    int letters;
    int letter_width;
    int rows = 1;

    // The widest line of the text laid out at width: as many letters as the width holds.
    int letters_a_line(int width) const { return std::min(letters, std::max(width / letter_width, 0)); }
    bool fits(int width) const
    {
        int a_line = letters_a_line(width);
        return a_line > 0 && (letters + a_line - 1) / a_line <= rows;
    }
    bool closes_up(int width, int available) const
    {
        int a_line = letters_a_line(width);
        return a_line * letter_width - static_cast<int>(a_line * tightest_close_up) <= available;
    }
};

struct FitCase : testing_support::NamedRow {
    Text text;
    Alignment alignment;
    PixelBox room;
    int insets;
    LabelFit fit;
};

class LabelFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(LabelFitTest, grows_as_its_text_needs_and_stays_in_its_room_by_closing_up_a_quarter_pixel_at_most)
{
    const FitCase& row = GetParam();
    PixelBox place { 100, 10, 150, 27 };
    std::vector<int> measured;
    auto fits = [&](int width) {
        measured.push_back(width);
        return row.text.fits(width);
    };
    auto widest = [&] { return row.text.letters * row.text.letter_width; };
    auto closes_up = [&](int width, int available) { return row.text.closes_up(width, available); };

    EXPECT_EQ(fit_label(place, row.room, row.alignment, row.insets, fits, widest, closes_up), row.fit);
    ASSERT_FALSE(measured.empty());
    EXPECT_EQ(measured.front(), std::min(place.right, row.room.right) - std::max(place.left, row.room.left) - row.insets)
        << "the text is measured first at the width it has";
}

constexpr PixelBox anywhere { -far, 0, far, 0 };

INSTANTIATE_TEST_SUITE_P(
    Fits, LabelFitTest,
    testing::Values(
        FitCase { { "a_text_that_fits_keeps_the_place" }, { 8, 6 }, Alignment::Left, anywhere, 0, { { 100, 10, 150, 27 } } },
        FitCase { { "left_aligned_grows_to_the_right" }, { 9, 6 }, Alignment::Left, anywhere, 0, { { 100, 10, 154, 27 } } },
        FitCase { { "right_aligned_grows_to_the_left" }, { 9, 6 }, Alignment::Right, anywhere, 0, { { 96, 10, 150, 27 } } },
        FitCase { { "centred_grows_to_both_sides_the_odd_pixel_to_the_right" }, { 11, 5 }, Alignment::Centre, anywhere, 0, { { 98, 10, 153, 27 } } },
        FitCase { { "grows_only_as_far_as_the_text_needs" }, { 10, 6, 2 }, Alignment::Left, anywhere, 0, { { 100, 10, 150, 27 } } },
        FitCase { { "a_two_line_label_grows_until_two_lines_hold_the_text" }, { 18, 6, 2 }, Alignment::Left, anywhere, 0, { { 100, 10, 154, 27 } } },
        FitCase { { "the_border_takes_its_insets" }, { 8, 6 }, Alignment::Left, anywhere, 4, { { 100, 10, 152, 27 } } },
        FitCase { { "closes_up_to_stay_short_of_its_neighbour" }, { 17, 3 }, Alignment::Left, { -far, 0, 150, 0 }, 0, { { 100, 10, 150, 27 }, true } },
        FitCase { { "grows_past_its_room_where_a_quarter_pixel_a_letter_is_not_enough" }, { 9, 6 }, Alignment::Left, { -far, 0, 151, 0 }, 0, { { 100, 10, 154, 27 } } },
        FitCase { { "a_place_past_its_room_ends_at_the_room" }, { 5, 6 }, Alignment::Left, { 90, 0, 140, 0 }, 0, { { 100, 10, 140, 27 } } },
        FitCase { { "right_aligned_closes_up_at_its_rooms_left_edge" }, { 17, 3 }, Alignment::Right, { 100, 0, far, 0 }, 0, { { 100, 10, 150, 27 }, true } }),
    testing_support::row_name);

// The narrowest width is found by bisection and is exact at both ends of the search.
TEST(NarrowestFittingWidth, is_the_first_width_that_fits_or_the_widest_when_none_does)
{
    auto from_37 = [](int width) { return width >= 37; };
    EXPECT_EQ(narrowest_fitting_width(10, 100, from_37), 37);
    EXPECT_EQ(narrowest_fitting_width(37, 100, from_37), 37);
    EXPECT_EQ(narrowest_fitting_width(10, 37, from_37), 37);
    EXPECT_EQ(narrowest_fitting_width(10, 20, from_37), 20) << "nothing narrower than the widest fits";
    EXPECT_EQ(narrowest_fitting_width(50, 20, from_37), 50) << "from is larger than widest";
}

} // namespace
} // namespace tappaloo::platform
