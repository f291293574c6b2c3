#include "platform/qt/graphics.h"

#include "platform/qt/widgets.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace tappaloo::platform::qt {

ShapeWidget::ShapeWidget(QWidget* parent, QColor fill)
    : QWidget(parent)
    , m_fill(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::set_gauge(std::optional<Gauge> gauge)
{
    if (m_gauge == gauge)
        return;
    // As a digit bar's, the gauge's length is read when asked, not spoken as it grows.
    m_gauge = gauge;
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_fill);
}

LineWidget::LineWidget(QWidget* parent, QColor colour)
    : QWidget(parent)
    , m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (width() == 1 || height() == 1) {
        fill_cells(painter, m_colour, 0, 0, width() - 1, height() - 1);
        return;
    }
    painter.setPen(m_colour);
    painter.drawLine(0, 0, width() - 1, height() - 1);
}

ImageWidget::ImageWidget(QWidget* parent, QPixmap picture)
    : QWidget(parent)
    , m_picture(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageWidget::paintEvent(QPaintEvent*)
{
    // Pixel art is enlarged pixel for pixel: each of its pixels stays one colour, however
    // many screen pixels it covers.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    qreal scale = devicePixelRatioF();
    if (scale == 1.0) {
        painter.drawPixmap(0, 0, m_picture);
        return;
    }
    QSize device(static_cast<int>(std::lround(m_picture.width() * scale)),
                 static_cast<int>(std::lround(m_picture.height() * scale)));
    QPixmap enlarged = m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    enlarged.setDevicePixelRatio(scale);
    painter.drawPixmap(0, 0, enlarged);
}

} // namespace tappaloo::platform::qt
