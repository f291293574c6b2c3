#include "platform/qt/message_box_keys.h"

#include "platform/message_box_keys.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace tappaloo::platform::qt {

namespace {

// Lives as long as the box, as its child; it watches the box and every button of it, so that
// the keys are held back whichever of them holds the focus.
class ClosingKeys final : public QObject {
public:
    explicit ClosingKeys(QMessageBox& box)
        : QObject(&box)
    {
        m_open.start();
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
        if (m_open.elapsed() >= message_box_key_delay.count())
            return false;
        // The key goes nowhere: not to OK, nor on to the box, nor to the window behind.
        event->accept();
        return true;
    }

private:
    QElapsedTimer m_open; // a monotonic clock
};

} // namespace

void hold_back_closing_keys(QMessageBox& box)
{
    new ClosingKeys(box);
}

} // namespace tappaloo::platform::qt
