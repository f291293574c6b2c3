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

INSTANTIATE_TEST_SUITE_P(Sizes, IconImages, testing::Values(16, 32),
                         [](const auto& row) { return std::to_string(row.param) + "px"; });

TEST(Icon, large_image_shows_click_the_arrow_and_both_bursts)
{
    auto icon = read(picture_xpm("tappaloo", 32));
    // The word Click in black across the top, and nothing else up there.
    EXPECT_GT(icon.count(black, 0, 0, 8, 9), 10) << "the C";
    EXPECT_GT(icon.count(black, 24, 0, 32, 9), 10) << "the k";
    EXPECT_EQ(icon.count(black, 0, 0, 32, 9) + icon.count(transparent, 0, 0, 32, 9), 32 * 9);
    // A thick blue arrow from the upper right down to the lower left.
    EXPECT_GT(icon.count(blue, 16, 9, 28, 16), 15) << "the shaft";
    EXPECT_GT(icon.count(blue, 8, 13, 16, 22), 30) << "the head";
    EXPECT_EQ(icon.count(blue, 20, 19, 32, 32), 0);
    // The red burst at the lower left, the yellow one at the lower right.
    EXPECT_GT(icon.count(red, 0, 19, 13, 32), 30);
    EXPECT_EQ(icon.count(red, 16, 0, 32, 32), 0);
    EXPECT_GT(icon.count(yellow, 19, 19, 32, 32), 30);
    EXPECT_EQ(icon.count(yellow, 0, 0, 16, 32), 0);
}

TEST(Icon, small_image_is_a_yellow_burst_with_a_green_centre)
{
    auto icon = read(picture_xpm("tappaloo", 16));
    EXPECT_EQ(icon.at(7, 7), green);
    EXPECT_GT(icon.count(yellow, 0, 0, 16, 16), 20);
    EXPECT_EQ(icon.count(green, 0, 0, 5, 16) + icon.count(green, 11, 0, 16, 16), 0) << "green only in the centre";
}

TEST(Icon, other_names_and_sizes_have_no_picture)
{
    EXPECT_EQ(picture_xpm("tappaloo", 48), nullptr);
    EXPECT_EQ(picture_xpm("other", 32), nullptr);
}

} // namespace
} // namespace tappaloo::resources
