// The tree that `cmake --install` leaves, staged as a package installs it: the program, a desktop
// entry and metainfo that agree with each other and pass their validators, the icon at every
// size of the hicolor theme (the small ones showing their pictures pixel for pixel, the large
// ones the scalable picture's design on a ground that reads on any panel) and the scalable
// picture itself, and the documents.

#include "resources/pictures.h"
#include "tests/support/named_rows.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path prefix = TAPPALOO_STAGED_PREFIX;
const std::string app_id = TAPPALOO_APP_ID;
const std::string games_dir = TAPPALOO_GAMESDIR;
const int icon_sizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 };

std::string read_text(const fs::path& path)
{
    // Binary, so that the bytes of the program and the gzip files arrive unchanged. A file that
    // cannot be opened gives an empty text, which the callers' checks then fail on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry(const fs::path& path)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(read_text(path));
    std::string line;
    bool in_entry = false;
    while (std::getline(lines, line)) {
        // Any other group header ends the entry, so keys of a later group do not overwrite these.
        // The split is at the first equals sign, so a value may hold more of them, and nothing is
        // trimmed.
        if (line.starts_with('['))
            in_entry = line == "[Desktop Entry]";
        else if (auto equals = line.find('='); in_entry && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

struct ToolRun {
    // Stays -1 for a tool that did not start, ran out of time or crashed.
    int exit_code = -1;
    std::string output; // standard output and error together
};

ToolRun run_tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Remarks on standard error have to reach output too, as one test requires it to be empty.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False both for a tool that is not installed and for one still running after 60 seconds.
    // Either way the test fails with the reason in output; it is not skipped.
    if (!process.waitForFinished(60000))
        return { -1, program.toStdString() + " did not run: " + process.errorString().toStdString() };
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
             process.readAll().toStdString() };
}

fs::path desktop_file()
{
    return prefix / "share/applications" / (app_id + ".desktop");
}
fs::path metainfo_file()
{
    return prefix / "share/metainfo" / (app_id + ".metainfo.xml");
}
fs::path icon_file(int size)
{
    auto folder = std::to_string(size) + "x" + std::to_string(size);
    return prefix / "share/icons/hicolor" / folder / "apps" / (app_id + ".png");
}
fs::path scalable_icon_file()
{
    return prefix / "share/icons/hicolor/scalable/apps" / (app_id + ".svg");
}

TEST(InstalledTree, holds_the_program_its_desktop_files_and_documents_and_nothing_else)
{
    std::set<std::string> expected {
        games_dir + "/tappaloo",
        "share/applications/" + app_id + ".desktop",
        "share/doc/tappaloo/changelog.gz",
        "share/doc/tappaloo/copyright",
        "share/man/man6/tappaloo.6.gz",
        "share/metainfo/" + app_id + ".metainfo.xml",
    };
    for (int size : icon_sizes)
        expected.insert(icon_file(size).lexically_relative(prefix).generic_string());
    expected.insert(scalable_icon_file().lexically_relative(prefix).generic_string());
    ASSERT_TRUE(fs::is_directory(prefix)) << prefix << " was not staged";
    std::set<std::string> installed;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        if (!entry.is_directory())
            installed.insert(entry.path().lexically_relative(prefix).generic_string());
    }
    std::vector<std::string> missing;
    std::vector<std::string> stray;
    std::ranges::set_difference(expected, installed, std::back_inserter(missing));
    std::ranges::set_difference(installed, expected, std::back_inserter(stray));
    EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
    EXPECT_TRUE(stray.empty()) << "not expected: " << testing::PrintToString(stray);
}

TEST(InstalledTree, program_is_an_executable_elf_file)
{
    auto program = prefix / games_dir / "tappaloo";
    auto permissions = fs::status(program).permissions();
    EXPECT_NE(permissions & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none);
    // The literal is split because E is a hexadecimal digit: in one piece, the escape would run on
    // and take it in.
    EXPECT_EQ(read_text(program).substr(0, 4), "\x7f"
                                               "ELF");
}

TEST(InstalledTree, compressed_documents_carry_no_time_stamp)
{
    for (const char* name : { "share/man/man6/tappaloo.6.gz", "share/doc/tappaloo/changelog.gz" }) {
        auto bytes = read_text(prefix / name);
        // A gzip header has 10 bytes. Without this stop, substr would throw on a file shorter than
        // 4.
        ASSERT_GE(bytes.size(), 10u) << name;
        EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b") << name << " is not gzip";
        // Bytes 4 to 7 of the header hold the modification time, and zero means none. The string
        // is built by count, since a literal of null characters would convert to an empty string.
        EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << name << " has a modification time";
    }
}

struct IconCase : tappaloo::testing_support::NamedRow {
    int size;    // of the installed file
    int picture; // the size of the picture it shows
};

class InstalledIcon : public testing::TestWithParam<IconCase> {};

// Every pixel is the picture's pixel under it: no smoothing, no blur, the same transparency.
TEST_P(InstalledIcon, shows_its_picture_pixel_for_pixel)
{
    const auto& row = GetParam();
    QImage installed(QString::fromStdString(icon_file(row.size).string()));
    ASSERT_FALSE(installed.isNull()) << icon_file(row.size);
    ASSERT_EQ(installed.size(), QSize(row.size, row.size));
    // Both images go to the same format, so that the pixel values below can be compared directly.
    QImage picture = QImage(tappaloo::resources::picture_xpm("tappaloo", row.picture))
                         .convertToFormat(QImage::Format_ARGB32);
    installed = installed.convertToFormat(QImage::Format_ARGB32);
    // The size has to be a whole multiple of the picture's. For 128 from 32 the scale is 4, so
    // columns 0 to 3 show pixel 0 and column 127 shows pixel 31. A row of 48 from 32 would get
    // scale 1 and read past the picture's edge.
    int scale = row.size / row.picture;
    int wrong = 0;
    for (int y = 0; y < row.size; ++y) {
        for (int x = 0; x < row.size; ++x) {
            QRgb want = picture.pixel(x / scale, y / scale);
            QRgb got = installed.pixel(x, y);
            // The colour under a fully transparent pixel cannot be seen, so only its transparency
            // has to match.
            bool same = qAlpha(want) == qAlpha(got) && (qAlpha(want) == 0 || want == got);
            // Counted, so that a wrong icon gives one failure and not one for each pixel.
            wrong += !same;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ from the picture";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, InstalledIcon,
    testing::Values(IconCase { "small_16px", 16, 16 }, IconCase { "small_drawn_at_22px", 22, 22 },
                    IconCase { "small_drawn_at_24px", 24, 24 }, IconCase { "large_32px", 32, 32 }),
    tappaloo::testing_support::row_name);
// clang-format on

// The large sizes are made from the scalable picture, which draws the 32 px design on a tile.
class ScalableIcon : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        size = GetParam();
        image = QImage(QString::fromStdString(icon_file(size).string()));
        ASSERT_FALSE(image.isNull()) << icon_file(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        image = image.convertToFormat(QImage::Format_ARGB32);
    }

    // How many opaque pixels of the kind lie in the box from (x0, y0) to (x1, y1), in units of the
    // picture's 32-unit grid, ends excluded.
    template<class Kind>
    int count(Kind kind, double x0, double y0, double x1, double y1) const
    {
        auto px = [this](double units) { return static_cast<int>(units * size / 32.0); };
        int n = 0;
        for (int y = px(y0); y < px(y1); ++y) {
            for (int x = px(x0); x < px(x1); ++x) {
                QRgb c = image.pixel(x, y);
                n += qAlpha(c) > 200 && kind(qRed(c), qGreen(c), qBlue(c));
            }
        }
        return n;
    }
    // An area in square units of the grid, as pixels.
    int area(double units) const { return static_cast<int>(units * size * size / (32.0 * 32.0)); }

    int size = 0;
    QImage image;
};

bool dark(int r, int g, int b)
{
    return std::max({ r, g, b }) < 80;
}
bool blue(int r, int g, int b)
{
    return b > 180 && r < 100 && g < 130;
}
bool red(int r, int g, int b)
{
    return r > 180 && g < 120 && b < 120;
}
bool yellow(int r, int g, int b)
{
    return r > 200 && g > 200 && b < 150;
}

TEST_P(ScalableIcon, shows_click_the_arrow_and_both_bursts)
{
    // The word Click in black across the top, with no colour of the pictures beneath it.
    EXPECT_GT(count(dark, 2, 2, 10, 11), area(10)) << "the C";
    EXPECT_GT(count(dark, 22, 2, 30, 11), area(10)) << "the k";
    EXPECT_EQ(count(blue, 0, 0, 32, 9) + count(red, 0, 0, 32, 9) + count(yellow, 0, 0, 32, 9), 0);
    // A thick blue arrow from the upper right down to the lower left.
    EXPECT_GT(count(blue, 16, 10, 26, 16), area(10)) << "the shaft";
    EXPECT_GT(count(blue, 9, 13, 16, 21), area(20)) << "the head";
    EXPECT_EQ(count(blue, 21, 20, 32, 32), 0);
    // The red burst at the lower left, the yellow one at the lower right.
    EXPECT_GT(count(red, 2, 18, 14, 30), area(12));
    EXPECT_EQ(count(red, 16, 0, 32, 32), 0);
    EXPECT_GT(count(yellow, 18, 18, 30, 30), area(12));
    EXPECT_EQ(count(yellow, 0, 0, 16, 32), 0);
}

// What a panel meets first, from each side inwards at a quarter, half and three quarters of the
// way along: within an eighth of the size from the picture's edge, something dark (which a light
// panel sets off) and something light (which a dark panel sets off).
TEST_P(ScalableIcon, has_an_edge_that_reads_on_a_light_and_a_dark_panel)
{
    auto lightness = [](QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; };
    for (int side = 0; side < 4; ++side) {
        for (int at : { size / 4, size / 2, 3 * size / 4 }) {
            SCOPED_TRACE("side " + std::to_string(side) + " at " + std::to_string(at));
            auto pixel = [&](int depth) {
                switch (side) {
                case 0: return image.pixel(depth, at);            // from the left
                case 1: return image.pixel(size - 1 - depth, at); // from the right
                case 2: return image.pixel(at, depth);            // from the top
                default: return image.pixel(at, size - 1 - depth);
                }
            };
            int first = 0;
            while (first < size && qAlpha(pixel(first)) < 128)
                ++first;
            ASSERT_LT(first, size / 8) << "the picture does not reach the panel";
            int darkest = 255;
            int lightest = 0;
            for (int depth = first; depth < first + size / 8; ++depth) {
                if (qAlpha(pixel(depth)) < 200)
                    continue;
                darkest = std::min(darkest, lightness(pixel(depth)));
                lightest = std::max(lightest, lightness(pixel(depth)));
            }
            EXPECT_LT(darkest, 100) << "nothing dark for a light panel";
            EXPECT_GT(lightest, 200) << "nothing light for a dark panel";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScalableIcon, testing::Values(48, 64, 128, 256),
                         [](const auto& row) { return std::to_string(row.param) + "px"; });

TEST(ScalableIconFile, is_the_scalable_picture_of_the_source)
{
    auto installed = read_text(scalable_icon_file());
    EXPECT_FALSE(installed.empty()) << scalable_icon_file();
    EXPECT_EQ(installed, read_text(fs::path(TAPPALOO_SOURCE_DIR) / "resources/icon/tappaloo.svg"));
    EXPECT_NE(installed.find("<svg"), std::string::npos);
}

TEST(DesktopEntry, starts_the_installed_program_with_its_icon_in_the_game_menu)
{
    auto keys = desktop_entry(desktop_file());
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Tappaloo");
    EXPECT_FALSE(keys["Name[ja]"].empty());
    EXPECT_FALSE(keys["Comment[ja]"].empty());
    EXPECT_EQ(keys["Exec"], "tappaloo");
    EXPECT_TRUE(fs::exists(prefix / games_dir / keys["Exec"]));
    EXPECT_EQ(keys["Icon"], app_id);
    for (int size : icon_sizes)
        EXPECT_TRUE(fs::exists(icon_file(size))) << size << " px";
    EXPECT_TRUE(fs::exists(scalable_icon_file()));
    EXPECT_TRUE(keys["Categories"].starts_with("Game;")) << keys["Categories"];
}

TEST(DesktopEntry, passes_desktop_file_validate)
{
    auto run = run_tool("desktop-file-validate", { QString::fromStdString(desktop_file().string()) });
    EXPECT_EQ(run.exit_code, 0);
    // The validator can print warnings and still exit with 0, so the exit code alone would let
    // them pass.
    EXPECT_EQ(run.output, "") << "desktop-file-validate has remarks";
}

// The text of each element of the metainfo, by name; attributes as "element@attribute".
std::multimap<std::string, std::string> metainfo_texts()
{
    // A multimap, because elements such as image occur more than once; values under one key keep
    // the order of the document.
    std::multimap<std::string, std::string> texts;
    QFile file(QString::fromStdString(metainfo_file().string()));
    // Not an ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        auto name = xml.name().toString().toStdString();
        // The attributes are taken first, since readElementText moves the reader on to the end of
        // the element.
        for (const auto& attribute : xml.attributes())
            texts.emplace(name + "@" + attribute.name().toString().toStdString(),
                          attribute.value().toString().toStdString());
        // Only elements that hold plain text may be listed: readElementText raises an error when
        // it meets a child element.
        if (name == "image" || name == "id" || name == "launchable" || name == "icon"
            || name == "binary" || name == "project_license" || name == "metadata_license")
            texts.emplace(name, xml.readElementText().toStdString());
    }
    // Malformed XML also ends the loop, because atEnd is true after an error; this check tells
    // that from a complete read.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

std::string first(const std::multimap<std::string, std::string>& texts, const std::string& key)
{
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

TEST(Metainfo, names_the_desktop_entry_the_icon_the_program_and_this_release)
{
    auto texts = metainfo_texts();
    auto entry = desktop_entry(desktop_file());
    EXPECT_EQ(first(texts, "component@type"), "desktop-application");
    EXPECT_EQ(first(texts, "id"), app_id);
    EXPECT_EQ(first(texts, "launchable"), desktop_file().filename().string());
    // Compared with the desktop entry and not with constants, so the two files have to agree; the
    // entry's own values are pinned by its test above.
    EXPECT_EQ(first(texts, "icon"), entry["Icon"]);
    EXPECT_EQ(first(texts, "binary"), entry["Exec"]);
    EXPECT_EQ(first(texts, "project_license"), "MIT");
    // The newest release comes first.
    EXPECT_EQ(first(texts, "release@version"), TAPPALOO_VERSION);
    EXPECT_TRUE(first(texts, "image").starts_with("https://")) << "a screenshot";
}

std::vector<std::string> all(const std::multimap<std::string, std::string>& texts, const std::string& key)
{
    std::vector<std::string> values;
    auto [begin, end] = texts.equal_range(key);
    for (auto it = begin; it != end; ++it)
        values.push_back(it->second);
    return values;
}

// The screenshots named are the ones scripts/screenshots makes for the README, at their sizes.
TEST(Metainfo, shows_the_projects_screenshots_at_their_sizes)
{
    auto texts = metainfo_texts();
    auto images = all(texts, "image");
    auto widths = all(texts, "image@width");
    auto heights = all(texts, "image@height");
    ASSERT_FALSE(images.empty());
    // The three lists are paired by index, so every image needs both attributes; one missing width
    // would shift all the later ones.
    ASSERT_EQ(widths.size(), images.size());
    ASSERT_EQ(heights.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(images[i]);
        // Only the file name of the address is used, to find the picture in the source tree, so
        // nothing is fetched.
        auto file = fs::path(TAPPALOO_SOURCE_DIR) / "docs/screenshots" / fs::path(images[i]).filename();
        QImage shot(QString::fromStdString(file.string()));
        ASSERT_FALSE(shot.isNull()) << file << " is not a picture";
        EXPECT_EQ(std::to_string(shot.width()), widths[i]);
        EXPECT_EQ(std::to_string(shot.height()), heights[i]);
    }
}

TEST(Metainfo, passes_appstream_validation)
{
    // With --no-net the addresses in the file are not looked up, so the test runs offline. Here
    // the exit code alone decides, and remarks show only when it is not 0.
    auto run = run_tool("appstreamcli",
                        { "validate", "--no-net", QString::fromStdString(metainfo_file().string()) });
    EXPECT_EQ(run.exit_code, 0) << run.output;
}

} // namespace
