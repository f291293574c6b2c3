// The player's input, and what is refused: a change that a widget passes on reaches its control
// only where the player may use it (can_use.h), after what the player did before it; the keys
// the window handles itself (Esc, and Tab through the focus order), and the close box.

#include "platform/qt/form_window.h"

#include "platform/can_use.h"
#include "platform/qt/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include <algorithm>

namespace tappaloo::platform::qt {

bool FormWindow::can_use(const Control& control) const
{
    QWidget* modal = QApplication::activeModalWidget();
    return platform::can_use(control, !modal || modal == this);
}

bool FormWindow::settled_can_use(const Control& control)
{
    settle_input();
    return m_form && can_use(control);
}

bool FormWindow::input_waiting() const
{
    return std::any_of(m_buttons.begin(), m_buttons.end(), [](const ButtonWidget* button) {
        return button->release_waiting();
    });
}

void FormWindow::settle_input()
{
    // A click may unload the form and detach the window: each button is asked while it is ours.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->settle_release();
}

void FormWindow::focus_moved(QWidget* widget)
{
    if (!m_form)
        return;
    Control* moved_to = control(widget);
    if (moved_to && moved_to != m_form && moved_to->takes_focus())
        m_form->set_focus(*moved_to);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The close box unloads the form; its holder releases the controls, never the window.
    event->ignore();
    if (m_form)
        m_form->unload();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    // No window has a cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FormWindow::focusNextPrevChild(bool next)
{
    if (!m_form || m_form->focus_order().empty())
        return QWidget::focusNextPrevChild(next);
    // The form's focus order decides, for Tab as for a focused control that is disabled or
    // hidden; false when nothing else can take the focus.
    Control* before = m_form->focused();
    m_form->focus_next(!next);
    return m_form->focused() != before;
}

} // namespace tappaloo::platform::qt
