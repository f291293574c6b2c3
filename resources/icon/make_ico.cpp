// Writes tappaloo.ico, the Windows program's icon, from the icon's XPM images: the 16 and the
// 32 px image, each as a 4-bit palette bitmap with its transparency mask, as Windows icons of
// 16 colours are stored. A plain C++ tool without libraries, so that a cross build can make it
// for the build machine and run it there.
//
// Usage: make_ico OUTPUT_FILE

#include "resources/pictures.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Bgr {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
};

// An XPM image read into palette indices; transparent pixels have no index.
struct Picture {
    int size = 0;
    std::vector<Bgr> palette;
    std::vector<std::optional<std::uint8_t>> pixels; // rows from the top
};

std::optional<Picture> read_xpm(const char* const* xpm, int size)
{
    std::istringstream header(xpm[0]);
    int width = 0, height = 0, colours = 0, chars = 0;
    header >> width >> height >> colours >> chars;
    if (width != size || height != size || chars != 1 || colours < 1 || colours > 17)
        return std::nullopt;
    Picture picture;
    picture.size = size;
    std::map<char, std::optional<std::uint8_t>> index_of;
    for (int i = 1; i <= colours; ++i) {
        std::string line = xpm[i];
        char key = line[0];
        auto at = line.find(" c ");
        if (at == std::string::npos)
            return std::nullopt;
        std::string value = line.substr(at + 3);
        if (value == "None") {
            index_of[key] = std::nullopt;
            continue;
        }
        if (value.size() != 7 || value[0] != '#' || picture.palette.size() == 16)
            return std::nullopt;
        auto rgb = std::strtoul(value.c_str() + 1, nullptr, 16);
        picture.palette.push_back({ static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                                    static_cast<std::uint8_t>((rgb >> 16) & 0xFF) });
        index_of[key] = static_cast<std::uint8_t>(picture.palette.size() - 1);
    }
    for (int y = 0; y < size; ++y) {
        std::string row = xpm[1 + colours + y];
        if (static_cast<int>(row.size()) != size)
            return std::nullopt;
        for (char key : row) {
            auto it = index_of.find(key);
            if (it == index_of.end())
                return std::nullopt;
            picture.pixels.push_back(it->second);
        }
    }
    return picture;
}

void put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, unsigned value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The icon image: a BITMAPINFOHEADER of twice the height (colour bitmap and mask), the palette,
// the 4-bit colour rows and the 1-bit mask rows, bottom row first, rows padded to 4 bytes.
std::vector<std::uint8_t> icon_image(const Picture& picture)
{
    int size = picture.size;
    int colour_row = ((size * 4 + 31) / 32) * 4;
    int mask_row = ((size + 31) / 32) * 4;
    std::vector<std::uint8_t> out;
    put32(out, 40);
    put32(out, static_cast<unsigned>(size));
    put32(out, static_cast<unsigned>(size * 2));
    put16(out, 1); // planes
    put16(out, 4); // bits per pixel
    put32(out, 0); // no compression
    put32(out, static_cast<unsigned>((colour_row + mask_row) * size));
    put32(out, 0);
    put32(out, 0);
    put32(out, 16); // colours used
    put32(out, 0);
    for (std::size_t i = 0; i < 16; ++i) {
        Bgr colour = i < picture.palette.size() ? picture.palette[i] : Bgr {};
        out.insert(out.end(), { colour.blue, colour.green, colour.red, 0 });
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(colour_row), 0);
        for (int x = 0; x < size; ++x) {
            auto pixel = picture.pixels[static_cast<std::size_t>(y * size + x)];
            std::uint8_t index = pixel.value_or(0);
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(mask_row), 0);
        for (int x = 0; x < size; ++x) {
            if (!picture.pixels[static_cast<std::size_t>(y * size + x)])
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ico OUTPUT_FILE\n");
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> images;
    std::vector<int> sizes;
    for (int size : { 16, 32 }) {
        auto picture = read_xpm(tappaloo::resources::picture_xpm("tappaloo", size), size);
        if (!picture) {
            std::fprintf(stderr, "make_ico: the %d px image is not an XPM of 16 colours\n", size);
            return 1;
        }
        images.push_back(icon_image(*picture));
        sizes.push_back(size);
    }
    std::vector<std::uint8_t> file;
    put16(file, 0);
    put16(file, 1); // an icon
    put16(file, static_cast<unsigned>(images.size()));
    unsigned offset = static_cast<unsigned>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        file.push_back(static_cast<std::uint8_t>(sizes[i]));
        file.push_back(static_cast<std::uint8_t>(sizes[i]));
        file.push_back(16); // colours
        file.push_back(0);
        put16(file, 1); // planes
        put16(file, 4); // bits per pixel
        put32(file, static_cast<unsigned>(images[i].size()));
        put32(file, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "make_ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
