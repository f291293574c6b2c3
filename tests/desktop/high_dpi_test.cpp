// The windows on a high-dpi screen, at the scale factor that QT_SCALE_FACTOR asks for (ctest runs
// this binary at 2 and at 1.5): every window keeps its size in pixels of 96 dpi and is drawn
// at that size times the scale, the icon's pixel art stays sharp, and the version window stops
// growing at its scaled size. The window tests of tests/qt run in this binary too, at the
// same scale: places, texts that fit their boxes, keys.

#include "tests/qt/qt_fixture.h"

#include "platform/qt/form_window.h"
#include "resources/pictures.h"
#include "windows/frm_Ver.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;

// The scale the environment asks for; 1 without one.
qreal requested_scale()
{
    bool ok = false;
    qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

QSize scaled(QSize size, qreal scale)
{
    return { static_cast<int>(std::lround(size.width() * scale)),
             static_cast<int>(std::lround(size.height() * scale)) };
}

// The colours of the picture, transparent ones as one.
QSet<QRgb> palette_of(const QImage& picture)
{
    QSet<QRgb> colours;
    QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(qAlpha(argb.pixel(x, y)) == 0 ? 0u : argb.pixel(x, y));
    }
    return colours;
}

// How many pixels of the image are not of the picture's palette, as smoothing would leave them.
int blended_pixels(const QImage& image, const QSet<QRgb>& palette)
{
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int blended = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            QRgb pixel = argb.pixel(x, y);
            blended += !palette.contains(qAlpha(pixel) == 0 ? 0u : pixel);
        }
    }
    return blended;
}

class HighDpiTest : public QtMainFixture {
protected:
    // Opens the version window with a real click and runs during while it is up, then closes it.
    void with_version_window(const std::function<void(qt::FormWindow&, Form&)>& during)
    {
        bool ran = false;
        when_modal([&](QWidget& modal) {
            auto* window = dynamic_cast<qt::FormWindow*>(&modal);
            ASSERT_TRUE(window && window->form());
            Form& form = *window->form();
            ran = true;
            during(*window, form);
            RealWindow version(runtime, form);
            pass_first_ticks(form);
            EXPECT_TRUE(window->rect().contains(version.rect_in_window("Command1")));
            version.click("Command1");
        });
        ui.click("cmb_Ver");
        EXPECT_TRUE(ran);
    }
};

TEST_F(HighDpiTest, the_main_window_is_drawn_at_its_size_times_the_scale)
{
    qreal scale = requested_scale();
    qt::FormWindow* window = ui.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), scale) << "Qt scales as the environment asks";
    EXPECT_EQ(window->size(), QSize(542, 309)) << "8130 x 4635 twips at 96 dpi";
    QPixmap drawn = window->grab();
    EXPECT_EQ(drawn.size(), scaled(QSize(542, 309), scale)) << "the client area in device pixels";
    EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), scale);
}

// The page frame's lines, drawn one pixel wide at 96 dpi, are scale pixels wide on the screen:
// nothing is drawn at its old pixel size in a corner of a larger window.
TEST_F(HighDpiTest, the_tab_controls_frame_lies_along_its_scaled_edges)
{
    qreal scale = requested_scale();
    qt::TabWidget* tabs = ui.tabs("SSTab1");
    QImage drawn = tabs->grab().toImage();
    ASSERT_EQ(drawn.size(), scaled(tabs->size(), scale));
    QColor shadow = tabs->palette().color(QPalette::Shadow);
    int bottom = drawn.height() - 1;
    int right = drawn.width() - 1;
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, bottom), shadow) << "the bottom edge";
    EXPECT_EQ(drawn.pixelColor(right, drawn.height() / 2), shadow) << "the right edge";
    // A line one pixel wide at 96 dpi covers whole rows of device pixels, as many as the scale.
    int rows = 0;
    for (int y = bottom; y >= 0 && drawn.pixelColor(drawn.width() / 2, y) == shadow; --y)
        ++rows;
    EXPECT_EQ(rows, static_cast<int>(std::lround(scale))) << "the bottom edge's width";
}

TEST_F(HighDpiTest, the_window_icon_offers_its_pixel_art_enlarged_without_smoothing)
{
    QIcon icon = ui.window()->windowIcon();
    QSet<QRgb> palette = palette_of(QImage(resources::picture_xpm("tappaloo", 32)));
    for (int size : { 64, 128 }) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(blended_pixels(image, palette), 0);
    }
}

TEST_F(HighDpiTest, the_version_windows_icon_keeps_its_pixels_square_and_unblurred)
{
    qreal scale = requested_scale();
    QImage picture = QImage(resources::picture_xpm("tappaloo", 32)).convertToFormat(QImage::Format_ARGB32);
    with_version_window([&](qt::FormWindow&, Form& form) {
        RealWindow version(runtime, form);
        QWidget* image = version.widget("Image1");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), QSize(32, 32)) << "its natural size at 96 dpi";
        QImage drawn = image->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), scaled(QSize(32, 32), scale));
        // The window shows through the transparent pixels.
        QSet<QRgb> colours = palette_of(picture);
        colours.insert(image->palette().color(QPalette::Window).rgb());
        EXPECT_EQ(blended_pixels(drawn, colours), 0) << "no smoothed pixels";
        // At a whole scale each pixel of the picture is a square of scale × scale pixels.
        int whole = static_cast<int>(scale);
        if (whole != scale)
            return;
        int wrong = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                QRgb want = picture.pixel(x / whole, y / whole);
                if (qAlpha(want) != 0)
                    wrong += drawn.pixel(x, y) != want;
            }
        }
        EXPECT_EQ(wrong, 0);
    });
}

TEST_F(HighDpiTest, the_version_window_stops_growing_at_its_scaled_size)
{
    qreal scale = requested_scale();
    with_version_window([&](qt::FormWindow& window, Form& form) {
        using windows::frm_Ver;
        pass_first_ticks(form);
        ASSERT_GT(form.outer_height(), frm_Ver::height_limit);
        // One step of 100 twips past each limit at most, and a pixel for the rounding.
        EXPECT_GT(form.outer_width(), frm_Ver::width_limit);
        EXPECT_LE(form.outer_width(), frm_Ver::width_limit + 100 + Runtime::twips_per_pixel);
        EXPECT_LE(form.outer_height(), frm_Ver::height_limit + 100 + Runtime::twips_per_pixel);
        process_events();
        QSize client = qt::to_pixels(form.rect()).size();
        EXPECT_EQ(window.size(), client);
        EXPECT_EQ(window.grab().size(), scaled(client, scale));
        // Later ticks change nothing.
        float width = form.outer_width();
        float height = form.outer_height();
        int ticks = 0;
        auto& timer = form.get<Timer>("Timer1");
        auto counting = timer.on_timer;
        timer.on_timer = [&] {
            ++ticks;
            counting();
        };
        pass_time(std::chrono::milliseconds(3 * timer.interval()));
        EXPECT_EQ(ticks, 3);
        timer.on_timer = counting;
        EXPECT_EQ(form.outer_width(), width);
        EXPECT_EQ(form.outer_height(), height);
        EXPECT_EQ(window.size(), client);
    });
}

} // namespace
} // namespace tappaloo::qt_testing
