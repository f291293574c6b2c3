#include "platform/qt/message_box_keys.h"

#include "platform/message_box_keys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>

#include <utility>

namespace tappaloo::platform::qt {

namespace {

// Lives as long as the box, as its child; it watches the box and every button of it, so that
// the keys are held back whichever of them holds the focus.
class ClosingKeys final : public QObject {
public:
    ClosingKeys(QMessageBox& box, std::function<TickSchedule::TimePoint()> now)
        : QObject(&box)
        , m_now(std::move(now))
        , m_opened(m_now())
    {
        box.installEventFilter(this);
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease
            && event->type() != QEvent::ShortcutOverride)
            return false;
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (m_now() - m_opened >= message_box_key_delay)
            return false;
        // The key goes nowhere: not to OK, nor on to the box, nor to the window behind.
        event->accept();
        return true;
    }

private:
    std::function<TickSchedule::TimePoint()> m_now; // the runtime's monotonic clock
    TickSchedule::TimePoint m_opened;
};

} // namespace

void hold_back_closing_keys(QMessageBox& box, std::function<TickSchedule::TimePoint()> now)
{
    new ClosingKeys(box, std::move(now));
}

} // namespace tappaloo::platform::qt
