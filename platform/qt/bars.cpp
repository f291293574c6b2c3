#include "platform/qt/bars.h"

#include "platform/qt/form_window.h"
#include "platform/qt/widgets.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tappaloo::platform::qt {

BarWidget::BarWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect BarWidget::chunk_area() const
{
    // Two pixels inside the border; a bar taller than 13 pixels leaves two rows more above.
    QRect area = rect().adjusted(3, 3, -3, -3);
    if (area.height() > 7)
        area.setTop(area.top() + 2);
    return area;
}

int BarWidget::filled_width() const
{
    // The classic chunk is 9 pixels wide; a bar counts one more chunk than its width holds
    // whole and shows only the chunks the value has passed, so that the last one appears just
    // as the value reaches the maximum, which fills the whole width.
    constexpr int chunk = 9;
    int width = chunk_area().width();
    if (width <= 0 || m_maximum <= 0 || m_value <= 0)
        return 0;
    qint64 chunks = qint64((width + chunk) / chunk) * m_value / m_maximum;
    return static_cast<int>(std::min<qint64>(chunks * chunk, width));
}

void BarWidget::show_value(int maximum, int value)
{
    int before = filled_width();
    m_maximum = std::max(maximum, 0);
    m_value = std::clamp(value, 0, m_maximum);
    // A reader is not told of the new value: it would speak every bar of a running count as a
    // percentage. It reads the value when asked; the count is the click button's description.
    int after = filled_width();
    if (before == after)
        return;
    QRect area = chunk_area();
    update(QRect(area.left() + std::min(before, after), area.top(), std::abs(after - before), area.height()));
}

void BarWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    QRect area = chunk_area();
    QRect filled(area.left(), area.top(), filled_width(), area.height());
    QRect empty = QRect(QPoint(filled.right() + 1, area.top()), area.bottomRight());
    if (area.contains(event->rect())) {
        // A new value repaints only the chunks it changed.
        painter.fillRect(filled & event->rect(), colours.highlight());
        painter.fillRect(empty & event->rect(), colours.window());
        return;
    }
    int right = width() - 1;
    int bottom = height() - 1;
    // One line, sunken: dark above and to the left, light below and to the right.
    fill_cells(painter, colours.color(QPalette::Dark), 0, 0, right - 1, 0);
    fill_cells(painter, colours.color(QPalette::Dark), 0, 0, 0, bottom - 1);
    fill_cells(painter, colours.color(QPalette::Light), 0, bottom, right, bottom);
    fill_cells(painter, colours.color(QPalette::Light), right, 0, right, bottom);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), colours.window());
    if (!filled.isEmpty())
        painter.fillRect(filled, colours.highlight());
}

namespace {

int to_bar_units(float value)
{
    double clamped = std::clamp(static_cast<double>(value), 0.0,
                                static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(std::lround(clamped));
}

} // namespace

void FormWindow::apply_value(Control& control)
{
    auto* bar = dynamic_cast<BarWidget*>(widget(control));
    if (!bar)
        return;
    auto& definition = static_cast<ProgressBar&>(control);
    bar->show_value(std::max(to_bar_units(definition.max()), 1), to_bar_units(definition.value()));
}

} // namespace tappaloo::platform::qt
