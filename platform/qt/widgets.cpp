/*
 * Fills the pixel rectangle between two corners given in either order; QRect's two-point
 * constructor includes both corners.
 */
#include "platform/qt/widgets.h"

#include <algorithm>

namespace tappaloo::platform::qt {

void fill_cells(QPainter& painter, const QColor& colour, int x1, int y1, int x2, int y2)
{
    QPoint from(std::min(x1, x2), std::min(y1, y2));
    QPoint to(std::max(x1, x2), std::max(y1, y2));
    painter.fillRect(QRect(from, to), colour);
}

} // namespace tappaloo::platform::qt
