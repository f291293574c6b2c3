#pragma once

// The progress bar's widget.

#include "platform/qt/labels.h"

#include <QWidget>

namespace tappaloo::platform::qt {

// A progress bar from 0 to its maximum, drawn as the classic style draws one: a one-pixel
// sunken border, and inside it, two pixels in, as many whole chunks of the highlight as the
// value reaches (the whole width at the maximum). The style draws the same pixels through many
// line and clip operations, and QProgressBar paints and flushes the window at once for every new
// value; a click changes a bar, so this one fills a few rectangles, and only where the chunks
// changed, in the next paint with the rest of what the click changed.
class BarWidget final : public QWidget, public NamedByLabel {
public:
    explicit BarWidget(QWidget* parent);

    // A new range and value; the value is kept within the range.
    void show_value(int maximum, int value);
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }

    // The chunk area, and how many of its pixels from the left the value fills.
    QRect chunk_area() const;
    int filled_width() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maximum = 100;
    int m_value = 0;
};

} // namespace tappaloo::platform::qt
