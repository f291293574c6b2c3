#pragma once

// The widgets that the renderer draws controls with, where Qt's own do not fit: a button with
// the game's keys, the tab control, labels laid out like the old toolkit's, and the windowless
// shapes, lines and images, a file for each. None of them knows a control; the renderer feeds
// them. Here too, what their painting shares.

#include "platform/qt/bars.h"
#include "platform/qt/buttons.h"
#include "platform/qt/combo_boxes.h"
#include "platform/qt/frames.h"
#include "platform/qt/graphics.h"
#include "platform/qt/labels.h"
#include "platform/qt/tabs.h"

#include <QColor>
#include <QPainter>

namespace tappaloo::platform::qt {

// The pixels from (x1, y1) to (x2, y2), ends included, in one colour: a line one pixel wide
// along a row or a column. Filled as a rectangle, it covers exactly its pixels' place at any
// scale; a pen one pixel wide would straddle two device pixels at a scale of 2.
void fill_cells(QPainter& painter, const QColor& colour, int x1, int y1, int x2, int y2);

} // namespace tappaloo::platform::qt
