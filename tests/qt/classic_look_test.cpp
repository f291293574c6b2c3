// The widgets that paint themselves for speed must look exactly as the classic style draws the
// same widget: pixel for pixel, at every size the windows use and every value a bar can show.

#include "platform/qt/widgets.h"

#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tappaloo::qt_testing {
namespace {

using platform::qt::BarWidget;
using platform::qt::ButtonWidget;

// One style shared by all tests and kept until the program ends, because setStyle() does not take
// ownership and the widgets must not outlive it.
QStyle& classic_style()
{
    static std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
    return *style;
}

QImage picture_of(QWidget& widget)
{
    QImage picture(widget.size(), QImage::Format_RGB32);
    picture.fill(Qt::magenta); // shows any pixel the widget leaves unpainted
    // DrawChildren alone leaves out the window background, which would otherwise cover the magenta
    // and hide pixels the widget failed to paint.
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// The first pixel where the two pictures differ, for the failure message.
std::string first_difference(const QImage& ours, const QImage& classic)
{
    // Scans row by row over the size of the first picture, so both are expected to be equally
    // large. The assertions evaluate this only when they fail.
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            if (ours.pixel(x, y) != classic.pixel(x, y)) {
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): ours "
                    + QColor(ours.pixel(x, y)).name().toStdString() + ", classic "
                    + QColor(classic.pixel(x, y)).name().toStdString();
            }
        }
    }
    return "none";
}

struct BarCase {
    const char* what;
    QSize size;
    // The top of the range, which starts at 0. Every value up to and including it is compared.
    int max;
};

TEST(ClassicLookTest, a_bar_paints_the_classic_styles_pixels_at_every_value)
{
    const BarCase table[] = {
        { "a tall digit bar", { 161, 25 }, 10 },
        { "a thin digit bar", { 161, 9 }, 10 },
        { "the seconds bar", { 100, 25 }, 60 },
        { "a widened top bar", { 161, 25 }, 11 },
        { "the hundreds bar widened far", { 161, 25 }, 1000 },
        { "a bar just wider than a chunk", { 16, 12 }, 10 },
        { "a bar too small for chunks", { 6, 6 }, 10 },
        { "a bar of one value", { 50, 12 }, 1 },
        { "the tallest bar with chunks from the third row", { 40, 13 }, 10 },
        { "the shortest bar with chunks from the fifth row", { 40, 14 }, 10 },
    };
    for (const auto& row : table) {
        for (bool enabled : { true, false }) {
            // New widgets for each row and state, so nothing painted for one case carries over
            // into the next. Within a case the same pair goes through all values.
            BarWidget ours(nullptr);
            QProgressBar classic;
            classic.setStyle(&classic_style());
            // With its text on, the reference would draw a percentage that the other bar does not
            // have.
            classic.setTextVisible(false);
            classic.setRange(0, row.max);
            // The casts give both list elements the same type, which the loop needs to deduce the
            // list.
            for (QWidget* bar : { static_cast<QWidget*>(&ours), static_cast<QWidget*>(&classic) }) {
                bar->resize(row.size);
                bar->setEnabled(enabled);
            }
            for (int value = 0; value <= row.max; ++value) {
                SCOPED_TRACE(std::string(row.what) + (enabled ? "" : ", disabled") + ", value "
                             + std::to_string(value));
                ours.show_value(row.max, value);
                classic.setValue(value);
                QImage mine = picture_of(ours);
                QImage theirs = picture_of(classic);
                // Ends the test at the first mismatch, so one wrong pixel rule does not report
                // itself for up to 1001 values.
                ASSERT_EQ(mine, theirs) << "first difference " << first_difference(mine, theirs);
            }
        }
    }
}

TEST(ClassicLookTest, a_bar_fills_in_chunks_and_the_whole_width_only_at_its_maximum)
{
    BarWidget bar(nullptr);
    bar.resize(161, 25); // 155 pixels of chunks: 17 whole ones and a part
    // Chunks are 9 pixels wide. Value 5 fills 9 of them, 81 pixels, and not half the width, 77.5.
    // Value 9 fills 16, and only value 10 adds the part chunk: 17 * 9 + 2 = 155.
    const std::pair<int, int> table[] = { { 0, 0 }, { 1, 9 }, { 5, 81 }, { 9, 144 }, { 10, 155 } };
    for (auto [value, filled] : table) {
        bar.show_value(10, value);
        EXPECT_EQ(bar.filled_width(), filled) << "value " << value;
    }
}

TEST(ClassicLookTest, a_bar_on_screen_after_each_new_value_shows_what_a_full_paint_shows)
{
    // A new value repaints only the chunks it changed: the window must still show the whole bar
    // right, whichever way the value moves and when the range widens.
    QWidget window;
    window.resize(200, 60);
    // Owned by the window, which deletes it as its child.
    auto* bar = new BarWidget(&window);
    bar->setGeometry(10, 10, 161, 25);
    bar->show_value(10, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Each step starts from what the one before left on screen: up by one and by several, to full,
    // back to empty, then with the maximum going from 10 to 11, back to 10 and up to 60.
    const std::pair<int, int> steps[] = { { 10, 1 }, { 10, 2 }, { 10, 9 }, { 10, 10 }, { 10, 0 }, { 10, 5 }, { 11, 11 }, { 11, 6 }, { 10, 10 }, { 60, 7 } };
    for (auto [maximum, value] : steps) {
        SCOPED_TRACE("value " + std::to_string(value) + " of " + std::to_string(maximum));
        bar->show_value(maximum, value);
        QCoreApplication::sendPostedEvents(); // the next paint, into the window's backing store
        // Grabs the whole window and cuts out the bar, so pixels left over from earlier values
        // would show up here.
        QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().copy(bar->geometry());
        // The bar's own full paint is the reference; that it matches the classic style is checked
        // at every value in the test above.
        QImage painted = picture_of(*bar);
        // Converted first because images of different formats never compare equal, even with the
        // same colours.
        ASSERT_EQ(shown.convertToFormat(QImage::Format_RGB32), painted)
            << "first difference " << first_difference(shown.convertToFormat(QImage::Format_RGB32), painted);
    }
}

TEST(ClassicLookTest, a_button_from_its_kept_picture_looks_as_the_style_draws_it)
{
    struct ButtonCase {
        const char* what;
        QSize size;
        bool down;
        bool enabled;
    };
    const ButtonCase table[] = {
        { "up", { 81, 25 }, false, true },
        { "down", { 81, 25 }, true, true },
        { "disabled", { 81, 25 }, false, false },
        { "wide", { 161, 49 }, false, true },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ButtonWidget ours(nullptr);
        QPushButton classic;
        // Both buttons get the same style, text, size and state, so any difference comes from how
        // they paint.
        for (QPushButton* button : { static_cast<QPushButton*>(&ours), &classic }) {
            button->setStyle(&classic_style());
            button->setText(QStringLiteral("クリック"));
            button->resize(row.size);
            button->setDown(row.down);
            button->setEnabled(row.enabled);
        }
        // With this attribute Qt does not clear the background before a paint, so the button must
        // fill every pixel itself. The magenta in picture_of() shows any it leaves out.
        ASSERT_TRUE(ours.testAttribute(Qt::WA_OpaquePaintEvent)) << "the classic button covers its place";
        QImage theirs = picture_of(classic);
        // Twice: the second picture comes from what the button kept of the first.
        for (int pass = 0; pass < 2; ++pass) {
            QImage mine = picture_of(ours);
            ASSERT_EQ(mine, theirs) << "pass " << pass << ", first difference " << first_difference(mine, theirs);
        }
    }
}

} // namespace
} // namespace tappaloo::qt_testing
