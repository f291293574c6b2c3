#pragma once

// The frame's widget.

#include <QGroupBox>

namespace tappaloo::platform::qt {

// A captioned frame. A change inside it (a bar, a label) repaints the frame behind, and its
// caption is drawn only when the region to paint reaches it.
class FrameWidget final : public QGroupBox {
public:
    explicit FrameWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tappaloo::platform::qt
