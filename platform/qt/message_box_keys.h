#pragma once

// The message box's keys in Qt: Space and Enter held back for a while after the box opens.

#include "platform/tick_schedule.h"

#include <functional>

class QMessageBox;

namespace tappaloo::platform::qt {

// From now until the box has been open for message_box_key_delay on the runtime's clock, a
// press or release of Space, Return or Enter in the box does nothing; Esc, the mouse and every
// later key do as usual.
void hold_back_closing_keys(QMessageBox& box, std::function<TickSchedule::TimePoint()> now);

} // namespace tappaloo::platform::qt
