#pragma once

// The widgets of the windowless controls: shapes, lines and images.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace tappaloo::platform::qt {

// A filled rectangle without a border. One that is a gauge reads as progress: its length out of
// the gauge's, in the units of its control.
class ShapeWidget final : public QWidget {
public:
    ShapeWidget(QWidget* parent, QColor fill);

    struct Gauge {
        double value = 0;
        double length = 0;
        bool operator==(const Gauge&) const = default;
    };
    const std::optional<Gauge>& gauge() const { return m_gauge; }
    void set_gauge(std::optional<Gauge> gauge);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    std::optional<Gauge> m_gauge;
};

// A one-pixel line from the widget's top-left to its bottom-right corner (straight across
// when the widget is one pixel high or wide).
class LineWidget final : public QWidget {
public:
    LineWidget(QWidget* parent, QColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

class ImageWidget final : public QWidget {
public:
    ImageWidget(QWidget* parent, QPixmap picture);
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace tappaloo::platform::qt
