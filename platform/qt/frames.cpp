/*
 * Paints a group box through the current style, first working out where the caption lies and
 * whether this repaint touches it.
 */
#include "platform/qt/frames.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace tappaloo::platform::qt {

FrameWidget::FrameWidget(QWidget* parent)
    : QGroupBox(parent)
{
}

void FrameWidget::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QRect caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    // Only the label's bit is cleared; the other parts stay as initStyleOption chose them.
    if (!event->region().intersects(caption))
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

} // namespace tappaloo::platform::qt
