#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tappaloo::resources {
namespace {

// An XPM image with one character a pixel, read into colour names ("None", "#FF0000").
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::string>> pixels; // [row][column]
    int colours = 0;

    const std::string& at(int x, int y) const { return pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }

    // How many pixels of the colour lie in the box from (x0, y0) to (x1, y1), ends excluded.
    int count(const std::string& colour, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += at(x, y) == colour;
        }
        return n;
    }
};

Picture read(const char* const* xpm)
{
    Picture picture;
    int chars_per_pixel = 0;
    std::istringstream header(xpm[0]);
    header >> picture.width >> picture.height >> picture.colours >> chars_per_pixel;
    EXPECT_EQ(chars_per_pixel, 1);
    std::map<char, std::string> palette;
    for (int i = 1; i <= picture.colours; ++i) {
        std::string line = xpm[i];
        EXPECT_EQ(line.substr(1, 3), " c ") << line;
        palette[line[0]] = line.substr(4);
    }
    for (int y = 0; y < picture.height; ++y) {
        std::string row = xpm[1 + picture.colours + y];
        EXPECT_EQ(static_cast<int>(row.size()), picture.width) << "row " << y;
        std::vector<std::string> colours;
        for (char key : row) {
            EXPECT_TRUE(palette.contains(key)) << "row " << y << " uses '" << key << "'";
            colours.push_back(palette[key]);
        }
        colours.resize(static_cast<std::size_t>(picture.width));
        picture.pixels.push_back(colours);
    }
    return picture;
}

const std::string transparent = "None";
const std::string black = "#000000";
const std::string blue = "#0000FF";
const std::string red = "#FF0000";
const std::string yellow = "#FFFF00";
const std::string green = "#00FF00";

class IconImages : public testing::TestWithParam<int> {};

TEST_P(IconImages, has_its_size_sixteen_colours_at_most_and_a_transparent_background)
{
    int size = GetParam();
    const auto* xpm = picture_xpm("tappaloo", size);
    ASSERT_NE(xpm, nullptr);
    auto picture = read(xpm);
    EXPECT_EQ(picture.width, size);
    EXPECT_EQ(picture.height, size);
    EXPECT_LE(picture.colours, 16);
    EXPECT_EQ(picture.at(size - 1, size - 1), transparent);
    EXPECT_EQ(picture.at(0, size / 2), transparent);
    EXPECT_EQ(picture.at(size - 1, 0), transparent);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconImages, testing::Values(16, 22, 24, 32),
                         [](const auto& row) { return std::to_string(row.param) + "px"; });

// The large picture, 32 px (the sizes above it are made from the scalable picture and checked
// where they are installed): boxes and counts are those of 32 px, scaled to the size.
class LargeIcon : public testing::TestWithParam<int> {};

TEST_P(LargeIcon, shows_click_the_arrow_and_both_bursts)
{
    int size = GetParam();
    auto icon = read(picture_xpm("tappaloo", size));
    auto at = [size](int px) { return px * size / 32; };
    auto area = [size](int pixels) { return pixels * size * size / (32 * 32); };
    // The word Click in black across the top, and nothing else up there.
    EXPECT_GT(icon.count(black, 0, 0, at(8), at(9)), area(10)) << "the C";
    EXPECT_GT(icon.count(black, at(24), 0, size, at(9)), area(10)) << "the k";
    EXPECT_EQ(icon.count(black, 0, 0, size, at(9)) + icon.count(transparent, 0, 0, size, at(9)), size * at(9));
    // A thick blue arrow from the upper right down to the lower left.
    EXPECT_GT(icon.count(blue, at(16), at(9), at(28), at(16)), area(15)) << "the shaft";
    EXPECT_GT(icon.count(blue, at(8), at(13), at(16), at(22)), area(30)) << "the head";
    EXPECT_EQ(icon.count(blue, at(20), at(19), size, size), 0);
    // The red burst at the lower left, the yellow one at the lower right.
    EXPECT_GT(icon.count(red, 0, at(19), at(13), size), area(30));
    EXPECT_EQ(icon.count(red, at(16), 0, size, size), 0);
    EXPECT_GT(icon.count(yellow, at(19), at(19), size, size), area(30));
    EXPECT_EQ(icon.count(yellow, 0, 0, at(16), size), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeIcon, testing::Values(32),
                         [](const auto& row) { return std::to_string(row.param) + "px"; });

// The small pictures, 16 px and the 22 and 24 px ones drawn after it: a burst whose green
// centre is the picture's middle, and green nowhere else.
class SmallIcon : public testing::TestWithParam<int> {};

TEST_P(SmallIcon, is_a_yellow_burst_with_a_green_centre)
{
    int size = GetParam();
    auto icon = read(picture_xpm("tappaloo", size));
    int middle = (size - 1) / 2; // the burst fills the picture but its last row and column
    EXPECT_EQ(icon.at(middle, middle), green);
    EXPECT_GT(icon.count(yellow, 0, 0, size, size), 20);
    EXPECT_EQ(icon.count(green, 0, 0, middle - 2, size) + icon.count(green, middle + 3, 0, size, size), 0)
        << "green only in the centre";
    for (int k = 0; k < size; ++k) {
        EXPECT_EQ(icon.at(size - 1, k), transparent) << "last column, row " << k;
        EXPECT_EQ(icon.at(k, size - 1), transparent) << "last row, column " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallIcon, testing::Values(16, 22, 24),
                         [](const auto& row) { return std::to_string(row.param) + "px"; });

TEST(Icon, other_names_and_sizes_have_no_picture)
{
    EXPECT_EQ(picture_xpm("tappaloo", 64), nullptr);
    EXPECT_EQ(picture_xpm("other", 32), nullptr);
}

} // namespace
} // namespace tappaloo::resources
